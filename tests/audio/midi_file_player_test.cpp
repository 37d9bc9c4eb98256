// The alternative music path (FluidSynth's file player): repeats, stop and resume, and
// files it must refuse. The player keeps time by the samples rendered.
#include "audio/midi_file_player.h"

#include "audio_test_support.h"

namespace lv::audio {
namespace {

using test::data_path;

// Renders `ms` of synthesizer output; true when any of it was audible.
bool render(FluidSynthesizer& synth, int ms) {
    std::vector<int16_t> out(441 * 2);
    bool audible = false;
    for (int t = 0; t < ms; t += 10) {
        synth.render(out.data(), 441);
        audible |= std::any_of(out.begin(), out.end(), [](int16_t s) { return s != 0; });
    }
    return audible;
}

struct Rig {
    FluidSynthesizer synth;
    MidiFilePlayer player{synth};
    Rig() {
        EXPECT_TRUE(synth.load_soundfont(FluidSynthesizer::kDefaultSoundFont));
        EXPECT_TRUE(player.init());
    }
};

TEST(MidiFilePlayer, RepeatsDecideWhetherThePieceGoesOn) {
    // The tune lasts two seconds; the player then lets the last notes ring out for a
    // few seconds before it reports the end.
    struct Case {
        int repeats;
        bool playing_after_8s;
    };
    for (const Case& c : {Case{0, false}, Case{9999, true}}) {
        SCOPED_TRACE(c.repeats);
        Rig rig;
        ASSERT_TRUE(rig.player.load(data_path("tune.mid")));
        ASSERT_TRUE(rig.player.play(false, c.repeats, 0));
        EXPECT_TRUE(render(rig.synth, 500));
        EXPECT_TRUE(rig.player.is_playing());
        render(rig.synth, 7500);
        EXPECT_EQ(rig.player.is_playing(), c.playing_after_8s);
    }
}

TEST(MidiFilePlayer, StopRemembersThePositionForAResume) {
    Rig rig;
    ASSERT_TRUE(rig.player.load(data_path("tune.mid")));
    ASSERT_TRUE(rig.player.play(false, 0, 0));
    render(rig.synth, 1000);  // half of the tune: tick 192 of 384
    ASSERT_TRUE(rig.player.stop());
    const int stopped_at = rig.player.seek_position();
    EXPECT_NEAR(stopped_at, 192, 10);
    EXPECT_FALSE(rig.player.is_playing());
    ASSERT_TRUE(rig.player.play(true, 0, 0));
    render(rig.synth, 500);
    ASSERT_TRUE(rig.player.stop());
    EXPECT_NEAR(rig.player.seek_position(), stopped_at + 96, 10);
    // A start point other than 0.
    ASSERT_TRUE(rig.player.play(false, 0, 288));
    render(rig.synth, 250);
    ASSERT_TRUE(rig.player.stop());
    EXPECT_NEAR(rig.player.seek_position(), 288 + 48, 10);
}

TEST(MidiFilePlayer, RefusesWhatItCannotPlay) {
    Rig rig;
    test::TempDir dir;
    test::write_bytes(dir.file("bad.mid"), std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0});
    EXPECT_FALSE(rig.player.load(dir.file("bad.mid")));
    EXPECT_FALSE(rig.player.load(dir.file("missing.mid")));
    EXPECT_FALSE(rig.player.play(false, 0, 0));
    EXPECT_FALSE(rig.player.stop());

    FluidSynthesizer no_font;
    MidiFilePlayer player(no_font);
    EXPECT_FALSE(player.init());
    EXPECT_FALSE(player.load(data_path("tune.mid")));
}

}  // namespace
}  // namespace lv::audio
