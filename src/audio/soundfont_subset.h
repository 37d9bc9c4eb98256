#pragma once
// A SoundFont cut down to the presets a game's music can select. The synthesizer keeps a
// structure of about 2 KiB for every zone of every instrument it loads, whether a piece
// ever plays it or not: a General MIDI font of 6 MB costs over 4 MB that way, most of it
// for instruments no piece of the game uses. The subset keeps every preset of a program
// that the music selects and of program 0, in every bank (the drum kits of bank 128
// included), the instruments those presets use, and every sample header unchanged; the
// sample data stays in the original file and is read from there, so the sound is exactly
// the same.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace lv::audio {

struct SoundFontSubset {
    std::string path;             // the original file
    std::vector<uint8_t> head;    // RIFF header, INFO list, and the sample list's header
    uint64_t samples_offset = 0;  // the sample list's body in the original file
    uint64_t samples_size = 0;
    std::vector<uint8_t> tail;  // the rebuilt preset data list
    size_t presets_kept = 0, presets_total = 0;
    size_t instruments_kept = 0, instruments_total = 0;

    uint64_t size() const { return head.size() + samples_size + tail.size(); }
};

// Builds the subset for the programs (0..127) selected by the music; false with `error`
// when the file is not a SoundFont this can read (the caller then loads it whole).
bool make_soundfont_subset(const std::string& path, const std::set<int>& programs,
                           SoundFontSubset& out, std::string& error);

// The programs that the MIDI files' program changes select (0..127), and whether every
// file could be read: an unreadable file leaves the set unknown.
bool midi_programs_used(const std::vector<std::vector<uint8_t>>& files, std::set<int>& programs);

}  // namespace lv::audio
