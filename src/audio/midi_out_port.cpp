/*
 * Keeps a list of devices numbered by index, with at most one open; messages reach only the open
 * one. Opening another number first closes the current device, which resets it.
 */
#include "audio/midi_out_port.h"

namespace lv::audio {

void MidiOutPort::set_devices(std::vector<MidiOutDevice*> devices) {
    close();
    devices_ = std::move(devices);
}

bool MidiOutPort::open(uint32_t device_id) {
    if (open_ && device_ == device_id) return true;
    close();
    if (device_id < devices_.size() && devices_[device_id]) {
        open_ = devices_[device_id];
        device_ = device_id;
        return true;
    }
    // A missing or null number falls back to the first non-null device. With kMidiMapper the port
    // still reports kMidiMapper, so opening kMidiMapper again returns at once.
    for (uint32_t i = 0; i < devices_.size(); ++i) {
        if (!devices_[i]) continue;
        open_ = devices_[i];
        device_ = device_id == kMidiMapper ? kMidiMapper : i;
        return true;
    }
    device_ = 0;
    return false;
}

bool MidiOutPort::close() {
    if (!open_) return true;
    open_->reset();
    open_ = nullptr;
    device_ = 0;
    return true;
}

void MidiOutPort::short_message(uint8_t status, uint8_t data1, uint8_t data2) {
    // Packs the bytes low to high: status 0x90, note 60 and velocity 100 give 0x643C90.
    if (open_) open_->short_message(status | (data1 << 8) | (static_cast<uint32_t>(data2) << 16));
}

void MidiOutPort::long_message(std::span<const uint8_t> bytes) {
    if (open_) open_->long_message(bytes);
}

}  // namespace lv::audio
