#pragma once
// A MIDI output that plays messages: FluidSynth in the program, a recorder in tests.
#include <cstdint>
#include <span>

namespace lv::audio {

class MidiOutDevice {
  public:
    virtual ~MidiOutDevice() = default;
    // status | data1 << 8 | data2 << 16
    virtual void short_message(uint32_t message) = 0;
    // A system-exclusive message beginning with 0xF0.
    virtual void long_message(std::span<const uint8_t> bytes) = 0;
    // Silences every note on every channel (the output is being closed).
    virtual void reset() = 0;
};

}  // namespace lv::audio
