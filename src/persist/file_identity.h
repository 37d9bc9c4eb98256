#pragma once
// The two 24-byte fields that open save files and the system data file: the game's title
// and a version, Shift-JIS, padded with ASCII spaces. Readers compare them byte for byte.
#include <array>
#include <cstddef>

#include "persist/byte_reader.h"
#include "persist/byte_writer.h"

namespace lv::persist {

inline constexpr size_t kIdentityFieldSize = 24;
using IdentityField = std::array<char, kIdentityFieldSize>;

// "LanterneぷらすVoice" in Shift-JIS, then 5 spaces.
inline constexpr IdentityField kTitleField = {
    'L',    'a',    'n', 't', 'e', 'r', 'n', 'e', '\x82', '\xD5', '\x82', '\xE7',
    '\x82', '\xB7', 'V', 'o', 'i', 'c', 'e', ' ', ' ',    ' ',    ' ',    ' '};

// "0.0.0.0" padded: the system data file's version.
inline constexpr IdentityField kSystemDataVersionField = {'0', '.', '0', '.', '0', '.', '0', ' ',
                                                          ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                                          ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// "1.0.0.0" padded: the save files' version.
inline constexpr IdentityField kSaveFileVersionField = {'1', '.', '0', '.', '0', '.', '0', ' ',
                                                        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                                        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Reads one 24-byte field; true when it is there and equals `expected` byte for byte.
inline bool read_identity_field(ByteReader& in, const IdentityField& expected) {
    IdentityField got{};
    return in.read_bytes(got.data(), got.size()) && got == expected;
}

inline void put_identity_field(ByteWriter& out, const IdentityField& field) {
    out.put_bytes(field.data(), field.size());
}

}  // namespace lv::persist
