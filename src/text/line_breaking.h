#pragma once
// The line-breaking option: characters that should not begin a line of a message.
#include <cstdint>

namespace lv::text {

// True for a Unicode character kept off the start of a line: closing brackets and quotes,
// the full stops and commas, the middle dots, colons and the exclamation and question
// marks, the iteration marks, the long-vowel mark and the small kana. This is the set the
// Japanese typesetting rules forbid at a line start (JIS X 4051's closing brackets,
// hyphens, dividing and middle punctuation, full stops and commas, iteration marks,
// prolonged sound mark and small kana), in full width and in half width. Dashes and
// the leaders (…‥) are left out: they follow other rules.
bool keeps_off_line_start(char32_t ch);

}  // namespace lv::text
