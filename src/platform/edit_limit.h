#pragma once
// The byte limit of a dialog's edit, which the game counts in its code page (CP932)
// while the toolkit edits UTF-8. The model cuts the text exactly when it takes it; the
// edit only keeps the player from typing far past the limit.
#include <cstddef>
#include <string_view>

namespace lv::platform {

// Bytes `utf8` takes in CP932: one for ASCII and half-width katakana, two for every
// other character (what CP932 can hold takes no more). Bytes that are not UTF-8 count one
// each.
size_t cp932_length(std::string_view utf8);

// How many bytes just before `cursor` (a byte offset, on a character boundary) to delete
// so that `utf8` fits `max_bytes` of CP932: what was typed or pasted last goes, whole
// characters only. 0 when it fits or there is no limit (`max_bytes` 0).
size_t excess_before_cursor(std::string_view utf8, size_t cursor, size_t max_bytes);

}  // namespace lv::platform
