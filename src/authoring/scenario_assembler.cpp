/*
 * Assembles scenario source line by line into one byte buffer. Each line is tokenized, with
 * strings converted to Shift-JIS unless the UTF-8 option is set. The line is then handled as a
 * directive, or looked up in the instruction set and encoded with its opcode first and its
 * operands after. Label and .entry lines collect label table entries, and GotoLabel and CallLabel
 * operands are recorded so that labels never declared become warnings once the whole source is
 * read. The first bad line stops the run with an error and no data. Only after every line does run
 * append the label table, any padding, the table offset and the tail byte, which is the layout the
 * disassembler reads back from the end.
 */
#include "authoring/scenario_assembler.h"

#include <cstdio>
#include <optional>
#include <set>
#include <utility>

#include "persist/byte_writer.h"
#include "persist/shift_jis.h"
#include "script/instruction_set.h"

namespace lv::authoring {

namespace {

using script::InstructionInfo;
using script::OperandKind;

// One lexical item of a line; number holds the signed value of a Number token and is left at zero
// for the other types.
struct Token {
    enum class Type { Word, Number, String };
    Type type = Type::Word;
    std::string text;  // Word: as written; String: the stored Shift-JIS bytes
    int64_t number = 0;
};

struct SourceError {
    std::string message;
};

// '.' counts as a word start so that directives such as .byte and .table_padding lex as single
// words; a digit or sign never starts a word, because the number branch takes it first.
bool is_word_start(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.';
}
bool is_word_char(char c) {
    return is_word_start(c) || (c >= '0' && c <= '9');
}
// Returns 0 to 15 for a hex digit in either case, or -1; the number lexer also uses it for decimal
// digits and stops at any value at or above the base.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Converts the UTF-8 run written so far and appends its Shift-JIS bytes (or, for a game
// whose texts are UTF-8, the bytes as written).
std::optional<SourceError> flush_text(std::string& utf8, std::string& out, bool keep_utf8) {
    // Clearing utf8 after each flush lets one string alternate text runs and \x bytes.
    if (utf8.empty()) return std::nullopt;
    if (keep_utf8) {
        out += utf8;
        utf8.clear();
        return std::nullopt;
    }
    auto sjis = persist::utf8_to_sjis(utf8);
    if (!sjis) return SourceError{"text \"" + utf8 + "\" has no Shift-JIS form"};
    out += *sjis;
    utf8.clear();
    return std::nullopt;
}

// Splits one line into tokens; a ';' outside a string starts a comment. Commas only
// separate and are dropped.
std::optional<SourceError> tokenize(std::string_view line, std::vector<Token>& tokens,
                                    bool keep_utf8) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
            ++i;
        } else if (c == ';') {
            break;
        } else if (c == '"') {
            Token t{Token::Type::String, {}, 0};
            std::string utf8;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char s = line[i];
                if (s == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (s != '\\') {
                    utf8 += s;
                    ++i;
                    continue;
                }
                if (i + 1 >= line.size()) return SourceError{"a string ends in a lone '\\'"};
                const char e = line[i + 1];
                // A \x byte goes into the token verbatim, so the text gathered before it must be
                // converted first; otherwise the byte would land ahead of that text. For example,
                // "AB\x81" stores A, B, then 0x81.
                if (e == 'x') {
                    const int hi = i + 2 < line.size() ? hex_digit(line[i + 2]) : -1;
                    const int lo = i + 3 < line.size() ? hex_digit(line[i + 3]) : -1;
                    if (hi < 0 || lo < 0) return SourceError{"\\x needs two hex digits"};
                    if (auto err = flush_text(utf8, t.text, keep_utf8)) return err;
                    t.text += static_cast<char>(hi * 16 + lo);
                    i += 4;
                    continue;
                }
                // Other escapes are added to the pending text and converted along with it.
                if (e == 'n')
                    utf8 += '\n';
                else if (e == 't')
                    utf8 += '\t';
                else if (e == '\\')
                    utf8 += '\\';
                else if (e == '"')
                    utf8 += '"';
                else
                    return SourceError{std::string("unknown escape \\") + e + " in a string"};
                i += 2;
            }
            // A string cannot span lines, because run hands tokenize one line at a time.
            if (!closed) return SourceError{"a string is not closed on its line"};
            if (auto err = flush_text(utf8, t.text, keep_utf8)) return err;
            tokens.push_back(std::move(t));
        } else if (c == '-' || c == '+' || (c >= '0' && c <= '9')) {
            size_t j = i;
            bool negative = false;
            // The sign is kept apart and applied after the digits are read, so "-0x10" lexes in
            // base 16 with value 16 and yields -16.
            if (line[j] == '-' || line[j] == '+') negative = line[j++] == '-';
            int base = 10;
            if (j + 1 < line.size() && line[j] == '0' &&
                (line[j + 1] == 'x' || line[j + 1] == 'X')) {
                base = 16;
                j += 2;
            }
            const size_t digits_start = j;
            int64_t value = 0;
            while (j < line.size()) {
                const int d = hex_digit(line[j]);
                if (d < 0 || d >= base) break;
                value = value * base + d;
                // Checking after every digit keeps value far from int64 overflow however long the
                // digit run is; the tighter per-operand ranges are applied later by numbers.
                if (value > (int64_t{1} << 33)) return SourceError{"number out of range"};
                ++j;
            }
            // A number needs at least one digit and must not run into letters. "12ab" stops at 'a'
            // (10 is not below base 10) and is reported as "12a", while a bare "-" or "0x" fails
            // for having no digits.
            if (j == digits_start || (j < line.size() && is_word_char(line[j])))
                return SourceError{"bad number '" + std::string(line.substr(i, j + 1 - i)) + "'"};
            tokens.push_back({Token::Type::Number, {}, negative ? -value : value});
            i = j;
        } else if (is_word_start(c)) {
            size_t j = i;
            while (j < line.size() && is_word_char(line[j])) ++j;
            tokens.push_back({Token::Type::Word, std::string(line.substr(i, j - i)), 0});
            i = j;
        } else {
            return SourceError{std::string("unexpected character '") + c + "'"};
        }
    }
    return std::nullopt;
}

// One label table entry: the label number and the code offset it names, written as two 32-bit
// values after the code.
struct Entry {
    int32_t label;
    int32_t offset;
};

// A GotoLabel or CallLabel operand, kept with its line so that an undeclared label can be reported
// once the whole source has been read.
struct JumpUse {
    int line;
    std::string mnemonic;
    int32_t label;
};

// Holds the output buffer and the table state across lines, so one object serves exactly one run;
// assemble_scenario makes a fresh one for each call.
class Assembler {
  public:
    explicit Assembler(bool keep_utf8) : keep_utf8_(keep_utf8) {}

    ScenarioAssembly run(std::string_view source) {
        ScenarioAssembly result;
        int line_no = 0;
        size_t start = 0;
        // Using <= also handles a last line with no trailing newline; a source that ends in '\n'
        // yields one more empty line, which tokenizes to nothing.
        while (start <= source.size()) {
            size_t end = source.find('\n', start);
            if (end == std::string_view::npos) end = source.size();
            ++line_no;
            // On the first bad line the function returns before the table is built, so result.data
            // stays empty.
            if (auto err = line(source.substr(start, end - start), line_no)) {
                result.error = "line " + std::to_string(line_no) + ": " + err->message;
                result.error_line = line_no;
                return result;
            }
            start = end + 1;
        }
        // Labels are checked only after every line so that a jump may name a label declared
        // further down; duplicate labels are not checked, and every entry is written.
        if (entries_.empty())
            result.warnings.push_back("the script declares no label; it cannot be played");
        std::set<int32_t> declared;
        for (const auto& e : entries_) declared.insert(e.label);
        for (const auto& use : jumps_)
            if (!declared.count(use.label))
                result.warnings.push_back("line " + std::to_string(use.line) + ": " + use.mnemonic +
                                          " " + std::to_string(use.label) + ": no such label");

        // The table starts right after the code, and its offset goes into the last five bytes
        // together with the tail, which is where the disassembler looks first.
        const uint32_t table = static_cast<uint32_t>(code_.size());
        for (const auto& e : entries_) {
            code_.put_i32(e.label);
            code_.put_i32(e.offset);
        }
        // Padding sits between the last entry and the offset field; because the reader counts only
        // whole 8-byte entries, 1 to 7 bytes are never taken for an extra entry.
        code_.put_bytes(padding_);
        code_.put_u32(table);
        code_.put_u8(tail_);
        result.data = code_.take();
        return result;
    }

  private:
    // Blank and comment-only lines produce nothing; otherwise the first token selects a directive
    // or an instruction, and the remaining tokens are its operands.
    std::optional<SourceError> line(std::string_view text, int line_no) {
        std::vector<Token> tokens;
        if (auto err = tokenize(text, tokens, keep_utf8_)) return err;
        if (tokens.empty()) return std::nullopt;
        if (tokens[0].type != Token::Type::Word)
            return SourceError{"a line must start with an instruction or a directive"};
        const std::string& head = tokens[0].text;
        const std::vector<Token> args(tokens.begin() + 1, tokens.end());

        if (head == "label") {
            int64_t n = 0;
            if (auto err = numbers(args, 1, 1, INT32_MIN, INT32_MAX, "label", &n)) return err;
            // A label names the code offset reached so far, so it must come before the instruction
            // it marks.
            entries_.push_back({static_cast<int32_t>(n), static_cast<int32_t>(code_.size())});
            return std::nullopt;
        }
        if (head == ".byte") {
            std::vector<int64_t> values(args.size());
            if (args.empty()) return SourceError{".byte needs at least one value"};
            if (auto err = numbers(args, 1, args.size(), -128, 255, ".byte", values.data()))
                return err;
            // Every value from -128 to 255 fits a byte: -1 is stored as 0xFF.
            for (int64_t v : values) code_.put_u8(static_cast<uint8_t>(v));
            return std::nullopt;
        }
        if (head == ".entry") {
            int64_t v[2] = {};
            // .entry writes a table entry exactly as given, independent of the code position;
            // offsets up to UINT32_MAX are stored as their int32 bit pattern, so 4294967295
            // becomes -1.
            if (auto err = numbers(args, 2, 2, INT32_MIN, UINT32_MAX, ".entry", v)) return err;
            entries_.push_back({static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1])});
            return std::nullopt;
        }
        if (head == ".table_padding") {
            std::vector<int64_t> values(args.size());
            if (args.empty() || args.size() > 7)
                return SourceError{".table_padding takes 1 to 7 byte values"};
            if (auto err = numbers(args, 1, 7, 0, 255, ".table_padding", values.data())) return err;
            // A later .table_padding replaces the earlier one instead of adding to it.
            padding_.clear();
            for (int64_t v : values) padding_.push_back(static_cast<uint8_t>(v));
            return std::nullopt;
        }
        if (head == ".tail") {
            int64_t v = 0;
            if (auto err = numbers(args, 1, 1, 0, 255, ".tail", &v)) return err;
            tail_ = static_cast<uint8_t>(v);
            return std::nullopt;
        }
        const InstructionInfo* info = script::find_instruction(head);
        if (!info) return SourceError{"unknown instruction '" + head + "'"};
        return instruction(*info, args, line_no);
    }

    // Reads between min_count and max_count numbers, each within [lo, hi].
    static std::optional<SourceError> numbers(const std::vector<Token>& args, size_t min_count,
                                              size_t max_count, int64_t lo, int64_t hi,
                                              const std::string& what, int64_t* out) {
        // The caller must give out room for args.size() values. The error text states the count,
        // as in "label takes 1 number" or ".table_padding takes 1 to 7 numbers".
        if (args.size() < min_count || args.size() > max_count)
            return SourceError{what + " takes " +
                               (min_count == max_count ? std::to_string(min_count)
                                                       : std::to_string(min_count) + " to " +
                                                             std::to_string(max_count)) +
                               (max_count == 1 ? " number" : " numbers")};
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i].type != Token::Type::Number)
                return SourceError{what +
                                   (args.size() > 1 ? " operand " + std::to_string(i + 1) : "") +
                                   " must be a number"};
            if (args[i].number < lo || args[i].number > hi)
                return SourceError{what + ": " + std::to_string(args[i].number) + " is outside " +
                                   std::to_string(lo) + " to " + std::to_string(hi)};
            out[i] = args[i].number;
        }
        return std::nullopt;
    }

    // Writes the operand as a 16-bit length of the stored bytes (the Shift-JIS length, not the
    // UTF-8 one), then the bytes, then a zero terminator. Empty strings are refused because the
    // disassembler treats a zero length as malformed.
    std::optional<SourceError> string_operand(const Token& t, const std::string& what) {
        if (t.type != Token::Type::String) return SourceError{what + " must be a string"};
        if (t.text.empty()) return SourceError{what + ": a string cannot be empty"};
        if (t.text.size() > 0xFFFF) return SourceError{what + ": a string is too long"};
        code_.put_u16(static_cast<uint16_t>(t.text.size()));
        code_.put_bytes(t.text.data(), t.text.size());
        code_.put_u8(0);
        return std::nullopt;
    }

    std::optional<SourceError> instruction(const InstructionInfo& info,
                                           const std::vector<Token>& args, int line_no) {
        const std::string name(info.mnemonic);
        // Only the last operand may be a StringList. It takes all remaining arguments, so with a
        // list any number of extra arguments is allowed, but never fewer than the fixed operands.
        const bool has_list = info.operand_count > 0 &&
                              info.operands[info.operand_count - 1] == OperandKind::StringList;
        const size_t fixed = has_list ? info.operand_count - 1u : info.operand_count;
        if (args.size() < fixed || (!has_list && args.size() > fixed))
            return SourceError{name + " takes " + std::to_string(fixed) +
                               (has_list ? " operand(s) and then strings" : " operand(s)") +
                               ", not " + std::to_string(args.size())};
        code_.put_u8(info.opcode);
        for (size_t i = 0; i < fixed; ++i) {
            const std::string what = name + " operand " + std::to_string(i + 1);
            int64_t v = 0;
            switch (info.operands[i]) {
                case OperandKind::Byte:
                case OperandKind::SignedByte:
                    // Byte and SignedByte accept the same range; the difference only shows when
                    // the disassembler prints the value.
                    if (auto err = numbers({args[i]}, 1, 1, -128, 255, what, &v)) return err;
                    code_.put_u8(static_cast<uint8_t>(v));
                    break;
                case OperandKind::Int:
                    if (auto err = numbers({args[i]}, 1, 1, INT32_MIN, UINT32_MAX, what, &v))
                        return err;
                    // Negative values are stored as their 32-bit two's complement, so -1 becomes
                    // FF FF FF FF.
                    code_.put_u32(static_cast<uint32_t>(v));
                    // Only these two opcodes are recorded for the undeclared-label check.
                    if (info.opcode == script::op::GotoLabel ||
                        info.opcode == script::op::CallLabel)
                        jumps_.push_back({line_no, name, static_cast<int32_t>(v)});
                    break;
                case OperandKind::String:
                    if (auto err = string_operand(args[i], what)) return err;
                    break;
                case OperandKind::StringList:
                    break;  // only ever last
            }
        }
        if (has_list) {
            const size_t n = args.size() - fixed;
            // The count is a single byte, so at most 255 strings; an empty list is valid and
            // writes only the count byte.
            if (n > 255) return SourceError{name + ": at most 255 strings"};
            code_.put_u8(static_cast<uint8_t>(n));
            for (size_t i = fixed; i < args.size(); ++i)
                if (auto err =
                        string_operand(args[i], name + " string " + std::to_string(i - fixed + 1)))
                    return err;
        }
        return std::nullopt;
    }

    // The instruction stream while lines are read; run then appends the table and trailer and
    // takes the whole buffer as the result.
    persist::ByteWriter code_;
    // Kept in source order, which is the order in which they are written to the table.
    std::vector<Entry> entries_;
    std::vector<uint8_t> padding_;
    std::vector<JumpUse> jumps_;
    // Stays zero unless .tail sets it, and the disassembler writes no .tail line for zero.
    uint8_t tail_ = 0;
    bool keep_utf8_ = false;
};

}  // namespace

ScenarioAssembly assemble_scenario(std::string_view source, const AssembleOptions& options) {
    return Assembler(options.utf8).run(source);
}

}  // namespace lv::authoring
