#pragma once
// The sound device: the software mixer (what the channels create their buffers on) and
// the primary format, connected to an audio output. Without an output the device stays
// empty and every channel that needs it fails, so the game runs silent.
#include <memory>

#include "audio/audio_output.h"
#include "audio/mixer.h"
#include "audio/mixer_lines.h"

namespace lv::audio {

class SoundDevice {
  public:
    // The text shown when no device can be made.
    static constexpr const char* kInitFailedText = "DirectSoundの初期化に失敗しました";

    explicit SoundDevice(MixerLines& lines) : lines_(lines) {}
    ~SoundDevice() { release(); }
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Makes the mixer, sets the primary format to 44100 Hz stereo 16-bit and starts the
    // output. False (and nothing made) when `output` is null or refuses.
    bool create(AudioOutput* output);
    // Stops the output, then drops the mixer; safe to repeat. Buffers made on the mixer
    // must be gone by then.
    void release();

    // Null until created.
    Mixer* mixer() const { return mixer_.get(); }

  private:
    MixerLines& lines_;
    std::unique_ptr<Mixer> mixer_;
    AudioOutput* output_ = nullptr;
};

}  // namespace lv::audio
