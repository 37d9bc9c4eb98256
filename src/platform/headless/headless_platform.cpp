/*
 * A virtual microsecond clock that only the driving thread moves, plus scripted events, box
 * answers and dialog hooks, and in-memory records of what the game shows. sleep_us on the driver
 * calls advance_to. advance_to renders the elapsed audio frames under audio_mutex_, then publishes
 * the new time under clock_mutex_, waking other threads blocked in sleep_us. poll_event hands out
 * scripted events and, once they run out, gives the tool window its timer.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <chrono>

namespace lv::platform {

namespace {
// Keep at most ten minutes of mixed audio.
constexpr size_t kMaxAudioSamples =
    size_t{HeadlessPlatform::kAudioRate} * HeadlessPlatform::kAudioChannels * 600;
// The tool window's page timer.
constexpr uint64_t kToolTimerUs = 500000;
}  // namespace

HeadlessPlatform::HeadlessPlatform()
    : driver_(std::this_thread::get_id()), audio_out_(kMaxAudioSamples) {}

HeadlessPlatform::~HeadlessPlatform() {
    release_waiters();
}

void HeadlessPlatform::advance_to(uint64_t target) {
    const uint64_t start = now_us_.load();
    if (target <= start) return;
    {
        std::lock_guard lock(audio_mutex_);
        if (audio_) {
            // Frames come from absolute times, so rounding never piles up: two steps of 15 µs from
            // 0 mix 0 frames, then 1 (f1 = 30 × 44100 / 1000000 = 1).
            const uint64_t f0 = start * kAudioRate / 1000000;
            const uint64_t f1 = target * kAudioRate / 1000000;
            if (f1 > f0) {
                const size_t frames = static_cast<size_t>(f1 - f0);
                mix_buffer_.resize(frames * kAudioChannels);
                audio_->render(mix_buffer_.data(), frames);
                frames_mixed_ += frames;
                if (audio_kept_) audio_out_.push(mix_buffer_);
            }
        }
    }
    {
        std::lock_guard lock(clock_mutex_);
        // Storing under clock_mutex_ keeps a waiter that has just checked its predicate from
        // missing the notify before it blocks.
        now_us_.store(target);
    }
    clock_cv_.notify_all();
}

uint64_t HeadlessPlatform::now_us() {
    // The first call from another thread marks the clock shared, so from then on the driver's
    // sleeps advance in slices.
    if (!clock_shared_.load(std::memory_order_relaxed) && std::this_thread::get_id() != driver_)
        clock_shared_.store(true);
    return now_us_.load();
}

void HeadlessPlatform::sleep_us(uint64_t us) {
    const uint64_t target = now_us_.load() + us;
    if (std::this_thread::get_id() == driver_) {
        // With no other thread on the clock and no audio to mix, nobody can see the time
        // in between: a scenario's wait of hours then costs nothing.
        if (!clock_shared_.load() && !audio_open()) {
            advance_to(target);
            return;
        }
        // Advance in slices of at most 10 ms, so waiting threads see time pass as they
        // would in real life.
        uint64_t t = now_us_.load();
        while (t < target) {
            t = std::min(target, t + 10000);
            advance_to(t);
            // Give woken threads a moment to run before time moves on.
            std::this_thread::yield();
        }
        return;
    }
    clock_shared_.store(true);
    std::unique_lock lock(clock_mutex_);
    // A non-driver blocks until the driver's clock reaches target or release_waiters lets every
    // waiter go.
    clock_cv_.wait(lock, [&] { return released_ || now_us_.load() >= target; });
}

bool HeadlessPlatform::audio_open() {
    std::lock_guard lock(audio_mutex_);
    return audio_ != nullptr;
}

void HeadlessPlatform::release_waiters() {
    {
        std::lock_guard lock(clock_mutex_);
        released_ = true;
    }
    clock_cv_.notify_all();
}

bool HeadlessPlatform::open_window(const std::string& title, int width, int height) {
    title_ = title;
    win_w_ = width;
    win_h_ = height;
    // Each open resets the surface to width × height pixels of 0xFF000000, the black shown before
    // any present.
    window_.assign(static_cast<size_t>(width) * height, 0xFF000000u);
    return true;
}

bool HeadlessPlatform::set_clipboard_text(const std::string& text) {
    clipboard_.push_back(text);
    if (clipboard_.size() > kClipboardKept) clipboard_.pop_front();
    return true;
}

bool HeadlessPlatform::poll_event(InputEvent& ev) {
    // The tool window gets its timer only when the queue is empty, so it runs after the scripted
    // input already queued.
    if (events_.empty()) {
        run_tool_window();
        return false;
    }
    ev = events_.front();
    events_.pop_front();
    note(ev);
    return true;
}

bool HeadlessPlatform::poll_pad_event(InputEvent& ev) {
    // Pad events are taken out of order: the first pad event is removed wherever it sits, and
    // other events stay queued.
    const auto it = std::find_if(events_.begin(), events_.end(),
                                 [](const InputEvent& e) { return is_pad_event(e); });
    if (it == events_.end()) return false;
    ev = *it;
    events_.erase(it);
    note(ev);
    return true;
}

// What the virtual devices keep of an event the program takes.
void HeadlessPlatform::note(const InputEvent& ev) {
    if (ev.type == InputEvent::Type::MouseMove || ev.type == InputEvent::Type::MouseDown ||
        ev.type == InputEvent::Type::MouseUp) {
        cursor_x_ = ev.x;
        cursor_y_ = ev.y;
    }
    if (ev.type == InputEvent::Type::PadConnected) {
        // A virtual pad can vibrate; its identity is its name's first 16 bytes.
        PadInfo pad;
        pad.id = ev.pad;
        pad.name = ev.name;
        // guid gets at most as many bytes as it holds; a shorter name leaves the remaining bytes
        // untouched.
        std::copy_n(ev.name.begin(), std::min<size_t>(ev.name.size(), pad.guid.size()),
                    pad.guid.begin());
        pad.rumble = true;
        pads_.push_back(std::move(pad));
    }
    if (ev.type == InputEvent::Type::PadDisconnected) {
        std::erase_if(pads_, [&](const PadInfo& p) { return p.id == ev.pad; });
        if (vibrating_pad_ == ev.pad) vibrating_pad_ = 0;
    }
}

void HeadlessPlatform::present(const uint32_t* pixels, int width, int height, Rect area) {
    ++presents_;
    // presents counts every call, but a null picture or one whose size differs from the window's
    // changes no pixel.
    if (!pixels || width != win_w_ || height != win_h_) return;
    const Rect r = clip_to_picture(area, width, height);
    if (r.w <= 0 || r.h <= 0) return;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const size_t row = static_cast<size_t>(y) * width + r.x;
        std::copy(pixels + row, pixels + row + r.w, window_.begin() + static_cast<ptrdiff_t>(row));
    }
}

bool HeadlessPlatform::presented_picture(std::vector<uint32_t>& pixels, int& width,
                                         int& height) const {
    if (window_.empty()) return false;
    pixels = window_;
    width = win_w_;
    height = win_h_;
    return true;
}

bool HeadlessPlatform::set_fullscreen(bool on) {
    fullscreen_ = on;
    return true;
}

MessageBoxResult HeadlessPlatform::message_box(const std::string& text, const std::string& caption,
                                               MessageBoxKind kind) {
    RecordedMessageBox box{text, caption, kind, MessageBoxResult::Ok, false};
    const MessageBoxResult safe =
        kind == MessageBoxKind::Ok ? MessageBoxResult::Ok : MessageBoxResult::No;
    if (!answers_.empty()) {
        const QueuedAnswer queued = answers_.front();
        answers_.pop_front();
        box.answered_from_queue = true;
        // Ok fits only an Ok box, and Yes or No only a question. For example, Yes queued for an Ok
        // box gives Ok and records the mismatch.
        const bool fits = (queued.answer == MessageBoxResult::Ok) == (kind == MessageBoxKind::Ok);
        box.answer = fits ? queued.answer : safe;
        // An answer meant for another kind of box says the script lost step with the game:
        // reading "ok" as "no" would go on as if nothing were wrong.
        if (!fits && !mismatch_) mismatch_ = AnswerMismatch{queued.line, queued.answer, kind, text};
    } else {
        // Unanswered questions are declined: nothing happens that the script did not ask for.
        box.answer = safe;
    }
    boxes_.push_back(box);
    return box.answer;
}

int HeadlessPlatform::run_dialog(Dialog& dialog) {
    // Saving the outer dialog lets run_dialog nest: when an inner dialog ends, the outer one is
    // open_dialog again.
    Dialog* const outer = dialog_;
    dialog_ = &dialog;
    while (!dialog.result()) {
        if (!dialog_frame_ || !dialog_frame_(dialog)) {
            // Without a frame hook, or once it reports the run over, the dialog is cancelled by
            // pressing its cancel control.
            dialog.notify(kIdCancel, Notification::Pressed, 0, "");
            break;
        }
        dialog.frame();
    }
    dialog_ = outer;
    return dialog.result().value_or(kIdCancel);
}

bool HeadlessPlatform::open_tool_window(Dialog& dialog) {
    tool_ = &dialog;
    // The timer starts at opening, so frame() first runs 500 ms of virtual time later.
    tool_timer_us_ = now_us_.load();
    return true;
}

// Between ticks: a tool window the player closed is let go, an open one gets its timer.
void HeadlessPlatform::run_tool_window() {
    if (!tool_) return;
    if (tool_->result()) {
        tool_ = nullptr;
        return;
    }
    const uint64_t now = now_us_.load();
    // For example, opened at 1,000,000 µs, frame() runs at the first empty poll at or after
    // 1,500,000, then again 500,000 µs after that run.
    if (now - tool_timer_us_ < kToolTimerUs) return;
    tool_timer_us_ = now;
    tool_->frame();
}

void HeadlessPlatform::warp_cursor(int x, int y) {
    cursor_x_ = x;
    cursor_y_ = y;
    InputEvent ev;
    ev.type = InputEvent::Type::MouseMove;
    ev.x = x;
    ev.y = y;
    events_.push_front(ev);
}

bool HeadlessPlatform::open_audio(AudioSource* source, int rate) {
    // Only 44100 is accepted, the rate advance_to mixes at.
    if (!audio_available_ || rate != kAudioRate) return false;
    std::lock_guard lock(audio_mutex_);
    audio_ = source;
    return true;
}

void HeadlessPlatform::close_audio() {
    std::lock_guard lock(audio_mutex_);
    audio_ = nullptr;
}

bool HeadlessPlatform::open_url(const std::string& url) {
    if (!browser_available_) return false;
    urls_.push_back(url);
    return true;
}

std::vector<int16_t> HeadlessPlatform::take_audio() {
    std::lock_guard lock(audio_mutex_);
    return audio_out_.take();
}

void HeadlessPlatform::set_audio_kept(bool on) {
    std::lock_guard lock(audio_mutex_);
    audio_kept_ = on;
    if (!on) audio_out_.clear();
}

}  // namespace lv::platform

namespace lv::platform {

bool HeadlessPlatform::set_pad_vibration(int id, bool on) {
    // Only pads attached through PadConnected events can vibrate. One vibrating pad is tracked at
    // a time, and switching off another pad leaves it alone.
    const bool known =
        std::any_of(pads_.begin(), pads_.end(), [id](const PadInfo& p) { return p.id == id; });
    if (!known) return false;
    if (on) {
        vibrating_pad_ = id;
        ++vibrations_;
    } else if (vibrating_pad_ == id) {
        vibrating_pad_ = 0;
    }
    return true;
}

}  // namespace lv::platform
