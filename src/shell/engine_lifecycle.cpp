// Start-up, game-state reset, new game, return to the title, and the saves of the system
// data file, in the order the game performs them.
#include <algorithm>
#include <exception>

#include "persist/file_handle.h"
#include "persist/system_data.h"
#include "shell/engine.h"

namespace lv {

namespace {
// The compressed scenario, loaded by ScriptReader::load.
constexpr const char* kScenarioPath = "system/text_data.wbc";

// On this platform the game never touches the desktop's mixer; the captured "system"
// volumes are the full scale of our own mixer.
persist::MixerVolumes captured_system_volumes() {
    // Four channels, each at 65535.
    return {65535, 65535, 65535, 65535};
}
}  // namespace

bool Engine::start_up() {
    // Settings and devices.
    startup_volumes = captured_system_volumes();
    persist::SystemData records;
    const bool loaded =
        persist::load_system_data(persist::kSystemDataFileName, startup_volumes, records);
    // The settings are copied even when loading failed, so whatever load_system_data left in
    // records.settings applies.
    settings = records.settings;
    // Display: the window exists; full screen when the settings say so.
    if (settings.windowed != 1) {
        // A failed switch falls back to windowed, so the menu check and menu visibility below
        // agree with the real display.
        if (!platform.set_fullscreen(true)) settings.windowed = 1;
    }
    menu.check(shell::cmd::FullScreen, settings.windowed != 1);
    platform.set_menu(&menu.view());
    platform.set_menu_visible(settings.windowed == 1);
    not_available("sound device");
    not_available("midi sequencer");
    screen.create(640, 480);
    small_surface.create(200, 100);
    not_available("text renderer");
    debug = persist::read_debug_settings();
    not_available("pad");
    // A snapshot of the settings at start-up. records_of writes this snapshot, not the live
    // settings.
    saved_settings = settings;

    // Persistent records.
    if (loaded) {
        flags.persistent_flags() = records.persistent_flags;
        std::vector<script::ReadEntry> entries;
        entries.reserve(records.read_map.size());
        // Labels are kept unsigned in the file and signed in the read map; each is cast across.
        for (auto [label, offset] : records.read_map)
            entries.push_back({static_cast<int32_t>(label), offset});
        read_map.assign(std::move(entries));
        seen_pictures = records.seen_pictures;
        ending_seen = records.ending_seen;
    } else {
        // Without a file, the flags and ending mark are zeroed; the read map and seen pictures
        // keep their current contents.
        flags.persistent_flags().fill(0);
        ending_seen = 0;
    }
    menu.enable(shell::cmd::Save, false);

    // The message has already been shown; the false result stops start-up.
    if (!load_scenario()) return false;
    not_available("compositor");
    not_available("voice archive");
    not_available("sound effect archive");
    reset_game_state();
    mode_id = 0;
    not_available("animation archive");
    return true;
}

bool Engine::load_scenario() {
    std::string reason;
    // Catches the compression module's exceptions along with ScriptReader's own false result, so
    // both end in the same message.
    try {
        if (script.load(kScenarioPath)) return true;
        reason = script.load_error();
    } catch (const std::exception& e) {
        reason = e.what();
    }
    message_box("シナリオファイル " + std::string(kScenarioPath) + " を読み込めませんでした\n" +
                reason + "\nプログラムを終了させます");
    return false;
}

void Engine::reset_game_state() {
    not_available("compositor reset");
    current_mode = nullptr;
    choice_list.clear();
    mode_counter = 0;
    speaker_name.clear();
    message_text.clear();
    text_position = 0;
    skip_read = false;
    message_log.clear();
    mode_id = 0;
    window_hidden = false;
    shake_axis = 0;
    font_slot = 0;
    next_transition = 0;
    flags.reset_game();
    // Returns false and leaves the position unchanged when the scenario has no label 0.
    script.jump_to_label(0);
    menu.check(shell::cmd::SkipRead, false);
    menu.check(shell::cmd::HideWindow, false);
    menu.enable(shell::cmd::Save, true);
    menu.enable(shell::cmd::SkipRead, true);
    stop_all_sound();
}

void Engine::clear_screen_and_present() {
    std::fill(screen.pixels(), screen.pixels() + screen.width() * screen.height(), 0xFF000000u);
    present_screen();
}

void Engine::new_game() {
    // When mode_id is 57, ending_seen is set to 1 before anything else.
    if (mode_id == 57) ending_seen = 1;
    // With confirm_new_game at 1, any answer but Yes cancels with nothing changed.
    if (settings.confirm_new_game == 1 &&
        message_box("はじめからスタートしますか？", platform::MessageBoxKind::YesNo) !=
            platform::MessageBoxResult::Yes)
        return;
    stop_music();
    reset_game_state();
    clear_screen_and_present();
    not_available("dispatch_next");
}

void Engine::return_to_title() {
    if (mode_id == 57) ending_seen = 1;
    // The records are saved before the reset, so this session's read map and flags are written.
    save_system_data();
    stop_music();
    reset_game_state();
    clear_screen_and_present();
    menu.enable(shell::cmd::HideWindow, false);
    menu.enable(shell::cmd::Save, false);
    menu.enable(shell::cmd::SkipRead, false);
    // The title sequence (logo jingle, title screen) is not built yet: the engine waits.
    not_available("title sequence");
    current_mode = nullptr;
}

namespace {
persist::SystemData records_of(const Engine& e) {
    persist::SystemData d;
    d.settings = e.saved_settings;
    d.persistent_flags = e.flags.persistent_flags();
    for (const auto& entry : e.read_map.entries())
        d.read_map.emplace_back(static_cast<uint32_t>(entry.label), entry.furthest);
    d.seen_pictures = e.seen_pictures;
    d.ending_seen = e.ending_seen;
    return d;
}
}  // namespace

void Engine::save_system_data() {
    // Writes the start-up settings snapshot together with the current window mode.
    persist::save_system_data(persist::kSystemDataFileName, records_of(*this), settings.windowed);
}

void Engine::final_save() {
    if (mode_id == 57) ending_seen = 1;
    stop_all_sound();
    // Built from the same records as save_system_data; the hooks let final_save release the
    // devices in its own order.
    persist::SystemData d = records_of(*this);
    persist::SettingsExitHooks hooks;
    hooks.stop_silent_buffer = [this] { not_available("silent buffer"); };
    hooks.restore_mixer_volumes = [this](const persist::MixerVolumes&) {
        not_available("mixer lines");
    };
    // Detaching the menu from the platform is the only hook with a real effect here.
    hooks.destroy_menu = [this] { platform.set_menu(nullptr); };
    hooks.close_music_player = [this] { not_available("music player"); };
    persist::final_save(persist::kSystemDataFileName, d, settings.windowed, startup_volumes, hooks);
    // saved_settings takes d.settings after final_save has run.
    saved_settings = d.settings;
}

void Engine::stop_all_sound() {
    not_available("voice stop");
    stop_music();
    not_available("sound effect stop");
}

void Engine::stop_music() {
    not_available("music stop");
}

}  // namespace lv
