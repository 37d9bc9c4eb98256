#pragma once
// The system data file sys_.dat: what the installation remembers across plays.
//
//   24      title field (file_identity.h)
//   24      version field "0.0.0.0"
//   1016    settings block (settings.h)
//   8000    persistent flags, 2000 x int32
//   4 + 8n  read_map: count n, then n x (label number, furthest offset read), u32 each
//   4 + ... seen_pictures: count n, then per entry: u32 length, that many bytes
//           complemented, twice (the two names)
//   1       ending_seen (1 once the ending has been reached)
// Integers little-endian. A file in the older layout (a 608-byte block without title and
// version) is foreign here.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "persist/settings.h"
#include "persist/settings_store.h"

namespace lv::persist {

inline constexpr const char* kSystemDataFileName = "sys_.dat";
inline constexpr size_t kPersistentFlagCount = 2000;

// Filled by the engine before writing (with its saved settings copy) and by the reader
// (with the live settings).
struct SystemData {
    Settings settings;
    std::array<int32_t, kPersistentFlagCount> persistent_flags{};
    std::vector<std::pair<uint32_t, uint32_t>> read_map;             // (label, offset)
    std::vector<std::pair<std::string, std::string>> seen_pictures;  // raw Shift-JIS names
    uint8_t ending_seen = 0;
    bool operator==(const SystemData&) const = default;
};

// Reads a whole file's bytes into `out` (every field replaced). A missing, empty or
// foreign file (title or version differ) gives default settings (volumes from `system`),
// zero flags, empty lists and ending_seen 0, and the result false. A valid file gives
// true: the caller sets the system mixer volumes from out.settings. A file that ends early
// leaves the fields behind its end at their defaults; a list keeps only the entries that
// are complete in the file, so a damaged count never reads or allocates beyond the data.
// Bytes after the last field are ignored. settings.sound_on is always 1.
bool parse_system_data(std::span<const uint8_t> file, const MixerVolumes& system, SystemData& out);

// parse_system_data on the file at `path` (a missing file reads as empty).
bool load_system_data(const std::string& path, const MixerVolumes& system, SystemData& out);

// The file's exact bytes; data.settings is the saved copy, `live_windowed` the window mode
// the game runs in now (see the window-mode rule in settings_store.h).
std::vector<uint8_t> serialize_system_data(const SystemData& data, uint8_t live_windowed);

// Writes the file while the game runs. The file is replaced as a whole (written beside it
// and renamed over it), so a failure never damages the old one. False when it could not be
// written; the game reports nothing.
bool save_system_data(const std::string& path, const SystemData& data, uint8_t live_windowed);

// The write at exit: as save_system_data, with the exit variant of the settings writer
// (hooks called in its order; the window-mode rule applied to data.settings itself).
// Setting ending_seen when the ending was playing and stopping voice, music and effects
// come first and are the engine's.
bool final_save(const std::string& path, SystemData& data, uint8_t live_windowed,
                const MixerVolumes& startup_volumes, const SettingsExitHooks& hooks);

}  // namespace lv::persist
