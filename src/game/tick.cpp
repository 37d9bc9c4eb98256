// The engine tick and the input predicates every mode shares.
#include <cassert>

#include "game/backlog.h"
#include "game/engine.h"
#include "game/game_support.h"
#include "game/mode_table.h"
#include "game/rollback.h"

namespace lv {

using platform::vk::LButton;
using platform::vk::RButton;
using platform::vk::Return;
using platform::vk::Space;

void Engine::tick() {
    ++ticks;
    end_title_notice();
    settle_file_writes();
    sound.poll();
    // 1. Input: events were fed between ticks; take this tick's snapshot.
    const int cursor_change = keys.update();
    if (cursor_change > 0) platform.show_cursor(true);
    if (cursor_change < 0) platform.show_cursor(false);
    if (display.update_menu_bar(keys.cursor_x(), keys.cursor_y())) redraw();
    pad.update();
    skip_all = held_skip.update(keys.key_down(platform::vk::Control));

    // 2. Pad shortcuts post their menu command and take the whole tick; the window
    // procedure refuses a command that is grayed now.
    static constexpr std::pair<int, int> kShortcuts[] = {
        {game::kPadSave, game::cmd::Save},
        {game::kPadLoad, game::cmd::Load},
        {game::kPadSettings, game::cmd::Settings},
        {game::kPadSkipRead, game::cmd::SkipRead},
        {game::kPadScreenToggle, game::cmd::FullScreen},
    };
    for (const auto& [function, command] : kShortcuts) {
        if (!pad_released(function)) continue;
        on_command(command);
        reset_key_edges();
        return;
    }
    // Holding the force-click button clicks on every tick.
    if (pad_down(game::kPadForceClick)) keys.queue_click();

    // 3. A hidden message window pauses the mode until any confirm or cancel press.
    if (window_hidden) {
        redraw();
        frame_timer.wait();
        if ((confirm_pressed() || cancel_pressed()) && window_hidden) {
            set_window_hidden(false);
            redraw();
        }
        frame_timer.wait();
        return;
    }

    // The open backlog stands in for the mode: the game waits under it.
    if (backlog.open) {
        game::backlog_tick(*this);
        frame_timer.wait();
        return;
    }

    // 4. Run the mode until it is done for this tick.
    while (mode_ && !quit_requested_) {
        if (run_mode()) break;
    }

    game::update_rollback_menu(*this);
    // 5. The tick's frame wait, unless the mode waits for its frames itself.
    if (!game::paces_itself(mode_id)) frame_timer.wait();
}

void Engine::install(GameMode mode) {
    mode_ = game::find_mode(mode);
    assert(mode_ && "every mode has its row in the mode table");
}

GameMode Engine::current_mode() const {
    return mode_ ? mode_->run : nullptr;
}

bool Engine::run_mode() {
    const game::ModeRow& row = *mode_;
    if (row.id != game::kKeepsNumber) mode_id = static_cast<uint8_t>(row.id);
    if (row.status) game::mode_status(*this, row.status);
    return row.run(*this);
}

int Engine::confirm_pressed() {
    if (keys.key_pressed(LButton)) return kMouse;
    if (keys.key_pressed(Return)) return kEnter;
    if (pad_pressed(game::kPadDecide)) return kPad;
    return kNoSource;
}

int Engine::confirm_released() {
    if (keys.key_released(LButton)) return kMouse;
    if (keys.key_released(Return)) return kEnter;
    if (pad_released(game::kPadDecide)) return kPad;
    return kNoSource;
}

int Engine::confirm_held() {
    if (keys.key_down(LButton)) return kMouse;
    if (keys.key_down(Return)) return kEnter;
    if (pad_down(game::kPadDecide)) return kPad;
    return kNoSource;
}

int Engine::cancel_pressed() {
    if (keys.key_pressed(RButton)) return kMouse;
    if (keys.key_pressed(Space)) return kEnter;
    if (pad_pressed(game::kPadCancel)) return kPad;
    return kNoSource;
}

int Engine::cancel_released() {
    if (keys.key_released(RButton)) return kMouse;
    if (keys.key_released(Space)) return kEnter;
    if (pad_released(game::kPadCancel)) return kPad;
    return kNoSource;
}

void Engine::reset_key_edges() {
    keys.reset_key_edges();
    pad.reset_edges();
}

bool Engine::pad_pressed(int code) {
    return pad.pressed(code, settings);
}

bool Engine::pad_down(int code) const {
    return pad.down(code, settings);
}

bool Engine::pad_released(int code) {
    return pad.released(code, settings);
}

void Engine::wake_cursor() {
    if (keys.wake_cursor()) platform.show_cursor(true);
}

}  // namespace lv
