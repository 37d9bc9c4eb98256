#pragma once
// sys_.dat files in the older layout, for the conversion tests: a 608-byte settings block
// without title or version, then the persistent data.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace lv::test {

using OldBlock = std::array<uint8_t, 608>;

inline void put32(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// A block a player could have saved: every field set away from its default.
inline OldBlock player_block(const std::string& font) {
    OldBlock b{};
    const uint8_t front[] = {0, 1, 1, 1, 1, 4, 5, 0x77};  // 0..6, and the unused byte 7
    std::memcpy(b.data(), front, sizeof front);
    put32(&b[8], 4);                // antialias level
    b[12] = 0;                      // no shadow
    std::memset(&b[13], 0x5A, 32);  // bytes behind the font name must not travel
    std::memcpy(&b[13], font.c_str(), font.size() + 1);
    b[45] = 0;  // full screen
    b[46] = 0;  // no exit confirmation
    b[47] = 1;  // new-game confirmation (not carried over)
    for (int i = 0; i < 6; ++i) put32(&b[48 + 4 * i], 1000 * (i + 1) - (i >= 4 ? 7000 : 0));
    b[72] = b[73] = b[74] = 0x33;  // unused
    for (int i = 75; i <= 83; ++i) b[i] = static_cast<uint8_t>(i % 2);
    put32(&b[84], 7);
    put32(&b[88], 12);
    put32(&b[92], 8);
    std::memset(&b[96], 0x41, 256);
    std::memcpy(&b[96], "auto", 5);
    std::memset(&b[352], 0x42, 256);
    std::memcpy(&b[352], "mine", 5);
    return b;
}

// Persistent data: flags (index, value), a read-text record, one seen picture, the ending.
inline std::vector<uint8_t> persistent_data(const std::vector<std::pair<int, int32_t>>& flags) {
    std::vector<uint8_t> d(8000, 0);
    for (auto [i, v] : flags) put32(&d[4 * i], v);
    auto add32 = [&](uint32_t v) {
        d.resize(d.size() + 4);
        put32(&d[d.size() - 4], static_cast<int32_t>(v));
    };
    add32(2);
    for (uint32_t v : {3u, 40u, 5u, 12u}) add32(v);
    add32(1);
    for (const char* name : {"ev01", "ev01a"}) {
        add32(static_cast<uint32_t>(std::strlen(name)));
        for (const char* c = name; *c; ++c) d.push_back(static_cast<uint8_t>(~*c));
    }
    d.push_back(1);
    return d;
}

inline std::vector<uint8_t> old_system_data(const OldBlock& block,
                                            const std::vector<uint8_t>& rest) {
    std::vector<uint8_t> file(block.begin(), block.end());
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
}

}  // namespace lv::test
