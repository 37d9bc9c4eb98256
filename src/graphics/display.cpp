#include "graphics/display.h"

#include "graphics/blit_clip.h"

namespace lv::graphics {

Display::~Display() {
    close_display();
}

bool Display::set_presentation(bool windowed) {
    return platform_.set_fullscreen(!windowed);
}

void Display::attach_menu(bool attached) {
    menu_attached_ = attached;
    platform_.set_menu_visible(attached);
}

void Display::open_display(int width, int height, bool windowed, bool& use_directdraw) {
    width_ = width;
    height_ = height;
    windowed_ = windowed;
    if (use_directdraw && !set_presentation(windowed)) {
        platform_.message_box(windowed ? kWindowFailText : kFullScreenFailText, kFailCaption,
                              platform::MessageBoxKind::Ok);
        use_directdraw = false;
    }
    if (!use_directdraw) set_presentation(windowed);
    use_directdraw_ = use_directdraw;
    attach_menu(windowed);
    open_ = true;
}

bool Display::toggle_display() {
    const bool ok = set_presentation(!windowed_);
    windowed_ = !windowed_;
    attach_menu(windowed_);
    return ok;
}

void Display::close_display() {
    if (!open_) return;
    if (!windowed_) platform_.set_fullscreen(false);
    open_ = false;
}

void Display::present_screen(const Surface& screen) {
    if (screen.empty()) return;
    platform_.present(screen.pixels(), screen.width(), screen.height(),
                      {0, 0, screen.width(), screen.height()});
}

void Display::present_rect(int x, int y, int w, int h, const Surface& screen, int sx, int sy) {
    if (screen.empty()) return;
    BlitArea a;
    if (!clip_blit(x, y, w, h, sx, sy, screen.width(), screen.height(), screen.rect(), a)) return;
    if (a.x == a.sx && a.y == a.sy) {
        platform_.present(screen.pixels(), screen.width(), screen.height(), {a.x, a.y, a.w, a.h});
        return;
    }
    // The platform shows a picture where it lies; a shifted region goes through a copy
    // of the window's picture. Only the presented area of it is ever shown, and that
    // area is always freshly written.
    if (shifted_.width() != screen.width() || shifted_.height() != screen.height())
        shifted_.create(screen.width(), screen.height());
    screen.copy_region_to(a.x, a.y, a.w, a.h, shifted_, a.sx, a.sy, false);
    platform_.present(shifted_.pixels(), shifted_.width(), shifted_.height(), {a.x, a.y, a.w, a.h});
}

bool Display::update_menu_bar(int mouse_x, int mouse_y) {
    if (windowed_) return false;
    const bool in_columns = mouse_x >= 0 && mouse_x < width_;
    // A bar laid over the picture never moves the picture's rows: the back-end says where
    // the pointer is against it, so the bar does not come and go on alternate ticks.
    const auto bar = platform_.menu_bar_pointer();
    const bool touches = bar ? bar->at_top_edge : (mouse_y == 0 && in_columns);
    const bool on_bar =
        bar ? bar->on_bar : (in_columns && mouse_y >= -kMenuBarHeight && mouse_y < 0);
    if (!menu_attached_) {
        if (!touches) return false;
        attach_menu(true);
        return true;
    }
    if (on_bar) return false;
    attach_menu(false);
    return true;
}

}  // namespace lv::graphics
