#pragma once
// 32-bit off-screen picture memory: 4 bytes per pixel in the order blue, green, red,
// alpha (a little-endian word 0xAARRGGBB), rows top-down, stride = width * 4.
#include <cstdint>
#include <vector>

namespace lv::graphics {

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

class Surface {
public:
    Surface() = default;
    Surface(int width, int height) { create(width, height); }

    // Does nothing when either size is zero or negative.
    void create(int width, int height) {
        if (width <= 0 || height <= 0) return;
        width_ = width;
        height_ = height;
        rect_ = {0, 0, width, height};
        pixels_.assign(static_cast<size_t>(width) * height, 0);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    const PixelRect& rect() const { return rect_; }
    uint32_t* pixels() { return pixels_.data(); }
    const uint32_t* pixels() const { return pixels_.data(); }
    uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint32_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    bool empty() const { return pixels_.empty(); }

private:
    int width_ = 0, height_ = 0;
    PixelRect rect_;
    std::vector<uint32_t> pixels_;
};

}  // namespace lv::graphics
