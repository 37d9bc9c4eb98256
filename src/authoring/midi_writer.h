#pragma once
// Writes Standard MIDI Files: a header chunk (format 0 or 1, track count, ticks per
// quarter note) and one track chunk per MidiTrackWriter. Events are given at absolute
// ticks in any order; the writer sorts them (meta events, then program and controller
// changes, then note-offs, then note-ons at equal ticks, otherwise in the order given),
// turns them into delta times and ends every track with an end-of-track event.
//
// Running status, when asked for, is used consistently: a channel message whose status
// equals the previous one in the track leaves its status out; a meta event in between
// breaks the run, so the next channel message states its status again. Note-offs are
// written as note-on with velocity 0 when running status is on (so runs stay long) and
// as 0x80 with velocity 64 otherwise.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lv::authoring {

class MidiTrackWriter {
  public:
    struct Event {
        uint32_t tick = 0;
        int rank = 0;  // order at equal ticks: 0 meta, 1 program/controller, 2 off, 3 on
        uint32_t sequence = 0;
        std::vector<uint8_t> bytes;  // status and data, or FF type and data (no length)
    };

    // Meta events.
    void tempo(uint32_t tick, uint32_t microseconds_per_quarter);
    void time_signature(uint32_t tick, uint8_t numerator, uint8_t denominator_power);
    void track_name(uint32_t tick, std::string_view name);
    // Channel messages; channel 0..15, data values 0..127 (higher bits are dropped).
    void program_change(uint32_t tick, uint8_t channel, uint8_t program);
    void control_change(uint32_t tick, uint8_t channel, uint8_t controller, uint8_t value);
    void note_on(uint32_t tick, uint8_t channel, uint8_t key, uint8_t velocity);
    void note_off(uint32_t tick, uint8_t channel, uint8_t key);
    // A note-on at `tick` and its note-off `length` ticks later.
    void note(uint32_t tick, uint32_t length, uint8_t channel, uint8_t key, uint8_t velocity);
    // The end-of-track event comes after the last event, or at this tick if later.
    void end_at(uint32_t tick) { end_tick_ = tick; }

    const std::vector<Event>& events() const { return events_; }
    uint32_t end_tick() const { return end_tick_; }

  private:
    void add(uint32_t tick, int rank, std::vector<uint8_t> bytes);
    std::vector<Event> events_;
    uint32_t end_tick_ = 0;
};

struct MidiFileOptions {
    uint16_t format = 1;      // 0: exactly one track; 1: any number of tracks played together
    uint16_t division = 480;  // ticks per quarter note (1..0x7FFF)
    bool running_status = false;
};

// Variable-length quantity: 7 bits per byte, most significant group first.
void append_variable_length(std::vector<uint8_t>& out, uint32_t value);

// The file's bytes. False, with the reason, for format 0 with other than one track, a
// format other than 0 and 1, no track, a division of 0 or above 0x7FFF, or a delta time
// above the largest variable-length quantity (0x0FFFFFFF).
bool build_midi_file(const std::vector<MidiTrackWriter>& tracks, const MidiFileOptions& options,
                     std::vector<uint8_t>& out, std::string& error);
bool write_midi_file(const std::string& path, const std::vector<MidiTrackWriter>& tracks,
                     const MidiFileOptions& options, std::string& error);

}  // namespace lv::authoring
