#pragma once
// 32-bit off-screen picture memory: 4 bytes per pixel in the order blue, green, red,
// alpha (a little-endian word 0xAARRGGBB), rows top-down, stride = width * 4.
//
// A Surface is the screen, a composition frame or any other full picture the program
// draws into. It holds no operating-system object: the Display hands its pixels to the
// platform when a frame is to be shown.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lv::graphics {

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

struct PixelPoint {
    int x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};

class Surface {
  public:
    Surface() = default;
    Surface(int width, int height) { create(width, height); }

    // Does nothing when either size is zero or negative. Otherwise replaces the pixels
    // with a width x height buffer of transparent black.
    void create(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const PixelRect& rect() const { return rect_; }
    uint32_t* pixels() { return pixels_.data(); }
    const uint32_t* pixels() const { return pixels_.data(); }
    uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint32_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    uint32_t& at(int x, int y) { return row(y)[x]; }
    uint32_t at(int x, int y) const { return row(y)[x]; }
    bool empty() const { return pixels_.empty(); }
    size_t pixel_count() const { return pixels_.size(); }

    // Every pixel becomes the packed colour.
    void fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Tints a rectangle in place toward (r, g, b) by amount k (0..255); alpha is kept.
    // The rectangle is cut to the surface first.
    void tint(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b, int k);
    void tint_all(uint8_t r, uint8_t g, uint8_t b, int k);

    // Whole surface onto dst at (0, 0): opaque copy, or alpha-over when `alpha`.
    void copy_to(Surface& dst, bool alpha) const;
    // The w x h region at (sx, sy) of this surface onto dst at (x, y).
    void copy_region_to(int x, int y, int w, int h, Surface& dst, int sx, int sy, bool alpha) const;
    // As copy_region_to with every channel tinted toward `colour` (0x00RRGGBB) by k;
    // the copied pixels become opaque.
    void tinted_copy_region_to(int x, int y, int w, int h, Surface& dst, int sx, int sy,
                               uint32_t colour, int k) const;

  private:
    int width_ = 0, height_ = 0;
    PixelRect rect_;
    std::vector<uint32_t> pixels_;
};

}  // namespace lv::graphics
