#pragma once
// Builds decoded scenario bytes by hand, for readers that must be shown damaged layouts
// the assembler would never write.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "persist/byte_writer.h"

namespace lv::script::test {

inline void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    out.resize(out.size() + 4);
    persist::store_u32(out.data() + out.size() - 4, v);
}

// code, then the entries, then the table offset and a final byte.
inline std::vector<uint8_t> scenario_bytes(
    std::vector<uint8_t> code, std::initializer_list<std::pair<int32_t, int32_t>> labels,
    uint8_t final_byte = 0) {
    const auto table = static_cast<uint32_t>(code.size());
    for (const auto& [label, offset] : labels) {
        put_u32(code, static_cast<uint32_t>(label));
        put_u32(code, static_cast<uint32_t>(offset));
    }
    put_u32(code, table);
    code.push_back(final_byte);
    return code;
}

// A stored compression container around `data`.
inline std::vector<uint8_t> stored_container(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    put_u32(out, 0);
    put_u32(out, static_cast<uint32_t>(data.size()));
    out.resize(32, 0xA5);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace lv::script::test
