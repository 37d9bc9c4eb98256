#pragma once
// Puts the screen surface into the window, windowed or full screen, through the
// platform. Independent of the engine: the shell owns one and calls toggle_display for
// the full-screen command (F4, Alt+Enter) and update_menu_bar at the start of a tick.
//
// Both settings of `use_directdraw` reach the same presentation path here; the setting
// decides only whether a failure to set the presentation is reported (with the text for
// the requested presentation, caption "DirectDraw") and then cleared, as the game falls
// back to its second way of owning the display.
#include <string>

#include "graphics/surface.h"
#include "platform/platform.h"

namespace lv::graphics {

class Display {
  public:
    // Shown when the requested presentation cannot be set with `use_directdraw` on.
    static constexpr const char* kWindowFailText = "ウインドウモードの初期化に失敗しました";
    static constexpr const char* kFullScreenFailText = "フルスクリーンモードの初期化に失敗しました";
    static constexpr const char* kFailCaption = "DirectDraw";
    // The menu bar is shown in full screen while the mouse is on it (y in [-19, 0)).
    static constexpr int kMenuBarHeight = 19;

    explicit Display(platform::Platform& platform) : platform_(platform) {}
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Start-up in the requested presentation. With use_directdraw a failure is reported
    // once and use_directdraw is cleared; the presentation is then set again without it.
    void open_display(int width, int height, bool windowed, bool& use_directdraw);
    // Flips between window and full screen; `windowed` and the menu flip even when the
    // platform refuses. Returns whether the new presentation could be set.
    bool toggle_display();
    // Nothing changes on activation here: full screen never changes the desktop's mode,
    // so there is nothing to restore when the game loses focus.
    void on_activate(bool active) {}
    // Back to a window, so the desktop is as it was.
    void close_display();

    // The whole screen surface, or the w x h region at (sx, sy) of it shown at (x, y).
    void present_screen(const Surface& screen);
    void present_rect(int x, int y, int w, int h, const Surface& screen, int sx, int sy);

    // Full screen only: attaches the menu bar when the mouse touches the top edge and
    // detaches it when the mouse leaves the bar. True when it changed (redraw then).
    bool update_menu_bar(int mouse_x, int mouse_y);

    bool windowed() const { return windowed_; }
    bool menu_attached() const { return menu_attached_; }
    bool use_directdraw() const { return use_directdraw_; }

  private:
    bool set_presentation(bool windowed);
    void attach_menu(bool attached);

    platform::Platform& platform_;
    int width_ = 640, height_ = 480;
    bool open_ = false;
    bool windowed_ = true;
    bool use_directdraw_ = true;
    bool menu_attached_ = true;
    // The window's picture when a region is shown somewhere else than where it lies.
    Surface shifted_;
};

}  // namespace lv::graphics
