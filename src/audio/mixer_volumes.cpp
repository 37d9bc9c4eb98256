/*
 * Converts between the player's 0...65535 scale and a line's native range by reading the control
 * through the device on every call, then writes back only a clamped value that differs from the
 * current one.
 */
#include "audio/mixer_volumes.h"

#include <algorithm>

namespace lv::audio {

bool MixerVolumes::read_line_volume(uint32_t component_type, VolumeControl& control) {
    return device_.line_control(component_type, control);
}

bool MixerVolumes::write_line_volume(uint32_t component_type, uint32_t native_value) {
    VolumeControl control;
    if (!device_.line_control(component_type, control)) return false;
    uint32_t v = std::clamp(native_value, control.minimum, control.maximum);
    if (v == control.value) return true;
    return device_.set_control_value(component_type, v);
}

bool MixerVolumes::factor(const VolumeControl& control, uint32_t& f) {
    // A control without a range has no scale (the division would be by zero).
    if (control.maximum <= control.minimum) return false;
    // For the 0...65535 range of MixerLines, f = 65536 / 65535 = 1; for a range 0...100, f = 655,
    // so a native 50 reads as 32750.
    f = 65536u / (control.maximum - control.minimum);
    return f != 0;
}

bool MixerVolumes::get(uint32_t component_type, uint32_t& value) {
    VolumeControl control;
    uint32_t f = 0;
    if (!read_line_volume(component_type, control) || !factor(control, f)) return false;
    value = f * control.value;
    return true;
}

bool MixerVolumes::set(uint32_t component_type, uint32_t value) {
    VolumeControl control;
    uint32_t f = 0;
    if (!read_line_volume(component_type, control) || !factor(control, f)) return false;
    // This is integer division: with f = 655, a request of 32750 writes 50, and a request of 400
    // writes 0.
    return write_line_volume(component_type, value / f);
}

}  // namespace lv::audio
