#pragma once
// Plays a Standard MIDI File by itself: every millisecond (MultimediaTimer) it works out
// the position in MIDI ticks and sends the events that are due to the MIDI output.
//
// Position in ticks = division x callbacks x 1000 / tempo + the position reached at the
// last tempo change (64-bit, remainder dropped). The tempo starts at 1000000 us per
// quarter note when a file is loaded and is kept across a rewind. At the end of the
// last track the piece starts again (loop) or stops.
//
// A track never reads past its data: running out of bytes, a variable-length number of
// more than four bytes or data without a status byte ends that track as if its
// end-of-track event had been met.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "audio/midi_out_port.h"
#include "audio/multimedia_timer.h"

namespace lv::audio {

struct MidiTrack {
    uint32_t next_tick = 0;  // absolute tick of the next event
    uint8_t running_status = 0;
    std::vector<uint8_t> data;
    std::size_t position = 0;
    bool active = false;
};

class MidiSequencer : public MultimediaTimer {
  public:
    static constexpr uint32_t kInitialTempo = 1000000;

    MidiSequencer(platform::Clock& clock, MidiOutPort& port)
        : MultimediaTimer(clock), port_(port) {}
    ~MidiSequencer() override;

    // Stops, frees the tracks and reads `path`; false for a missing file or one that
    // does not begin with "MThd". Tracks cut short by the end of the file keep what is
    // there.
    bool load(const std::string& path);
    bool load_bytes(std::span<const uint8_t> bytes);
    // From the start; false without tracks, while playing, or when no output opens.
    bool play();
    void stop();
    void rewind();
    void timer_tick() override;

    void set_loop(bool on) { loop_.store(on); }
    bool loop() const { return loop_.load(); }
    bool playing() const { return playing_.load(); }
    bool loaded() const { return !tracks_.empty(); }

    uint16_t format() const { return format_; }
    uint16_t division() const { return division_; }
    uint32_t tempo() const { return tempo_.load(); }
    // Only while stopped.
    const std::vector<MidiTrack>& tracks() const { return tracks_; }

    uint64_t idle_periods() const override;
    void skip_idle_periods(uint64_t n) override;

  private:
    uint64_t ticks_since_tempo_change() const;
    void process_event(MidiTrack& track);
    static bool read_byte(MidiTrack& track, uint8_t& value);
    static bool read_number(MidiTrack& track, uint32_t& value);

    MidiOutPort& port_;
    uint16_t format_ = 0;
    uint16_t division_ = 0;
    std::atomic<uint32_t> tempo_{kInitialTempo};
    uint64_t tick_counter_ = 0;
    uint64_t base_position_ = 0;
    // Set by the first tick of a play, cleared by stop. A tick that is already past its
    // events when stop runs must not set it again: `stopped_` says a stop came, and both
    // are written under `state_mutex_` so the tick's look and store are one step.
    std::mutex state_mutex_;
    bool stopped_ = true;
    std::atomic<bool> playing_{false};
    std::atomic<bool> loop_{true};
    std::vector<MidiTrack> tracks_;
};

}  // namespace lv::audio
