// A dialog left open on the real back-end draws the window only when something changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/dialog.h"
#include "platform/sdl_platform_factory.h"

namespace lv::platform {
namespace {

// A dialog that sits idle for `idle_frames` of its frames, then changes its label once
// (as the pad page does when a button is pressed) and ends after as many more.
class IdleDialog : public Dialog {
  public:
    IdleDialog(std::string window, int idle_frames)
        : window_(std::move(window)), idle_(idle_frames) {
        view_.title = "idle";
        view_.controls.push_back(make_control(1000, ControlKind::Label, "before"));
        view_.controls.push_back(make_control(kIdOk, ControlKind::Button, "OK"));
    }
    const DialogView& view() const override { return view_; }
    void notify(int control, Notification, int, const std::string&) override {
        if (control == kIdCancel || control == kIdOk) result_ = control;
    }
    void frame() override {
        ++frames_;
        if (frames_ == 2) at_start_ = window_redraws(window_);
        if (frames_ == idle_) {
            after_idle_ = window_redraws(window_);
            view_.controls[0].text = "after";
        }
        if (frames_ == 2 * idle_) {
            at_end_ = window_redraws(window_);
            result_ = kIdOk;
        }
    }
    std::optional<int> result() const override { return result_; }

    int at_start_ = -1, after_idle_ = -1, at_end_ = -1;

  private:
    std::string window_;
    int idle_;
    int frames_ = 0;
    DialogView view_;
    std::optional<int> result_;
};

TEST(SdlModalIdle, AnIdleDialogIsNotDrawnAgainButItsChangesAre) {
    std::string error;
    std::unique_ptr<Platform> p = make_sdl_platform(1, error);
    ASSERT_TRUE(p) << error;
    const std::string title = "idle dialog";
    ASSERT_TRUE(p->open_window(title, 640, 480));
    const std::vector<uint32_t> picture(640 * 480, 0xFF204060);
    p->present(picture.data(), 640, 480, Rect{0, 0, 640, 480});
    InputEvent ev;
    while (p->poll_event(ev)) {
    }

    // About half a second of dialog frames with nothing happening.
    IdleDialog dialog(title, 30);
    EXPECT_EQ(p->run_dialog(dialog), kIdOk);
    ASSERT_GE(dialog.at_start_, 0);
    // ImGui may ask for a frame or two after a window first shows; no more than that.
    EXPECT_LE(dialog.after_idle_ - dialog.at_start_, 2);
    // The model's own change is drawn.
    EXPECT_GE(dialog.at_end_ - dialog.after_idle_, 1);
    EXPECT_LE(dialog.at_end_ - dialog.after_idle_, 3);
}

}  // namespace
}  // namespace lv::platform
