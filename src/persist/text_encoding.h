#pragma once
// The encoding of a game's texts: Shift-JIS for the original game, or UTF-8 for a game
// whose content file says so (a translation). Everything that walks, cuts, compares or
// shows game text goes through here with the game's encoding. Keys compared with archive
// entry names (picture, sound and voice names) stay Shift-JIS whatever the game's texts
// are, and keep using shift_jis.h.
//
// UTF-8 is read strictly: a byte that does not start a complete, shortest-form sequence
// of a Unicode scalar value is a character of its own, one byte long, so a damaged text
// never makes a walk run past its end or stop.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace lv::persist {

enum class TextEncoding : uint8_t { shift_jis, utf8 };

// Bytes of the character starting at `pos`: 1 or more, 0 at or past the end. A Shift-JIS
// lead byte that is the last byte is one byte long.
size_t char_length_at(TextEncoding encoding, std::string_view text, size_t pos);

// The bytes of a valid UTF-8 sequence starting at `pos` (1 to 4), or 0 when the byte
// there starts none (or `pos` is past the end).
size_t utf8_sequence_length(std::string_view text, size_t pos);

// The code point of the valid UTF-8 sequence at `pos`; nothing when there is none.
std::optional<char32_t> utf8_code_point_at(std::string_view text, size_t pos);

// One character of a game text: where it starts and its bytes.
struct TextChar {
    size_t offset = 0;
    std::string_view bytes;
};

// The characters of a text in order: `for (const TextChar& c : TextChars(enc, text))`.
// A zero byte does not end the walk.
class TextChars {
  public:
    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TextChar;
        using difference_type = std::ptrdiff_t;
        using pointer = const TextChar*;
        using reference = const TextChar&;

        iterator() = default;
        iterator(TextEncoding encoding, std::string_view text, size_t offset)
            : encoding_(encoding), text_(text) {
            at(offset);
        }

        reference operator*() const { return current_; }
        pointer operator->() const { return &current_; }
        iterator& operator++() {
            at(current_.offset + current_.bytes.size());
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const {
            return current_.offset == other.current_.offset;
        }

      private:
        void at(size_t offset) {
            current_.offset = offset;
            current_.bytes = text_.substr(std::min(offset, text_.size()),
                                          char_length_at(encoding_, text_, offset));
        }

        TextEncoding encoding_ = TextEncoding::shift_jis;
        std::string_view text_;
        TextChar current_;
    };

    TextChars(TextEncoding encoding, std::string_view text) : encoding_(encoding), text_(text) {}
    iterator begin() const { return {encoding_, text_, 0}; }
    iterator end() const { return {encoding_, text_, text_.size()}; }

  private:
    TextEncoding encoding_;
    std::string_view text_;
};

// Number of characters in `text`.
size_t count_chars(TextEncoding encoding, std::string_view text);

// The longest start of `text` that takes at most `max_bytes` and ends on a character
// boundary.
std::string_view text_prefix(TextEncoding encoding, std::string_view text, size_t max_bytes);

// Whether the last character of `text` is exactly `ch`, aligned on characters.
bool text_ends_with_char(TextEncoding encoding, std::string_view text, std::string_view ch);

// The code point of one character given as its bytes; nothing unless the bytes are exactly
// one valid character.
std::optional<char32_t> char_to_unicode(TextEncoding encoding, std::string_view ch);

// For display: the text in UTF-8, bytes that are no character becoming U+FFFD.
std::string text_to_utf8_lossy(TextEncoding encoding, std::string_view text);

// A UTF-8 text in the game's encoding; nothing when some character has no form there (or,
// for UTF-8, when the text is not valid UTF-8).
std::optional<std::string> text_from_utf8(TextEncoding encoding, std::string_view utf8);

// What the player typed, in the game's encoding: characters without a form there (and
// bytes that are no UTF-8) are left out rather than losing the whole text.
std::string text_from_utf8_keeping_what_fits(TextEncoding encoding, std::string_view utf8);

}  // namespace lv::persist
