#pragma once
// The cut of a SoundFont (see soundfont_subset.h) kept on disk, so that a later start reads a
// few hundred KiB instead of walking the preset data of a file of 100 MB or more.
//
// One file per SoundFont path and set of programs, in the cache folder:
// soundfont-cut-HASH.bin. It holds (integers little-endian) "LVSFCUT1", the key's length
// (u32) and the key, the sample list's offset and size in the SoundFont (u64 each), the
// kept and total preset and instrument counts (u32 each), the head's and the tail's length
// (u32) and bytes, and the CRC-32 of everything before it. The key names the SoundFont by
// path, size, time of its last change and a hash of its first 64 KiB, and the programs:
// a file whose key differs (the SoundFont changed), whose checksum is wrong or whose parts
// do not fit the SoundFont is refused and never played. Nothing here reports an error:
// without the cache the cut is made again.
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "audio/soundfont_subset.h"

namespace lv::audio {

// The key for the SoundFont at `soundfont` and `programs`; nullopt when the file cannot
// be looked at.
std::optional<std::string> soundfont_cut_key(const std::string& soundfont,
                                             const std::set<int>& programs);

// The cache file in `folder` for the SoundFont path and programs (not its contents: a
// SoundFont changed in place finds its old file and refuses it by the key inside).
std::string soundfont_cut_path(const std::string& folder, const std::string& soundfont,
                               const std::set<int>& programs);

std::vector<uint8_t> encode_soundfont_cut(const SoundFontSubset& cut, const std::string& key);
// False when `bytes` are not a whole, undamaged cut for `key` that fits the SoundFont
// `soundfont` (whose sample list it reads); `out.path` is set to `soundfont`.
bool decode_soundfont_cut(std::span<const uint8_t> bytes, const std::string& key,
                          const std::string& soundfont, SoundFontSubset& out);

// Reads the cut kept for `key`; false when there is none or it is refused.
bool load_soundfont_cut(const std::string& file, const std::string& key,
                        const std::string& soundfont, SoundFontSubset& out);
// Keeps the cut under `file` (making its folder); false when it could not be written (a
// full disk, a folder that cannot be written), which only means the next start cuts again.
bool store_soundfont_cut(const std::string& file, const std::string& key,
                         const SoundFontSubset& cut);

}  // namespace lv::audio
