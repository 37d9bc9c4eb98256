#pragma once
// The window and what shows the picture in it: the renderer, the picture's texture and
// the copy of the picture the window shows. Presents send only the changed rectangle
// when drawing on the processor; a redraw draws the whole window, with whatever the
// caller draws over the picture (the menu bar) between begin_redraw and finish_redraw.
// On the processor the copy itself is blitted to the window: a texture would only hold
// the same pixels a second time.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace lv::platform {

// The SDL window's data slot that counts its full redraws (read by the tests' hooks).
inline constexpr const char* kRedrawCountKey = "lv-redraws";

class SdlWindow {
  public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // A window for a width x height picture scaled by `scale` (0: the largest whole factor
    // that fits the desktop with `menu_room` rows above the picture). The renderer comes
    // from make_renderer.
    bool open(const std::string& title, int width, int height, int scale, int menu_room);
    void close();
    bool is_open() const { return window_ != nullptr; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

    // (Re)makes the renderer and the texture, which gets the picture the window showed.
    // In surface mode the renderer lives on the window's surface, which a change of size
    // replaces, and the picture is drawn from the copy (no texture).
    bool make_renderer();
    void drop_renderer();
    // Drawing straight into the window's surface on the processor (no GPU device).
    bool surface_mode() const { return surface_mode_; }

    // Takes `area` of a picture into the texture when a pixel of it differs from what the
    // window shows, or always with `force`. False when nothing was taken (no change, a
    // picture of another size, an area outside it); `sent` is the clipped area.
    bool update(const uint32_t* pixels, int width, int height, Rect area, bool force,
                SDL_Rect& sent);
    // The picture the texture holds (black before any present); empty before a renderer.
    const std::vector<uint32_t>& shown() const { return shown_; }
    int picture_width() const { return pic_w_; }
    int picture_height() const { return pic_h_; }
    // Surface mode: only `r` of the picture, scaled, goes to the display.
    void present_part(const SDL_Rect& r);
    // A whole redraw: clear and draw the picture; then the caller's drawing; then show.
    bool begin_redraw();
    void finish_redraw();

    bool set_fullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Rows above the picture in a window (the menu bar; 0 without menus).
    void set_menu_room(int rows) { menu_room_ = rows; }
    bool active() const;

    // From window points to picture space, and the cursor put at a picture point.
    void to_picture(int wx, int wy, int& x, int& y) const;
    // The window point where the picture's top-left corner stands (past a band in full
    // screen, below the menu bar in a window).
    SDL_Point picture_origin() const;
    void warp_cursor(int x, int y);

  private:
    SDL_Rect picture_rect() const;
    // The picture's `from` scaled to `to` on the window (texture or surface).
    void draw_picture(const SDL_Rect* from, const SDL_Rect& to);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* picture_ = nullptr;  // surface mode: shown_'s pixels, not a copy
    int pic_w_ = 640, pic_h_ = 480;
    int menu_room_ = 0;
    bool fullscreen_ = false;
    bool surface_mode_ = false;
    static constexpr uint32_t kBlack = 0xFF000000u;
    std::vector<uint32_t> shown_;  // the picture as last sent to the display
};

}  // namespace lv::platform
