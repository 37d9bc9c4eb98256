#pragma once
// The picture block inside a save file: what the scene's three layers show, the words kept
// with the two composition frames, the date overlay and whether the message window is on.
// The compositor fills and restores a PictureBlock; this file only knows its bytes:
//
//   17      "IMAGE_DATA_HEADER", every byte complemented
//   1       current_frame (0 before anything was composed, else 1 or 2)
//   2 x 12  per composition frame: three u32 words (no behaviour, places kept)
//   3 x 33  per layer (background, character, event): shown u8, entry index i32
//           (-1 = none), colour u32 (0x00BBGGRR), name in 24 bytes complemented
//           (zero-terminated, so at most 23 bytes)
//   4 + L   first date text: u32 length, bytes complemented
//   4 + L   second date text, the same
//   1       message_window_enabled
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "persist/byte_reader.h"
#include "persist/byte_writer.h"
#include "persist/save_serializer.h"

namespace lv::persist {

inline constexpr std::string_view kPictureBlockHeader = "IMAGE_DATA_HEADER";
inline constexpr size_t kLayerNameField = 24;
inline constexpr size_t kMaxLayerName = kLayerNameField - 1;
inline constexpr size_t kPictureLayerCount = 3;
// Date texts are names of system archive pictures given by the script, whose strings carry
// a 16-bit length.
inline constexpr size_t kMaxDateText = 0xFFFF;

struct SavedLayer {
    bool shown = false;
    int32_t index = -1;   // scene archive entry, -1 for none
    uint32_t colour = 0;  // plain background colour, 0x00BBGGRR (red in the low byte)
    std::string name;     // Shift-JIS, at most kMaxLayerName bytes, no zero byte
    bool operator==(const SavedLayer&) const = default;
};

struct PictureBlock {
    uint8_t current_frame = 0;
    std::array<std::array<uint32_t, 3>, 2> frame_words{};
    std::array<SavedLayer, kPictureLayerCount> layers{};  // background, character, event
    std::array<std::string, 2> dates;                     // Shift-JIS
    bool message_window_enabled = true;
    bool operator==(const PictureBlock&) const = default;
};

// The block's fields in file order, for the save file's walk (save_serializer.h).
void sync_picture_block(SaveWriter& s, const PictureBlock& block);
void sync_picture_block(SaveReader& s, PictureBlock& block);

// Appends the block's bytes. A name longer than kMaxLayerName is cut to it.
void encode_picture_block(const PictureBlock& block, ByteWriter& out);

// Reads one block from `in`. On success fills `out` and returns nothing; otherwise returns
// the reason (UTF-8) and `in` and `out` are left in an unspecified but valid state.
// Booleans are 1 for true, anything else false. A layer name ends at its first zero byte.
std::optional<std::string> parse_picture_block(ByteReader& in, PictureBlock& out);

}  // namespace lv::persist
