// The headless window: a present shows exactly the part of the picture inside both the
// area and the picture, as the real window does, and nothing else changes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_platform.h"

namespace lv::platform {
namespace {

constexpr int kW = 640, kH = 480;
constexpr uint32_t kBlack = 0xFF000000u;

// The value is opaque, with x in the low ten bits and y above them. Because x stays under 1024,
// every pixel of the window gets its own value, so a pixel shown out of place cannot match.
uint32_t colour(int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(y) << 10 | static_cast<uint32_t>(x);
}

struct PresentCase {
    const char* name;
    int width, height;  // of the picture presented
    Rect area;
    Rect shown;  // what reaches the window
};

class HeadlessWindow : public ::testing::TestWithParam<PresentCase> {};

TEST_P(HeadlessWindow, ShowsTheClippedAreaAlone) {
    const auto& c = GetParam();
    HeadlessPlatform p;
    ASSERT_TRUE(p.open_window("t", kW, kH));
    std::vector<uint32_t> picture(static_cast<size_t>(c.width) * c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            picture[static_cast<size_t>(y) * c.width + x] = colour(x, y);
    p.present(picture.data(), c.width, c.height, c.area);
    EXPECT_EQ(p.presents(), 1u);
    const auto& window = p.window_pixels();
    ASSERT_EQ(window.size(), static_cast<size_t>(kW) * kH);
    const Rect& s = c.shown;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Outside the shown rectangle the window must stay black. Inside it, the window must
            // hold the picture's pixel at the same x and y, so nothing is moved or scaled.
            const bool inside = x >= s.x && x < s.x + s.w && y >= s.y && y < s.y + s.h;
            ASSERT_EQ(window[static_cast<size_t>(y) * kW + x], inside ? colour(x, y) : kBlack)
                << x << ", " << y;
        }
}

// An area running past an edge is cut to the window, so -10,-5 30x20 gives 0,0 20x15. An empty
// area, or a picture not the window's size, shows nothing, though the present is still counted.
INSTANTIATE_TEST_SUITE_P(
    Areas, HeadlessWindow,
    ::testing::Values(
        PresentCase{"Whole", kW, kH, {0, 0, kW, kH}, {0, 0, kW, kH}},
        PresentCase{"Inside", kW, kH, {100, 50, 30, 20}, {100, 50, 30, 20}},
        PresentCase{"OverTheTopLeft", kW, kH, {-10, -5, 30, 20}, {0, 0, 20, 15}},
        PresentCase{"OverTheBottomRight", kW, kH, {630, 470, 30, 20}, {630, 470, 10, 10}},
        PresentCase{"Outside", kW, kH, {700, 0, 30, 20}, {0, 0, 0, 0}},
        PresentCase{"EmptyArea", kW, kH, {10, 10, 0, 20}, {0, 0, 0, 0}},
        PresentCase{"PictureOfAnotherSize", 320, 240, {0, 0, 320, 240}, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lv::platform
