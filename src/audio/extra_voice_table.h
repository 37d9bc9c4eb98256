#pragma once
// Voices kept in an extra archive: each row names the archive, the entry that lives
// there and the voice number that stands for it. The rows are game content and come
// from the game's content file.
#include <string>
#include <vector>

namespace lv::audio {

struct ExtraVoiceRow {
    std::string archive_path;  // e.g. "voice/up_b.vbd"
    std::string entry_name;    // Shift-JIS bytes as stored in the archive
    int voice_number = -2;
};

using ExtraVoiceTable = std::vector<ExtraVoiceRow>;

}  // namespace lv::audio
