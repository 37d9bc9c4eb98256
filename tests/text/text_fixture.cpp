/*
 * Helpers shared by the text tests: they define six font slots on one face, detect ink in a
 * rectangle, convert surfaces to and from RGBA PNG files with libpng, and compare a surface with a
 * stored golden picture. matches_golden loads its expected picture through read_png. It uses
 * write_png both to rewrite goldens when LV_UPDATE_GOLDEN is "1" and to save the actual picture on
 * a mismatch. Pixels are 32-bit with alpha in the top byte, then red, green and blue.
 */
#include "text_fixture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "support/sjis.h"

namespace lv::text::testing {

void define_game_slots(TextRenderer& renderer) {
    const std::string face = lv::test::sjis("ＭＳ ゴシック");
    // Heights for slot ids 0 to 5, each passed with the same face. An ASSERT failure inside this
    // helper returns only from the helper, so callers keep running.
    constexpr int kHeights[] = {23, 23, 32, 48, 17, 14};
    for (int id = 0; id < 6; ++id) ASSERT_TRUE(renderer.define_font(kHeights[id], face, 0, id));
    renderer.select_font(0);
}

// The rectangle is clipped to the surface, so negative or oversized bounds are allowed. A
// rectangle entirely outside the surface has no ink.
bool has_ink(const graphics::Surface& surface, int x, int y, int width, int height) {
    for (int j = std::max(y, 0); j < std::min(y + height, surface.height()); ++j)
        for (int i = std::max(x, 0); i < std::min(x + width, surface.width()); ++i)
            if (surface.row(j)[i] >> 24) return true;
    return false;
}

namespace {

// Lets the unique_ptr close the file on every return path, including after a libpng error.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

// Returns false if the file cannot be opened, the surface is empty, or libpng fails. On a libpng
// error control jumps back to setjmp, the structs are destroyed there, and File closes the file.
bool write_png(const graphics::Surface& surface, const std::string& path) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file || surface.empty()) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(surface.width()) * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, surface.width(), surface.height(), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const uint32_t p = surface.row(y)[x];
            // Splits 0xAARRGGBB into R, G, B, A bytes; 0xFF305080 becomes 30 50 80 FF.
            row[x * 4 + 0] = (p >> 16) & 0xFF;
            row[x * 4 + 1] = (p >> 8) & 0xFF;
            row[x * 4 + 2] = p & 0xFF;
            row[x * 4 + 3] = p >> 24;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Uses libpng's simplified read API. A stride of 0 means rows packed tightly at the image width.
// Any failure yields an empty surface.
graphics::Surface read_png(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_BGRA;  // the surface's byte order
    graphics::Surface surface(static_cast<int>(image.width), static_cast<int>(image.height));
    if (surface.empty() || !png_image_finish_read(&image, nullptr, surface.pixels(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return surface;
}

::testing::AssertionResult matches_golden(const graphics::Surface& surface,
                                          const std::string& name) {
    // The golden's path is built from LV_TEST_DATA and the picture name.
    const std::string golden = std::string(LV_TEST_DATA) + "/text/golden/" + name + ".png";
    // Only the exact value "1" turns on updating. The golden is then written, directories
    // included, and the check passes without comparing.
    if (const char* update = std::getenv("LV_UPDATE_GOLDEN");
        update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        if (!write_png(surface, golden))
            return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess();
    }
    const graphics::Surface expected = read_png(golden);
    std::ostringstream why;
    if (expected.empty()) {
        why << "golden " << golden << " is missing or unreadable";
    } else if (expected.width() != surface.width() || expected.height() != surface.height()) {
        why << "size " << surface.width() << "x" << surface.height() << ", golden "
            << expected.width() << "x" << expected.height();
    } else {
        // Stops at the first differing pixel: break leaves the row, and the non-empty message ends
        // the outer loop.
        for (int y = 0; y < surface.height() && why.tellp() == 0; ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                if (surface.row(y)[x] != expected.row(y)[x]) {
                    why << "first difference at (" << x << ", " << y << "): 0x" << std::hex
                        << surface.row(y)[x] << ", golden 0x" << expected.row(y)[x];
                    break;
                }
            }
        }
    }
    // An empty message means the sizes matched and every pixel was equal.
    if (why.tellp() == 0) return ::testing::AssertionSuccess();
    // The actual picture goes to a relative path in the current directory; the failure message
    // gives its absolute path.
    const std::string actual = name + ".actual.png";
    write_png(surface, actual);
    return ::testing::AssertionFailure()
           << name << ": " << why.str() << "; actual picture written to "
           << std::filesystem::absolute(actual).string();
}

}  // namespace lv::text::testing
