#pragma once
// The volume controls of a mixer device, addressed by the component type of their line
// (the numbering of the Windows mixer: speakers 4, wave output 0x1008, synthesizer
// 0x1004, compact disc 0x1005).
#include <cstdint>

namespace lv::audio {

namespace component {
inline constexpr uint32_t kSpeakers = 4;
inline constexpr uint32_t kWaveOut = 0x1008;
inline constexpr uint32_t kSynthesizer = 0x1004;
inline constexpr uint32_t kCompactDisc = 0x1005;
}  // namespace component

struct VolumeControl {
    uint32_t value = 0;    // current native value
    uint32_t minimum = 0;  // bounds of the native value
    uint32_t maximum = 0;
    uint32_t steps = 0;
};

class MixerLineDevice {
  public:
    virtual ~MixerLineDevice() = default;
    // The volume control of the line; false when the line or its control is missing.
    virtual bool line_control(uint32_t component_type, VolumeControl& control) = 0;
    // Sets the control's native value; false when refused.
    virtual bool set_control_value(uint32_t component_type, uint32_t value) = 0;
};

}  // namespace lv::audio
