#pragma once
// The alternative music path: FluidSynth's own MIDI file player driving the synthesizer.
// One file is loaded at a time; play takes a repeat count (plays it 1 + repeats times)
// and a start point in MIDI ticks, or resumes where the last stop left off.
#include <string>

#include "audio/fluid_synthesizer.h"

typedef struct _fluid_player_t fluid_player_t;

namespace lv::audio {

class MidiFilePlayer {
  public:
    explicit MidiFilePlayer(FluidSynthesizer& synth) : synth_(synth) {}
    ~MidiFilePlayer() { close(); }
    MidiFilePlayer(const MidiFilePlayer&) = delete;
    MidiFilePlayer& operator=(const MidiFilePlayer&) = delete;

    // Needs a synthesizer with its SoundFont.
    bool init();
    bool initialised() const { return initialised_; }
    // Stops what plays and loads `path` (a Standard MIDI File).
    bool load(const std::string& path);
    bool play(bool resume, int repeats, int start_tick);
    // Remembers the position for a resume; false when nothing is loaded.
    bool stop();
    void close();
    bool is_playing() const;
    int seek_position() const { return seek_position_; }
    bool loaded() const { return loaded_; }

  private:
    void drop_player();

    FluidSynthesizer& synth_;
    [[maybe_unused]] fluid_player_t* player_ = nullptr;  // none in the web build
    bool loaded_ = false;  // a file is loaded (the web build has no player_ of its own)
    bool initialised_ = false;
    int seek_position_ = 0;
};

}  // namespace lv::audio
