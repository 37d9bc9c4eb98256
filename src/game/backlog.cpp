/*
 * Runs the backlog screen on the engine's BacklogState. open_backlog keeps the screen, measures
 * every message_log entry once and picks the first entry shown. Each backlog_tick then turns the
 * wheel and keys into a new top, redraws when the top or the hovered entry changes, and turns
 * clicks into voice replays or a rollback. Drawing records the rectangles of the rows shown, and
 * entry_at uses them to map the mouse to an entry. close_backlog restores the picture and the
 * voice before discard_backlog clears the state.
 */
#include "game/backlog.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "game/game_support.h"
#include "game/rollback.h"
#include "scene/backlog_screen.h"

namespace lv::game {

namespace {

namespace vk = platform::vk;

// Two clicks on one entry within this many ticks (half a second) are a double click.
constexpr uint64_t kDoubleClickTicks = 15;

// A double click or Enter on an entry takes the story back to it.
bool chooses_entry(Engine& e, int pressed, int hovered) {
    BacklogState& b = e.backlog;
    if (hovered < 0) return false;
    if (pressed == kEnter) return true;
    if (pressed != kMouse) return false;
    // A second click on the same entry within 15 ticks is a double click, e.g. clicks at ticks 100
    // and 112. clicked then goes back to -1, so a third click starts a new pair.
    const bool twice = b.clicked == hovered && e.ticks - b.clicked_at <= kDoubleClickTicks;
    b.clicked = twice ? -1 : hovered;
    b.clicked_at = e.ticks;
    return twice;
}

std::vector<scene::BacklogItem> items_of(const Engine& e) {
    std::vector<scene::BacklogItem> items;
    items.reserve(e.message_log.size());
    for (const MessageLogEntry& m : e.message_log) items.push_back({m.text, m.voice.has_value()});
    return items;
}

platform::Rect area_of(const Engine& e) {
    return scene::backlog_area(e.compositor.overlay().message_text_rect(), e.screen.width(),
                               e.screen.height());
}

int entry_at(const BacklogState& b, int x, int y) {
    for (size_t i = 0; i < b.rows.size(); ++i) {
        const platform::Rect& r = b.rows[i];
        // Row i of those drawn is entry top + i; the right and bottom edges lie outside the row.
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)
            return b.top + static_cast<int>(i);
    }
    return -1;
}

void draw(Engine& e) {
    BacklogState& b = e.backlog;
    const auto items = items_of(e);
    e.text.select_font(kMessageFont);
    // Behind the entries the composed picture without the message window, which would
    // only crowd them.
    const graphics::Surface* frame = e.compositor.current_surface();
    // The composed frame is used only when it matches the screen size; otherwise the screen kept
    // on opening stands behind the entries.
    const graphics::Surface& background =
        frame && frame->width() == e.screen.width() && frame->height() == e.screen.height()
            ? *frame
            : b.saved;
    b.rows = scene::draw_backlog(e.screen, background, e.text, items, b.heights, b.top, area_of(e),
                                 b.hovered);
    e.text.select_font(e.font_slot);
    e.present_screen();
}

void replay(Engine& e, int entry) {
    if (entry < 0 || static_cast<size_t>(entry) >= e.message_log.size()) return;
    const std::optional<int> voice = e.message_log[static_cast<size_t>(entry)].voice;
    if (!voice) return;
    BacklogState& b = e.backlog;
    // Only the first replay records the voice to go back to, so later replays cannot overwrite it
    // with a replayed voice.
    if (!b.replayed) {
        b.replayed = true;
        b.voice_before = e.sound.current_voice_number();
    }
    e.sound.stop_voice();
    if (e.sound.select_voice_by_number(*voice)) e.sound.play_voice();
}

}  // namespace

bool open_backlog(Engine& e, std::optional<int> top) {
    BacklogState& b = e.backlog;
    if (b.open || e.message_log.empty()) return false;
    b.open = true;
    b.saved = e.screen;
    b.replayed = false;
    b.voice_before = -1;
    b.hovered = -1;
    const platform::Rect area = area_of(e);
    const auto items = items_of(e);
    use_font(e, kMessageFont);
    b.heights = scene::measure_backlog(e.text, items, area.w, area.h);
    b.last_top = scene::backlog_last_top(b.heights, area.h);
    // A requested top is held to 0..last_top, e.g. 50 with last_top 30 gives 30; without one, the
    // newest entry ends at the bottom.
    b.top = top ? std::clamp(*top, 0, b.last_top) : b.last_top;
    draw(e);
    return true;
}

void backlog_tick(Engine& e) {
    BacklogState& b = e.backlog;
    if (!b.open) return;
    mode_status(e, "バックログ");
    if (e.keys.key_pressed(vk::Escape) || e.cancel_pressed()) {
        close_backlog(e);
        return;
    }
    const int page = std::max<int>(1, static_cast<int>(b.rows.size()));
    int top = b.top;
    // Each wheel step moves one entry, and the count is walked toward zero; a positive count
    // scrolls up.
    for (int steps = e.keys.take_wheel(); steps != 0; steps += steps > 0 ? -1 : 1) {
        if (steps > 0) {
            top = std::max(0, top - 1);
        } else if (top >= b.last_top) {
            // Down past the newest entry: back to the game.
            close_backlog(e);
            return;
        } else {
            ++top;
        }
    }
    if (e.keys.key_pressed(vk::Up)) top = std::max(0, top - 1);
    if (e.keys.key_pressed(vk::Down)) top = std::min(b.last_top, top + 1);
    if (e.keys.key_pressed(vk::Prior)) top = std::max(0, top - page);
    if (e.keys.key_pressed(vk::Next)) top = std::min(b.last_top, top + page);

    const bool scrolled = top != b.top;
    b.top = top;
    // The rows under the mouse are those drawn now; after a scroll they are found again.
    if (scrolled) draw(e);
    const int hovered = entry_at(b, e.keys.cursor_x(), e.keys.cursor_y());
    const int pressed = e.confirm_pressed();
    // A successful rollback ends the tick; when it fails, the click still falls through to replay
    // and hover.
    if (chooses_entry(e, pressed, hovered) &&
        roll_back_to_entry(e, static_cast<std::size_t>(hovered)))
        return;
    if (pressed == kMouse) replay(e, hovered);
    if (hovered != b.hovered) {
        b.hovered = hovered;
        draw(e);
    }
}

void close_backlog(Engine& e) {
    BacklogState& b = e.backlog;
    if (!b.open) return;
    b.saved.copy_to(e.screen, false);
    e.present_screen();
    if (b.replayed) {
        // The game's own voice order goes on from where it was.
        e.sound.stop_voice();
        e.sound.select_voice_by_number(b.voice_before);
    }
    // Runs last, since resetting the state loses saved and voice_before.
    discard_backlog(e);
}

void discard_backlog(Engine& e) {
    e.backlog = BacklogState{};
}

}  // namespace lv::game
