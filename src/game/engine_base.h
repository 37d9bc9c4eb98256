#pragma once
// The device layer of the one engine object: platform, screen surfaces, input, menu,
// settings and debug settings. The game state lives in Engine (engine.h).
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "audio/audio_output.h"
#include "audio/sound_system.h"
#include "game/menu_model.h"
#include "game/pad_input.h"
#include "graphics/display.h"
#include "graphics/surface.h"
#include "input/key_state.h"
#include "persist/comfort_settings.h"
#include "persist/debug_settings.h"
#include "persist/save_folder.h"
#include "persist/settings.h"
#include "platform/platform.h"
#include "text/text_renderer.h"

namespace lv {

// The main window's title (UTF-8).
inline constexpr const char* kWindowTitle = "Lanterne ぷらす Voice";
// The masks of the title, map, gallery and music room transitions.
inline constexpr const char* kMaskPath = "Image/mask.mst";

struct EngineOptions {
    bool headless = false;  // virtual clock: no spinning, sound mixed in lockstep
    std::string soundfont;  // empty: the default General MIDI SoundFont
    // Where the saves, sys_.dat and our own files beside them are read and written.
    persist::SaveFolder save_folder;
};

class EngineBase {
  public:
    EngineBase(platform::Platform& platform, const EngineOptions& options);
    EngineBase(const EngineBase&) = delete;
    EngineBase& operator=(const EngineBase&) = delete;

    // A box with the caption "確認". `text` is UTF-8.
    platform::MessageBoxResult message_box(
        const std::string& text, platform::MessageBoxKind kind = platform::MessageBoxKind::Ok);
    // Records that a step whose subsystem is not built yet was asked for. Nothing is faked:
    // the step does nothing and the headless state lists it.
    void not_available(const std::string& operation);
    const std::set<std::string>& unavailable() const { return unavailable_; }

    platform::Platform& platform;
    EngineOptions options;
    // The path of a file the game writes (a save, sys_.dat, ...), in the save folder.
    std::string save_path(std::string_view name) const { return options.save_folder.path(name); }

    // Members in the order the game builds them; destruction runs in reverse.
    graphics::Display display;
    graphics::Surface screen;         // 640x480
    graphics::Surface small_surface;  // the settings dialog's font sample
    audio::PlatformAudioOutput audio_output;
    audio::SoundSystem sound;

    input::KeyState keys;
    game::PadInput pad;
    game::MenuModel menu;
    bool menu_shown_fullscreen = false;

    text::TextRenderer text;

    persist::Settings settings;        // live: what runs
    persist::Settings saved_settings;  // what is written to sys_.dat
    persist::MixerVolumes startup_volumes;
    persist::DebugSettings debug;
    persist::ComfortSettings comfort;  // our own options file, never sys_.dat
    std::string debug_status;          // the running instruction or mode, for the debug window

  protected:
    // Only the Engine is ever made, and never destroyed through this base.
    ~EngineBase() = default;

  private:
    std::set<std::string> unavailable_;
};

}  // namespace lv
