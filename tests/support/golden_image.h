#pragma once
// Golden-image comparison for pixel tests. A picture is compared with a PNG under
// tests/data; on a mismatch the actual and expected pictures are written as PNG files
// and the message says where they are and where the first difference lies.
//
// A missing golden fails the test, unless the environment variable LV_UPDATE_GOLDEN is
// set: then the actual picture is written as the golden (check it before committing).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "graphics/surface.h"

namespace lv::test {

// `golden` is a path to a PNG. Failure artefacts go to $LV_TEST_OUTPUT (or the system's
// temporary directory)/lv-golden/.
::testing::AssertionResult matches_golden(const uint32_t* pixels, int width, int height,
                                          const std::string& golden);
inline ::testing::AssertionResult matches_golden(const graphics::Surface& surface,
                                                 const std::string& golden) {
    return matches_golden(surface.pixels(), surface.width(), surface.height(), golden);
}

// The window's picture a headless run wrote for `tick` into `dir` (shot-TICK.png),
// compared with the golden PNG at `golden`.
::testing::AssertionResult shot_matches_golden(const std::string& dir, int tick,
                                               const std::string& golden);

// Pixel-exact comparison of two blocks of pixels of the same size; names the first
// difference (x, y, both values) and how many pixels differ.
::testing::AssertionResult same_pixels(const uint32_t* actual, const uint32_t* expected, int width,
                                       int height);

}  // namespace lv::test
