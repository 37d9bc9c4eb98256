/*
 * Checks pictures pixel for pixel, either against each other or against golden PNG files.
 * matches_golden writes a missing golden when LV_UPDATE_GOLDEN is set and fails otherwise; it
 * compares the size first, then the pixels through same_pixels. On a mismatch it writes the actual
 * and expected pictures into output_dir and adds their paths to the message. shot_matches_golden
 * loads the shot a headless run wrote for a tick and passes it on.
 */
#include "support/golden_image.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "graphics/png_io.h"

namespace lv::test {
namespace {

// Always eight upper-case hex digits after 0x, so alpha stays visible: 0xFF00FF00, not 0xff00ff00.
std::string hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08" PRIX32, v);
    return text;
}

// An unset or empty LV_TEST_OUTPUT falls back to the temporary directory. Errors from creating the
// folder are swallowed into `ec`.
std::filesystem::path output_dir() {
    const char* env = std::getenv("LV_TEST_OUTPUT");
    std::filesystem::path dir =
        env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path();
    dir /= "lv-golden";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

}  // namespace

::testing::AssertionResult same_pixels(const uint32_t* actual, const uint32_t* expected, int width,
                                       int height) {
    // Every differing pixel is counted, but only the first in row order is located: in a 4×2 block
    // differing at (3, 0) and (1, 1), the message says 2 of 8 and first at (3, 0).
    long long differing = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            if (actual[i] == expected[i]) continue;
            if (differing++ == 0) {
                fx = x;
                fy = y;
            }
        }
    if (differing == 0) return ::testing::AssertionSuccess();
    const size_t first = static_cast<size_t>(fy) * width + fx;
    return ::testing::AssertionFailure()
           << differing << " of " << static_cast<long long>(width) * height
           << " pixels differ; first at (" << fx << ", " << fy << "): actual " << hex(actual[first])
           << ", expected " << hex(expected[first]) << " (0xAARRGGBB)";
}

::testing::AssertionResult matches_golden(const uint32_t* pixels, int width, int height,
                                          const std::string& golden) {
    graphics::PngImage expected;
    std::string error;
    if (!std::filesystem::exists(golden)) {
        // Any value of the variable, even an empty one, turns a missing golden into a freshly
        // written one and a passing result.
        if (std::getenv("LV_UPDATE_GOLDEN")) {
            std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
            if (!graphics::write_png(golden, pixels, width, height, &error))
                return ::testing::AssertionFailure() << error;
            return ::testing::AssertionSuccess() << "wrote new golden " << golden;
        }
        return ::testing::AssertionFailure()
               << "golden image " << golden
               << " is missing (run with LV_UPDATE_GOLDEN=1 to write it, then check it)";
    }
    if (!graphics::read_png(golden, expected, &error))
        return ::testing::AssertionFailure() << "cannot read golden: " << error;

    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    // A size mismatch skips the pixel comparison, which would otherwise index past the smaller
    // block.
    if (expected.width != width || expected.height != height) {
        result = ::testing::AssertionFailure() << "size " << width << "x" << height << ", golden "
                                               << expected.width << "x" << expected.height;
    } else {
        result = same_pixels(pixels, expected.pixels.data(), width, height);
    }
    if (result) return result;

    // Artefact names come from the golden's file stem, so goldens with the same stem in different
    // folders share artefact files.
    const std::string stem = std::filesystem::path(golden).stem().string();
    const std::filesystem::path dir = output_dir();
    const std::string actual_path = (dir / (stem + ".actual.png")).string();
    const std::string expected_path = (dir / (stem + ".expected.png")).string();
    graphics::write_png(actual_path, pixels, width, height);
    graphics::write_png(expected_path, expected.pixels.data(), expected.width, expected.height);
    return result << "\n  golden:   " << golden << "\n  actual:   " << actual_path
                  << "\n  expected: " << expected_path;
}

::testing::AssertionResult shot_matches_golden(const std::string& dir, int tick,
                                               const std::string& golden) {
    graphics::PngImage shot;
    std::string error;
    // The name matches the shot-TICK.png files a headless run writes into its folder.
    const std::string path = dir + "/shot-" + std::to_string(tick) + ".png";
    if (!graphics::read_png(path, shot, &error))
        return ::testing::AssertionFailure() << "no shot for tick " << tick << ": " << error;
    return matches_golden(shot.pixels.data(), shot.width, shot.height, golden);
}

}  // namespace lv::test
