/*
 * Writes the title and ending screens' part of the headless state dump as one JSON object: the
 * hovered button, each title button's rectangle and availability, the anime archive, and the
 * animation player. Then come fields whose key depends on the current mode. These reuse
 * e.mode_counter under a different name per mode and read a local copy of the mode's state where
 * needed. Any other mode adds nothing.
 */
#include "shell/title_state_json.h"

#include "game/ending_modes.h"
#include "game/engine.h"
#include "game/title_modes.h"
#include "persist/shift_jis.h"
#include "scene/title_screen.h"

namespace lv::shell {

void write_title_state_json(Engine& e, persist::JsonWriter& j) {
    j.begin_object();
    j.field("hovered_button", e.title_hovered);
    j.key("buttons").begin_array();
    // The mask is computed once, and each button's bit is tested against it.
    const scene::TitleButtonMask unavailable = game::unavailable_title_buttons(e);
    int button = 0;
    // Buttons are numbered from 1: ++button runs before the bit is taken, so the first rectangle
    // tests button 1's bit.
    for (const platform::Rect& r : scene::title_button_rects(e.compositor))
        j.begin_object()
            .field("x", r.x)
            .field("y", r.y)
            .field("w", r.w)
            .field("h", r.h)
            .field("available", !(unavailable & scene::title_button_bit(++button)))
            .end_object();
    j.end_array();
    const graphics::AnimeArchive& a = e.anime_archive;
    j.field("anime_archive", a.path());
    j.field("anime_archive_open", a.is_open());
    // Counts are cast to int64_t before the writer takes them.
    j.field("anime_entries", static_cast<int64_t>(a.entry_count()));
    const graphics::AnimationPlayer& p = e.animation;
    j.field("animation_index", p.index());
    j.field("animation_name", persist::sjis_to_utf8_lossy(p.header().name));
    j.field("animation_parts", static_cast<int64_t>(p.part_count()));
    j.field("animation_frames", static_cast<int64_t>(p.frame_count()));
    // Mode-specific meaning of the counters, spelled out for the title and ending modes.
    switch (e.mode_id) {
        case game::kJinglePlayingMode:
            j.field("jingle_frame", e.mode_counter);
            break;
        case game::kTitleScreenMode: {
            const game::TitleState title = game::peek_state<game::TitleState>(e.mode_state);
            j.field("fade_in_level", e.mode_counter).field("fade_out_level", title.fade.out_level);
            j.field("choice", title.choice);
            break;
        }
        case game::kEndingPlayingMode: {
            const game::EndingState ending = game::peek_state<game::EndingState>(e.mode_state);
            // A fade level of 254 or less counts as fading. The frame is written only once the
            // fade level is above that.
            const bool fading = ending.fade_level <= 254;
            j.field("ending_fading", fading);
            j.field("ending_position", e.mode_counter);
            // ending_archive appears only when the counter indexes kEndingArchives. A negative or
            // out-of-range counter leaves the key out.
            if (e.mode_counter >= 0 &&
                static_cast<size_t>(e.mode_counter) < game::kEndingArchives.size())
                j.field("ending_archive",
                        std::string(game::kEndingArchives[static_cast<size_t>(e.mode_counter)]));
            if (!fading) j.field("ending_frame", ending.frame);
            j.field("frame_debt_ms", ending.frame_debt_ms);
            break;
        }
        case game::kAfterEndingMode:
            j.field("after_ending_level", e.mode_counter);
            break;
        default:
            break;
    }
    j.end_object();
}

}  // namespace lv::shell
