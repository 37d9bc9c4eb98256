// The channel's worker thread: it starts the buffer, refills each half once it has
// played and stops the buffer after the last samples (see sound_stream.h).
#include <algorithm>
#include <chrono>

#include "audio/sound_stream.h"

namespace lv::audio {

// This build always has a worker thread that does the refills.
bool SoundStream::threaded() {
    return true;
}

bool SoundStream::uses_notifications() const {
    return strategy_ == ChannelStrategy::Events;
}

bool SoundStream::launch_and_wait() {
    {
        // The flags are reset before the thread starts, so it cannot act on a stale
        // stop_requested_ or started_ left from the previous play.
        std::lock_guard guard(lock());
        started_ = false;
        playing_ = true;
        stop_requested_ = false;
    }
    polls_.store(0);
    if (!start()) {
        std::lock_guard guard(lock());
        // Clearing playing_ keeps stop() from waiting on a worker that never ran.
        playing_ = false;
        return false;
    }
    std::unique_lock guard(lock());
    // Returns once run() reports the buffer playing (started_) or finish() clears playing_ because
    // the worker gave up.
    changed_.wait(guard, [&] { return started_ || !playing_; });
    if (started_) return true;
    started_ = false;
    return false;
}

void SoundStream::stop() {
    if (!device_) return;
    {
        std::unique_lock guard(lock());
        if (playing_) {
            stop_requested_ = true;
            if (buffer_) buffer_->stop();  // wakes an event worker through the stop event
            changed_.notify_all();         // and a polling worker from its wait
            // Waits for finish(), so release_buffer below runs only after the worker has let go of
            // the buffer.
            changed_.wait(guard, [&] { return !playing_; });
        }
    }
    // Runs even when nothing was playing, which also drops a buffer that was prepared but never
    // played.
    release_buffer();
}

void SoundStream::run() {
    if (decoder_.has_format()) {
        // Half 0 is filled before play so that the mixer starts on real samples. The second
        // fill_staging after play feeds half 1, which event 0 has refilled as play begins.
        decoder_.fill_staging();
        refill_half(0);
        buffer_->set_volume(volume_.load());
        buffer_->set_current_position(0);
        bool playing = false;
        {
            std::lock_guard guard(lock());
            // Checking stop_requested_ under the lock keeps a stop issued during the prefill from
            // being followed by a play. Looping cycles the buffer over its two halves.
            playing = !stop_requested_ && buffer_->play(true);
            if (playing) {
                started_ = true;
                changed_.notify_all();
            }
        }
        if (playing) {
            decoder_.fill_staging();
            if (strategy_ == ChannelStrategy::Events)
                run_events();
            else
                run_polling();
        }
    }
    finish();
}

void SoundStream::run_events() {
    bool ending = false;
    for (;;) {
        int event = events_->wait_any();
        // Any other index, such as 2 for the stop, ends the loop.
        if (event != 0 && event != 1) break;  // the stop event
        half_played(event, ending);
    }
}

void SoundStream::run_polling() {
    const uint32_t half = size_ / 2;
    // marker is the half whose refill is expected next. Starting at 1 means half 1 is filled as
    // soon as the play cursor is seen in half 0.
    int marker = 1;
    bool ending = false;
    uint64_t next = clock_.now_us();
    while (buffer_->playing()) {
        uint32_t play = 0, write = 0;
        buffer_->current_position(play, write);
        auto inside = [&](uint32_t lo, uint32_t hi) {
            // Both cursors must lie strictly inside the other half, so the write cursor 10 ms
            // ahead has also left the half being refilled. Example: with size 176400, play 90000
            // and write 91764 make half 0 due.
            return play > lo && play < hi && write > lo && write < hi;
        };
        int due = -1;
        if (marker == 1 && inside(0, half)) due = 1;
        if (marker == 0 && inside(half, size_)) due = 0;
        if (due >= 0) {
            if (ending) {
                buffer_->stop();
                ++polls_;
                break;
            }
            if (!refill_half(due))
                ending = true;
            else
                decoder_.fill_staging();
            marker = 1 - due;
        }
        ++polls_;
        // 100 ms of clock time; a stop wakes the wait at once.
        next += 100000;
        std::unique_lock guard(lock());
        // Waits in slices of at most 2 ms, so a clock that advances without notifying is still
        // seen, while stop() wakes the wait at once.
        while (!stop_requested_ && clock_.now_us() < next) {
            uint64_t left = next - clock_.now_us();
            changed_.wait_for(guard, std::chrono::microseconds(std::min<uint64_t>(left, 2000)));
        }
        if (stop_requested_) break;
    }
}

void SoundStream::finish() {
    // The decoder stream is cleared and the events are closed before playing_ is cleared, so
    // stop() and launch_and_wait wake only once the worker is done with them.
    decoder_.clear_stream();
    if (events_) events_->close();
    release_handle();
    std::lock_guard guard(lock());
    playing_ = false;
    changed_.notify_all();
}

}  // namespace lv::audio
