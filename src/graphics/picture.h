#pragma once
// A block of pixels with its place on the canvas: what an image archive entry decodes
// to, and what the compositor makes itself for plain-colour backgrounds. Its pixel rows
// are stored at the width of its rectangle. A picture without pixels counts as not
// loaded and draws nothing.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "graphics/blit.h"
#include "graphics/surface.h"

namespace lv::graphics {

class ImageArchive;

class Picture {
  public:
    // Delivered with every archive entry; the program's own pictures hold their width
    // and height here.
    uint32_t word0 = 0;
    uint32_t word1 = 0;

    const PixelRect& rect() const { return rect_; }
    int width() const { return rect_.width(); }
    int height() const { return rect_.height(); }
    bool loaded() const { return !pixels_.empty(); }
    size_t byte_size() const { return pixels_.size() * 4; }
    // Bytes reserved for pixels; grows only through resize and loads.
    size_t capacity() const { return capacity_; }
    uint32_t* pixels() { return pixels_.data(); }
    const uint32_t* pixels() const { return pixels_.data(); }
    uint32_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width() + x]; }
    PixelView view() const;

    // word0 = width, word1 = height, rect (0, 0, width, height), every pixel transparent
    // black. The capacity grows as capacity * 2 + 16 until it holds the pixels; it never
    // shrinks here.
    void resize(int width, int height);
    void fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Releases the pixel memory; the picture is then not loaded.
    void free();
    // Places the picture elsewhere on the canvas, keeping its size.
    void move_to(int left, int top);
    // Takes decoded pixels; `pixels` must hold exactly rect.width() * rect.height()
    // values (false, and nothing changes, otherwise).
    bool assign(const PixelRect& rect, uint32_t w0, uint32_t w1, std::vector<uint32_t> pixels);

    // Loads archive entry `index`. False (picture unchanged) when the entry cannot be
    // read; the archive's error_text() then says why.
    bool load_index(ImageArchive& archive, uint32_t index);
    // Loads the first entry named `name` plus a four-character suffix whose part
    // matches `part` (any part when none is given). Returns the entry index or -1.
    int load_named(ImageArchive& archive, std::string_view name,
                   std::optional<std::string_view> part = std::nullopt);

    // The whole picture at its rectangle: opaque copy, or alpha-over when `alpha`.
    void draw(Surface& dst, bool alpha) const;
    // The w x h part of the picture lying at canvas point (cx, cy), drawn at (x, y).
    void draw_region(int x, int y, int w, int h, Surface& dst, int cx, int cy, bool alpha) const;
    // With opacity k (0 draws nothing).
    void draw_faded(Surface& dst, int k) const;
    void draw_region_faded(int x, int y, int w, int h, Surface& dst, int cx, int cy, int k) const;

  private:
    PixelRect rect_;
    std::vector<uint32_t> pixels_;
    size_t capacity_ = 0;
};

}  // namespace lv::graphics
