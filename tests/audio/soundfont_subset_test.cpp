#include "audio/soundfont_subset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "audio/fluid_synthesizer.h"

namespace lv::audio {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes file_of(std::vector<Bytes> tracks) {
    Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, static_cast<uint8_t>(tracks.size()),
                 0,   96};
    for (const Bytes& t : tracks) {
        const size_t n = t.size();
        out.insert(out.end(), {'M', 'T', 'r', 'k', 0, 0, static_cast<uint8_t>(n >> 8),
                               static_cast<uint8_t>(n)});
        out.insert(out.end(), t.begin(), t.end());
    }
    return out;
}

// The programs are found as the sequencer would reach them, never more and never fewer.
TEST(MidiProgramsUsed, FollowsTheTracksAsTheyArePlayed) {
    struct Case {
        const char* what;
        std::vector<Bytes> files;
        bool readable;
        std::set<int> programs;
    };
    const std::vector<Case> cases = {
        {"changes in two tracks",
         {file_of({{0, 0xC0, 48, 0, 0xC1, 42, 0, 0xFF, 0x2F, 0}, {0, 0xC9, 5, 0, 0xFF, 0x2F, 0}})},
         true,
         {48, 42, 5}},
        {"running status carries the program change",
         {file_of({{0, 0xC0, 10, 0, 11, 0, 12, 0, 0xFF, 0x2F, 0}})},
         true,
         {10, 11, 12}},
        {"a meta event and a SysEx in between",
         {file_of({{0, 0xFF, 0x51, 3, 7, 0xA1, 0x20, 0, 0xF0, 2, 0x7E, 0xF7, 0, 0xC0, 7, 0, 0xFF,
                    0x2F, 0}})},
         true,
         {7}},
        {"nothing after the end of the track",
         {file_of({{0, 0xC0, 1, 0, 0xFF, 0x2F, 0, 0, 0xC0, 99}})},
         true,
         {1}},
        {"a track cut inside an event ends there",
         {file_of({{0, 0xC0, 3, 0, 0x90, 60}})},
         true,
         {3}},
        {"data before any status ends the track", {file_of({{0, 60, 100, 0, 0xC0, 9}})}, true, {}},
        {"two files", {file_of({{0, 0xC0, 4}}), file_of({{0, 0xC2, 6}})}, true, {4, 6}},
        {"not a MIDI file", {Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, false, {}},
        {"shorter than its header", {Bytes{'M', 'T', 'h', 'd'}}, false, {}},
    };
    for (const Case& c : cases) {
        std::set<int> found;
        EXPECT_EQ(midi_programs_used(c.files, found), c.readable) << c.what;
        if (c.readable) {
            EXPECT_EQ(found, c.programs) << c.what;
        }
    }
}

bool have_default_font() {
    return FluidSynthesizer::looks_like_soundfont(FluidSynthesizer::kDefaultSoundFont);
}

// A piece through the whole font and through the subset made for it: the same samples.
std::vector<int16_t> render(const std::vector<uint32_t>& msgs, const std::set<int>* programs,
                            size_t* presets = nullptr) {
    FluidSynthesizer synth;
    EXPECT_TRUE(synth.load_soundfont(FluidSynthesizer::kDefaultSoundFont, programs));
    if (presets) *presets = synth.presets_loaded();
    for (uint32_t m : msgs) synth.short_message(m);
    std::vector<int16_t> out(44100 * 2);
    synth.render(out.data(), 22050);
    synth.short_message(0x003C80);
    synth.short_message(0x004381);
    synth.render(out.data() + 44100, 22050);
    return out;
}

TEST(SoundFontSubset, SoundsExactlyLikeTheWholeFont) {
    if (!have_default_font()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    // Strings, a harp, a flute picked by bank select and the drums, over each other; the
    // drums on the standard kit, on a kit picked by its program, and on a program that
    // has no kit (the synthesizer falls back to the standard one).
    const std::vector<uint32_t> band = {0x30C0,   0x2EC1,   0x0000B2, 0x49C2,
                                        0x7F3C90, 0x6A4391, 0x7F4892};
    const std::vector<uint32_t> drums = {0x7F2499, 0x7F2A99};
    struct Case {
        const char* what;
        uint32_t drum_program;  // 0: none sent
        std::set<int> programs;
    };
    const Case cases[] = {
        {"standard kit", 0, {48, 46, 73}},
        {"kit by program", 0x19C9, {48, 46, 73, 25}},
        {"program without a kit", 0x05C9, {48, 46, 73, 5}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> msgs = band;
        if (c.drum_program) msgs.push_back(c.drum_program);
        msgs.insert(msgs.end(), drums.begin(), drums.end());
        size_t kept = 0;
        const std::vector<int16_t> whole = render(msgs, nullptr);
        const std::vector<int16_t> subset = render(msgs, &c.programs, &kept);
        EXPECT_EQ(subset, whole) << c.what;
        EXPECT_NE(std::count(whole.begin(), whole.end(), 0), static_cast<long>(whole.size()))
            << c.what;

        SoundFontSubset s;
        std::string error;
        ASSERT_TRUE(
            make_soundfont_subset(FluidSynthesizer::kDefaultSoundFont, c.programs, s, error))
            << error;
        EXPECT_EQ(kept, s.presets_kept) << c.what;
        EXPECT_LT(s.presets_kept, s.presets_total / 8) << c.what;
        EXPECT_LT(s.instruments_kept, s.instruments_total / 4) << c.what;
    }
}

// The whole file goes through the same loader as a subset: no failed attempt is reported
// on the terminal before the library's own loader opens it.
TEST(SoundFontSubset, TheWholeFileLoadsWithoutAnError) {
    if (!have_default_font()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    testing::internal::CaptureStderr();
    const std::vector<int16_t> whole = render({0x30C0, 0x7F3C90}, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(std::count(whole.begin(), whole.end(), 0), static_cast<long>(whole.size()));
}

TEST(SoundFontSubset, AFileItCannotCutIsLoadedWhole) {
    if (!have_default_font()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    const std::string damaged = testing::TempDir() + "/damaged.sf2";
    {
        std::ifstream in(FluidSynthesizer::kDefaultSoundFont, std::ios::binary);
        Bytes head(64);
        in.read(reinterpret_cast<char*>(head.data()), 64);
        std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<char*>(head.data()), 64);
    }
    SoundFontSubset s;
    std::string error;
    EXPECT_FALSE(make_soundfont_subset(damaged, {1}, s, error));
    EXPECT_FALSE(error.empty());
    // The synthesizer falls back to the whole file, which here fails as it always did.
    FluidSynthesizer synth;
    const std::set<int> programs = {1};
    EXPECT_FALSE(synth.load_soundfont(damaged, &programs));
    EXPECT_TRUE(synth.load_soundfont(FluidSynthesizer::kDefaultSoundFont, &programs));
    EXPECT_GT(synth.presets_loaded(), 0u);
}

}  // namespace
}  // namespace lv::audio
