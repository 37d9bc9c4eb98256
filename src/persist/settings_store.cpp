/*
 * Reads the settings at start-up and writes them back, each time behind the title and system data
 * version fields, which put_identity appends and read_settings checks in the same order.
 */
#include "persist/settings_store.h"

#include <algorithm>

#include "persist/file_identity.h"

namespace lv::persist {

namespace {

void put_identity(ByteWriter& out) {
    put_identity_field(out, kTitleField);
    put_identity_field(out, kSystemDataVersionField);
}

}  // namespace

bool read_settings(ByteReader& file, const MixerVolumes& system, Settings& live) {
    live = default_settings(system);
    const bool valid = read_identity_field(file, kTitleField) &&
                       read_identity_field(file, kSystemDataVersionField);
    if (valid) {
        // The defaults are turned into bytes first, so read_some replaces only the front of the
        // block that a short file holds and the rest keeps its default values.
        SettingsBlock block = serialize_settings(live);
        file.read_some(block.data(), block.size());
        live = deserialize_settings(block);
    }
    live.sound_on = 1;
    return valid;
}

uint8_t written_windowed(const Settings& saved, uint8_t live_windowed) {
    // Only the value 1 keeps the live mode: with keep_window_mode 0 or 2 and the game running
    // full-screen (0), 1 is written.
    return saved.keep_window_mode == 1 ? live_windowed : 1;
}

void write_settings(ByteWriter& out, const Settings& saved, uint8_t live_windowed) {
    put_identity(out);
    // A copy, so the caller's saved settings keep their own windowed byte; the exit variant
    // changes `saved` itself.
    Settings written = saved;
    written.windowed = written_windowed(saved, live_windowed);
    out.put_bytes(serialize_settings(written));
}

void write_settings_at_exit(ByteWriter& out, Settings& saved, uint8_t live_windowed,
                            const MixerVolumes& startup_volumes, const SettingsExitHooks& hooks) {
    if (hooks.stop_silent_buffer) hooks.stop_silent_buffer();
    put_identity(out);
    if (hooks.restore_mixer_volumes) hooks.restore_mixer_volumes(startup_volumes);
    saved.windowed = written_windowed(saved, live_windowed);
    if (hooks.destroy_menu) hooks.destroy_menu();
    out.put_bytes(serialize_settings(saved));
    if (hooks.close_music_player) hooks.close_music_player();
}

}  // namespace lv::persist
