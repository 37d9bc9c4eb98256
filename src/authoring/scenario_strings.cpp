/*
 * Finds every string operand in a decoded scenario and rebuilds the scenario with some of them
 * replaced. Reading takes the label table from the trailer, then walks the code as the
 * disassembler does, bounding each instruction by the next label offset. It collects each
 * well-formed instruction's strings with their opcode position and operand index, and steps one
 * byte past anything else. The rebuild splices new length-prefixed texts into a copy of the code,
 * then moves the table offset and each in-range label offset by the size changes of the replaced
 * operands before them; all other code bytes are copied unchanged.
 */
#include "authoring/scenario_strings.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "persist/byte_reader.h"
#include "script/instruction_set.h"

namespace lv::authoring {

namespace {

using script::OperandKind;

// Overwrites four bytes in little-endian order at a position that must already exist.
void store_u32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Decodes the instruction at `p` if it is well-formed and ends at or before `limit`; its
// strings are appended to `out` and `next` is where the following instruction starts.
bool decode(std::span<const uint8_t> d, uint32_t p, uint32_t limit,
            std::vector<ScenarioString>& out, uint32_t& next) {
    const script::InstructionInfo* info = script::find_instruction(d[p]);
    if (!info) return false;
    // Strings are held apart until the whole instruction decodes, so a malformed instruction adds
    // nothing to out even when its first strings were read.
    std::vector<ScenarioString> found;
    uint32_t at = p + 1;
    auto string_at = [&]() -> bool {
        if (limit - at < 2) return false;
        const uint32_t length = persist::load_u16(d.data() + at);
        if (length == 0 || limit - at < length + 3 || d[at + 2 + length] != 0) return false;
        ScenarioString s;
        s.instruction = p;
        s.opcode = d[p];
        s.offset = at;
        s.bytes.assign(reinterpret_cast<const char*>(d.data() + at + 2), length);
        found.push_back(std::move(s));
        at += length + 3;
        return true;
    };
    for (int i = 0; i < info->operand_count; ++i) {
        switch (info->operands[i]) {
            case OperandKind::Byte:
            case OperandKind::SignedByte:
                if (limit - at < 1) return false;
                at += 1;
                break;
            case OperandKind::Int:
                if (limit - at < 4) return false;
                at += 4;
                break;
            case OperandKind::String:
                if (!string_at()) return false;
                break;
            case OperandKind::StringList: {
                if (limit - at < 1) return false;
                const int count = d[at++];
                for (int k = 0; k < count; ++k)
                    if (!string_at()) return false;
                break;
            }
        }
    }
    // index and count are set only after decoding, because count is not known until then.
    for (size_t i = 0; i < found.size(); ++i) {
        found[i].index = static_cast<int>(i);
        found[i].count = static_cast<int>(found.size());
        out.push_back(std::move(found[i]));
    }
    next = at;
    return true;
}

std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%x", v);
    return buf;
}

}  // namespace

// Picks the greatest label offset at or below offset, and the strict > keeps the first table entry
// among equal offsets. For example, labels 10 at 0x100 and 20 at 0x180 make 0x1a0 "label 20
// +0x20". Negative offsets are skipped.
std::string ScenarioStrings::place(uint32_t offset) const {
    const ScenarioLabel* best = nullptr;
    for (const auto& l : labels) {
        if (l.offset < 0 || static_cast<uint32_t>(l.offset) > offset) continue;
        if (!best || l.offset > best->offset) best = &l;
    }
    if (!best) return "code +" + hex(offset);
    return "label " + std::to_string(best->label) + " +" +
           hex(offset - static_cast<uint32_t>(best->offset));
}

bool read_scenario_strings(std::span<const uint8_t> d, ScenarioStrings& out, std::string& error) {
    // out is reset first, so a failure leaves it empty.
    out = {};
    if (d.size() < 5) {
        error = "the scenario is too short to hold a label table";
        return false;
    }
    const size_t end_of_table = d.size() - 5;
    const uint32_t table = persist::load_u32(d.data() + end_of_table);
    if (table > end_of_table) {
        error = "the scenario's label table offset lies outside its data";
        return false;
    }
    // The whole data is kept, because rebuild_scenario copies the code, the table and the trailer
    // from it.
    out.data.assign(d.begin(), d.end());
    out.table = table;
    const size_t count = (end_of_table - table) / 8;
    std::set<uint32_t> cuts;
    for (size_t i = 0; i < count; ++i) {
        ScenarioLabel l{persist::load_i32(d.data() + table + i * 8),
                        persist::load_i32(d.data() + table + i * 8 + 4)};
        if (l.offset >= 0 && static_cast<uint32_t>(l.offset) <= table) cuts.insert(l.offset);
        // Every entry is kept, including out-of-range ones, so that index i stays the entry's slot
        // in the table, which the rebuild relies on.
        out.labels.push_back(l);
    }
    uint32_t p = 0;
    while (p < table) {
        const auto next_cut = cuts.upper_bound(p);
        const uint32_t limit = next_cut == cuts.end() ? table : *next_cut;
        uint32_t next = 0;
        // Bytes that form no well-formed instruction are passed over one at a time, so strings
        // after them are still found.
        if (decode(d, p, limit, out.strings, next))
            p = next;
        else
            ++p;
    }
    return true;
}

bool rebuild_scenario(const ScenarioStrings& s, std::vector<StringReplacement> changes,
                      std::vector<uint8_t>& out, std::string& error) {
    // Sorting lets one forward pass copy the unchanged spans between replacements, and it keeps
    // cuts ordered by begin, which moved relies on.
    std::sort(changes.begin(), changes.end(),
              [](const auto& a, const auto& b) { return a.offset < b.offset; });
    // The old extent of each replaced operand, for shifting what follows.
    struct Cut {
        uint32_t begin, end;
        int64_t delta;
    };
    std::vector<Cut> cuts;
    std::vector<uint8_t> code;
    code.reserve(s.table);
    uint32_t copied = 0;
    for (const auto& c : changes) {
        if (c.bytes.empty() || c.bytes.size() > 0xFFFF || c.bytes.find('\0') != std::string::npos) {
            error = "a text at " + s.place(c.offset) + " cannot be a string operand (" +
                    std::to_string(c.bytes.size()) + " bytes; 1 to 65535 without a zero byte)";
            return false;
        }
        // With the changes sorted, an offset below copied lies inside the operand replaced just
        // before, as happens with two changes for the same operand.
        if (c.offset < copied || c.offset + 2 > s.table) {
            error = "two replacements for the same operand at " + s.place(c.offset);
            return false;
        }
        // The old extent is 2 length bytes, the old text and the terminator. For example,
        // replacing 5 bytes with 8 gives the cut [o, o+8) with a delta of +3.
        const uint32_t old_length = persist::load_u16(s.data.data() + c.offset);
        const uint32_t end = c.offset + 2 + old_length + 1;
        code.insert(code.end(), s.data.begin() + copied, s.data.begin() + c.offset);
        const auto length = static_cast<uint16_t>(c.bytes.size());
        code.push_back(static_cast<uint8_t>(length & 0xFF));
        code.push_back(static_cast<uint8_t>(length >> 8));
        code.insert(code.end(), c.bytes.begin(), c.bytes.end());
        code.push_back(0);
        cuts.push_back({c.offset, end,
                        static_cast<int64_t>(c.bytes.size()) - static_cast<int64_t>(old_length)});
        copied = end;
    }
    code.insert(code.end(), s.data.begin() + copied, s.data.begin() + s.table);

    // Sums the deltas of every cut that begins before offset. An offset equal to a cut's begin is
    // not shifted by that cut, one equal to its end is, and inside flags an offset strictly within
    // a replaced operand.
    auto moved = [&](uint32_t offset, bool& inside) {
        int64_t shift = 0;
        inside = false;
        for (const auto& c : cuts) {
            if (offset <= c.begin) break;
            if (offset < c.end) inside = true;
            shift += c.delta;
        }
        return static_cast<uint32_t>(static_cast<int64_t>(offset) + shift);
    };

    bool inside = false;
    const uint32_t new_table = moved(s.table, inside);
    out = std::move(code);
    // The table, padding, offset field and tail are copied unchanged and then patched.
    out.insert(out.end(), s.data.begin() + s.table, s.data.end());
    for (size_t i = 0; i < s.labels.size(); ++i) {
        const ScenarioLabel& l = s.labels[i];
        // Entries whose offset lies outside the code are left as they were read.
        if (l.offset < 0 || static_cast<uint32_t>(l.offset) > s.table) continue;
        const uint32_t to = moved(static_cast<uint32_t>(l.offset), inside);
        if (inside) {
            error = "label " + std::to_string(l.label) +
                    " starts inside a replaced text; the scenario cannot be rebuilt";
            return false;
        }
        // The entry's offset field is the second four bytes of slot i in the moved table.
        store_u32(out, new_table + i * 8 + 4, to);
    }
    // Everything after the code kept its size, so the table-offset field is still five bytes from
    // the end.
    store_u32(out, out.size() - 5, new_table);
    return true;
}

}  // namespace lv::authoring
