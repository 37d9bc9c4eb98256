#pragma once
// What each family of modes keeps between its ticks, beside the engine's common
// mode_counter. The engine holds one of these at a time, so a mode reaches only its own
// family's fields: a set-up starts its family's state with enter_state, the modes after it
// take it with own_state. A new family is one struct here and one alternative of
// ModeState.
#include <cstdint>
#include <variant>

namespace lv::game {

// The fade out to black that the title and the extras screens share; the fade in runs on
// mode_counter.
struct ScreenFade {
    int32_t out_level = 0;  // 0 while the screen stays
};

// The title screen.
struct TitleState {
    ScreenFade fade;
    int32_t choice = 0;  // the button released over (1..5), 0 before
};

// The ending; mode_counter is the position in the list of archives.
struct EndingState {
    int32_t music = 0;           // the piece started once the fade is over
    int32_t fade_level = 0;      // the tint of the fade to black; above 254 it is over
    int32_t frame = 0;           // the frame of the archive's animation
    double frame_debt_ms = 0.0;  // what the last frame still owes of its time
};

// The picture gallery: its pages and a group's view.
struct GalleryState {
    ScreenFade fade;
    int32_t page = 0;
    int32_t hovered = 0;          // what the mouse was over on the last tick
    int32_t wipe_edge = 0;        // the full picture's wipe edge
    bool wipe_backwards = false;  // the wipe runs back out
};

// The music room.
struct MusicRoomState {
    ScreenFade fade;
    int32_t playing_piece = 0;  // the piece marked as playing (1..24), 0 for none
    int32_t hovered = 0;        // what the mouse was over on the last tick
};

// The map: its kind (from the script) and the destination hovered (1..8, 0).
struct MapState {
    int32_t kind = 0;
    int32_t hovered = 0;
};

// The story's modes and the instructions keep nothing beyond mode_counter.
using ModeState =
    std::variant<std::monostate, TitleState, EndingState, GalleryState, MusicRoomState, MapState>;

// A family's set-up: its state starts afresh.
template <typename S>
S& enter_state(ModeState& m) {
    return m.emplace<S>();
}
// The running family's own state; fresh if the family was entered without its set-up.
template <typename S>
S& own_state(ModeState& m) {
    if (S* s = std::get_if<S>(&m)) return *s;
    return m.emplace<S>();
}
// For readers outside the modes (the state file): the family's state while it runs,
// else the fresh state it starts from.
template <typename S>
S peek_state(const ModeState& m) {
    const S* s = std::get_if<S>(&m);
    return s ? *s : S{};
}

}  // namespace lv::game
