// The engine-facing sound operations: start-up without and with a device, the extra
// voice archive, music through both paths, volumes and the state it reports.
#include "audio/sound_system.h"

#include "audio_test_support.h"
#include "authoring/sound_archive_writer.h"

namespace lv::audio {
namespace {

using test::data_path;
using test::read_bytes;

// Sets up a temporary game directory: the main voice archive with v001 to v003, an extra voice
// archive, an effect archive, and piece 7 as midi/M07.mid. The short and the long fixtures are
// reused across entries.
struct Game {
    test::TempDir dir;
    Game() {
        auto tone = read_bytes(data_path("tone_stereo.ogg"));
        auto shorter = read_bytes(data_path("short_stereo.ogg"));
        write("voice/sound_b.vbd", {{"v001", shorter}, {"v002", tone}, {"v003", shorter}});
        write("voice/up_b.vbd", {{"w100", shorter}, {"x_extra", tone}});
        write("SE/SE_b.vbd", {{"se_door", shorter}, {"se_bell", tone}});
        auto tune = read_bytes(data_path("tune.mid"));
        test::write_bytes(dir.file("midi/M07.mid"), tune);
    }
    void write(const std::string& path, std::vector<authoring::SoundArchiveInput> entries) {
        std::string error;
        test::write_bytes(dir.file(path), authoring::build_sound_archive(entries, error));
    }
    // Maps voice number -2 to the entry x_extra of voice/up_b.vbd; lockstep is on.
    SoundOptions options() const {
        SoundOptions o;
        o.game_dir = dir.path();
        o.extra_voices = {{"voice/up_b.vbd", "x_extra", -2}};
        o.lockstep = true;
        return o;
    }
};

// Records each message the system shows as a pair of its two strings, in the order shown.
struct Shown {
    std::vector<std::pair<std::string, std::string>> boxes;
    MessageSink sink() {
        return [this](const std::string& t, const std::string& c) { boxes.emplace_back(t, c); };
    }
};

// The start-up sequence of the engine.
void start(SoundSystem& sound, AudioOutput* output) {
    // Mixer volumes are captured before the device is created, and the MIDI output is checked
    // before the music player is set up. Both archives are opened after the device, and
    // start_silence comes last.
    sound.capture_mixer_volumes();
    sound.create_device(output);
    sound.check_midi_output();
    sound.init_music_player();
    sound.open_voice_archive(SoundSystem::kMainVoiceArchive);
    sound.open_se_archive(SoundSystem::kSeArchive);
    sound.start_silence();
}

bool audible(const std::vector<int16_t>& samples) {
    return std::any_of(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
}

TEST(SoundSystem, WithoutAnAudioDeviceTheGameRunsSilent) {
    Game game;
    test::ManualClock clock;
    Shown shown;
    test::NoOutput none;
    SoundSystem sound(clock, game.options(), shown.sink());
    // When the device cannot be created, create_device returns this message text instead of an
    // empty string.
    EXPECT_EQ(sound.create_device(&none), "DirectSoundの初期化に失敗しました");
    EXPECT_FALSE(sound.has_device());
    // The voice archive needs the device, but the effect index opens without one; playing either
    // one still fails.
    EXPECT_FALSE(sound.open_voice_archive(SoundSystem::kMainVoiceArchive));
    EXPECT_TRUE(sound.open_se_archive(SoundSystem::kSeArchive));  // the index still reads
    EXPECT_FALSE(sound.play_se("se_door"));
    EXPECT_FALSE(sound.play_voice());
    sound.start_silence();
    // No message box is shown for the missing device; the returned text is all the caller gets.
    EXPECT_TRUE(shown.boxes.empty());
    EXPECT_FALSE(sound.state().device);
}

TEST(SoundSystem, MissingEffectArchiveShowsItsMessage) {
    Game game;
    test::ManualClock clock;
    Shown shown;
    test::PulledOutput output;
    SoundSystem sound(clock, game.options(), shown.sink());
    EXPECT_EQ(sound.create_device(&output), "");
    // Exactly one box is shown, with its title first and its caption second.
    EXPECT_FALSE(sound.open_se_archive("SE/none.vbd"));
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].first, "SEファイルが開けませんでした");
    EXPECT_EQ(shown.boxes[0].second, "確認");
}

TEST(SoundSystem, ExtraVoiceArchiveSwitching) {
    Game game;
    test::ManualClock clock;
    test::PulledOutput output;
    SoundSystem sound(clock, game.options());
    start(sound, &output);
    struct Step {
        const char* what;
        std::function<bool(SoundSystem&)> action;
        bool result;
        const char* archive;
        int number;  // current_voice_number afterwards
    };
    // Each step runs on the state the previous step left. Selecting -2 switches to the extra
    // archive, where next selection fails and keeps -2. Any ordinary number or name reopens the
    // main archive. A name prefix of the extra row matches it, and an unknown name falls back to
    // the main archive with number 1. The last step selects entry 3 of 3 and wraps to 1.
    const Step steps[] = {
        {"start", [](SoundSystem&) { return true; }, true, "voice/sound_b.vbd", 1},
        {"next", [](SoundSystem& s) { return s.select_next_voice(); }, true, "voice/sound_b.vbd",
         2},
        {"number -2", [](SoundSystem& s) { return s.select_voice_by_number(-2); }, true,
         "voice/up_b.vbd", -2},
        {"next fails on the extra archive", [](SoundSystem& s) { return s.select_next_voice(); },
         false, "voice/up_b.vbd", -2},
        {"number 3 reopens the main archive",
         [](SoundSystem& s) { return s.select_voice_by_number(3); }, true, "voice/sound_b.vbd", 3},
        {"name prefix of the row", [](SoundSystem& s) { return s.select_voice_by_name("x_ex"); },
         true, "voice/up_b.vbd", -2},
        {"ordinary name", [](SoundSystem& s) { return s.select_voice_by_name("v002"); }, true,
         "voice/sound_b.vbd", 2},
        {"unknown name sets 1", [](SoundSystem& s) { return s.select_voice_by_name("zz"); }, false,
         "voice/sound_b.vbd", 1},
        {"next wraps",
         [](SoundSystem& s) { return s.select_voice_by_number(3) && s.select_next_voice(); }, true,
         "voice/sound_b.vbd", 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.action(sound), step.result);
        auto state = sound.state();
        EXPECT_EQ(state.voice_archive, step.archive);
        // The number is read from both the accessor and the state report, and the two must agree.
        EXPECT_EQ(sound.current_voice_number(), step.number);
        EXPECT_EQ(state.voice_number, step.number);
    }
    // The extra entry plays from its own archive.
    ASSERT_TRUE(sound.select_voice_by_number(-2));
    EXPECT_EQ(sound.state().voice_entry_name, "x_extra");
    ASSERT_TRUE(sound.play_voice());
    EXPECT_TRUE(audible(output.pull(4410)));
    sound.stop_all();
}

TEST(SoundSystem, VoiceAndEffectPlayTogetherAtTheirVolumes) {
    Game game;
    test::ManualClock clock;
    test::PulledOutput output;
    SoundSystem sound(clock, game.options());
    sound.capture_mixer_volumes();
    ASSERT_EQ(sound.create_device(&output), "");
    // The volume is given in dB and reported in hundredths, so -100 shows as -10000 in the state
    // below.
    sound.set_voice_volume(-100);  // set before the archives open, as start-up does
    sound.set_se_volume(0);
    ASSERT_TRUE(sound.open_voice_archive(SoundSystem::kMainVoiceArchive));
    ASSERT_TRUE(sound.open_se_archive(SoundSystem::kSeArchive));
    sound.start_silence();
    ASSERT_TRUE(sound.play_voice());
    // The voice plays but is inaudible at -100 dB, so what is heard next comes from the effect
    // alone.
    EXPECT_FALSE(audible(output.pull(4410)));  // voice at -100 dB is silent
    ASSERT_TRUE(sound.play_se("se_bell"));
    auto state = sound.state();
    EXPECT_TRUE(state.voice_playing);
    EXPECT_TRUE(state.se_playing);
    // se_bell is the second entry of the effect archive.
    EXPECT_EQ(state.se_entry, 2);
    EXPECT_EQ(state.voice_volume, -10000);
    EXPECT_TRUE(audible(output.pull(4410)));
    // Once both are stopped the output is silent again, and an unknown effect name fails to play.
    sound.stop_se();
    sound.stop_voice();
    EXPECT_FALSE(sound.state().se_playing);
    EXPECT_FALSE(audible(output.pull(4410)));
    EXPECT_FALSE(sound.play_se("nothing"));
}

TEST(SoundSystem, MusicThroughTheSequencerAndThroughTheFilePlayer) {
    // Runs the same sequence twice on the system clock, first with the sequencer and then with the
    // file player.
    for (bool file_player : {false, true}) {
        SCOPED_TRACE(file_player ? "file player" : "sequencer");
        Game game;
        platform::SystemClock clock;
        test::PulledOutput output;
        SoundSystem sound(clock, game.options());
        sound.set_direct_music(file_player);
        start(sound, &output);
        // The file-player setting stays on after start-up only when a MIDI output was found.
        ASSERT_EQ(sound.direct_music(), file_player);  // a MIDI output was found
        EXPECT_TRUE(sound.play_music(7));
        EXPECT_EQ(sound.music_index(), 7);
        // The test waits for playing to start, then lets 50 ms of real time pass; the output must
        // then carry sound.
        ASSERT_TRUE(test::wait_until([&] { return sound.music_playing(); }));
        clock.sleep_us(50000);
        EXPECT_TRUE(audible(output.pull(8820)));
        sound.stop_music();
        // Stopping clears the index to -1, and resuming afterwards does not leave music playing.
        EXPECT_EQ(sound.music_index(), -1);
        EXPECT_FALSE(sound.music_playing());
        EXPECT_FALSE(sound.resume_music() && sound.music_playing());

        // Missing piece, out-of-range number.
        EXPECT_FALSE(sound.play_music(3));
        EXPECT_FALSE(sound.play_music(25));

        // No-BGM: loads but does not start, and resume does nothing.
        sound.set_no_bgm(true);
        EXPECT_FALSE(sound.play_music(7));
        EXPECT_EQ(sound.music_index(), 7);
        EXPECT_FALSE(sound.music_playing());
        EXPECT_FALSE(sound.resume_music());
        sound.set_no_bgm(false);
        EXPECT_TRUE(sound.resume_music());
        EXPECT_TRUE(test::wait_until([&] { return sound.music_playing(); }));
        // The loop flag shows in the state, and in sequencer mode it reaches the sequencer as
        // well.
        sound.set_music_loop(false);
        EXPECT_FALSE(sound.state().music_loop);
        if (!file_player) {
            EXPECT_FALSE(sound.sequencer().loop());
        }
        sound.stop_all();
        sound.close_music();
    }
}

// The SoundFont loads on its own thread; a piece asked for before it is loaded waits for
// it and then starts from its beginning on the next poll, unless it was stopped meanwhile.
TEST(SoundSystem, APieceAskedForWhileTheSoundFontLoadsStartsOnceItIsLoaded) {
    // Both cases hold the SoundFont bank, so loading cannot finish until the hold is released.
    for (bool stopped_meanwhile : {false, true}) {
        SCOPED_TRACE(stopped_meanwhile ? "stopped meanwhile" : "left to wait");
        Game game;
        platform::SystemClock clock;
        test::PulledOutput output;
        auto options = game.options();
        // Lockstep is off in this test, unlike the others.
        options.lockstep = false;
        SoundSystem sound(clock, options);
        sound.soundfont_bank().hold(true);
        start(sound, &output);
        ASSERT_TRUE(sound.has_midi_output());
        // play_music accepts the piece and music_playing reports it as requested. The sequencer
        // stays silent because the SoundFont is not loaded, and a poll does not change that.
        EXPECT_TRUE(sound.play_music(7));
        EXPECT_TRUE(sound.music_playing());
        clock.sleep_us(100000);
        sound.poll();
        EXPECT_FALSE(sound.sequencer().playing());
        EXPECT_FALSE(audible(output.pull(4410)));
        if (stopped_meanwhile) sound.stop_music();

        // Releases the hold and waits for the load. The sequencer starts only on the next poll,
        // and only if the music was not stopped meanwhile.
        sound.soundfont_bank().hold(false);
        ASSERT_TRUE(sound.soundfont_bank().wait());
        EXPECT_FALSE(sound.sequencer().playing());  // not before the engine's next tick
        sound.poll();
        EXPECT_EQ(sound.music_playing(), !stopped_meanwhile);
        if (stopped_meanwhile) {
            EXPECT_FALSE(sound.sequencer().playing());
            continue;
        }
        EXPECT_EQ(sound.music_index(), 7);
        ASSERT_TRUE(test::wait_until([&] { return sound.sequencer().playing(); }));
        clock.sleep_us(50000);
        EXPECT_TRUE(audible(output.pull(8820)));
    }
}

TEST(SoundSystem, MissingSoundFontTurnsTheFilePlayerOff) {
    Game game;
    test::ManualClock clock;
    auto options = game.options();
    // A SoundFont path with no file behind it.
    options.soundfont = game.dir.file("none.sf2");
    test::PulledOutput output;
    SoundSystem sound(clock, options);
    sound.set_direct_music(true);
    start(sound, &output);
    // The file player is switched off at start-up and play_music fails, yet the index is still
    // recorded.
    EXPECT_FALSE(sound.direct_music());
    EXPECT_FALSE(sound.play_music(7));
    EXPECT_EQ(sound.music_index(), 7);
}

// The SoundFont is only looked at during start-up and read on the first music; a file
// that is no SoundFont, or one damaged past its header, leaves the game without music.
TEST(SoundSystem, DamagedSoundFontsLeaveTheGameSilentAndRunning) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool output_found;
    };
    // A RIFF header of kind sfbk. cut pads it to 40 bytes of 0xEE, so the header is valid but
    // nothing after it is.
    const std::vector<uint8_t> header = {'R', 'I', 'F', 'F', 200, 0, 0, 0, 's', 'f', 'b', 'k'};
    std::vector<uint8_t> cut = header;
    cut.resize(40, 0xEE);
    const Case cases[] = {
        {"empty file", {}, false},
        {"not a RIFF file", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1}, false},
        {"RIFF of another kind", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, false},
        {"header then garbage", cut, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        test::ManualClock clock;
        auto options = game.options();
        options.soundfont = game.dir.file("bad.sf2");
        test::write_bytes(options.soundfont, c.bytes);
        test::PulledOutput output;
        SoundSystem sound(clock, options);
        // Only the valid header passes looks_like_soundfont, and only then does check_midi_output
        // report a MIDI output.
        EXPECT_EQ(FluidSynthesizer::looks_like_soundfont(options.soundfont), c.output_found);
        sound.create_device(&output);
        // Captures stderr across the output check, play and stop. Exactly one line is expected
        // when an output was found, and none otherwise.
        testing::internal::CaptureStderr();
        EXPECT_EQ(sound.check_midi_output(), c.output_found);
        // In every case the music never becomes audible.
        sound.play_music(7);
        EXPECT_FALSE(audible(output.pull(4410)));
        sound.stop_all();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.output_found ? 1 : 0) << said;
    }
}

TEST(SoundSystem, MixerLinesAreCapturedSetAndRestored) {
    Game game;
    test::ManualClock clock;
    test::PulledOutput output;
    SoundSystem sound(clock, game.options());
    start(sound, &output);
    MixerLineValues start_values;
    // The captured values equal a default-constructed MixerLineValues.
    EXPECT_EQ(sound.captured_volumes(), start_values);
    // The four values show both in mixer_volumes and in the state report.
    sound.apply_mixer_volumes({1000, 2000, 3000, 4000});
    EXPECT_EQ(sound.mixer_volumes(), (MixerLineValues{1000, 2000, 3000, 4000}));
    EXPECT_EQ(sound.state().lines, (MixerLineValues{1000, 2000, 3000, 4000}));
    // The wave line carries the effects: at 0 they are silent.
    ASSERT_TRUE(sound.volumes().set_wave_volume(0));
    ASSERT_TRUE(sound.play_se("se_bell"));
    EXPECT_FALSE(audible(output.pull(4410)));
    ASSERT_TRUE(sound.volumes().set_wave_volume(65535));
    EXPECT_TRUE(audible(output.pull(4410)));
    sound.stop_all();
    // Restoring puts the lines back to the values captured at start-up.
    sound.restore_mixer_volumes();
    EXPECT_EQ(sound.mixer_volumes(), start_values);
}

}  // namespace
}  // namespace lv::audio

namespace lv::audio {
namespace {

// Files are created with mixed-case names (Voice/SOUND_B.VBD, se/se_B.vbd, MIDI/m07.MID), and
// voice, effect and music must all still play. No extra voice archive is configured.
TEST(SoundSystem, DataFilesAreFoundWhateverTheirLetterCase) {
    test::TempDir dir;
    std::string error;
    auto shorter = read_bytes(data_path("short_stereo.ogg"));
    test::write_bytes(dir.file("Voice/SOUND_B.VBD"),
                      authoring::build_sound_archive({{"v1", shorter}}, error));
    test::write_bytes(dir.file("se/se_B.vbd"),
                      authoring::build_sound_archive({{"s1", shorter}}, error));
    test::write_bytes(dir.file("MIDI/m07.MID"), read_bytes(data_path("tune.mid")));
    test::ManualClock clock;
    test::PulledOutput output;
    SoundOptions options;
    options.game_dir = dir.path();
    SoundSystem sound(clock, options);
    start(sound, &output);
    EXPECT_TRUE(sound.play_voice());
    EXPECT_TRUE(sound.play_se("s1"));
    EXPECT_TRUE(sound.play_music(7));
    sound.stop_all();
}

}  // namespace
}  // namespace lv::audio

namespace lv::audio {
namespace {

// With lockstep on, a run on a virtual clock gives the same output every time: voice,
// effect and sequenced music included.
std::vector<int16_t> virtual_run(const Game& game) {
    // Plays piece 7 and the current voice, adds se_door at 700 ms, and collects 2.5 s of output in
    // 10 ms slices of 441 frames, advancing the manual clock after each.
    test::ManualClock clock;
    test::PulledOutput output;
    SoundSystem sound(clock, game.options());
    start(sound, &output);
    EXPECT_TRUE(sound.play_music(7));
    EXPECT_TRUE(sound.play_voice());
    std::vector<int16_t> all;
    for (int ms = 0; ms < 2500; ms += 10) {
        if (ms == 700) {
            EXPECT_TRUE(sound.play_se("se_door"));
        }
        auto out = output.pull(441);
        all.insert(all.end(), out.begin(), out.end());
        clock.advance_us(10000);
    }
    sound.stop_all();
    return all;
}

TEST(SoundSystem, LockstepRunsOnAVirtualClockAreRepeatable) {
    Game game;
    // Two runs from the same game directory must match sample for sample. The first must also be
    // audible, so that two silent runs cannot pass.
    auto first = virtual_run(game);
    auto second = virtual_run(game);
    EXPECT_TRUE(audible(first));
    ASSERT_EQ(first.size(), second.size());
    // Finds the first differing sample for the failure message.
    std::size_t difference = 0;
    while (difference < first.size() && first[difference] == second[difference]) ++difference;
    EXPECT_EQ(difference, first.size()) << "runs differ from sample " << difference;
}

}  // namespace
}  // namespace lv::audio

namespace lv::audio {
namespace {

TEST(SoundSystem, FilePlayerRepeatsWhileTheLoopFlagIsOn) {
    // Runs once with looping on and once with it off.
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        Game game;
        test::ManualClock clock;
        test::PulledOutput output;
        SoundSystem sound(clock, game.options());
        sound.set_direct_music(true);
        start(sound, &output);
        sound.set_music_loop(loop);
        ASSERT_TRUE(sound.play_music(7));
        // 80 pulls of 4410 frames give 8 s of output, four times the tune's length; afterwards
        // music is still playing only when looping.
        for (int ms = 0; ms < 8000; ms += 100) output.pull(4410);  // the tune lasts 2 s
        EXPECT_EQ(sound.music_playing(), loop);
        // The index stays 7 whether or not the piece ended.
        EXPECT_EQ(sound.state().music_index, 7);
    }
}

}  // namespace
}  // namespace lv::audio
