#pragma once
// The four volume lines of the mixer (speaker, wave, synthesizer, CD) as gain stages
// of our own mixer: speaker scales everything, wave scales the sound buffers (voice,
// effects, the silent buffer), synthesizer scales the music, and CD carries nothing.
// The desktop's own volume is never touched.
//
// Each line looks like a system mixer's volume control with the range 0...65535, so the
// volume getters and setters above it work unchanged on any control range.
#include <array>
#include <atomic>
#include <cstdint>

#include "audio/mixer_line_device.h"

namespace lv::audio {

class MixerLines : public MixerLineDevice {
  public:
    MixerLines();

    bool line_control(uint32_t component_type, VolumeControl& control) override;
    bool set_control_value(uint32_t component_type, uint32_t value) override;

    // Gains 0.0...1.0 read by the mixer on its thread.
    float speaker_gain() const { return gain(kSpeaker); }
    float wave_gain() const { return gain(kWave); }
    float synth_gain() const { return gain(kSynth); }

    // The raw line value (0...65535) of a component type; 0 for an unknown type.
    uint32_t value(uint32_t component_type) const;

  private:
    enum Line { kSpeaker, kWave, kSynth, kCd, kLineCount };
    static int line_of(uint32_t component_type);
    float gain(Line line) const { return values_[line].load() / 65535.0f; }

    std::array<std::atomic<uint32_t>, kLineCount> values_;
};

}  // namespace lv::audio
