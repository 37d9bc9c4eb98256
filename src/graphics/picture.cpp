/*
 * Holds a canvas rectangle and a row-major vector of 32-bit pixels with alpha in the top byte,
 * plus capacity_, the bytes reserved for them. resize and fill build the program's own pictures,
 * and assign takes pixels decoded elsewhere. load_index and load_named hand this picture to an
 * ImageArchive as the target. Every draw goes through view(), so a picture whose rectangle and
 * pixel count disagree draws nothing.
 */
#include "graphics/picture.h"

#include <algorithm>

#include "graphics/image_archive.h"
#include "platform/memory_hints.h"

namespace lv::graphics {

PixelView Picture::view() const {
    // A rectangle that does not match the pixels never reaches a blit.
    const long long w = width(), h = height();
    // The product is taken in long long so a large rectangle cannot overflow int; after free(), a
    // 640 x 480 rectangle with no pixels fails this check.
    if (w <= 0 || h <= 0 || static_cast<size_t>(w * h) != pixels_.size()) return {};
    return {pixels_.data(), static_cast<int>(w), static_cast<int>(h)};
}

void Picture::resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    word0 = static_cast<uint32_t>(width);
    word1 = static_cast<uint32_t>(height);
    rect_ = {0, 0, width, height};
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t bytes = count * 4;
    if (capacity_ < bytes) {
        while (capacity_ < bytes) capacity_ = capacity_ * 2 + 16;
        std::vector<uint32_t> grown;
        grown.reserve((capacity_ + 3) / 4);
        // Only what is written now: the rest of the room may never be used.
        platform::prefault(grown.data(), bytes);
        pixels_.swap(grown);
    }
    pixels_.assign(count, 0);
}

void Picture::fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint32_t px = uint32_t{a} << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
    std::fill(pixels_.begin(), pixels_.end(), px);
}

void Picture::free() {
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint32_t>().swap(pixels_);
    capacity_ = 0;
}

void Picture::move_to(int left, int top) {
    const int w = width(), h = height();
    rect_ = {left, top, left + w, top + h};
}

bool Picture::assign(const PixelRect& rect, uint32_t w0, uint32_t w1,
                     std::vector<uint32_t> pixels) {
    const long long w = rect.width(), h = rect.height();
    // A 0 x 0 rectangle with no pixels is accepted and leaves the picture not loaded.
    if (w < 0 || h < 0 || static_cast<unsigned long long>(w * h) != pixels.size()) return false;
    rect_ = rect;
    word0 = w0;
    word1 = w1;
    pixels_ = std::move(pixels);
    capacity_ = pixels_.capacity() * 4;
    return true;
}

bool Picture::load_index(ImageArchive& archive, uint32_t index) {
    return archive.load(index, *this);
}

int Picture::load_named(ImageArchive& archive, std::string_view name,
                        std::optional<std::string_view> part) {
    return archive.find_and_load(name, part, *this);
}

void Picture::draw(Surface& dst, bool alpha) const {
    blit(view(), rect_.left, rect_.top, width(), height(), 0, 0, dst, alpha);
}

void Picture::draw_region(int x, int y, int w, int h, Surface& dst, int cx, int cy,
                          bool alpha) const {
    // Subtracting the rectangle's origin turns the canvas point into picture coordinates: with the
    // picture at (100, 50), canvas point (120, 60) is its pixel (20, 10).
    blit(view(), x, y, w, h, cx - rect_.left, cy - rect_.top, dst, alpha);
}

void Picture::draw_faded(Surface& dst, int k) const {
    blit_faded(view(), rect_.left, rect_.top, width(), height(), 0, 0, dst, k);
}

void Picture::draw_region_faded(int x, int y, int w, int h, Surface& dst, int cx, int cy,
                                int k) const {
    blit_faded(view(), x, y, w, h, cx - rect_.left, cy - rect_.top, dst, k);
}

}  // namespace lv::graphics
