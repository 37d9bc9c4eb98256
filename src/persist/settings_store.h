#pragma once
// Reading and writing the settings at the front of the system data file: the title field,
// the version field "0.0.0.0", then the 1016-byte settings block.
//
// The engine keeps a live copy (what runs) and a saved copy (what is written); the two
// differ because some choices take effect only at the next start. On writing, the byte of
// `windowed` follows the window-mode rule: the live value when the saved copy's
// keep_window_mode is 1, else 1, so without that option the game always starts in a
// window.
#include <functional>

#include "persist/byte_reader.h"
#include "persist/byte_writer.h"
#include "persist/settings.h"

namespace lv::persist {

// Start-up reading from the front of the file (`file` at offset 0; empty for a missing
// file). When the file holds the title and the system data version, the block is read into
// `live` (bytes missing from a short file keep their defaults) and the result is true: the
// caller then sets the system mixer volumes from `live`. Otherwise `live` becomes
// default_settings(system) and the result is false. Either way sound_on is 1 afterwards.
bool read_settings(ByteReader& file, const MixerVolumes& system, Settings& live);

// The `windowed` byte to write for a saved copy while the game runs with `live_windowed`.
uint8_t written_windowed(const Settings& saved, uint8_t live_windowed);

// Appends the title, the version and the saved copy with the window-mode rule applied.
void write_settings(ByteWriter& out, const Settings& saved, uint8_t live_windowed);

// Engine work that belongs to the last write at exit. Empty functions are skipped.
struct SettingsExitHooks {
    std::function<void()> stop_silent_buffer;  // the keep-alive sound buffer
    std::function<void(const MixerVolumes&)> restore_mixer_volumes;
    std::function<void()> destroy_menu;
    std::function<void()> close_music_player;
};

// The exit variant, in this order: stop the silent buffer; append title and version;
// restore the system mixer volumes to `startup_volumes` (the player's system mixer is left
// as it was before the game ran); apply the window-mode rule to `saved` itself; destroy
// the menu; append `saved`; close the music player.
void write_settings_at_exit(ByteWriter& out, Settings& saved, uint8_t live_windowed,
                            const MixerVolumes& startup_volumes, const SettingsExitHooks& hooks);

}  // namespace lv::persist
