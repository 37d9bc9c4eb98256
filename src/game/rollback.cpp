#include "game/rollback.h"

#include <algorithm>

#include "game/backlog.h"
#include "game/load_modes.h"
#include "game/mode_table.h"

namespace lv::game {

namespace {

// The stop the player sees now; the live story past the newest stop counts as one more.
std::size_t current_index(const Engine& e) {
    return e.rollback_armed ? e.rollback.size() : e.rollback.shown();
}

bool show(Engine& e, std::size_t index, bool forward) {
    // The stop left keeps the backlog as the screen showed it over that stop.
    const std::size_t left = current_index(e);
    if (left < e.rollback.size())
        e.rollback.keep_backlog(left,
                                e.backlog.open ? std::optional<int>(e.backlog.top) : std::nullopt);
    e.rollback.show(index);
    e.show_stop(e.rollback.at(index), forward);
    return true;
}

}  // namespace

void note_stop(Engine& e) {
    if (!e.rollback_armed) return;
    e.rollback_armed = false;
    if (!e.rollback.on()) return;
    e.rollback.record(e.save_data(0), e.message_log, e.auto_advance);
}

void note_story_moves(Engine& e) {
    e.rollback_armed = true;
    e.reopen_backlog_at.reset();
    e.rollback.drop_future();
}

void forget_stops(Engine& e) {
    e.rollback.clear();
    e.rollback_armed = true;
    e.reopen_backlog_at.reset();
}

bool can_roll_back(const Engine& e) {
    if (!e.rollback.on() || e.rollback.size() == 0 || !e.current_mode() || e.dialog_open())
        return false;
    // The story's scenes are those a save can hold; the title, the extras and the ending
    // are not.
    if (!saveable_mode(e.mode_id)) return false;
    return current_index(e) > 0;
}

bool roll_back(Engine& e, int steps) {
    if (steps <= 0 || !can_roll_back(e)) return false;
    const std::size_t from = current_index(e);
    return show(e, from - std::min<std::size_t>(from, static_cast<std::size_t>(steps)), false);
}

bool roll_forward(Engine& e, int steps) {
    if (steps <= 0 || e.rollback.position() == 0 || !saveable_mode(e.mode_id) || e.dialog_open())
        return false;
    const std::size_t to =
        std::min(e.rollback.shown() + static_cast<std::size_t>(steps), e.rollback.size() - 1);
    return show(e, to, true);
}

bool roll_back_to_entry(Engine& e, std::size_t entry) {
    if (entry >= e.message_log.size() || !can_roll_back(e)) return false;
    const std::optional<std::size_t> stop = e.rollback.stop_of(e.message_log.shared(entry));
    if (!stop || *stop >= current_index(e)) return false;
    return show(e, *stop, false);
}

void update_rollback_menu(Engine& e) {
    e.menu.enable(cmd::RollBack, can_roll_back(e));
}

}  // namespace lv::game
