/*
 * Implements the mixer's secondary buffer. Every public operation takes the mixer's mutex, so
 * whatever the mixer reads while rendering changes only between its passes. lock copies a byte
 * region, split where it wraps, and unlock writes that copy back into the shared PcmBlock,
 * clearing its quiet flag once a non-silent byte arrives. play and stop add the buffer to and
 * remove it from the mixer's playing set, and stop also fires the stop notifications. Volume and
 * pan become two linear gains stored for the mixer.
 */
#include "audio/sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/mixer.h"

namespace lv::audio {

namespace {

// Converts hundredths of a decibel to a linear amplitude factor, 10^(h/2000), which is 10^(dB/20).
// At or below kVolumeMin the result is exactly 0, and at or above 0 it is 1. Example: -600 gives
// 10^-0.3, about 0.501, which is half the amplitude.
float db_gain(int32_t hundredths) {
    if (hundredths <= kVolumeMin) return 0.0f;
    if (hundredths >= 0) return 1.0f;
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

}  // namespace

SoundBuffer::SoundBuffer(Key, Mixer& mixer, const BufferDesc& desc, std::shared_ptr<PcmBlock> data)
    : mixer_(mixer),
      format_(desc.format),
      position_notify_(desc.position_notify),
      data_(std::move(data)) {
    // Only whole frames count. With a block align of 4, both 1000 and 1002 bytes give 250 frames.
    frames_ = data_->bytes.size() / format_.block_align();
}

SoundBuffer::~SoundBuffer() {
    // Removal happens under the mixer's lock, so the mixer's playing set never holds a destroyed
    // buffer while it renders.
    std::lock_guard lock(mixer_.mutex_);
    mixer_.remove_playing_locked(this);
}

bool SoundBuffer::lock(uint32_t offset, uint32_t bytes, LockedRegion& region) {
    std::lock_guard lock(mixer_.mutex_);
    uint32_t total = size();
    // A size up to the whole buffer is accepted from any offset because the tail wraps to the
    // start. A region that is still locked cannot be locked again.
    if (region.locked_ || offset >= total || bytes == 0 || bytes > total) return false;
    region.copy_.resize(bytes);
    // first is the part that runs up to the buffer's end, and the rest wraps to offset 0. Example:
    // total 1000, offset 900, bytes 300 gives 100 bytes from 900 and then len2 = 200 bytes from 0.
    uint32_t first = std::min(bytes, total - offset);
    std::memcpy(region.copy_.data(), data_->bytes.data() + offset, first);
    if (bytes > first) std::memcpy(region.copy_.data() + first, data_->bytes.data(), bytes - first);
    region.offset_ = offset;
    region.ptr1 = region.copy_.data();
    region.len1 = first;
    region.ptr2 = bytes > first ? region.copy_.data() + first : nullptr;
    region.len2 = bytes - first;
    region.locked_ = true;
    return true;
}

void SoundBuffer::unlock(LockedRegion& region) {
    std::lock_guard lock(mixer_.mutex_);
    if (!region.locked_) return;
    // The check runs only while quiet is still true, so after any region with a non-silence byte
    // the block stays not quiet. Unsigned 8-bit PCM is silent at 128, and 16-bit PCM at 0.
    if (data_->quiet) {
        const uint8_t silence = format_.bits == 8 ? 128 : 0;
        data_->quiet = std::all_of(region.copy_.begin(), region.copy_.end(),
                                   [silence](uint8_t b) { return b == silence; });
    }
    // Written back in the same two pieces lock made, so edits through ptr1 land at the offset and
    // edits through ptr2 land at 0.
    std::memcpy(data_->bytes.data() + region.offset_, region.copy_.data(), region.len1);
    if (region.len2)
        std::memcpy(data_->bytes.data(), region.copy_.data() + region.len1, region.len2);
    region.locked_ = false;
    region.ptr1 = region.ptr2 = nullptr;
    region.len1 = region.len2 = 0;
}

bool SoundBuffer::play(bool looping) {
    std::lock_guard lock(mixer_.mutex_);
    // A buffer holding less than one frame cannot play.
    if (frames_ == 0) return false;
    looping_ = looping;
    // A play on a buffer that is already playing only updates looping. It neither rewinds nor adds
    // the buffer to the mixer again, and it does not re-arm the start notifications.
    if (!playing_) {
        playing_ = true;
        start_pending_ = true;
        mixer_.add_playing_locked(this);
    }
    return true;
}

void SoundBuffer::stop() {
    std::lock_guard lock(mixer_.mutex_);
    stop_locked();
}

// The caller holds the mixer's lock. The stop notifications fire only on a real transition, so a
// repeated stop signals nothing.
void SoundBuffer::stop_locked() {
    if (!playing_) return;
    playing_ = false;
    start_pending_ = false;
    mixer_.remove_playing_locked(this);
    fire_locked(0, true);
}

// With stop_only set, only the kOffsetStop entries fire. Otherwise an entry fires when its byte
// offset, divided down to a frame, equals frame; with a block align of 4, offsets 22050 and 22051
// both map to frame 5512. Each hit signals its index and reports the event set to the mixer.
void SoundBuffer::fire_locked(uint64_t frame, bool stop_only) {
    for (const auto& n : notifications_) {
        bool hit = stop_only ? n.offset == kOffsetStop
                             : n.offset != kOffsetStop && n.offset / format_.block_align() == frame;
        if (!hit || !n.events) continue;
        n.events->signal(n.index);
        mixer_.note_signal_locked(n.events);
    }
}

bool SoundBuffer::playing() const {
    std::lock_guard lock(mixer_.mutex_);
    return playing_;
}

bool SoundBuffer::looping() const {
    std::lock_guard lock(mixer_.mutex_);
    return looping_;
}

void SoundBuffer::current_position(uint32_t& play, uint32_t& write) const {
    std::lock_guard lock(mixer_.mutex_);
    const uint32_t block = format_.block_align();
    play = static_cast<uint32_t>(frame_ * block);
    // The write cursor runs rate/100 frames ahead, which is 10 ms. Example: at 44100 Hz, with
    // frame_ 1000 and block align 4, play is 4000 and write is 5764. It wraps while looping or
    // stopped, and clamps at the end for a one-shot play.
    uint64_t ahead = frame_ + format_.rate / 100;
    if (looping_ || !playing_)
        ahead %= frames_;
    else
        ahead = std::min(ahead, frames_);
    write = static_cast<uint32_t>(ahead * block);
}

void SoundBuffer::set_current_position(uint32_t offset) {
    std::lock_guard lock(mixer_.mutex_);
    uint64_t frame = offset / format_.block_align();
    // An offset past the last whole frame rewinds to 0. The fraction is cleared so resampling
    // restarts on a frame boundary.
    frame_ = frame < frames_ ? frame : 0;
    fraction_ = 0;
}

void SoundBuffer::set_volume(int32_t hundredths_db) {
    std::lock_guard lock(mixer_.mutex_);
    volume_ = std::clamp(hundredths_db, kVolumeMin, kVolumeMax);
    update_gains_locked();
}

int32_t SoundBuffer::volume() const {
    std::lock_guard lock(mixer_.mutex_);
    return volume_;
}

void SoundBuffer::set_pan(int32_t pan) {
    std::lock_guard lock(mixer_.mutex_);
    pan_ = std::clamp(pan, kPanLeft, kPanRight);
    update_gains_locked();
}

int32_t SoundBuffer::pan() const {
    std::lock_guard lock(mixer_.mutex_);
    return pan_;
}

void SoundBuffer::update_gains_locked() {
    float g = db_gain(volume_);
    // Only one side is attenuated. A positive pan lowers the left side by pan hundredths of a
    // decibel, and a negative pan lowers the right side; at ±10000, db_gain silences that side.
    // Example: pan 600 gives left g*0.501 and right g.
    gain_left_ = g * (pan_ > 0 ? db_gain(-pan_) : 1.0f);
    gain_right_ = g * (pan_ < 0 ? db_gain(pan_) : 1.0f);
}

bool SoundBuffer::set_frequency(uint32_t hz) {
    // Only constants are checked, so this runs before the lock. A value of 0 passes and means the
    // format's own rate.
    if (hz != 0 && (hz < kFrequencyMin || hz > kFrequencyMax)) return false;
    std::lock_guard lock(mixer_.mutex_);
    frequency_ = hz;
    return true;
}

uint32_t SoundBuffer::frequency() const {
    std::lock_guard lock(mixer_.mutex_);
    return frequency_ ? frequency_ : format_.rate;
}

bool SoundBuffer::set_notification_positions(std::vector<NotifyPosition> positions) {
    std::lock_guard lock(mixer_.mutex_);
    // The whole list is validated before it replaces the old one, so a rejected list leaves the
    // previous notifications in place. Each entry needs an event set and an offset inside the
    // buffer, or kOffsetStop.
    if (!position_notify_ || playing_) return false;
    for (const auto& p : positions)
        if (!p.events || (p.offset != kOffsetStop && p.offset >= size())) return false;
    notifications_ = std::move(positions);
    return true;
}

}  // namespace lv::audio
