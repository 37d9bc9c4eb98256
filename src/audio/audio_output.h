#pragma once
// Where the mixer's output goes: the platform's audio stream (SDL, or memory in the
// headless run). Kept as a small interface so the sound system can be built and tested
// without a whole platform.
#include "platform/platform.h"

namespace lv::audio {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Starts pulling `source` at `rate` Hz stereo; false when there is no device.
    virtual bool open(platform::AudioSource* source, int rate) = 0;
    virtual void close() = 0;
};

// The platform's own audio stream.
class PlatformAudioOutput : public AudioOutput {
  public:
    explicit PlatformAudioOutput(platform::Platform& platform) : platform_(platform) {}
    bool open(platform::AudioSource* source, int rate) override {
        return platform_.open_audio(source, rate);
    }
    void close() override { platform_.close_audio(); }

  private:
    platform::Platform& platform_;
};

}  // namespace lv::audio
