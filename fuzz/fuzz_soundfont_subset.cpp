// libFuzzer target: a SoundFont (the player's --soundfont file) cut down to the presets of
// a few programs. A subset that is made must itself be a SoundFont the cutter reads, holding
// every preset and instrument it kept and nothing else. The same bytes also go through the
// scan for the programs a MIDI file selects.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "audio/soundfont_subset.h"

namespace {

const std::set<int> kPrograms = {0, 5, 48};

std::string temp_path(const char* name) {
    return "/tmp/lv_fuzz_soundfont_" + std::to_string(getpid()) + "_" + name + ".sf2";
}

void write_file(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::set<int> programs;
    lv::audio::midi_programs_used({std::vector<uint8_t>(data, data + size)}, programs);

    const std::string input = temp_path("input");
    write_file(input, data, size);
    lv::audio::SoundFontSubset subset;
    std::string error;
    const bool made_subset = lv::audio::make_soundfont_subset(input, kPrograms, subset, error);
    ::unlink(input.c_str());
    if (!made_subset) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (subset.presets_kept > subset.presets_total ||
        subset.instruments_kept > subset.instruments_total)
        __builtin_trap();
    // The subset as the synthesizer reads it: its own head and tail around the original's
    // sample data (a file cut inside its last pad byte reads as zero there).
    if (subset.samples_offset > size) __builtin_trap();
    std::vector<uint8_t> bytes = subset.head;
    for (uint64_t i = 0; i < subset.samples_size; ++i) {
        const uint64_t at = subset.samples_offset + i;
        bytes.push_back(at < size ? data[at] : 0);
    }
    bytes.insert(bytes.end(), subset.tail.begin(), subset.tail.end());
    if (bytes.size() != subset.size()) __builtin_trap();
    const std::string made = temp_path("subset");
    write_file(made, bytes.data(), bytes.size());
    lv::audio::SoundFontSubset again;
    const bool read_back = lv::audio::make_soundfont_subset(made, kPrograms, again, error);
    ::unlink(made.c_str());
    if (!read_back) __builtin_trap();
    if (again.presets_total != subset.presets_kept || again.presets_kept != subset.presets_kept ||
        again.instruments_total != subset.instruments_kept ||
        again.instruments_kept != subset.instruments_kept)
        __builtin_trap();
    return 0;
}
