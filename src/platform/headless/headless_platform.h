#pragma once
// The test back-end: a virtual clock (the driving thread's sleeps advance time at once;
// other threads' sleeps wait for the driver to get there), scripted input, a queue of
// answers for message boxes with a record of every box shown, a window surface that the
// present calls update exactly as they update the real window (what the player sees), and
// audio mixed into memory as virtual time passes (what the player hears).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/sample_ring.h"
#include "platform/platform.h"

namespace lv::platform {

struct RecordedMessageBox {
    std::string text;
    std::string caption;
    MessageBoxKind kind = MessageBoxKind::Ok;
    MessageBoxResult answer = MessageBoxResult::Ok;
    bool answered_from_queue = false;
};

class HeadlessPlatform : public Platform {
  public:
    // The audio output: interleaved stereo 16-bit at this rate.
    static constexpr int kAudioRate = 44100;
    static constexpr int kAudioChannels = 2;

    HeadlessPlatform();
    ~HeadlessPlatform() override;

    // Clock
    uint64_t now_us() override;
    void sleep_us(uint64_t us) override;

    // Window
    bool open_window(const std::string& title, int width, int height) override;
    void close_window() override {}
    void set_title(const std::string& title) override { title_ = title; }
    void set_notice(const std::string& text) override { notice_ = text; }
    void minimize_window() override { minimized_ = true; }
    bool set_clipboard_text(const std::string& text) override;
    bool poll_event(InputEvent& ev) override;
    bool poll_pad_event(InputEvent& ev) override;
    bool active() override { return true; }
    void present(const uint32_t* pixels, int width, int height, Rect area) override;
    bool presented_picture(std::vector<uint32_t>& pixels, int& width, int& height) const override;
    bool set_fullscreen(bool on) override;
    bool fullscreen() const override { return fullscreen_; }
    void set_menu(const std::vector<MenuView>* menus) override { menus_ = menus; }
    void set_menu_visible(bool shown) override { menu_visible_ = shown; }
    MessageBoxResult message_box(const std::string& text, const std::string& caption,
                                 MessageBoxKind kind) override;
    int run_dialog(Dialog& dialog) override;
    void show_cursor(bool shown) override { cursor_shown_ = shown; }
    void warp_cursor(int x, int y) override;
    bool open_audio(AudioSource* source, int rate) override;
    void close_audio() override;
    bool open_url(const std::string& url) override;
    bool open_tool_window(Dialog& dialog) override;
    void close_tool_window() override { tool_ = nullptr; }
    std::vector<PadInfo> pads() override { return pads_; }
    bool set_pad_vibration(int id, bool on) override;

    // Scripting
    void push_event(const InputEvent& ev) { events_.push_back(ev); }
    // An answer for the next box; `line` names the input line that gave it (0: none). An
    // `Ok` is for a box with one button and `Yes`/`No` for a question: a box of the other
    // kind takes its safe answer (OK, No) instead and the mismatch is kept for the driver.
    void queue_answer(MessageBoxResult r, int line = 0) { answers_.push_back({r, line}); }
    struct AnswerMismatch {
        int line = 0;
        MessageBoxResult given = MessageBoxResult::Ok;
        MessageBoxKind box = MessageBoxKind::Ok;
        std::string text;  // the box's text (UTF-8)
    };
    // The first answer given to a box of the wrong kind, if any.
    const std::optional<AnswerMismatch>& answer_mismatch() const { return mismatch_; }
    // Called once per frame while a dialog is open, to drive it; false: the run is over
    // and the dialog is cancelled. Without one, a dialog is cancelled at once.
    void set_dialog_frame(std::function<bool(Dialog&)> frame) { dialog_frame_ = std::move(frame); }
    // Audio devices can be made to fail, to test the silent path.
    void set_audio_available(bool on) { audio_available_ = on; }
    // Without a browser, open_url fails and records nothing.
    void set_browser_available(bool on) { browser_available_ = on; }
    // Releases threads waiting on the virtual clock (shutdown).
    void release_waiters();

    // Inspection
    const std::vector<RecordedMessageBox>& message_boxes() const { return boxes_; }
    // The dialog open now, if any.
    const Dialog* open_dialog() const { return dialog_; }
    // The tool window open now, if any (the input file drives it between ticks).
    Dialog* tool_window() const { return tool_; }
    // The window's picture: black until presents show parts of the program's pictures.
    const std::vector<uint32_t>& window_pixels() const { return window_; }
    int window_width() const { return win_w_; }
    int window_height() const { return win_h_; }
    uint64_t presents() const { return presents_; }
    const std::string& title() const { return title_; }
    const std::string& notice() const { return notice_; }
    // Whether the game put its window away (nothing brings it back in a headless run).
    bool minimized() const { return minimized_; }
    // What was put on the clipboard, oldest first (the last kClipboardKept texts).
    static constexpr size_t kClipboardKept = 1000;
    const std::deque<std::string>& clipboard() const { return clipboard_; }
    bool cursor_shown() const { return cursor_shown_; }
    int cursor_x() const { return cursor_x_; }
    int cursor_y() const { return cursor_y_; }
    bool menu_visible() const { return menu_visible_; }
    const std::vector<MenuView>* menus() const { return menus_; }
    std::vector<std::string> opened_urls() const { return urls_; }
    // The pad vibrating now (0: none) and how many vibrations were started.
    int vibrating_pad() const { return vibrating_pad_; }
    int vibrations() const { return vibrations_; }
    // Interleaved stereo samples mixed since the last take (bounded to ten minutes; the
    // oldest are dropped).
    std::vector<int16_t> take_audio();
    // Off: audio is still mixed as time passes (its sources behave the same) but nothing is
    // kept for take_audio, and what was kept is let go. On by default.
    void set_audio_kept(bool on);
    uint64_t audio_frames_mixed() const { return frames_mixed_; }

  private:
    void advance_to(uint64_t target);
    void note(const InputEvent& ev);
    void run_tool_window();
    bool audio_open();

    std::atomic<uint64_t> now_us_{0};
    std::thread::id driver_;
    // Set once a thread other than the driver has read or slept on the clock.
    std::atomic<bool> clock_shared_{false};
    std::mutex clock_mutex_;
    std::condition_variable clock_cv_;
    bool released_ = false;

    std::deque<InputEvent> events_;
    struct QueuedAnswer {
        MessageBoxResult answer;
        int line;
    };
    std::deque<QueuedAnswer> answers_;
    std::optional<AnswerMismatch> mismatch_;
    std::vector<RecordedMessageBox> boxes_;
    std::function<bool(Dialog&)> dialog_frame_;
    Dialog* dialog_ = nullptr;
    Dialog* tool_ = nullptr;
    uint64_t tool_timer_us_ = 0;  // when the tool window's frame() ran last

    std::string title_;
    std::string notice_;
    bool minimized_ = false;
    std::deque<std::string> clipboard_;
    std::vector<uint32_t> window_;
    int win_w_ = 0, win_h_ = 0;
    uint64_t presents_ = 0;
    bool fullscreen_ = false;
    bool menu_visible_ = true;
    const std::vector<MenuView>* menus_ = nullptr;
    bool cursor_shown_ = true;
    int cursor_x_ = 0, cursor_y_ = 0;
    std::vector<std::string> urls_;
    bool browser_available_ = true;
    std::vector<PadInfo> pads_;  // attached virtual pads, in the order they came
    int vibrating_pad_ = 0;
    int vibrations_ = 0;

    std::mutex audio_mutex_;
    AudioSource* audio_ = nullptr;
    bool audio_available_ = true;
    bool audio_kept_ = true;
    SampleRing audio_out_;
    std::vector<int16_t> mix_buffer_;  // one advance's mix, reused
    uint64_t frames_mixed_ = 0;
};

}  // namespace lv::platform
