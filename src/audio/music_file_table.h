#pragma once
// The background music pieces by number: "midi/M00.mid" ... "midi/M24.mid".
#include <string>

namespace lv::audio {

inline constexpr int kMusicFileCount = 25;

// The path of piece `index` (0...24); empty for any other number.
inline std::string music_file_path(int index) {
    if (index < 0 || index >= kMusicFileCount) return {};
    std::string path = "midi/M00.mid";
    path[6] = static_cast<char>('0' + index / 10);
    path[7] = static_cast<char>('0' + index % 10);
    return path;
}

}  // namespace lv::audio
