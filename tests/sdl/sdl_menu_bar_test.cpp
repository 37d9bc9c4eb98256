// The real back-end's menu bar under a virtual display, as the player sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_platform_factory.h"

namespace lv::platform {
namespace {

constexpr uint32_t kPicture = 0xFF204060;

// The main loop's ticks: events read until none is left, then a frame's pause. Returns the
// menu commands picked meanwhile.
std::vector<int> run_ticks(Platform& p, int ticks) {
    std::vector<int> commands;
    for (int i = 0; i < ticks; ++i) {
        InputEvent ev;
        while (p.poll_event(ev))
            if (ev.type == InputEvent::Type::Command) commands.push_back(ev.command);
        p.sleep_us(33000);
    }
    return commands;
}

// The real back-end's window with the menu bar over a plain picture; null when it cannot be
// made. `menus` must outlive it.
std::unique_ptr<Platform> window_with_menu(const std::string& title,
                                           const std::vector<MenuView>& menus) {
    std::string error;
    std::unique_ptr<Platform> p = make_sdl_platform(1, error);
    if (!p || !p->open_window(title, 640, 480)) {
        ADD_FAILURE() << "no window: " << error;
        return nullptr;
    }
    p->set_menu(&menus);
    const std::vector<uint32_t> picture(640 * 480, kPicture);
    p->present(picture.data(), 640, 480, Rect{0, 0, 640, 480});
    return p;
}

// Pixels of the picture's area (below the bar) that are not the picture; `top` gets the
// first row that has one.
int covered(const std::vector<uint32_t>& window, int width, int height, int* top = nullptr) {
    int n = 0;
    for (size_t i = static_cast<size_t>(height - 480) * width; i < window.size(); ++i) {
        if (window[i] == kPicture) continue;
        if (top && n == 0) *top = static_cast<int>(i / width);
        ++n;
    }
    return n;
}

// The bar covers only its own rows. Quick clicks, each a move, press and release read in
// the same tick (a tap on a touch screen): one opens a menu, which shows at once, and one
// on its item picks it, without waiting for the pointer to move again.
TEST(SdlMenuBar, KeepsToItsRowsAndAnswersQuickClicks) {
    const std::string title = "quick click";
    const std::vector<MenuView> menus = {
        {"ヘルプ(H)", {{7, "バージョン情報(A)", "", true, false}}}};
    const std::unique_ptr<Platform> p = window_with_menu(title, menus);
    ASSERT_TRUE(p);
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
    EXPECT_TRUE(run_ticks(*p, 3).empty());
    ASSERT_TRUE(read_window_pixels(title, shown, width, height));
    int menu_top = 0;
    ASSERT_GT(covered(shown, width, height, &menu_top), 100);

    ASSERT_TRUE(push_virtual_click(title, 40, menu_top + 8));
    EXPECT_EQ(run_ticks(*p, 3), std::vector<int>{7});
    ASSERT_TRUE(read_window_pixels(title, shown, width, height));
    EXPECT_EQ(covered(shown, width, height), 0) << "the menu closes with the pick";
}

// A separator between items is one line across the open menu, not pieces at different
// heights.
TEST(SdlMenuBar, SeparatorIsOneUnbrokenLine) {
    const std::string title = "separator";
    const std::vector<MenuView> menus = {{"表示(V)",
                                          {{1, "オート(A)", "", true, false},
                                           {0, "", "", true, false},
                                           {2, "スクリーンショット(S)", "", true, false}}}};
    const std::unique_ptr<Platform> p = window_with_menu(title, menus);
    ASSERT_TRUE(p);
    run_ticks(*p, 5);
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    if (!read_window_pixels(title, shown, width, height))
        GTEST_SKIP() << "the window is drawn by a GPU and cannot be read back";
    ASSERT_TRUE(push_virtual_click(title, 20, (height - 480) / 2));
    run_ticks(*p, 3);
    ASSERT_TRUE(read_window_pixels(title, shown, width, height));

    // The open menu: everything over the picture.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = height - 480; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (shown[static_cast<size_t>(y) * width + x] != kPicture) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GT(right - left, 40);
    ASSERT_GT(bottom - top, 20);
    // The rows that carry a line, away from the menu's edges (its border and shadow): a long
    // run of one colour that is not the menu's own. One row, nearly across the menu.
    const uint32_t background = shown[static_cast<size_t>(top + 2) * width + left + 2];
    std::vector<int> line_rows;
    int longest = 0;
    for (int y = top + 4; y < bottom - 4; ++y) {
        int run = 0, row_longest = 0;
        for (int x = left + 1; x < right; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            const bool line = shown[i] != background && shown[i] == shown[i - 1];
            run = line ? run + 1 : 0;
            row_longest = std::max(row_longest, run);
        }
        if (row_longest >= (right - left) / 4) line_rows.push_back(y);
        longest = std::max(longest, row_longest);
    }
    EXPECT_EQ(line_rows.size(), 1u);
    EXPECT_GE(longest, (right - left) * 8 / 10);
}

// In full screen the bar comes with the pointer on the screen's top few rows or on the
// black band above the picture, not only on the very first row.
TEST(SdlMenuBar, InFullScreenTheTopRowsAndTheBandAboveThePictureBringIt) {
    const std::string title = "full screen bar";
    const std::vector<MenuView> menus = {
        {"ヘルプ(H)", {{7, "バージョン情報(A)", "", true, false}}}};
    const std::unique_ptr<Platform> p = window_with_menu(title, menus);
    ASSERT_TRUE(p);
    run_ticks(*p, 3);
    ASSERT_TRUE(p->set_fullscreen(true));
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    // The window manager takes its time on a busy machine: wait until the window has the
    // screen's (taller than 4:3) shape, for up to three seconds.
    for (int waited = 0; waited < 90; ++waited) {
        run_ticks(*p, 1);
        if (!read_window_pixels(title, shown, width, height))
            GTEST_SKIP() << "the window is drawn by a GPU and cannot be read back";
        if (waited >= 10 && height > width * 3 / 4 + 16) break;
    }
    // A 4:3 picture on a taller screen leaves a band above it.
    const int band = (height - width * 3 / 4) / 2;
    ASSERT_GT(band, 8) << width << "x" << height;
    struct Case {
        int y;
        bool at_top;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{band - 1, true},
                         Case{band + 4, false}, Case{height / 2, false}}) {
        ASSERT_TRUE(push_virtual_motion(title, width / 2, c.y));
        run_ticks(*p, 1);
        const auto bar = p->menu_bar_pointer();
        ASSERT_TRUE(bar.has_value());
        EXPECT_EQ(bar->at_top_edge, c.at_top) << "row " << c.y;
    }
}

}  // namespace
}  // namespace lv::platform
