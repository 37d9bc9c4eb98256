#pragma once
// A secondary sound buffer of the software mixer: a block of PCM that plays once or in a
// loop, with volume (hundredths of a decibel), pan, frequency, lock and unlock of any
// region, and position notifications that wake a waiting thread.
//
// Buffers are made by Mixer::create_buffer or Mixer::duplicate_buffer. All state lives
// under the mixer's lock, so every operation may be called from any thread while the
// mixer plays the buffer. A lock hands out a copy of the region that unlock writes
// back, so the writer and the mixer never touch the same memory at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/event_set.h"
#include "audio/pcm_format.h"

namespace lv::audio {

class Mixer;

// The offset of a notification that fires when the buffer stops.
inline constexpr uint32_t kOffsetStop = 0xFFFFFFFFu;
// Volume range in hundredths of a decibel; kVolumeMin is silence.
inline constexpr int32_t kVolumeMax = 0;
inline constexpr int32_t kVolumeMin = -10000;
// Pan range: negative attenuates the right side, positive the left.
inline constexpr int32_t kPanLeft = -10000;
inline constexpr int32_t kPanRight = 10000;
// Frequency range accepted by set_frequency (0 restores the buffer's own rate).
inline constexpr uint32_t kFrequencyMin = 100;
inline constexpr uint32_t kFrequencyMax = 200000;

struct BufferDesc {
    PcmFormat format;
    uint32_t bytes = 0;
    bool position_notify = false;  // set_notification_positions allowed
};

struct NotifyPosition {
    uint32_t offset = 0;  // byte offset, or kOffsetStop
    std::shared_ptr<EventSet> events;
    int index = 0;
};

// What lock hands out: up to two pieces (the second one when the region wraps).
struct LockedRegion {
    uint8_t* ptr1 = nullptr;
    uint32_t len1 = 0;
    uint8_t* ptr2 = nullptr;
    uint32_t len2 = 0;

  private:
    friend class SoundBuffer;
    uint32_t offset_ = 0;
    std::vector<uint8_t> copy_;
    bool locked_ = false;
};

// A buffer's samples, shared with its duplicates.
struct PcmBlock {
    std::vector<uint8_t> bytes;
    // True while every sample is the silence the block was made with: playing it adds
    // nothing to the output.
    bool quiet = true;
};

class SoundBuffer {
    struct Key {};

  public:
    SoundBuffer(Key, Mixer& mixer, const BufferDesc& desc, std::shared_ptr<PcmBlock> data);
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    const PcmFormat& format() const { return format_; }
    uint32_t size() const { return static_cast<uint32_t>(data_->bytes.size()); }

    // Locks `bytes` from `offset`, wrapping to the start; false for an offset outside
    // the buffer or a size of 0 or above the buffer's.
    bool lock(uint32_t offset, uint32_t bytes, LockedRegion& region);
    bool lock_all(LockedRegion& region) { return lock(0, size(), region); }
    // Writes the region back; a region that is not locked is ignored.
    void unlock(LockedRegion& region);

    // Starts playing from the current position. True unless the buffer is empty.
    bool play(bool looping);
    // Stops; fires the stop notifications when it was playing.
    void stop();
    bool playing() const;
    bool looping() const;

    // Byte offsets of the play cursor and of the write cursor (10 ms ahead).
    void current_position(uint32_t& play, uint32_t& write) const;
    void set_current_position(uint32_t offset);

    void set_volume(int32_t hundredths_db);
    int32_t volume() const;
    void set_pan(int32_t pan);
    int32_t pan() const;
    // Playback rate in Hz, resampled to the output rate; 0 restores the format's rate.
    bool set_frequency(uint32_t hz);
    uint32_t frequency() const;

    // Only for buffers made with position_notify, and only while stopped.
    bool set_notification_positions(std::vector<NotifyPosition> positions);

  private:
    friend class Mixer;
    void stop_locked();
    void fire_locked(uint64_t frame, bool stop_only);
    void update_gains_locked();

    Mixer& mixer_;
    const PcmFormat format_;
    const bool position_notify_;
    std::shared_ptr<PcmBlock> data_;
    uint64_t frames_ = 0;

    // Under the mixer's lock.
    bool playing_ = false;
    bool looping_ = false;
    bool start_pending_ = false;  // notifications at the start position still to fire
    uint64_t frame_ = 0;          // play position in frames
    uint32_t fraction_ = 0;       // and its fraction (1/2^32 frame)
    int32_t volume_ = 0;
    int32_t pan_ = 0;
    uint32_t frequency_ = 0;  // 0 = format's rate
    float gain_left_ = 1.0f;
    float gain_right_ = 1.0f;
    std::vector<NotifyPosition> notifications_;
};

}  // namespace lv::audio
