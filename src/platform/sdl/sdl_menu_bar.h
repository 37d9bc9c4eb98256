#pragma once
// The shell's menu bar drawn by Dear ImGui above the picture: ImGui's context, its SDL2
// platform backend and SDL_Renderer backend, and the Japanese menu font. Picks come back
// from draw as commands.
#include <SDL.h>

#include <vector>

#include "platform/platform.h"
#include "platform/sdl/menu_font.h"

namespace lv::platform {

class SdlMenuBar {
  public:
    static constexpr int kHeight = 19;

    SdlMenuBar() = default;
    ~SdlMenuBar();
    SdlMenuBar(const SdlMenuBar&) = delete;
    SdlMenuBar& operator=(const SdlMenuBar&) = delete;

    // ImGui's context and platform backend for `window`; the font is read once.
    void open(SDL_Window* window);
    void close();
    // ImGui's renderer backend lives and dies with the window's renderer.
    void attach_renderer(SDL_Renderer* renderer);
    void detach_renderer();

    void set_menus(const std::vector<MenuView>* menus) { menus_ = menus; }
    bool has_menus() const { return menus_ != nullptr; }
    void set_visible(bool shown) { visible_ = shown; }
    bool visible() const { return visible_; }

    // Hands an event to ImGui.
    void process_event(const SDL_Event& e);
    // Whether `e` may change what the bar shows: the pointer over the bar or leaving it,
    // and anything while a menu is open.
    bool may_change(const SDL_Event& e);
    // The pointer is ImGui's (over the bar or an open menu).
    bool has_mouse() const;
    // A menu of the bar was open in the last frame drawn.
    bool menu_open() const { return menu_open_; }

    // Draws the bar into the renderer's frame. Returns the command picked, 0 for none.
    int draw();

  private:
    int shown_height() const { return (menus_ && visible_) ? kHeight : 0; }
    int draw_menus();
    void update_font();

    bool context_up_ = false, renderer_up_ = false;
    const std::vector<MenuView>* menus_ = nullptr;
    bool visible_ = true;
    bool menu_open_ = false;
    bool pointer_over_bar_ = false;
    MenuFont font_;
    bool font_loaded_ = false;
};

}  // namespace lv::platform
