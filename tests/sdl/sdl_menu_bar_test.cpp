// The real back-end's menu bar under a virtual display, as the player sees it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_platform_factory.h"

namespace lv::platform {
namespace {

constexpr uint32_t kPicture = 0xFF204060;

// The main loop's ticks: events read until none is left, then a frame's pause.
void run_ticks(Platform& p, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        InputEvent ev;
        while (p.poll_event(ev)) {
        }
        p.sleep_us(33000);
    }
}

// Pixels of the picture's area (below the bar) that are not the picture.
int covered(const std::vector<uint32_t>& window, int width, int height) {
    int n = 0;
    for (size_t i = static_cast<size_t>(height - 480) * width; i < window.size(); ++i)
        n += window[i] != kPicture;
    return n;
}

// The bar covers only its own rows; a press and release read in the same tick open a menu,
// and the menu shows at once, not when the pointer next moves.
TEST(SdlMenuBar, KeepsToItsRowsAndAQuickClickShowsTheMenu) {
    std::string error;
    std::unique_ptr<Platform> p = make_sdl_platform(1, error);
    ASSERT_TRUE(p) << error;
    const std::string title = "quick click";
    ASSERT_TRUE(p->open_window(title, 640, 480));
    const std::vector<MenuView> menus = {
        {"ヘルプ(H)", {{7, "バージョン情報(A)", "", true, false}}}};
    p->set_menu(&menus);
    const std::vector<uint32_t> picture(640 * 480, kPicture);
    p->present(picture.data(), 640, 480, Rect{0, 0, 640, 480});
    run_ticks(*p, 5);

    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    if (!read_window_pixels(title, shown, width, height))
        GTEST_SKIP() << "the window is drawn by a GPU and cannot be read back";
    ASSERT_EQ(width, 640);
    ASSERT_GT(height, 480);
    // The bar keeps to its rows: a full redraw leaves the picture's first row alone.
    ASSERT_EQ(covered(shown, width, height), 0);

    ASSERT_TRUE(push_virtual_click(title, 20, (height - 480) / 2));
    run_ticks(*p, 3);
    ASSERT_TRUE(read_window_pixels(title, shown, width, height));
    EXPECT_GT(covered(shown, width, height), 100);
}

}  // namespace
}  // namespace lv::platform
