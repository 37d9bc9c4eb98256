/*
 * Loads a headless shot and zeroes the 22-pixel square at (589, 440) that holds the click icon, so
 * two shots can be compared regardless of the icon's blinking.
 */
#include "support/shot_frame.h"

#include <gtest/gtest.h>

#include "graphics/png_io.h"

namespace lv::test {

namespace {
constexpr int kIconX = 589, kIconY = 440, kIconSize = 22;
}

std::vector<uint32_t> shot_without_click_icon(const std::string& dir, int tick) {
    graphics::PngImage png;
    std::string error;
    if (!graphics::read_png(dir + "/shot-" + std::to_string(tick) + ".png", png, &error)) {
        ADD_FAILURE() << error;
        return {};
    }
    for (int y = kIconY; y < kIconY + kIconSize; ++y)
        for (int x = kIconX; x < kIconX + kIconSize; ++x)
            png.pixels[static_cast<size_t>(y * png.width + x)] = 0;
    return png.pixels;
}

}  // namespace lv::test
