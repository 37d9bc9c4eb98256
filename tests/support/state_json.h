#pragma once
// Reading values out of the headless state file's JSON text in tests, without a parser:
// the value that follows the first "key": at or after a position, as written.
#include <cstddef>
#include <string>

namespace lv::test {

// The value (number, string with its quotes, object or array) of the first "key": at or
// after `from`; "<key missing>" when there is none (or `from` is npos).
std::string json_value(const std::string& json, const std::string& key, size_t from = 0);
// The same read as an integer (0 when missing).
int json_int(const std::string& json, const std::string& key, size_t from = 0);
// Whether `text` (a state file, a program's output) holds `part`.
bool contains(const std::string& text, const std::string& part);
// A menu item's state in the dump: "enabled" or "grayed", with " checked" when it has
// the check mark; "missing" when the menu has no such command.
std::string menu_item(const std::string& state, int command);

}  // namespace lv::test
