// Start-up, game-state reset, new game, return to the title, and the saves of the system
// data file, in the order the game performs them.
#include <algorithm>
#include <cstdio>
#include <exception>

#include "game/backlog.h"
#include "game/dispatcher.h"
#include "game/ending_modes.h"
#include "game/engine.h"
#include "game/rollback.h"
#include "game/story_content.h"
#include "game/title_modes.h"
#include "persist/comfort_file.h"
#include "persist/file_contents.h"
#include "persist/file_handle.h"
#include "persist/path_case.h"
#include "persist/save_file.h"
#include "persist/system_data.h"
#include "text/font_preview.h"

namespace lv {

namespace {
constexpr const char* kScenarioPath = "system/text_data.wbc";

}  // namespace

namespace {
// Copies the captured mixer lines into the settings' signed fields, in the order speaker, MIDI,
// wave, CD; to_line_values below converts them back.
persist::MixerVolumes to_settings_volumes(const audio::MixerLineValues& v) {
    return {static_cast<int32_t>(v.speaker), static_cast<int32_t>(v.midi),
            static_cast<int32_t>(v.wave), static_cast<int32_t>(v.cd)};
}
audio::MixerLineValues to_line_values(const persist::Settings& s) {
    // Stored volumes are clamped before the unsigned cast so that no value wraps: -5 becomes 0 and
    // 70000 becomes 65535.
    auto clamp = [](int32_t v) { return static_cast<uint32_t>(std::clamp<int32_t>(v, 0, 65535)); };
    audio::MixerLineValues v;
    v.speaker = clamp(s.speaker_volume);
    v.midi = clamp(s.midi_volume);
    v.wave = clamp(s.wave_volume);
    v.cd = clamp(s.cd_volume);
    return v;
}
}  // namespace

// The steps run in a fixed order: devices, then surfaces and fonts, then persistent records, then
// the scenario and archives. False is returned only when the scenario cannot be read.
bool Engine::start_up() {
    // A run killed while it wrote a save or sys_.dat left the temporary file behind; the
    // file it was to replace is whole.
    const persist::SaveFolder& folder = options.save_folder;
    // Only files with the game's own names are touched; the save folder stands for the working
    // directory as ".".
    persist::remove_abandoned_temporaries(
        folder.is_working_directory() ? "." : folder.dir(), [](std::string_view name) {
            return persist::is_save_file_name(name) ||
                   persist::same_name_ignoring_case(name, persist::kQuickSaveFileName) ||
                   persist::same_name_ignoring_case(name, persist::kComfortFileName) ||
                   persist::same_name_ignoring_case(name, persist::kSystemDataFileName);
        });

    // Settings and devices.
    sound.capture_mixer_volumes();
    // The loader takes the captured volumes, so they must be read from the mixer before sys_.dat
    // is loaded.
    startup_volumes = to_settings_volumes(sound.captured_volumes());
    persist::SystemData records;
    const bool loaded = persist::load_system_data(save_path(persist::kSystemDataFileName),
                                                  startup_volumes, records);
    // settings is taken from records whether or not the load succeeded.
    settings = records.settings;
    if (loaded) {
        // Only a file that was read changes the mixer; otherwise the device keeps the volumes it
        // had.
        apply_mixer_settings();
    } else if (const auto kept =
                   persist::keep_aside(save_path(persist::kSystemDataFileName), ".unreadable")) {
        // The defaults will be written over it; what the player had stays recoverable.
        std::fprintf(stderr, "%s could not be read; its bytes are kept in %s\n",
                     persist::kSystemDataFileName, kept->c_str());
    }

    // Both display settings are written back after opening, from the local flag and from the mode
    // the display actually got, so what is saved matches what ran.
    bool use_directdraw = settings.use_directdraw == 1;
    display.open_display(640, 480, settings.windowed == 1, use_directdraw);
    settings.use_directdraw = use_directdraw ? 1 : 0;
    settings.windowed = display.windowed() ? 1 : 0;

    // The FullScreen menu item is checked exactly when the window is not windowed.
    menu.check(game::cmd::FullScreen, settings.windowed != 1);
    platform.set_menu(&menu.view());

    // An empty string means the device was made; on failure the player sees the message, the voice
    // and SE volumes are left unset, and start-up goes on.
    const std::string sound_error = sound.create_device(&audio_output);
    if (sound_error.empty()) {
        sound.set_voice_volume(settings.voice_volume);
        sound.set_se_volume(settings.se_volume);
    } else {
        message_box(sound_error);
    }
    // Without MIDI output the DirectMusic setting is forced off before it is applied, and the
    // music player is initialised only when it stays on.
    if (!sound.check_midi_output()) settings.use_directmusic = 0;
    sound.set_direct_music(settings.use_directmusic == 1);
    if (settings.use_directmusic == 1) sound.init_music_player();
    sound.set_no_bgm(settings.no_music == 1);

    screen.create(640, 480);
    small_surface.create(text::kPreviewWidth, text::kPreviewHeight);

    create_fonts();
    text.set_target(&screen);

    debug = persist::read_debug_settings();
    load_comfort_settings();
    // A found pad is always in use; the stored one is preferred.
    pad.choose(platform, settings);
    // The snapshot is taken after the display, MIDI and pad fixes, so sys_.dat later receives the
    // adjusted values rather than what was read.
    saved_settings = settings;
    sound.start_silence();

    // Persistent records.
    if (loaded) {
        // Records are restored only from a file that loaded. Otherwise the persistent flags and
        // ending_seen are zeroed, and the read map and seen pictures are left as they were.
        flags.persistent_flags() = records.persistent_flags;
        std::vector<script::ReadEntry> entries;
        entries.reserve(records.read_map.size());
        // Labels are unsigned in the file and signed in the read map; records_of converts them
        // back.
        for (auto [label, offset] : records.read_map)
            entries.push_back({static_cast<int32_t>(label), offset});
        read_map.assign(std::move(entries));
        seen_pictures = records.seen_pictures;
        ending_seen = records.ending_seen;
    } else {
        flags.persistent_flags().fill(0);
        ending_seen = 0;
    }
    allow_save(false);

    // After a failed load the player has been told the program will end; the compositor and
    // archives are never opened.
    if (!load_scenario()) return false;
    // The reporters are set before the loads that follow, so their errors appear as message boxes.
    compositor.set_error_reporter([this](const std::string& text) { message_box(text); });
    compositor.load_interface(640, 480, "Image/image_c.pcd", "Image/sys_c.pcd");
    game::load_story_content(*this);
    sound.open_voice_archive(audio::SoundSystem::kMainVoiceArchive);
    sound.open_se_archive(audio::SoundSystem::kSeArchive);
    anime_archive.set_error_reporter([this](const std::string& text) { message_box(text); });
    reset_game_state();
    mode_id = 0;
    // A missing archive is not reported: the jingle then ends at once.
    anime_archive.open(game::kLogoArchivePath);
    return true;
}

void Engine::create_fonts() {
    // Six font slots, indexed like this array: slot 2 is defined 32 pixels high, slot 5 is 14.
    // Slot 0 is selected afterwards.
    static constexpr int kSlotHeights[] = {23, 23, 32, 48, 17, 14};
    const std::string_view face = persist::text_of(settings.font_face);
    for (int slot = 0; slot < 6; ++slot) text.define_font(kSlotHeights[slot], face, 0, slot);
    text.select_font(0);
    text.set_glyph_format(settings.antialias_level);
    text.set_shadow(settings.drop_shadow == 1);
}

void Engine::apply_mixer_settings() {
    sound.apply_mixer_volumes(to_line_values(settings));
}

// The load fails either by returning false, with load_error giving the reason, or by throwing,
// with what() giving it. Both lead to the same box and a false result.
bool Engine::load_scenario() {
    std::string reason;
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

// Clears the scene, the current mode, the interpreter, the text and the normal flags. It restarts
// the script at label 0, then re-enables saving and skip-read and silences all sound.
void Engine::reset_game_state() {
    compositor.reset();
    animation.clear();
    anime_archive.open(game::kLogoArchivePath);
    uninstall();
    choice_list.clear();
    game::reset_interpreter(*this);
    mode_counter = 0;
    mode_state = {};
    speaker_name.clear();
    message_text.clear();
    text_position = 0;
    set_skip_read(false);
    message_log.clear();
    reset_comforts();
    game::forget_stops(*this);
    mode_id = 0;
    set_window_hidden(false);
    shake_axis = 0;
    font_slot = 0;
    next_transition = 0;
    flags.reset_game();
    script.jump_to_label(0);
    text.select_font(0);
    allow_save(true);
    menu.enable(game::cmd::SkipRead, true);
    stop_all_sound();
}

void Engine::clear_screen_and_present() {
    // Every pixel becomes opaque black; at 640x480 that is 307200 pixels.
    std::fill(screen.pixels(), screen.pixels() + screen.width() * screen.height(), 0xFF000000u);
    present_screen();
}

void Engine::new_game() {
    // Leaving while the ending plays counts as having seen it. return_to_title and final_save mark
    // it the same way before the records are written.
    if (mode_id == game::kEndingPlayingMode) ending_seen = 1;
    // The player is asked only when confirm_new_game is 1; any answer but Yes returns before
    // anything is stopped.
    if (settings.confirm_new_game == 1 &&
        message_box("はじめからスタートしますか？", platform::MessageBoxKind::YesNo) !=
            platform::MessageBoxResult::Yes)
        return;
    stop_music();
    reset_game_state();
    clear_screen_and_present();
    game::dispatch_next(*this);
}

void Engine::return_to_title() {
    if (mode_id == game::kEndingPlayingMode) ending_seen = 1;
    // sys_.dat is written before the reset, after ending_seen has been set.
    save_system_data();
    stop_music();
    reset_game_state();
    clear_screen_and_present();
    // reset_game_state has just enabled saving and skip-read; the title turns them and HideWindow
    // off again before the jingle is installed.
    menu.enable(game::cmd::HideWindow, false);
    allow_save(false);
    menu.enable(game::cmd::SkipRead, false);
    install(game::jingle_set_up);
}

namespace {
// Uses saved_settings, not the live settings, so only settings that were committed reach sys_.dat.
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
    persist::save_system_data(save_path(persist::kSystemDataFileName), records_of(*this),
                              settings.windowed);
}

// All sound stops before the final write. The hooks let persist::final_save stop the silent
// buffer, restore the mixer volumes the sound system captured in start_up, remove the menu and
// close the music player.
void Engine::final_save() {
    if (mode_id == game::kEndingPlayingMode) ending_seen = 1;
    stop_all_sound();
    persist::SystemData d = records_of(*this);
    persist::SettingsExitHooks hooks;
    hooks.stop_silent_buffer = [this] { sound.stop_silence(); };
    hooks.restore_mixer_volumes = [this](const persist::MixerVolumes&) {
        sound.restore_mixer_volumes();
    };
    hooks.destroy_menu = [this] { platform.set_menu(nullptr); };
    hooks.close_music_player = [this] { sound.close_music(); };
    persist::final_save(save_path(persist::kSystemDataFileName), d, settings.windowed,
                        startup_volumes, hooks);
    // saved_settings is refreshed from d after the call, so it matches what was handed to the
    // file.
    saved_settings = d.settings;
}

void Engine::stop_all_sound() {
    sound.stop_all();
}

void Engine::stop_music() {
    sound.stop_music();
}

}  // namespace lv
