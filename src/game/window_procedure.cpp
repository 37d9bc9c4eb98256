// Window events and menu commands: what the main window does between ticks.
#include "game/backlog.h"
#include "game/dispatcher.h"
#include "game/engine.h"
#include "game/rollback.h"

namespace lv {

using platform::InputEvent;
namespace vk = platform::vk;

namespace {
// Accelerator keys: they reach the engine as menu commands, also in full screen.
int accelerator(int key, bool ctrl, bool alt) {
    if (alt && key == vk::Return) return game::cmd::FullScreen;
    if (key == vk::F4) return game::cmd::FullScreen;
    if (key == vk::F5) return game::cmd::QuickSave;
    if (key == vk::F9) return game::cmd::QuickLoad;
    if (key == vk::F11) return game::cmd::Screenshot;
    // Backspace and the mouse's back button take the story one stop back.
    if (key == vk::Back || key == vk::XButton1) return game::cmd::RollBack;
    if (!ctrl) return 0;
    switch (key) {
        case 'A':
            return game::cmd::SkipRead;
        case 'C':
            return game::cmd::Settings;
        case 'H':
            return game::cmd::CtrlH;
        case 'L':
            return game::cmd::Load;
        case 'N':
            return game::cmd::NewGame;
        case 'T':
            return game::cmd::ReturnToTitle;
        case 'X':
            return game::cmd::Exit;
        default:
            return 0;
    }
}

// The player's press stops read-text skipping and is spent doing so: it does not also
// reach the mode as a click.
void stop_skip_read_by_press(Engine& e) {
    if (!e.skip_read) return;
    e.stop_skip_read();
    e.reset_key_edges();
}
}  // namespace

void Engine::on_event(const InputEvent& ev) {
    switch (ev.type) {
        case InputEvent::Type::KeyDown: {
            // Another key with Ctrl is an accelerator or a slip: held Ctrl does not skip.
            if (ev.vk != vk::Control && (live_ctrl_ || ev.ctrl)) held_skip.block();
            if (ev.vk == vk::Control) live_ctrl_ = true;
            if (ev.vk == vk::Menu) live_alt_ = true;
            keys.on_key(ev.vk, true);
            if (int command = accelerator(ev.vk, live_ctrl_ || ev.ctrl, live_alt_ || ev.alt)) {
                on_command(command);
                break;
            }
            // Any key stops auto-advance; the key still does what it does.
            set_auto_advance(false);
            if (ev.vk == vk::Return || ev.vk == vk::Space) stop_skip_read_by_press(*this);
            if (ev.vk == vk::Shift) keys.queue_click();
            // Escape closes an open backlog (on its tick), not the program.
            if ((ev.vk == vk::Escape && !backlog.open) || ev.vk == vk::F12) on_close_request();
            break;
        }
        case InputEvent::Type::KeyUp:
            if (ev.vk == vk::Control) live_ctrl_ = false;
            if (ev.vk == vk::Menu) live_alt_ = false;
            keys.on_key(ev.vk, false);
            break;
        case InputEvent::Type::MouseMove:
            keys.on_cursor(ev.x, ev.y);
            break;
        case InputEvent::Type::MouseDown:
            keys.on_cursor(ev.x, ev.y);
            if (ev.vk == vk::XButton1) {
                on_command(game::cmd::RollBack);
                break;
            }
            keys.on_key(ev.vk, true);
            set_auto_advance(false);
            stop_skip_read_by_press(*this);
            break;
        case InputEvent::Type::MouseWheel:
            keys.on_wheel(ev.value);
            break;
        case InputEvent::Type::MouseUp:
            keys.on_cursor(ev.x, ev.y);
            if (ev.vk == vk::XButton1) break;
            keys.on_key(ev.vk, false);
            break;
        case InputEvent::Type::FocusGained:
        case InputEvent::Type::FocusLost:
            reset_key_edges();
            break;
        case InputEvent::Type::CloseRequested:
            on_close_request();
            break;
        case InputEvent::Type::Terminate:
            // Nobody is there to answer a question: end in order, saving what is kept.
            destroy_window();
            break;
        case InputEvent::Type::Command:
            on_command(ev.command);
            break;
        case InputEvent::Type::PadButtonDown:
            set_auto_advance(false);
            pad.on_event(ev, platform, settings, saved_settings);
            break;
        case InputEvent::Type::PadConnected:
        case InputEvent::Type::PadDisconnected:
        case InputEvent::Type::PadButtonUp:
        case InputEvent::Type::PadAxis:
            pad.on_event(ev, platform, settings, saved_settings);
            break;
        case InputEvent::Type::MenuEntered:
            // A click that opened the menu is not a click of the game.
            reset_key_edges();
            wake_cursor();
            break;
        default:
            break;
    }
}

void Engine::on_close_request() {
    wake_cursor();
    reset_key_edges();
    if (settings.confirm_exit == 1) {
        if (message_box("終了しますか？", platform::MessageBoxKind::YesNo) !=
            platform::MessageBoxResult::Yes)
            return;
    }
    destroy_window();
}

void Engine::destroy_window() {
    if (quit_requested_) return;
    final_save();
    // The program ends: what it reported saved is on the device first.
    settle_file_writes(true);
    close_debug_window();
    request_quit();
}

void Engine::on_command(int command) {
    // The debug window's jump carries a label index: it comes through debug_jump.
    if (command == game::cmd::DebugJump) return;
    // Forward has no menu item: it goes only where a stop was gone back from.
    if (command == game::cmd::RollForward) {
        game::roll_forward(*this, 1);
        return;
    }
    if (!menu_command_allowed(command)) return;
    wake_cursor();
    // Whatever the command does, it does to the game, not over the backlog; going back
    // keeps the backlog's place for the stop it leaves.
    if (command != game::cmd::FullScreen && command != game::cmd::RollBack)
        game::close_backlog(*this);
    switch (command) {
        case game::cmd::NewGame:
            new_game();
            break;
        case game::cmd::Save:
            show_save_dialog();
            break;
        case game::cmd::Load:
            show_load_dialog();
            break;
        case game::cmd::HideWindow:
            toggle_window_hidden();
            break;
        case game::cmd::FullScreen:
            toggle_display();
            break;
        case game::cmd::Exit:
            on_close_request();
            break;
        case game::cmd::Settings:
            show_settings_dialog();
            break;
        case game::cmd::Version:
            show_version_dialog();
            break;
        case game::cmd::SkipRead:
            toggle_skip_read();
            break;
        case game::cmd::ReturnToTitle:
            return_to_title();
            break;
        case game::cmd::QuickSave:
            quick_save();
            break;
        case game::cmd::QuickLoad:
            quick_load();
            break;
        case game::cmd::Screenshot:
            take_screenshot();
            break;
        case game::cmd::TextToClipboard:
        case game::cmd::TextToStdout: {
            persist::ComfortSettings next = comfort;
            bool& option = command == game::cmd::TextToClipboard ? next.copy_text_to_clipboard
                                                                 : next.print_text;
            option = !option;
            change_comfort_settings(next);
            break;
        }
        case game::cmd::AutoAdvance:
            toggle_auto_advance();
            break;
        case game::cmd::RollBack:
            game::roll_back(*this, 1);
            break;
        default:
            break;
    }
}

void Engine::debug_jump(int index) {
    // The index travels in the low word of the command's argument.
    index &= 0xFFFF;
    const auto& labels = script.labels();
    if (index >= static_cast<int>(labels.size())) return;
    const int32_t label = labels[static_cast<size_t>(index)].label;
    game::close_backlog(*this);
    script.jump_to_position(label, 0);
    flags.set_map(label, 1);
    clear_screen_and_present();
    menu.enable(game::cmd::SkipRead, true);
    game::dispatch_next(*this);
}

bool Engine::menu_command_allowed(int command) const {
    if (command == game::cmd::Save || command == game::cmd::QuickSave) return may_save();
    // The item follows the game at the end of each tick; a key between ticks asks now.
    if (command == game::cmd::RollBack) return game::can_roll_back(*this);
    return menu.allowed(command);
}

void Engine::set_skip_read(bool on) {
    if (skip_read == on) return;
    skip_read = on;
    menu.check(game::cmd::SkipRead, on);
    // Saving waits while skipping runs; once it stops, saving is offered whatever the
    // scene, as the game has always done.
    menu.enable(game::cmd::Save, !on);
}

void Engine::set_window_hidden(bool on) {
    window_hidden = on;
    menu.check(game::cmd::HideWindow, on);
}

void Engine::toggle_skip_read() {
    if (window_hidden) return;
    set_skip_read(!skip_read);
}

void Engine::toggle_window_hidden() {
    set_window_hidden(!window_hidden);
    if (!window_hidden) present_screen();
}

void Engine::set_auto_advance(bool on) {
    auto_advance = on;
    auto_wait_ticks = 0;
    menu.check(game::cmd::AutoAdvance, on);
}

void Engine::reset_comforts() {
    game::discard_backlog(*this);
    set_auto_advance(false);
    line_voiced = false;
}

}  // namespace lv
