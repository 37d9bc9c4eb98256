#pragma once
// The main menu (commands, texts, enabled and checked state). All engine code changes
// menu state only through check() and enable(); the platform draws the view.
#include <string>
#include <vector>

#include "platform/platform.h"

namespace lv::game {

namespace cmd {
inline constexpr int NewGame = 40001;
inline constexpr int Save = 40002;
inline constexpr int Load = 40003;
inline constexpr int HideWindow = 40004;
inline constexpr int FullScreen = 40005;
inline constexpr int Exit = 40006;
inline constexpr int Settings = 40007;
inline constexpr int CtrlH = 40008;  // produced by Ctrl+H; no menu item
inline constexpr int Version = 40009;
inline constexpr int SkipRead = 40010;
inline constexpr int ReturnToTitle = 40012;
inline constexpr int DebugJump = 40100;
}  // namespace cmd

class MenuModel {
  public:
    MenuModel();

    // An item the menu does not contain is not allowed.
    bool allowed(int command) const;
    bool checked(int command) const;
    bool exists(int command) const;
    void check(int command, bool on);
    void enable(int command, bool on);

    const std::vector<platform::MenuView>& view() const { return menus_; }

  private:
    platform::MenuItemView* find(int command);
    const platform::MenuItemView* find(int command) const;
    std::vector<platform::MenuView> menus_;
};

}  // namespace lv::game
