#pragma once
// The music room's screen over the compositor's extras pictures and system surface: the
// title of the remembered piece and 25 items (item 0 the way back to the title, items 1 to
// 24 the pieces), the playing piece marked.
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace lv::graphics {
class Display;
class Surface;
}  // namespace lv::graphics

namespace lv::scene {
class Compositor;

inline constexpr int kMusicPieces = 24;
inline constexpr int kMusicItems = kMusicPieces + 1;
// The menu's background and 25 titles, then the buttons' label and 99 entries after it.
inline constexpr int kMusicMenuPictures = 26;
inline constexpr int kMusicButtonPictures = 100;

namespace music_room_names {
inline constexpr std::string_view kMenu =
    "\x83\x54\x83\x45\x83\x93\x83\x68\x83\x81\x83\x6a\x83\x85\x81\x5b";  // サウンドメニュー
inline constexpr std::string_view kBackground = "\x94\x77\x8c\x69";      // 背景
inline constexpr std::string_view kButtons =
    "\x83\x54\x83\x45\x83\x93\x83\x68\x83\x7b\x83\x5e\x83\x93";  // サウンドボタン
inline constexpr std::string_view kBackToTitle =
    "\x83\x5e\x83\x43\x83\x67\x83\x8b\x82\xc9\x96\xdf\x82\xe9";  // タイトルに戻る
}  // namespace music_room_names

// Frees the extras pictures, creates the system surface, loads the pictures (without the
// menu's background nothing is loaded), draws the background onto the system surface and
// loads the mask. Returns whether the pictures were found.
bool load_music_room(Compositor& c, const std::string& mask_path);
// Item i's area (0 back, 1..24 the pieces); empty when its picture is missing.
platform::Rect music_item_rect(Compositor& c, int item);
// Restores the title area with the title of the `remembered` piece (0: none); for each item
// restores its area, draws the playing mark on the `playing` piece (0: none) and the normal,
// highlighted or pressed picture on the others; areas are presented on `window` when one is
// given. Returns the hovered item + 1, 0 for none.
int draw_music_room(Compositor& c, graphics::Display* window, graphics::Surface& screen,
                    int mouse_x, int mouse_y, bool pressed, int playing, int remembered);

}  // namespace lv::scene
