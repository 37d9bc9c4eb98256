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
// The comforts the original lacks: numbers above the original's, none of them in its menu.
inline constexpr int AutoAdvance = 40201;
inline constexpr int QuickSave = 40202;
inline constexpr int QuickLoad = 40203;
inline constexpr int Screenshot = 40204;
inline constexpr int TextToClipboard = 40205;
inline constexpr int TextToStdout = 40206;
inline constexpr int RollBack = 40207;
// Produced by the headless run's forward line (a click at a click wait does the same); no
// menu item.
inline constexpr int RollForward = 40208;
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
    // Quick save and quick load work exactly when saving and loading do: their items are
    // enabled while the original's item is and, for quick load, while the quick file is
    // there. The engine never enables them directly.
    void set_quick_file_exists(bool exists);

    const std::vector<platform::MenuView>& view() const { return menus_; }

  private:
    platform::MenuItemView* find(int command);
    const platform::MenuItemView* find(int command) const;
    void follow_save_and_load();
    bool quick_file_exists_ = false;
    std::vector<platform::MenuView> menus_;
};

}  // namespace lv::game
