#pragma once
// The decoded scenario: the instruction stream of all labels, the label table and one
// read position. Operands are read in order by the dispatcher and the handlers; only the
// two jump operations move the position elsewhere.
//
// Nothing read from the file is trusted: loading checks the table offset and every label
// offset against the data, and every read is bounded by the end of the code. A read past
// that end returns zero, moves nothing and raises overrun(), which the interpreter turns
// into a stopped script with a message.
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/script_position.h"

namespace lv::script {

struct LabelEntry {
    int32_t label = 0;
    int32_t offset = 0;  // from the start of the decoded data
};

class ScriptReader {
  public:
    // Reads `path` (a compression container) and decodes it. Damaged container data is
    // thrown by the compression module as compression_error; every other failure is the
    // false result with load_error() saying why. On failure the old script stays.
    bool load(const std::string& path);
    // Takes already decoded bytes: code, label table, table offset, one final byte.
    bool load_decoded(std::vector<uint8_t> data);
    const std::string& load_error() const { return error_; }
    bool loaded() const { return !labels_.empty(); }

    // Each read advances the position and label_offset by what it consumed.
    uint8_t read_opcode();
    uint8_t read_byte();
    int32_t read_int();
    // A stored length of 0 returns false and consumes nothing, leaving `out` unchanged.
    // The text is cut at its first zero byte, as the game's string copy does.
    bool read_string(std::string& out);

    // First table entry with that number; false (and no change) when there is none.
    bool jump_to_label(int32_t label);
    // The label's start plus `offset`; false (and no change) when the label is missing,
    // the offset is negative or the target lies outside the code.
    bool jump_to_position(int32_t label, int32_t offset);
    // Whether jump_to_position would succeed.
    bool has_position(int32_t label, int32_t offset) const;
    // A loaded game continues after the instruction it was saved in.
    void restore_last_opcode(uint8_t opcode) { last_opcode_ = opcode; }

    // A read ran past the end of the code since the last clear_overrun().
    bool overrun() const { return overrun_; }
    void clear_overrun() { overrun_ = false; }

    int32_t current_label() const { return current_label_; }
    int32_t label_offset() const { return label_offset_; }
    ScriptPosition position_pair() const { return {current_label_, label_offset_}; }
    uint8_t last_opcode() const { return last_opcode_; }
    // Index of the next byte to read in the decoded data.
    uint32_t position() const { return position_; }
    // D - 1, where D is the decoded length.
    uint32_t size() const { return size_; }
    // Length of the instruction stream (the label table's offset).
    uint32_t code_size() const { return code_end_; }
    const std::vector<LabelEntry>& labels() const { return labels_; }
    std::span<const uint8_t> data() const { return data_; }

  private:
    bool fail(std::string message);
    bool available(uint32_t bytes);
    void advance(uint32_t bytes);

    std::vector<uint8_t> data_;
    uint32_t size_ = 0;
    uint32_t code_end_ = 0;
    uint32_t position_ = 0;
    std::vector<LabelEntry> labels_;
    std::unordered_map<int32_t, uint32_t> first_entry_;  // label number -> index in labels_
    int32_t current_label_ = 0;
    int32_t label_offset_ = 0;
    uint8_t last_opcode_ = 0;
    bool overrun_ = false;
    std::string error_;
};

}  // namespace lv::script
