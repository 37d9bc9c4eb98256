#pragma once
// The MIDI output the sequencer sends to: a numbered choice among the available devices,
// opened and closed. Closing resets the device, which silences all notes.
#include <cstdint>
#include <span>
#include <vector>

#include "audio/midi_out_device.h"

namespace lv::audio {

class MidiOutPort {
  public:
    // Any available device (the first one).
    static constexpr uint32_t kMidiMapper = 0xFFFFFFFFu;

    // Devices in number order; not owned.
    explicit MidiOutPort(std::vector<MidiOutDevice*> devices = {}) : devices_(std::move(devices)) {}
    ~MidiOutPort() { close(); }

    void set_devices(std::vector<MidiOutDevice*> devices);
    // Opens `device_id` (or, failing that, the first device); true when one is open.
    bool open(uint32_t device_id);
    bool close();
    bool is_open() const { return open_ != nullptr; }
    uint32_t device() const { return device_; }

    // Ignored while closed.
    void short_message(uint8_t status, uint8_t data1, uint8_t data2);
    void long_message(std::span<const uint8_t> bytes);

  private:
    std::vector<MidiOutDevice*> devices_;
    MidiOutDevice* open_ = nullptr;
    uint32_t device_ = 0;
};

}  // namespace lv::audio
