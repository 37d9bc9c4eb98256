#include "shell/extras_state_json.h"

#include "game/engine.h"
#include "game/gallery_modes.h"
#include "game/music_room_modes.h"
#include "scene/gallery_screen.h"

namespace lv::shell {

namespace {

// Groups the gallery and music-room mode ids into one screen name each. Any other mode gives an
// empty name.
const char* extras_screen(uint8_t mode_id) {
    switch (mode_id) {
        case game::kGallerySetUpMode:
        case game::kGalleryPagesMode:
        case game::kGalleryLeavingMode:
            return "gallery";
        case game::kGroupViewMode:
            return "group";
        case game::kMusicRoomSetUpMode:
        case game::kMusicRoomMode:
        case game::kMusicRoomLeavingMode:
            return "music_room";
        default:
            return "";
    }
}

}  // namespace

// Writes the state of the gallery and music-room screens as one JSON object. Group openness and
// sizes are written always. Fade levels and the hovered item are written only on a named screen.
// Page, picture and wipe fields, or playback fields, follow only on their own screen.
void write_extras_state_json(Engine& e, persist::JsonWriter& j) {
    const std::string screen = extras_screen(e.mode_id);
    j.begin_object();
    j.field("screen", screen);
    const scene::GalleryState& g = e.compositor.gallery();
    j.key("open_groups").begin_array();
    for (int n = 0; n < scene::kGalleryGroups; ++n)
        if (g.groups[static_cast<size_t>(n)].open) j.value(n);
    j.end_array();
    j.key("group_sizes").begin_array();
    for (const scene::GalleryGroup& group : g.groups)
        j.value(static_cast<int64_t>(group.pictures.size()));
    j.end_array();
    // Both views are peeked every time. The fields written below read only the one that suits the
    // screen: the gallery view for the gallery and group screens, the room view for the music
    // room.
    const auto gallery = game::peek_state<game::GalleryState>(e.mode_state);
    const auto room = game::peek_state<game::MusicRoomState>(e.mode_state);
    const bool in_room = screen == "music_room";
    if (!screen.empty()) {
        // The fade-in level comes from the shared mode counter, not from either mode state.
        j.field("fade_in_level", e.mode_counter)
            .field("fade_out_level", in_room ? room.fade.out_level : gallery.fade.out_level);
        j.field("hovered", in_room ? room.hovered : gallery.hovered);
    }
    if (screen == "gallery") j.field("page", gallery.page);
    if (screen == "group") {
        j.field("group", g.group).field("picture", g.current);
        j.field("picture_seen", scene::current_picture_seen(e.compositor));
        j.field("wipe_edge", gallery.wipe_edge);
        j.field("wipe_backwards", gallery.wipe_backwards);
    }
    if (in_room) {
        j.field("playing_piece", room.playing_piece);
        j.field("music_playing", e.sound.music_playing());
    }
    j.end_object();
}

}  // namespace lv::shell
