#pragma once
// The line the save and load dialogs show for one slot: its number, the local date and
// time of its file and its comment. Built in the game's code page, column by column,
// so the comment always starts at byte 35.
#include <ctime>
#include <optional>
#include <string>

namespace lv::dialogs {

inline constexpr int kSlotCount = 100;
// Where the comment starts in a slot line (bytes).
inline constexpr size_t kSlotCommentColumn = 35;

// What a valid save file shows in its line.
struct SlotInfo {
    std::tm written{};    // local time of the file's last write
    std::string comment;  // Shift-JIS, without the terminating zero
};

// Shift-JIS: "03.  2002年05月01日  12時34分56秒  comment", or dashes for a slot
// without a valid save.
std::string slot_line(int slot, const std::optional<SlotInfo>& info);

}  // namespace lv::dialogs
