#pragma once
// The title screen's pictures and drawing, over the compositor's extras pictures and its
// system surface: a background and five buttons (start, continue, gallery, music room,
// exit), each with a label picture whose rectangle is the button's area and a normal,
// highlighted and pressed picture.
#include <array>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace lv::graphics {
class Display;
class Surface;
}  // namespace lv::graphics

namespace lv::scene {
class Compositor;

inline constexpr int kTitleButtons = 5;
// Pictures loaded: the background, then four per button.
inline constexpr int kTitlePictures = 1 + 4 * kTitleButtons;

namespace title_names {
// "スタート画面": the title screen's picture in the system archive.
inline constexpr std::string_view kTitleScreen = "\x83\x58\x83\x5e\x81\x5b\x83\x67\x89\xe6\x96\xca";
// Its parts in loading order: "レイヤー8" (background), then per button the label,
// "(通常)", "(青)" and "(赤)" forms of "はじめから", "つづきから", "ｃｇモード",
// "サウンドモード", "終了".
extern const std::array<std::string_view, kTitlePictures> kParts;
}  // namespace title_names

// Frees the extras pictures, creates the system surface at canvas size, loads the title
// pictures (a missing one stays empty and draws nothing), draws the background onto the
// system surface and loads the mask. Returns whether every picture was found.
bool load_title_screen(Compositor& c, const std::string& mask_path);
// Button n's area (1..5); empty when its label picture is missing.
platform::Rect title_button_rect(Compositor& c, int button);
std::array<platform::Rect, kTitleButtons> title_button_rects(Compositor& c);
// Buttons whose feature does not work here (bit 1 << n for button n): drawn grayed, never
// hovered or chosen.
using TitleButtonMask = unsigned;
constexpr TitleButtonMask title_button_bit(int button) {
    return 1u << button;
}
// The button under the mouse (strictly inside its area; the last match wins), 0 if none.
int title_button_at(Compositor& c, int mouse_x, int mouse_y, TitleButtonMask unavailable = 0);
// For each button: its area restored from the system surface, then its pressed (hovered
// and pressed), highlighted (hovered) or normal picture, grayed when unavailable; each
// area is presented on `window` when one is given. Returns the hovered button or 0.
int draw_title_buttons(Compositor& c, graphics::Display* window, graphics::Surface& screen,
                       int mouse_x, int mouse_y, bool pressed, TitleButtonMask unavailable = 0);
// The background picture onto the system surface, and the system surface onto the screen.
void draw_title_background(Compositor& c, graphics::Surface& screen);
// Masked wipe from the screen as it is to the system surface: a pixel takes the system
// surface's colour once its mask byte is <= level. False (nothing drawn) without a mask.
bool title_wipe_step(Compositor& c, graphics::Surface& screen, int level);

}  // namespace lv::scene
