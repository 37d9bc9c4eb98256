#pragma once
// File kinds `lvtool list` knows. Each kind registers itself from its own source file:
// a probe that recognises the file from its name and first bytes, and a lister that
// prints its entries. The first kind whose probe accepts the file lists it.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "command.h"

namespace lv::tool {

struct ListFormat {
    std::string name;  // shown by `lvtool list --formats`
    // `head` holds the first bytes of the file (up to 64).
    std::function<bool(const std::string& path, std::span<const uint8_t> head)> probe;
    // Prints the entries to stdout; returns the exit code.
    std::function<int(const std::string& path)> list;
};

bool register_list_format(ListFormat format);
const std::vector<ListFormat>& list_formats();

}  // namespace lv::tool

#define LV_LIST_FORMAT(...)                                                  \
    static const bool LV_TOOL_CONCAT(lv_list_format_registered_, __LINE__) = \
        ::lv::tool::register_list_format(__VA_ARGS__)
