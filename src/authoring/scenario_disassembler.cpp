/*
 * Turns decoded scenario bytes back into assembler source. The last five bytes give the label
 * table offset and a tail byte, and the table's 8-byte entries become label lines placed at their
 * code offsets. The code is walked from offset zero: at each position an instruction is decoded
 * that must end before the next label or the table, or else that byte is emitted as raw .byte data
 * and the walk moves on by one. Strings are quoted so that reassembling yields the same bytes. A
 * table that does not follow the code, leftover padding and a nonzero tail each get a directive of
 * their own.
 */
#include "authoring/scenario_disassembler.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "persist/byte_reader.h"
#include "persist/shift_jis.h"
#include "script/instruction_set.h"

namespace lv::authoring {

namespace {

using script::InstructionInfo;
using script::OperandKind;

std::string hex_byte(uint8_t b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", b);
    return buf;
}

std::string escaped_byte(uint8_t b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", b);
    return buf;
}

// True when the UTF-8 text is one code point that would be invisible or confusing in the
// source (C0/C1 controls): such characters are written as escapes.
bool is_control(std::string_view utf8) {
    // Callers pass nonempty text. C1 controls U+0080 to U+009F are the UTF-8 pairs C2 80 to C2 9F;
    // a tab also counts as a control, so it is written as \x09 rather than \t.
    const auto c = static_cast<unsigned char>(utf8[0]);
    if (c < 0x20 || c == 0x7F) return true;
    return c == 0xC2 && utf8.size() == 2 && static_cast<unsigned char>(utf8[1]) < 0xA0;
}

// A quoted literal that the assembler turns back into exactly these bytes.
std::string quote(std::string_view sjis) {
    std::string out = "\"";
    size_t i = 0;
    while (i < sjis.size()) {
        const auto b = static_cast<unsigned char>(sjis[i]);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (b == '\n') {
            out += "\\n";
            ++i;
            continue;
        }
        if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // The length is clipped to what is left, so a lead byte at the end of the string cannot
        // read past it.
        const size_t n = std::min<size_t>(persist::sjis_char_length(b), sjis.size() - i);
        const std::string_view ch = sjis.substr(i, n);
        const auto utf8 = persist::sjis_to_utf8(ch);
        // A character is written as text only when converting it back gives the very same bytes,
        // because the assembler will run that same conversion on the literal.
        const bool exact = utf8 && !utf8->empty() && !is_control(*utf8) &&
                           persist::utf8_to_sjis(*utf8) == std::string(ch);
        if (exact) {
            out += *utf8;
        } else {
            // Escape only the first byte: the next one may start a character of its own.
            out += escaped_byte(b);
            ++i;
            continue;
        }
        i += n;
    }
    out += '"';
    return out;
}

struct Line {
    uint32_t offset;
    std::string text;
};

// Decodes one well-formed instruction at `p` that ends at or before `limit`.
std::optional<std::string> decode(std::span<const uint8_t> d, uint32_t p, uint32_t limit,
                                  uint32_t& next) {
    // Expects p below limit. Returns nothing unless the opcode is known and every operand fits
    // below limit; comparing limit - at cannot wrap, because at never passes limit.
    const InstructionInfo* info = script::find_instruction(d[p]);
    if (!info) return std::nullopt;
    uint32_t at = p + 1;
    std::string text(info->mnemonic);
    bool first = true;
    auto separate = [&] {
        text += first ? " " : ", ";
        first = false;
    };
    auto string_at = [&](std::string& out) -> bool {
        // The 2-byte length, the text and a zero terminator must all fit before limit, and a zero
        // length counts as malformed, matching the assembler's refusal of empty strings.
        if (limit - at < 2) return false;
        const uint32_t length = persist::load_u16(d.data() + at);
        if (length == 0 || limit - at < length + 3 || d[at + 2 + length] != 0) return false;
        out = quote(std::string_view(reinterpret_cast<const char*>(d.data() + at + 2), length));
        at += length + 3;
        return true;
    };
    for (int i = 0; i < info->operand_count; ++i) {
        switch (info->operands[i]) {
            case OperandKind::Byte:
            case OperandKind::SignedByte: {
                if (limit - at < 1) return std::nullopt;
                separate();
                // A SignedByte prints as -128 to 127 and a Byte as 0 to 255, and both assemble
                // back to the same byte.
                const int v = info->operands[i] == OperandKind::SignedByte
                                  ? static_cast<int8_t>(d[at])
                                  : d[at];
                text += std::to_string(v);
                at += 1;
                break;
            }
            case OperandKind::Int:
                if (limit - at < 4) return std::nullopt;
                separate();
                text += std::to_string(persist::load_i32(d.data() + at));
                at += 4;
                break;
            case OperandKind::String: {
                std::string s;
                if (!string_at(s)) return std::nullopt;
                separate();
                text += s;
                break;
            }
            case OperandKind::StringList: {
                if (limit - at < 1) return std::nullopt;
                // An empty list prints nothing after the count, and the assembler then writes a
                // count of zero back.
                const int count = d[at++];
                for (int k = 0; k < count; ++k) {
                    std::string s;
                    if (!string_at(s)) return std::nullopt;
                    separate();
                    text += s;
                }
                break;
            }
        }
    }
    next = at;
    return text;
}

}  // namespace

ScenarioDisassembly disassemble_scenario(std::span<const uint8_t> d, DisassemblyOptions options) {
    ScenarioDisassembly result;
    // At least five bytes are needed: a u32 table offset followed by the tail byte at the very
    // end.
    if (d.size() < 5) {
        result.error = "the data is too short to hold a label table offset";
        return result;
    }
    const size_t end_of_table = d.size() - 5;
    const uint32_t table = persist::load_u32(d.data() + end_of_table);
    if (table > end_of_table) {
        result.error = "the label table offset " + std::to_string(table) +
                       " lies outside the data (" + std::to_string(d.size()) + " bytes)";
        return result;
    }
    // Only whole 8-byte entries count; the 0 to 7 bytes left before the offset field are padding.
    // For example, 40 bytes with the table at 20 leave 15 bytes: one entry at 20..27 and padding
    // at 28..34.
    const size_t count = (end_of_table - table) / 8;
    struct Entry {
        int32_t label;
        int32_t offset;
    };
    std::vector<Entry> entries(count);
    // Label lines reproduce the table only if every offset lies within the code and the offsets
    // never decrease in file order, because the assembler appends entries in source order at the
    // offset reached. Otherwise the label lines are written as comments and the table is restated
    // by .entry lines.
    bool in_order = true;
    for (size_t i = 0; i < count; ++i) {
        entries[i].label = persist::load_i32(d.data() + table + i * 8);
        entries[i].offset = persist::load_i32(d.data() + table + i * 8 + 4);
        if (entries[i].offset < 0 || static_cast<uint32_t>(entries[i].offset) > table)
            in_order = false;
        else if (i > 0 && entries[i].offset < entries[i - 1].offset)
            in_order = false;
    }
    // Label offsets within the code, with the end of the code included; each one bounds the decode
    // before it, so no instruction spans a place where a label line must go.
    std::set<uint32_t> cuts;
    for (const auto& e : entries)
        if (e.offset >= 0 && static_cast<uint32_t>(e.offset) <= table) cuts.insert(e.offset);

    std::string& out = result.text;
    out += "; " + std::to_string(table) + " bytes of code, " + std::to_string(count) +
           (count == 1 ? " label\n" : " labels\n");
    auto emit = [&](uint32_t offset, const std::string& text, bool indent) {
        out += indent ? "    " + text : text;
        if (options.show_offsets) out += "  ; @" + std::to_string(offset);
        out += '\n';
    };
    // Several entries at the same offset are written in file order.
    auto emit_labels_at = [&](uint32_t p) {
        if (!cuts.count(p)) return;
        for (const auto& e : entries)
            if (e.offset >= 0 && static_cast<uint32_t>(e.offset) == p)
                emit(p, (in_order ? "label " : "; label ") + std::to_string(e.label), false);
    };

    std::string raw;
    uint32_t raw_start = 0;
    int raw_count = 0;
    // Raw bytes are gathered into .byte lines of up to 16; they are flushed before any label or
    // instruction so that all bytes keep their order.
    auto flush_raw = [&] {
        if (raw_count == 0) return;
        emit(raw_start, ".byte " + raw, true);
        raw.clear();
        raw_count = 0;
    };

    uint32_t p = 0;
    while (p < table) {
        if (cuts.count(p)) {
            flush_raw();
            emit_labels_at(p);
        }
        const auto next_cut = cuts.upper_bound(p);
        const uint32_t limit = next_cut == cuts.end() ? table : *next_cut;
        uint32_t next = 0;
        if (auto text = decode(d, p, limit, next)) {
            flush_raw();
            emit(p, *text, true);
            p = next;
            continue;
        }
        if (raw_count == 0) raw_start = p;
        if (raw_count != 0) raw += ' ';
        raw += hex_byte(d[p]);
        if (++raw_count == 16) flush_raw();
        ++p;
    }
    flush_raw();
    // Labels whose offset equals the table start are written after the last instruction.
    emit_labels_at(table);

    if (!in_order) {
        out += "; the label table does not follow the code: its entries in file order\n";
        for (const auto& e : entries)
            out += ".entry " + std::to_string(e.label) + " " + std::to_string(e.offset) + "\n";
    }
    // Whatever lies between the last whole entry and the offset field is restated so that it is
    // written back unchanged.
    const size_t padding_start = table + count * 8;
    if (padding_start < end_of_table) {
        std::string pad = ".table_padding";
        for (size_t i = padding_start; i < end_of_table; ++i) pad += " " + hex_byte(d[i]);
        out += pad + "\n";
    }
    // The tail is omitted when it is zero, because zero is the assembler's default.
    if (d.back() != 0) out += ".tail " + hex_byte(d.back()) + "\n";
    return result;
}

}  // namespace lv::authoring
