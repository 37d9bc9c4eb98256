#pragma once
// Converting sys_.dat from the older layout (a 608-byte settings block, no title or
// version) to the current one (title, version "0.0.0.0", the 1016-byte block). The
// persistent data behind the block (flags, read-text record, seen pictures, ending flag)
// is carried over byte for byte, with whatever followed it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "persist/settings.h"

namespace lv::updater {

inline constexpr size_t kOldSettingsBlockSize = 608;

// The old block's fields at their places in a zeroed new block; the pad fields get their
// defaults (off, "NO_PAD", assignment i = 48 + i).
persist::SettingsBlock convert_keeping_settings(
    std::span<const uint8_t, kOldSettingsBlockSize> old);

// The runtime's default block with the system mixer volumes of the moment.
persist::SettingsBlock convert_with_defaults(const persist::MixerVolumes& system);

// Whether the old block's font (offset 13) begins with one of the installed faces
// (Shift-JIS names, compared over each face's length).
bool font_installed(std::span<const uint8_t, kOldSettingsBlockSize> old,
                    const std::vector<std::string>& faces);

// Whether `bytes` is whole persistent data: 2000 flags, a read-text record and a list of
// seen pictures whose counts and lengths fit, and the ending flag. Bytes behind it (an
// older, longer file written over without truncation) are allowed.
bool persistent_data_complete(std::span<const uint8_t> bytes);

struct Conversion {
    enum class Kind {
        Missing,  // no file, or an empty one: nothing to convert
        Current,  // already in the current layout: left as it is
        Convert,  // `bytes` is the new file
        // Damaged: `error` says why; `bytes` is a new file with the default settings and
        // whatever of the persistent data could be read. The old bytes must be kept aside.
        Replace,
    };
    Kind kind = Kind::Missing;
    bool kept_settings = false;  // the player's settings were kept (their font is installed)
    std::vector<uint8_t> bytes;
    std::string error;
};

// What to do with a sys_.dat holding `file`. The face list and the mixer volumes are asked
// for only when a conversion needs them.
struct ConversionInputs {
    std::function<std::vector<std::string>()> installed_faces;
    std::function<persist::MixerVolumes()> system_volumes;
};
Conversion plan_conversion(std::span<const uint8_t> file, const ConversionInputs& inputs);

}  // namespace lv::updater
