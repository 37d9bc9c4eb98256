// Dialogs on the real back-end as the player sees them: a centred heading keeps a margin
// on both sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/sdl_platform_factory.h"

namespace lv::platform {
namespace {

constexpr uint32_t kBackdrop = 0xFF204060;

// A dialog whose widest line is a centred heading; it reads the window back after a few
// of its frames and ends.
class HeadingDialog : public Dialog {
  public:
    explicit HeadingDialog(std::string window) : window_(std::move(window)) {
        view_.title = "版";
        auto heading =
            make_control(1000, ControlKind::Label, "Lanterne ぷらす Voice   Version 1.11");
        heading.centred = true;
        view_.controls.push_back(heading);
        view_.controls.push_back(make_control(kIdOk, ControlKind::Button, "OK"));
    }
    const DialogView& view() const override { return view_; }
    void notify(int control, Notification, int, const std::string&) override {
        if (control == kIdCancel || control == kIdOk) result_ = control;
    }
    void frame() override {
        if (++frames_ < 6) return;
        readable_ = read_window_pixels(window_, shown_, width_, height_);
        result_ = kIdOk;
    }
    std::optional<int> result() const override { return result_; }

    bool readable_ = false;
    std::vector<uint32_t> shown_;
    int width_ = 0, height_ = 0;

  private:
    std::string window_;
    int frames_ = 0;
    DialogView view_;
    std::optional<int> result_;
};

bool dark(uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r + g + b < 3 * 0x60;
}

TEST(SdlDialogLayout, ACentredHeadingKeepsAMarginOnBothSides) {
    std::string error;
    std::unique_ptr<Platform> p = make_sdl_platform(1, error);
    ASSERT_TRUE(p) << error;
    const std::string title = "heading";
    ASSERT_TRUE(p->open_window(title, 640, 480));
    const std::vector<uint32_t> picture(640 * 480, kBackdrop);
    p->present(picture.data(), 640, 480, Rect{0, 0, 640, 480});
    InputEvent ev;
    while (p->poll_event(ev)) {
    }
    HeadingDialog dialog(title);
    EXPECT_EQ(p->run_dialog(dialog), kIdOk);
    if (!dialog.readable_) GTEST_SKIP() << "the window is drawn by a GPU and cannot be read back";
    const auto& s = dialog.shown_;
    const int w = dialog.width_, h = dialog.height_;

    // The dialog: the box of light pixels in the middle row of the picture area, which the
    // dimmed picture around it is not.
    const auto at = [&](int x, int y) { return s[static_cast<size_t>(y) * w + x]; };
    const auto light = [&](int x, int y) {
        const uint32_t c = at(x, y);
        return ((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && (c & 0xFF) > 0xC0;
    };
    const int middle = h - 240;
    int left = -1, right = -1;
    for (int x = 0; x < w; ++x)
        if (light(x, middle)) {
            if (left < 0) left = x;
            right = x;
        }
    ASSERT_GT(right - left, 100) << "no dialog in the middle of the window";
    // The heading: the second band of rows with dark ink, below the title's.
    int top = middle;
    while (top > 0 && light(left + 2, top - 1)) --top;
    const auto inked = [&](int y) {
        for (int x = left + 1; x < right; ++x)
            if (dark(at(x, y))) return true;
        return false;
    };
    int y = top;
    while (y < h && !inked(y)) ++y;  // the title
    while (y < h && inked(y)) ++y;
    while (y < h && !inked(y)) ++y;  // the heading
    int first = w, last = -1;
    for (; y < h && inked(y); ++y)
        for (int x = left + 1; x < right; ++x)
            if (dark(at(x, y))) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    ASSERT_LT(first, last) << "no heading found";
    const int left_gap = first - left, right_gap = right - last;
    EXPECT_GE(right_gap, 14) << "left " << left_gap;
    EXPECT_LE(std::abs(left_gap - right_gap), 4) << "left " << left_gap << ", right " << right_gap;
}

}  // namespace
}  // namespace lv::platform
