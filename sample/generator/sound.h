#pragma once
// The sample game's sounds from code: voice-like phrases (a glottal pulse train through
// vowel formants, following the kana of the line), sound effects, and Ogg Vorbis
// encoding with libvorbisenc (fixed stream serials, so the bytes never change).
#include <cstdint>
#include <string>
#include <vector>

namespace sample {

inline constexpr int kSampleRate = 22050;

struct Voice {
    double pitch = 220;       // Hz at the start of a phrase
    double brightness = 1.0;  // formant scale: >1 a smaller, brighter voice
    double speed = 1.0;       // morae per 0.11 s
    bool radio = false;       // band-limited with a little hiss
};

// The voice a speaker name stands for (unknown names get a neutral one).
Voice voice_for(const std::string& speaker);

// A phrase that follows the line's kana (UTF-8), at most `max_seconds` long.
std::vector<float> speak(const std::string& text, const Voice& voice, uint64_t seed,
                         double max_seconds = 2.6);

// A sound effect by name; empty when the name is unknown.
std::vector<float> sound_effect(const std::string& name);
const std::vector<std::string>& sound_effect_names();

// Mono samples (-1..1) at kSampleRate as one Ogg Vorbis stream.
std::vector<uint8_t> encode_vorbis(const std::vector<float>& samples, int serial,
                                   float quality = 0.1f);

}  // namespace sample
