/*
 * Picks raw value text out of a state file's JSON by searching for the key and counting brackets,
 * without parsing; further helpers test for substrings and sum up a menu item's flags.
 */
#include "support/state_json.h"

#include <cstdlib>

namespace lv::test {

namespace {
// The end of the JSON value that starts at `pos`.
size_t value_end(const std::string& json, size_t pos) {
    // Backslashes skip the next character inside strings. A comma or closer at depth 0 ends a
    // scalar before it, and a closer that returns to depth 0 ends an object or array just past it:
    // for `[1,"]"],` from 0 the result is 7.
    int depth = 0;
    bool in_string = false;
    for (size_t i = pos; i < json.size(); ++i) {
        const char c = json[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0) return i;
            if (--depth == 0) return i + 1;
        } else if (c == ',' && depth == 0) {
            return i;
        }
    }
    return json.size();
}
}  // namespace

std::string json_value(const std::string& json, const std::string& key, size_t from) {
    const std::string needle = "\"" + key + "\":";
    // This takes the first match at any depth, so a key nested earlier in the text wins. A missing
    // key yields "<key missing>", which keeps failure messages readable.
    const size_t at = from == std::string::npos ? from : json.find(needle, from);
    if (at == std::string::npos) return "<" + key + " missing>";
    const size_t start = at + needle.size();
    return json.substr(start, value_end(json, start) - start);
}

int json_int(const std::string& json, const std::string& key, size_t from) {
    // Non-numeric text, including the missing-key marker, gives 0.
    return std::atoi(json_value(json, key, from).c_str());
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string menu_item(const std::string& state, int command) {
    const std::string key = "{\"command\":" + std::to_string(command) + ",";
    const size_t at = state.find(key);
    if (at == std::string::npos) return "missing";
    // The item ends at the first '}' after its command, so flags are only looked for inside that
    // item.
    const std::string item = state.substr(at, state.find('}', at) - at);
    return std::string(contains(item, "\"enabled\":true") ? "enabled" : "grayed") +
           (contains(item, "\"checked\":true") ? " checked" : "");
}

}  // namespace lv::test
