#pragma once
// Per-call lookup tables of the tint rule: each channel value v becomes
// (v * (255 - k) + target * k) >> 8, so k = 0 still darkens by at most one step.
#include <array>
#include <cstdint>

namespace lv::graphics {

class TintTable {
  public:
    TintTable(uint8_t r, uint8_t g, uint8_t b, int k);
    // Tints the colour channels of a pixel; alpha comes back as it was.
    uint32_t apply(uint32_t px) const {
        return (px & 0xFF000000u) | (uint32_t{r_[(px >> 16) & 0xFF]} << 16) |
               (uint32_t{g_[(px >> 8) & 0xFF]} << 8) | b_[px & 0xFF];
    }

  private:
    std::array<uint8_t, 256> r_{}, g_{}, b_{};
};

}  // namespace lv::graphics
