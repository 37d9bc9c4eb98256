#pragma once
// Save files: one moment of a play, in the file "SAVE<slot>dat" (no dot) of the game folder.
//
//   24       title field (file_identity.h)
//   24       version field "1.0.0.0"
//   256      comment, zero-terminated (so at most 255 bytes)
//   128      reserved: written as zeros, never read
//   1        mode_id
//   1        force_voice
//   8000     normal flags, 2000 x i32
//   2000     map flags, 2000 x u8
//   4 + 4n   value stack: count n, then n x i32, bottom first
//   4 + 8n   call stack: count n, then n x (label, offset) u32 each, bottom first
//   8 x      map destinations: u32 length L, L bytes complemented, i32 label
//   4 + ...  choices: count n, then per choice u32 length L, L bytes complemented and a
//            u32 whose low 16 bits are the choice's number
//   4        font slot
//   4 + L    speaker name, complemented (L = 0: no speaker)
//   4 + L    message text, complemented
//   4 x 3    script label, offset within it, last opcode (zero-extended)
//   ...      picture block (save_picture_block.h)
//   4        music piece, -1 for none
//   4        voice number
// Integers little-endian, texts Shift-JIS.
//
// The layout is written once, as a walk over a SaveData that writes or reads each field in
// file order (save_serializer.h); a new field is one line there and one in SaveData.
//
// A file is written whole beside the old one and renamed over it, so the old save survives
// any failure, and the file holds exactly these bytes. Reading parses and checks the whole
// file into a SaveData before anything is handed on; bytes after the last field are
// ignored (a save written in place over a longer file keeps that file's tail).
//
// What needs the running game is checked by the engine, not here: labels in the scenario
// (call stack, map destinations, script position), scene archive entries
// (Compositor::check_picture_block), a mode_id the game can resume, the font slot, the
// music piece and the voice number.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persist/save_picture_block.h"
#include "persist/saved_position.h"

namespace lv::persist {

inline constexpr size_t kSaveFlagCount = 2000;
inline constexpr size_t kSaveMapDestinationCount = 8;
inline constexpr size_t kCommentField = 256;
inline constexpr size_t kMaxComment = kCommentField - 1;
inline constexpr size_t kReservedField = 128;

// Limits of what a save may hold. Every text of a save comes from one scenario string,
// whose length is 16-bit. The stacks and the choice list have no bound in the engine; far
// beyond any real scenario, these keep a damaged count from asking for gigabytes. A save
// beyond them is refused when written, so no file is written that could not be read.
inline constexpr size_t kMaxSaveText = 0xFFFF;
inline constexpr size_t kMaxSaveStackDepth = 65536;
inline constexpr size_t kMaxSaveChoices = 65536;
// A larger file is refused without parsing.
inline constexpr size_t kMaxSaveFileBytes = size_t{64} << 20;

// The engine holds its map destinations and choices as these types, so a save takes and
// gives them as they are.
// One map destination: who is there and the label a click goes to.
struct SavedMapDestination {
    std::string name;  // game text (Shift-JIS, or UTF-8 in a game so marked); empty: nobody
    int32_t label = 0;
    bool operator==(const SavedMapDestination&) const = default;
};

// One offered choice. The file gives 32 bits; only the low 16 are the number a pick puts
// in flag 0. The high 16 bits are ignored on reading (they carry nothing the game uses) and
// written as zero.
struct SavedChoice {
    std::string text;  // game text, as the scenario holds it
    uint16_t number = 0;
    bool operator==(const SavedChoice&) const = default;
};

// Every field of the file except the constant title, version and reserved bytes.
struct SaveData {
    std::string comment;  // Shift-JIS, at most kMaxComment bytes, ends at a zero byte
    uint8_t mode_id = 0;
    bool force_voice = false;
    std::array<int32_t, kSaveFlagCount> normal_flags{};
    std::array<uint8_t, kSaveFlagCount> map_flags{};
    std::vector<int32_t> value_stack;       // bottom first
    std::vector<SavedPosition> call_stack;  // bottom first
    std::array<SavedMapDestination, kSaveMapDestinationCount> map_destinations{};
    std::vector<SavedChoice> choice_list;
    int32_t font_slot = 0;
    std::string speaker_name;  // game text, empty = no speaker
    std::string message_text;  // game text
    SavedPosition script_position;
    uint8_t last_opcode = 0;  // only the low byte of the field is kept
    PictureBlock picture;
    int32_t music = -1;
    int32_t voice = -1;
    bool operator==(const SaveData&) const = default;
};

// Either the file's data or why it was refused (UTF-8, short, for the player).
struct SaveReadResult {
    std::optional<SaveData> data;
    std::string error;
    explicit operator bool() const { return data.has_value(); }
};

// "SAVE5dat" for slot 5.
std::string save_file_name(int slot);
// Whether `name` is a save file's name: "SAVE", digits, "dat", letters in any case (the
// folder may come from a case-insensitive file system).
bool is_save_file_name(std::string_view name);
// The quick slot (F5 / F9): a save file of the same layout beside the 100 slots, never one
// of them, so the dialogs neither list nor overwrite it.
inline constexpr const char* kQuickSaveFileName = "SAVEQdat";

// The file's exact bytes. A comment longer than kMaxComment and a layer name longer than
// kMaxLayerName are cut.
std::vector<uint8_t> encode_save(const SaveData& data);

// Why `data` could not be read back (a comment, text or list beyond the limits above), or
// nothing when it can.
std::optional<std::string> check_save_data(const SaveData& data);

// Parses a whole file. Refused: another title or version, a wrong picture-block header, a
// file that ends before the last field, a count or length beyond the limits above or beyond
// what the file holds. Booleans are true when their byte is 1.
SaveReadResult parse_save(std::span<const uint8_t> file);

// Replaces the file at `path` with encode_save(data) (written beside it and renamed
// over it). False, with the old file untouched, when the data fails check_save_data or the
// file cannot be written.
bool write_save_file(const std::string& path, const SaveData& data);

// parse_save on the file at `path`; a missing file or one beyond kMaxSaveFileBytes is
// refused with its own reason.
SaveReadResult read_save_file(const std::string& path);

// The comment of the save at `path` for the slot list, when the file opens with the title
// and the save version; nothing otherwise. Reads only the front of the file.
std::optional<std::string> read_save_comment(const std::string& path);

}  // namespace lv::persist
