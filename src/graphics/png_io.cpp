/*
 * Converts between PNG data and packed 32-bit blue-green-red-alpha pixels through libpng's
 * simplified API. Both writers describe the picture with bgra_image and pass the caller's pixels
 * straight to libpng. Both readers go through read_as, which checks the header before allocating
 * and lets libpng convert the picture to the requested layout. Failures return false, with
 * libpng's message or a short reason put in the optional error string.
 */
#include "graphics/png_io.h"

#include <png.h>

#include <cstring>

namespace lv::graphics {
namespace {

bool report(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// Pictures larger than this are refused rather than allocated.
constexpr uint64_t kMaxPixels = 64ull << 20;

// Refuses empty pictures and any over kMaxPixels (67,108,864) before allocating. The format is set
// only after the header is read, so that finish_read converts to it. PNG_IMAGE_SIZE follows that
// format: 100 x 50 takes 20,000 bytes as BGRA and 5,000 as gray.
bool read_as(const std::string& path, uint32_t format, int& width, int& height,
             std::vector<uint8_t>& bytes, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return report(error, path + ": " + image.message);
    if (uint64_t{image.width} * image.height > kMaxPixels || image.width == 0 ||
        image.height == 0) {
        png_image_free(&image);
        return report(error, path + ": picture too large");
    }
    image.format = format;
    bytes.assign(PNG_IMAGE_SIZE(image), 0);
    // Stride 0 means rows packed top-down without padding.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return report(error, path + ": " + image.message);
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

png_image bgra_image(int width, int height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    return image;
}

}  // namespace

bool write_png(const std::string& path, const uint32_t* pixels, int width, int height,
               std::string* error) {
    if (width <= 0 || height <= 0 || !pixels) return report(error, path + ": empty picture");
    png_image image = bgra_image(width, height);
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr))
        return report(error, path + ": " + image.message);
    return true;
}

bool encode_png(const uint32_t* pixels, int width, int height, std::vector<uint8_t>& out,
                std::string* error) {
    if (width <= 0 || height <= 0 || !pixels) return report(error, "empty picture");
    png_image image = bgra_image(width, height);
    png_alloc_size_t size = 0;
    // The first pass, given no buffer, only stores the needed size. The second fills a buffer of
    // that size, and the last resize keeps the count that pass reports.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr))
        return report(error, image.message);
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr))
        return report(error, image.message);
    out.resize(size);
    return true;
}

bool read_png(const std::string& path, PngImage& out, std::string* error) {
    std::vector<uint8_t> bytes;
    int w = 0, h = 0;
    if (!read_as(path, PNG_FORMAT_BGRA, w, h, bytes, error)) return false;
    out.width = w;
    out.height = h;
    out.pixels.assign(bytes.size() / 4, 0);
    std::memcpy(out.pixels.data(), bytes.data(), bytes.size());
    return true;
}

bool read_png_gray(const std::string& path, int& width, int& height, std::vector<uint8_t>& out,
                   std::string* error) {
    return read_as(path, PNG_FORMAT_GRAY, width, height, out, error);
}

}  // namespace lv::graphics
