// The channel of a build without threads (the web build): no worker, the mixer's thread
// does its work. The buffer plays from the first half; its position notifications are
// taken when the mixer lets waiters catch up after each piece it mixes (lockstep), and
// each refills the half just played or, after the last samples, stops the buffer. Both
// strategies play this way: there is no thread to poll from.
#include "audio/sound_stream.h"

namespace lv::audio {

bool SoundStream::threaded() {
    return false;
}

bool SoundStream::uses_notifications() const {
    return true;
}

bool SoundStream::launch_and_wait() {
    polls_.store(0);
    stop_requested_ = false;
    ending_ = false;
    started_ = false;
    decoder_.fill_staging();
    refill_half(0);
    buffer_->set_volume(volume_.load());
    buffer_->set_current_position(0);
    if (!buffer_->play(true)) {
        finish();
        return false;
    }
    playing_ = true;
    started_ = true;
    decoder_.fill_staging();
    events_->set_waiter([this] { take_notifications(); });
    return true;
}

void SoundStream::take_notifications() {
    for (int event = events_->take_any(); playing_ && event >= 0; event = events_->take_any()) {
        if (event != 0 && event != 1) {  // the stop event
            finish();
            return;
        }
        half_played(event, ending_);
    }
}

void SoundStream::stop() {
    if (!device_) return;
    if (playing_) {
        stop_requested_ = true;
        if (buffer_) buffer_->stop();
        finish();
    }
    release_buffer();
}

void SoundStream::run() {}

void SoundStream::finish() {
    decoder_.clear_stream();
    if (events_) {
        events_->set_waiter({});
        events_->close();
    }
    playing_ = false;
}

}  // namespace lv::audio
