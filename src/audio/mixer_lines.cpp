/*
 * Keeps the four line volumes as atomics, so the volume setters and the mixer thread can both use
 * them without a lock. Every line_control call reports the same fixed range 0...65535, and an
 * unknown component type fails or reads as 0.
 */
#include "audio/mixer_lines.h"

namespace lv::audio {

MixerLines::MixerLines() {
    // Every line starts at 65535, which is a gain of 1.0.
    for (auto& v : values_) v.store(65535);
}

int MixerLines::line_of(uint32_t component_type) {
    switch (component_type) {
        case component::kSpeakers:
            return kSpeaker;
        case component::kWaveOut:
            return kWave;
        case component::kSynthesizer:
            return kSynth;
        case component::kCompactDisc:
            return kCd;
        default:
            return -1;
    }
}

bool MixerLines::line_control(uint32_t component_type, VolumeControl& control) {
    int line = line_of(component_type);
    if (line < 0) return false;
    control.value = values_[line].load();
    control.minimum = 0;
    control.maximum = 65535;
    control.steps = 65536;
    return true;
}

bool MixerLines::set_control_value(uint32_t component_type, uint32_t value) {
    int line = line_of(component_type);
    // A value above 65535 is refused, not clamped; MixerVolumes clamps to the reported maximum
    // before it calls.
    if (line < 0 || value > 65535) return false;
    values_[line].store(value);
    return true;
}

uint32_t MixerLines::value(uint32_t component_type) const {
    int line = line_of(component_type);
    return line < 0 ? 0 : values_[line].load();
}

}  // namespace lv::audio
