#pragma once
// The shell's menu bar drawn by Dear ImGui above the picture, in the frame of the ImGui
// layer. Picks come back from draw as commands.
#include <SDL.h>

#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_imgui_layer.h"

namespace lv::platform {

class SdlMenuBar {
  public:
    static constexpr int kHeight = 19;

    void set_menus(const std::vector<MenuView>* menus) { menus_ = menus; }
    bool has_menus() const { return menus_ != nullptr; }
    void set_visible(bool shown) { visible_ = shown; }
    bool visible() const { return visible_; }

    // Whether `e` may change what the bar shows: the pointer over the bar or leaving it,
    // and anything while a menu is open.
    bool may_change(const SDL_Event& e);
    // A menu of the bar was open in the last frame drawn.
    bool menu_open() const { return menu_open_; }
    // A press of the mouse now belongs to the bar: the pointer is over it, or a menu is
    // open (a press beside it closes it).
    bool owns_pointer() const { return pointer_over_bar_ || menu_open_; }
    // The pointer's last row in the window, -1 before it was seen or after it left.
    int pointer_y() const { return pointer_y_; }
    // The open menu closes at the next draw (Escape).
    void close_menu() { close_requested_ = true; }

    // The characters of the menus go into the font (before the frame begins).
    void require_glyphs(SdlImGuiLayer& imgui) const;
    // Draws the bar into the current frame. Returns the command picked, 0 for none.
    // Grayed and closed while a modal dialog or box is open (`usable` false).
    int draw(bool usable);

  private:
    int shown_height() const { return (menus_ && visible_) ? kHeight : 0; }

    const std::vector<MenuView>* menus_ = nullptr;
    bool visible_ = true;
    bool menu_open_ = false;
    bool close_requested_ = false;
    bool pointer_over_bar_ = false;
    int pointer_y_ = -1;
};

}  // namespace lv::platform
