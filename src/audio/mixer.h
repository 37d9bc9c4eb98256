#pragma once
// The software mixer: plays sound buffers and music sources into one 44100 Hz stereo
// 16-bit output, pulled as a platform AudioSource (the SDL audio thread, or the headless
// virtual clock).
//
// Signal path: each playing buffer is resampled to the output rate with linear
// interpolation, scaled by its volume and pan and by the wave line; music sources are
// scaled by the synthesizer line; the sum is scaled by the speaker line and clipped.
//
// Lockstep: when a virtual clock renders far faster than real time, a channel's worker
// could fall behind the play position. In lockstep mode render waits (a bounded time)
// after each call until every thread woken by a position notification of that call has
// done its work and waits again, so output does not depend on thread scheduling.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/mixer_lines.h"
#include "audio/pcm_format.h"
#include "audio/sound_buffer.h"
#include "platform/platform.h"

namespace lv::audio {

class Mixer : public platform::AudioSource {
  public:
    explicit Mixer(MixerLines& lines);
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Null for a format the mixer cannot play or a size that is not a whole number of
    // frames (or 0).
    std::shared_ptr<SoundBuffer> create_buffer(const BufferDesc& desc);
    // A second buffer over the same data, with its own position, volume, pan and rate.
    std::shared_ptr<SoundBuffer> duplicate_buffer(const SoundBuffer& source);

    // The primary buffer's format. Output is always 44100 Hz stereo 16-bit; this records
    // what was asked for.
    void set_primary_format(const PcmFormat& format);
    PcmFormat primary_format() const;

    // Music sources render stereo 44100 Hz into the synthesizer line. Not owned.
    void add_music_input(platform::AudioSource* source);
    void remove_music_input(platform::AudioSource* source);

    void set_lockstep(bool on);
    // Called at the start of each render in lockstep mode, on the rendering thread (lets
    // the music sequencer catch up with the clock first).
    void set_lockstep_hook(std::function<void()> hook);
    // False while nothing plays that could be heard (the buffer of silence that keeps the
    // device going does not count) and no thread waits on a buffer's progress.
    bool audible() const override;
    // How many buffers play at the moment.
    std::size_t playing_count() const;

    void render(int16_t* out, std::size_t frames) override;

  private:
    friend class SoundBuffer;
    static constexpr std::size_t kChunk = 512;

    void add_playing_locked(SoundBuffer* buffer);
    void remove_playing_locked(SoundBuffer* buffer);
    void note_signal_locked(const std::shared_ptr<EventSet>& events);
    void mix_buffer_locked(SoundBuffer& b, float* acc, std::size_t frames);
    void render_chunk(int16_t* out, std::size_t frames);

    MixerLines& lines_;

    mutable std::mutex mutex_;  // buffers and their state
    std::vector<SoundBuffer*> playing_;
    std::vector<SoundBuffer*> mixing_;
    PcmFormat primary_ = kOutputFormat;
    bool lockstep_ = false;
    std::vector<std::shared_ptr<EventSet>> signalled_;

    std::mutex inputs_mutex_;
    std::vector<platform::AudioSource*> music_;
    std::atomic<std::size_t> music_count_{0};  // music_.size(), read without the lock

    std::mutex render_mutex_;  // scratch of render and the hook
    std::function<void()> lockstep_hook_;
    std::vector<float> acc_;
    std::vector<int16_t> music_scratch_;
};

}  // namespace lv::audio
