/*
 * Loads and draws the music room from the compositor's extras pictures. load_music_room fills that
 * list and paints the background onto the system surface. draw_music_room then restores each area
 * from that surface and draws the matching picture over it. Pictures 0 to 25 come from the menu
 * run and 26 onward from the button run, so load_music_room must run before the drawing functions.
 */
#include "scene/music_room_screen.h"

#include "graphics/display.h"
#include "graphics/picture.h"
#include "graphics/surface.h"
#include "scene/compositor.h"
#include "scene/extras_drawing.h"
#include "scene/picture_run.h"

namespace lv::scene {

namespace {

constexpr int kTitleArea = 1;
// Item n's normal picture, with +1 for highlighted and +2 for pressed. Item 1 uses 31, 32 and 33;
// item 24 uses 123, 124 and 125, the last of the 126 pictures loaded.
int item_normal(int item) {
    return 27 + 4 * item;
}

}  // namespace

bool load_music_room(Compositor& c, const std::string& mask_path) {
    auto& pictures = c.extras_pictures();
    pictures.clear();
    pictures.resize(kMusicMenuPictures + kMusicButtonPictures);
    const graphics::PixelRect& canvas = c.canvas();
    c.system_surface().create(canvas.width(), canvas.height());
    c.system_surface().fill(0, 0, 0, 255);
    bool found = load_picture_run(c.system_archive(), music_room_names::kMenu,
                                  music_room_names::kBackground, pictures, 0, kMusicMenuPictures);
    if (found)
        found = load_picture_run(c.system_archive(), music_room_names::kButtons,
                                 music_room_names::kBackToTitle, pictures, kMusicMenuPictures,
                                 kMusicButtonPictures);
    draw_extras_picture(c, 0, c.system_surface());
    c.load_mask(mask_path);
    return found;
}

platform::Rect music_item_rect(Compositor& c, int item) {
    if (item < 0 || item >= kMusicItems) return {};
    // For items 1 to 24 the area is taken from the picture just before the normal one (item 1:
    // picture 30); item 0 takes its area from picture 28.
    return extras_rect(c, item == 0 ? 28 : 26 + 4 * item);
}

int draw_music_room(Compositor& c, graphics::Display* window, graphics::Surface& screen,
                    int mouse_x, int mouse_y, bool pressed, int playing, int remembered) {
    const platform::Rect title = extras_rect(c, kTitleArea);
    restore_area(c, title, screen);
    // Remembered piece r shows picture 1 + r, so pieces 1 to 24 use pictures 2 to 25; any other
    // value leaves only the restored area.
    if (remembered >= 1 && remembered <= kMusicPieces)
        draw_extras_picture(c, kTitleArea + remembered, screen);
    present_area(window, title, screen);

    int hovered = 0;
    for (int item = 0; item < kMusicItems; ++item) {
        const platform::Rect r = music_item_rect(c, item);
        restore_area(c, r, screen);
        const bool inside = strictly_inside(r, mouse_x, mouse_y);
        // Item 0 is never marked, so a playing value of 0 marks nothing.
        const bool marked = item != 0 && item == playing;
        // The playing piece keeps its mark (the pressed picture) whatever the mouse does.
        const int picture = marked   ? item_normal(item) + 2
                            : inside ? item_normal(item) + (pressed ? 2 : 1)
                                     : item_normal(item);
        if (r.w > 0 && r.h > 0) draw_extras_picture(c, picture, screen);
        present_area(window, r, screen);
        // Later items overwrite earlier ones, so if areas overlap the last item strictly
        // containing the mouse wins.
        if (inside) hovered = item + 1;
    }
    return hovered;
}

}  // namespace lv::scene
