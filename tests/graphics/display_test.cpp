/*
 * Checks Display against FakePlatform, a platform stub that records what it is asked to do instead
 * of doing it. Each present call stores the shown area and a row-by-row copy of its pixels. Each
 * fullscreen request is logged and can be refused a set number of times. Menu visibility and the
 * menu-bar pointer report are plain fields, so each test drives a fresh Display and then reads the
 * fake's fields.
 */
#include "graphics/display.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "rect_compare.h"

namespace lv::graphics {
namespace {

using ::testing::_;
using ::testing::Return;

class FakePlatform : public platform::Platform {
  public:
    uint64_t now_us() override { return 0; }
    void sleep_us(uint64_t) override {}
    bool open_window(const std::string&, int, int) override { return true; }
    void close_window() override {}
    bool poll_event(platform::InputEvent&) override { return false; }
    bool active() override { return true; }
    // Copies only the rectangle area out of a buffer whose rows are width pixels long, so tests
    // compare exactly the pixels shown; height is not needed for that.
    void present(const uint32_t* pixels, int width, int height, platform::Rect area) override {
        Shown s{area, {}};
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                s.pixels.push_back(pixels[y * width + x]);
        shown.push_back(s);
        (void)height;
    }
    // Each call is logged before the refusal check, so refused attempts also appear in requests. A
    // refused call leaves full as it was.
    bool set_fullscreen(bool on) override {
        requests.push_back(on);
        if (refuse > 0) {
            --refuse;
            return false;
        }
        full = on;
        return true;
    }
    bool fullscreen() const override { return full; }
    void set_menu(const std::vector<platform::MenuView>*) override {}
    void set_menu_visible(bool on) override { menu = on; }
    std::optional<BarPointer> menu_bar_pointer() const override { return bar; }
    platform::MessageBoxResult message_box(const std::string& text, const std::string& caption,
                                           platform::MessageBoxKind) override {
        boxes.push_back(caption + ": " + text);
        return platform::MessageBoxResult::Ok;
    }
    int run_dialog(platform::Dialog&) override { return platform::kIdCancel; }
    void show_cursor(bool) override {}
    void warp_cursor(int, int) override {}
    bool open_audio(platform::AudioSource*, int) override { return false; }
    void close_audio() override {}
    bool open_url(const std::string&) override { return false; }

    struct Shown {
        platform::Rect area;
        std::vector<uint32_t> pixels;
    };
    std::vector<Shown> shown;
    std::vector<bool> requests;
    std::vector<std::string> boxes;
    int refuse = 0;
    bool full = false;
    bool menu = false;
    std::optional<BarPointer> bar;  // set: the bar lies over the picture
};

TEST(Display, OpenFallsBackWhenThePresentationFails) {
    struct Case {
        bool windowed, use_directdraw;
        int refuse;
        std::vector<std::string> boxes;
        bool directdraw_after;
    };
    // Each row gives windowed, use_directdraw before the call, refusals, expected message boxes
    // and use_directdraw after. One refusal makes the first fullscreen request fail. With
    // use_directdraw set, a box is shown and the flag is cleared; without it the fallback is
    // silent.
    const Case cases[] = {
        {true, true, 0, {}, true},
        {false, true, 0, {}, true},
        {true, true, 1, {"DirectDraw: ウインドウモードの初期化に失敗しました"}, false},
        {false, true, 1, {"DirectDraw: フルスクリーンモードの初期化に失敗しました"}, false},
        {false, false, 1, {}, false},  // the second way reports nothing
    };
    for (const auto& c : cases) {
        FakePlatform p;
        p.refuse = c.refuse;
        Display d(p);
        bool use_directdraw = c.use_directdraw;
        d.open_display(640, 480, c.windowed, use_directdraw);
        EXPECT_EQ(p.boxes, c.boxes);
        EXPECT_EQ(use_directdraw, c.directdraw_after);
        EXPECT_EQ(p.menu, c.windowed) << "the menu bar is attached only in a window";
        // The last request asks for the mode that was opened, even in the cases where a request
        // was refused.
        EXPECT_EQ(p.requests.back(), !c.windowed);
    }
}

TEST(Display, ToggleTwiceReturnsAndAFailedToggleStillFlips) {
    FakePlatform p;
    Display d(p);
    bool dd = true;
    d.open_display(640, 480, true, dd);
    EXPECT_TRUE(d.toggle_display());
    EXPECT_FALSE(d.windowed());
    EXPECT_TRUE(p.full);
    EXPECT_FALSE(p.menu);
    EXPECT_TRUE(d.toggle_display());
    EXPECT_TRUE(d.windowed());
    EXPECT_FALSE(p.full);
    EXPECT_TRUE(p.menu);
    // With one refusal, toggle_display returns false, yet windowed() reads false and the menu is
    // hidden, as after a successful switch to full screen.
    p.refuse = 1;
    EXPECT_FALSE(d.toggle_display());
    EXPECT_FALSE(d.windowed()) << "the setting flips even when the platform refuses";
    EXPECT_FALSE(p.menu);
}

TEST(Display, FullScreenMenuBarFollowsTheMouse) {
    FakePlatform p;
    Display d(p);
    bool dd = true;
    d.open_display(640, 480, false, dd);
    struct Step {
        int x, y;
        bool changed, attached;
    };
    // Each step gives x, y, whether update_menu_bar reports a change, and whether the bar is
    // attached afterwards. Traced: y 0 in columns 0..639 attaches; while attached, -10 and -19
    // keep it; -20 detaches; x 640 lies past the 640 columns and does nothing; y 1 is a picture
    // row and detaches.
    const Step steps[] = {
        {100, 5, false, false},  {100, 0, true, true},     // touches the top edge
        {100, -10, false, true},                           // on the bar: stays
        {100, -19, false, true}, {100, -20, true, false},  // above the bar
        {640, 0, false, false},                            // outside the columns
        {639, 0, true, true},    {100, 1, true, false},    // back into the picture
    };
    for (const auto& s : steps) {
        EXPECT_EQ(d.update_menu_bar(s.x, s.y), s.changed) << s.x << "," << s.y;
        EXPECT_EQ(d.menu_attached(), s.attached) << s.x << "," << s.y;
        EXPECT_EQ(p.menu, s.attached);
    }
    // After the switch to a window, update_menu_bar reports no change.
    d.toggle_display();
    EXPECT_FALSE(d.update_menu_bar(100, 100)) << "windowed: the rule does not apply";
}

// A back-end that lays the bar over the picture reports the pointer against the bar; the
// picture rows under the bar are ordinary rows then and must not hide it again.
TEST(Display, FullScreenMenuBarOverThePictureStaysWhileThePointerIsOnIt) {
    FakePlatform p;
    Display d(p);
    bool dd = true;
    d.open_display(640, 480, false, dd);
    struct Step {
        bool top, on_bar;
        int y;
        bool attached;
    };
    const Step steps[] = {
        {false, false, 5, false},   // in the picture
        {true, true, 0, true},      // the top edge shows it
        {false, true, 0, true},     // on the bar, the picture row 0 under it: stays
        {false, true, 300, true},   // a menu of the bar is open over the picture: stays
        {false, false, 10, false},  // off the bar: hidden
        {false, true, 10, false},   // on the rows of a hidden bar without touching the edge
    };
    for (const auto& s : steps) {
        // A set bar makes attachment follow top and on_bar rather than y. Top attaches, on_bar
        // keeps an attached bar at any y, and on_bar alone never shows a hidden one.
        p.bar = platform::Platform::BarPointer{s.top, s.on_bar};
        d.update_menu_bar(100, s.y);
        EXPECT_EQ(d.menu_attached(), s.attached) << s.top << s.on_bar << s.y;
        EXPECT_EQ(p.menu, s.attached);
    }
}

TEST(Display, PresentsTheScreenOrAShiftedRectangle) {
    FakePlatform p;
    Display d(p);
    Surface screen(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) screen.at(x, y) = static_cast<uint32_t>(y * 16 + x);
    d.present_screen(screen);
    ASSERT_EQ(p.shown.size(), 1u);
    EXPECT_EQ(p.shown[0].area, (platform::Rect{0, 0, 8, 6}));

    // A 3x2 region is taken from source (2,1) and shown at (2,1), so the fake sees columns 2 to 4
    // of rows 1 and 2.
    d.present_rect(2, 1, 3, 2, screen, 2, 1);
    EXPECT_EQ(p.shown[1].area, (platform::Rect{2, 1, 3, 2}));
    EXPECT_EQ(p.shown[1].pixels, (std::vector<uint32_t>{0x12, 0x13, 0x14, 0x22, 0x23, 0x24}));

    // The region at (0, 0) shown 2 pixels lower, as a screen shake does; cut at the bottom.
    d.present_rect(0, 5, 2, 3, screen, 0, 0);
    // Three rows asked for at y 5 of a 6-row screen leave one row, and its pixels come from source
    // row 0.
    EXPECT_EQ(p.shown[2].area, (platform::Rect{0, 5, 2, 1}));
    EXPECT_EQ(p.shown[2].pixels, (std::vector<uint32_t>{0x00, 0x01}));
}

}  // namespace
}  // namespace lv::graphics
