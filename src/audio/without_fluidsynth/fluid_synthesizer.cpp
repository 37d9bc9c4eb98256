// The synthesizer of a desktop build without FluidSynth: no SoundFont is ever found, so
// the game sees no MIDI output, as on a machine without one, and plays on without music.
#include "audio/fluid_synthesizer.h"

#include <algorithm>

namespace lv::audio {

FluidSynthesizer::FluidSynthesizer() = default;
FluidSynthesizer::~FluidSynthesizer() = default;

bool FluidSynthesizer::looks_like_soundfont(const std::string&) {
    return false;
}

bool FluidSynthesizer::load_soundfont(const std::string&, const std::set<int>*) {
    return false;
}

bool FluidSynthesizer::load_soundfont_cut(SoundFontSubset) {
    return false;
}

void FluidSynthesizer::short_message(uint32_t) {}
void FluidSynthesizer::long_message(std::span<const uint8_t>) {}
void FluidSynthesizer::reset() {}

void FluidSynthesizer::render(int16_t* out, std::size_t frames) {
    std::fill(out, out + frames * 2, int16_t{0});
}

}  // namespace lv::audio
