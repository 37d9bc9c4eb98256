/*
 * Decodes the compressed scenario and checks its layout before any state changes. It then serves
 * bounded reads in sequence and jumps to labels. The decoded data ends with a 4-byte table offset
 * and one final byte. The label table of 8-byte entries lies between the code end and that offset.
 * Each read goes through available, which sets overrun instead of reading past code_end_. It then
 * calls advance, which moves the byte position and the label offset together, so both stay in
 * step.
 */
#include "script/script_reader.h"

#include <cstring>
#include <utility>

#include "persist/byte_reader.h"
#include "persist/compression.h"
#include "persist/file_handle.h"

namespace lv::script {

bool ScriptReader::fail(std::string message) {
    error_ = std::move(message);
    return false;
}

bool ScriptReader::load_decoded(std::vector<uint8_t> data) {
    error_.clear();
    const size_t d = data.size();
    // One byte or less leaves no room for anything but the final byte.
    if (d <= 1) return fail("the scenario is empty");
    if (d < 5) return fail("the scenario is too short to hold a label table offset");
    // The table offset occupies bytes d-5..d-2, just before the final byte.
    const uint32_t table = persist::load_u32(data.data() + d - 5);
    if (table > d - 5)
        return fail("the label table offset " + std::to_string(table) +
                    " lies outside the scenario (" + std::to_string(d) + " bytes)");
    // Example: d = 105 and table = 57 give (105 - 5 - 57) / 8 = 5 entries. The 3 leftover bytes
    // are ignored.
    const size_t count = (d - 5 - table) / 8;
    if (count == 0) return fail("the label table has no entries");

    std::vector<LabelEntry> labels(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = table + i * 8;
        labels[i].label = persist::load_i32(data.data() + at);
        labels[i].offset = persist::load_i32(data.data() + at + 4);
        // An offset equal to table is allowed: a label may start exactly at the code end.
        if (labels[i].offset < 0 || static_cast<uint32_t>(labels[i].offset) > table)
            return fail("label " + std::to_string(labels[i].label) + " (entry " +
                        std::to_string(i) + ") points at offset " +
                        std::to_string(labels[i].offset) + ", outside the code (0 to " +
                        std::to_string(table) + ")");
    }

    // Members change only after every check has passed, so a failed load leaves the previous
    // script in place.
    data_ = std::move(data);
    size_ = static_cast<uint32_t>(d - 1);
    code_end_ = table;
    labels_ = std::move(labels);
    first_entry_.clear();
    // emplace keeps the first entry of a repeated label number, the one jumps go to.
    for (uint32_t i = 0; i < labels_.size(); ++i) first_entry_.emplace(labels_[i].label, i);
    position_ = 0;
    current_label_ = labels_.front().label;
    label_offset_ = 0;
    last_opcode_ = 0;
    overrun_ = false;
    return true;
}

bool ScriptReader::load(const std::string& path) {
    error_.clear();
    persist::FileHandle file;
    const uint32_t size = file.open_read(path);
    if (size == persist::FileHandle::kInvalidSize) return fail(path + " cannot be opened");
    if (size == 0) return fail(path + " is empty");
    std::vector<uint8_t> packed(size);
    if (file.read(packed.data(), size) != size) return fail(path + " cannot be read");
    file.close();
    std::vector<uint8_t> decoded;
    // Exceptions from uncompress propagate to the caller; load_scenario catches them.
    compression::uncompress(packed, decoded);  // damaged container data is thrown
    packed = {};
    // error_ already holds load_decoded's reason; fail replaces it with the same reason prefixed
    // by the path.
    if (!load_decoded(std::move(decoded))) return fail(path + ": " + error_);
    return true;
}

bool ScriptReader::available(uint32_t bytes) {
    // The position_ <= code_end_ test keeps the unsigned subtraction from wrapping.
    if (position_ <= code_end_ && code_end_ - position_ >= bytes) return true;
    overrun_ = true;
    return false;
}

void ScriptReader::advance(uint32_t bytes) {
    position_ += bytes;
    // The addition is done unsigned so a very large offset wraps instead of overflowing a signed
    // int.
    label_offset_ = static_cast<int32_t>(static_cast<uint32_t>(label_offset_) + bytes);
}

uint8_t ScriptReader::read_opcode() {
    last_opcode_ = read_byte();
    return last_opcode_;
}

uint8_t ScriptReader::read_byte() {
    if (!available(1)) return 0;
    const uint8_t v = data_[position_];
    advance(1);
    return v;
}

int32_t ScriptReader::read_int() {
    if (!available(4)) return 0;
    const int32_t v = persist::load_i32(data_.data() + position_);
    advance(4);
    return v;
}

bool ScriptReader::read_string(std::string& out) {
    if (!available(2)) return false;
    const uint32_t length = persist::load_u16(data_.data() + position_);
    // A zero length consumes nothing and does not set overrun.
    if (length == 0) return false;
    // The string takes 2 length bytes, the text and a zero byte: length 4 consumes 7 bytes.
    // available(2) already guaranteed position_ <= code_end_.
    if (code_end_ - position_ < length + 3) {
        overrun_ = true;
        return false;
    }
    const char* text = reinterpret_cast<const char*>(data_.data() + position_ + 2);
    const void* zero = std::memchr(text, 0, length);
    out.assign(text, zero ? static_cast<const char*>(zero) - text : length);
    advance(length + 3);
    return true;
}

bool ScriptReader::jump_to_label(int32_t label) {
    return jump_to_position(label, 0);
}

bool ScriptReader::has_position(int32_t label, int32_t offset) const {
    if (offset < 0) return false;  // positions count forward from the label's start
    const auto it = first_entry_.find(label);
    if (it == first_entry_.end()) return false;
    // Done in 64 bits so a large label offset plus offset cannot overflow.
    const int64_t target = int64_t{labels_[it->second].offset} + offset;
    return target >= 0 && target <= code_end_;
}

bool ScriptReader::jump_to_position(int32_t label, int32_t offset) {
    if (!has_position(label, offset)) return false;
    position_ = static_cast<uint32_t>(int64_t{labels_[first_entry_.at(label)].offset} + offset);
    current_label_ = label;
    label_offset_ = offset;
    return true;
}

}  // namespace lv::script
