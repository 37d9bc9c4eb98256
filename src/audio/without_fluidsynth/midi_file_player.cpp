// The MIDI file player of a build without FluidSynth: with no synthesizer it never
// initialises, and the game falls back to no music as it does without a MIDI output.
#include "audio/midi_file_player.h"

namespace lv::audio {

bool MidiFilePlayer::init() {
    initialised_ = synth_.ready();  // never: no synthesizer is built
    return initialised_;
}

void MidiFilePlayer::drop_player() {}

bool MidiFilePlayer::load(const std::string&) {
    return false;
}

bool MidiFilePlayer::play(bool, int, int) {
    return false;
}

bool MidiFilePlayer::stop() {
    return false;
}

void MidiFilePlayer::close() {
    initialised_ = false;
}

bool MidiFilePlayer::is_playing() const {
    return false;
}

}  // namespace lv::audio
