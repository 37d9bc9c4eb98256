#pragma once
// The player-facing volume getters and setters of the four mixer lines, on one scale
// 0...65535 whatever the native range of the line's control.
//
// Scale factor of a line: f = 65536 / (maximum - minimum) (integer division). A getter
// reports f x native value; a setter writes v / f, clamped to the control's bounds, and
// only when that differs from the current value. Every operation returns false when the
// line or its control is missing or a call is refused; the caller keeps its old value.
#include <cstdint>

#include "audio/mixer_line_device.h"

namespace lv::audio {

class MixerVolumes {
  public:
    explicit MixerVolumes(MixerLineDevice& device) : device_(device) {}

    bool get_speaker_volume(uint32_t& value) { return get(component::kSpeakers, value); }
    bool set_speaker_volume(uint32_t value) { return set(component::kSpeakers, value); }
    bool get_wave_volume(uint32_t& value) { return get(component::kWaveOut, value); }
    bool set_wave_volume(uint32_t value) { return set(component::kWaveOut, value); }
    bool get_midi_volume(uint32_t& value) { return get(component::kSynthesizer, value); }
    bool set_midi_volume(uint32_t value) { return set(component::kSynthesizer, value); }
    bool get_cd_volume(uint32_t& value) { return get(component::kCompactDisc, value); }
    bool set_cd_volume(uint32_t value) { return set(component::kCompactDisc, value); }

    bool read_line_volume(uint32_t component_type, VolumeControl& control);
    bool write_line_volume(uint32_t component_type, uint32_t native_value);

  private:
    bool get(uint32_t component_type, uint32_t& value);
    bool set(uint32_t component_type, uint32_t value);
    static bool factor(const VolumeControl& control, uint32_t& f);

    MixerLineDevice& device_;
};

}  // namespace lv::audio
