/*
 * Builds one fixed-width slot line. A template of the slot number and dash runs is made first;
 * when the slot holds a valid save its dashes are overwritten field by field with the write time.
 * The line is then cut at the comment column and the comment is appended.
 */
#include "dialogs/slot_line.h"

#include <cstdio>

namespace lv::dialogs {

namespace {

// Shift-JIS units written after each number.
constexpr const char* kYear = "\x94\x4e";
constexpr const char* kMonth = "\x8c\x8e";
constexpr const char* kDay = "\x93\xfa";
constexpr const char* kHour = "\x8e\x9e";
constexpr const char* kMinute = "\x95\xaa";
constexpr const char* kSecond = "\x95\x62";

// Writes the number (two digits at least) and its unit over the line from `column`.
void put(std::string& line, size_t column, int value, const char* unit) {
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%02d", value);
    std::string field(digits, static_cast<size_t>(n));
    field += unit;
    if (line.size() < column + field.size()) line.resize(column + field.size(), ' ');
    line.replace(column, field.size(), field);
}

}  // namespace

std::string slot_line(int slot, const std::optional<SlotInfo>& info) {
    char head[16];
    // Slots 0 to 9 get a leading zero, so the heads for slots 0 to 99 all take three bytes, e.g. 3
    // gives "03.".
    std::snprintf(head, sizeof head, slot > 9 ? "%d." : "0%d.", slot);
    std::string line = std::string(head) + "  --------------  ------------  ----------------";
    if (!info) return line;
    const std::tm& t = info->written;
    put(line, 5, t.tm_year + 1900, kYear);
    put(line, 11, t.tm_mon + 1, kMonth);
    put(line, 15, t.tm_mday, kDay);
    put(line, 21, t.tm_hour, kHour);
    put(line, 25, t.tm_min, kMinute);
    put(line, 29, t.tm_sec, kSecond);
    // Drops the last dash run and keeps the two spaces at bytes 33 and 34 in front of the comment.
    line.resize(kSlotCommentColumn);
    line += info->comment;
    return line;
}

}  // namespace lv::dialogs
