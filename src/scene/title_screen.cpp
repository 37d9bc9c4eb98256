/*
 * Loads and draws the title screen. load_title_screen puts the background and four pictures per
 * button into the compositor's extras pictures, then paints the background onto the system
 * surface, which serves as the clean copy every redraw restores from. title_button_rect derives
 * each button's area from its label picture, and both title_button_at and draw_title_buttons work
 * from those areas, so hit testing and drawing agree. title_wipe_step copies the system surface
 * onto the screen through the loaded mask, one level per call. load_title_screen must run before
 * the others.
 */
#include "scene/title_screen.h"

#include <algorithm>

#include "graphics/display.h"
#include "graphics/picture.h"
#include "graphics/surface.h"
#include "scene/compositor.h"

namespace lv::scene {

namespace title_names {
const std::array<std::string_view, kTitlePictures> kParts = {
    "\x83\x8c\x83\x43\x83\x84\x81\x5b\x38",                              // レイヤー8
    "\x82\xcd\x82\xb6\x82\xdf\x82\xa9\x82\xe7",                          // はじめから
    "\x82\xcd\x82\xb6\x82\xdf\x82\xa9\x82\xe7\x28\x92\xca\x8f\xed\x29",  // はじめから(通常)
    "\x82\xcd\x82\xb6\x82\xdf\x82\xa9\x82\xe7\x28\x90\xc2\x29",          // はじめから(青)
    "\x82\xcd\x82\xb6\x82\xdf\x82\xa9\x82\xe7\x28\x90\xd4\x29",          // はじめから(赤)
    "\x82\xc2\x82\xc3\x82\xab\x82\xa9\x82\xe7",                          // つづきから
    "\x82\xc2\x82\xc3\x82\xab\x82\xa9\x82\xe7\x28\x92\xca\x8f\xed\x29",  // つづきから(通常)
    "\x82\xc2\x82\xc3\x82\xab\x82\xa9\x82\xe7\x28\x90\xc2\x29",          // つづきから(青)
    "\x82\xc2\x82\xc3\x82\xab\x82\xa9\x82\xe7\x28\x90\xd4\x29",          // つづきから(赤)
    "\x82\x83\x82\x87\x83\x82\x81\x5b\x83\x68",                          // ｃｇモード
    "\x82\x83\x82\x87\x83\x82\x81\x5b\x83\x68\x28\x92\xca\x8f\xed\x29",  // ｃｇモード(通常)
    "\x82\x83\x82\x87\x83\x82\x81\x5b\x83\x68\x28\x90\xc2\x29",          // ｃｇモード(青)
    "\x82\x83\x82\x87\x83\x82\x81\x5b\x83\x68\x28\x90\xd4\x29",          // ｃｇモード(赤)
    "\x83\x54\x83\x45\x83\x93\x83\x68\x83\x82\x81\x5b\x83\x68",          // サウンドモード
    "\x83\x54\x83\x45\x83\x93\x83\x68\x83\x82\x81\x5b\x83\x68\x28\x92\xca\x8f\xed\x29",  // (通常)
    "\x83\x54\x83\x45\x83\x93\x83\x68\x83\x82\x81\x5b\x83\x68\x28\x90\xc2\x29",          // (青)
    "\x83\x54\x83\x45\x83\x93\x83\x68\x83\x82\x81\x5b\x83\x68\x28\x90\xd4\x29",          // (赤)
    "\x8f\x49\x97\xb9",                                                                  // 終了
    "\x8f\x49\x97\xb9\x28\x92\xca\x8f\xed\x29",  // 終了(通常)
    "\x8f\x49\x97\xb9\x28\x90\xc2\x29",          // 終了(青)
    "\x8f\x49\x97\xb9\x28\x90\xd4\x29",          // 終了(赤)
};
}  // namespace title_names

namespace {

// Offsets within a button's group of four, in the same order as kParts.
enum ButtonPicture { kLabel = 0, kNormal = 1, kHighlighted = 2, kPressed = 3 };

const graphics::Picture* title_picture(Compositor& c, size_t index) {
    auto& pictures = c.extras_pictures();
    return index < pictures.size() ? &pictures[index] : nullptr;
}

const graphics::Picture* button_picture(Compositor& c, int button, ButtonPicture which) {
    // Button b's group starts at 1 + 4(b - 1): button 2 pressed is 1 + 4 + 3 = 8, and button 5's
    // label is 17. An index past the list gives null through title_picture.
    return title_picture(c, 1 + 4 * static_cast<size_t>(button - 1) + which);
}

// A button that cannot be used: the pixels its picture drew over the background (not the
// corners around a rounded button) turned gray and faded halfway to a light gray, so its
// label stays readable but no longer looks like something to press.
void gray_out(graphics::Surface& screen, const graphics::Surface& background,
              const platform::Rect& r) {
    // Clipped to the rectangle and to both surfaces, so no row or column outside either surface is
    // touched.
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min({screen.width(), background.width(), r.x + r.w});
    const int y1 = std::min({screen.height(), background.height(), r.y + r.h});
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = screen.pixels() + static_cast<size_t>(y) * screen.width();
        const uint32_t* under = background.pixels() + static_cast<size_t>(y) * background.width();
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = row[x];
            // The comparison uses the whole 32-bit value, alpha included, so a button pixel that
            // exactly equals the background also keeps its colour.
            if (p == under[x]) continue;
            // The weights add up to 256, so the shift by 8 keeps luma in 0..255: white gives 255
            // and black gives 0.
            const uint32_t luma =
                (((p >> 16) & 0xFF) * 77 + ((p >> 8) & 0xFF) * 150 + (p & 0xFF) * 29) >> 8;
            // The pixel moves halfway towards 192: white becomes 223 and black becomes 96, so
            // grayed pixels stay within 96..223. The top byte is kept.
            const uint32_t g = (luma + 192) / 2;
            row[x] = (p & 0xFF000000u) | (g << 16) | (g << 8) | g;
        }
    }
}

}  // namespace

bool load_title_screen(Compositor& c, const std::string& mask_path) {
    auto& pictures = c.extras_pictures();
    pictures.clear();
    pictures.resize(kTitlePictures);
    const graphics::PixelRect& canvas = c.canvas();
    c.system_surface().create(canvas.width(), canvas.height());
    // Opaque black where no background is: the screen is copied from this surface.
    c.system_surface().fill(0, 0, 0, 255);
    // A missing part sets all to false, but loading continues, so the pictures that were found are
    // still usable.
    bool all = true;
    for (size_t i = 0; i < title_names::kParts.size(); ++i)
        if (c.system_archive().find_and_load(title_names::kTitleScreen, title_names::kParts[i],
                                             pictures[i]) < 0)
            all = false;
    // The background goes only onto the system surface; the screen gets it later through
    // draw_title_background or title_wipe_step.
    pictures[0].draw(c.system_surface(), true);
    c.load_mask(mask_path);
    return all;
}

platform::Rect title_button_rect(Compositor& c, int button) {
    if (button < 1 || button > kTitleButtons) return {};
    const graphics::Picture* label = button_picture(c, button, kLabel);
    if (!label || !label->loaded()) return {};
    const graphics::PixelRect& r = label->rect();
    // Converts the label's edges to the x, y, width, height form used for hit testing.
    return {r.left, r.top, r.width(), r.height()};
}

std::array<platform::Rect, kTitleButtons> title_button_rects(Compositor& c) {
    std::array<platform::Rect, kTitleButtons> out{};
    for (int b = 1; b <= kTitleButtons; ++b)
        out[static_cast<size_t>(b - 1)] = title_button_rect(c, b);
    return out;
}

int title_button_at(Compositor& c, int mouse_x, int mouse_y, TitleButtonMask unavailable) {
    int hovered = 0;
    for (int b = 1; b <= kTitleButtons; ++b) {
        // title_button_bit(b) is 1 << b, so button 1 tests the value 2, button 5 tests 32, and the
        // value 1 is never tested.
        if (unavailable & title_button_bit(b)) continue;
        const platform::Rect r = title_button_rect(c, b);
        // The comparisons are strict, so a mouse exactly on an area's edge (x == r.x) hovers
        // nothing, and an empty area never matches.
        if (r.w > 0 && r.h > 0 && r.x < mouse_x && mouse_x < r.x + r.w && r.y < mouse_y &&
            mouse_y < r.y + r.h)
            hovered = b;
    }
    return hovered;
}

int draw_title_buttons(Compositor& c, graphics::Display* window, graphics::Surface& screen,
                       int mouse_x, int mouse_y, bool pressed, TitleButtonMask unavailable) {
    const int hovered = title_button_at(c, mouse_x, mouse_y, unavailable);
    for (int b = 1; b <= kTitleButtons; ++b) {
        const platform::Rect r = title_button_rect(c, b);
        // A button without a label picture is neither restored, drawn nor presented.
        if (r.w <= 0 || r.h <= 0) continue;
        // Restoring first erases the highlighted or pressed picture from the previous call before
        // the new picture is drawn.
        c.system_surface().copy_region_to(r.x, r.y, r.w, r.h, screen, r.x, r.y, false);
        // title_button_at skips unavailable buttons, so an unavailable button always gets its
        // normal picture before it is grayed.
        const ButtonPicture which = b == hovered ? (pressed ? kPressed : kHighlighted) : kNormal;
        if (const graphics::Picture* p = button_picture(c, b, which)) p->draw(screen, true);
        // gray_out compares against the system surface, which holds the background without
        // buttons, so only pixels the button picture changed are grayed.
        if (unavailable & title_button_bit(b)) gray_out(screen, c.system_surface(), r);
        // Only this button's area is presented, not the whole screen.
        if (window) window->present_rect(r.x, r.y, r.w, r.h, screen, r.x, r.y);
    }
    return hovered;
}

void draw_title_background(Compositor& c, graphics::Surface& screen) {
    if (const graphics::Picture* background = title_picture(c, 0))
        background->draw(c.system_surface(), true);
    c.system_surface().copy_to(screen, false);
}

bool title_wipe_step(Compositor& c, graphics::Surface& screen, int level) {
    const graphics::TransitionMask& mask = c.mask();
    const graphics::Surface& target = c.system_surface();
    // The mask must cover every screen pixel and the system surface must have the same pixel
    // count; otherwise the screen is left as it is.
    if (mask.empty() || mask.size() < screen.pixel_count() ||
        target.pixel_count() != screen.pixel_count())
        return false;
    const uint8_t* m = mask.data();
    const uint32_t* from = target.pixels();
    uint32_t* s = screen.pixels();
    for (size_t i = 0, n = screen.pixel_count(); i < n; ++i)
        if (static_cast<int>(m[i]) <= level) s[i] = (s[i] & 0xFF000000u) | (from[i] & 0x00FFFFFFu);
    return true;
}

}  // namespace lv::scene
