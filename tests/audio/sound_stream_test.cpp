// The streaming channel with both worker strategies, on a virtual clock: what reaches
// the output must be exactly the decoded sound, whole, followed by silence.
#include "audio/sound_stream.h"

#include "audio_test_support.h"
#include "authoring/sound_archive_writer.h"

namespace lv::audio {
namespace {

using test::data_path;
using test::read_bytes;

class Rig {
  public:
    // The stream runs on the rig's manual clock, so time moves only when run() advances it. The
    // device plays into the pulled output with the mixer in lockstep. The archive holds three
    // entries numbered 1 to 3: voice_a with the long tone, then voice_b and voice_c with the two
    // short sounds.
    explicit Rig(ChannelStrategy strategy) : stream(clock, strategy) {
        EXPECT_TRUE(device.create(&output));
        device.mixer()->set_lockstep(true);
        std::vector<authoring::SoundArchiveInput> entries = {
            {"voice_a", read_bytes(data_path("tone_stereo.ogg"))},
            {"voice_b", read_bytes(data_path("short_stereo.ogg"))},
            {"voice_c", read_bytes(data_path("short_mono.ogg"))}};
        std::string error;
        test::write_bytes(dir.file("v.vbd"), authoring::build_sound_archive(entries, error));
        archive = dir.file("v.vbd");
    }
    // Stops the channel before any member is destroyed.
    ~Rig() { stream.stop(); }

    // Both play overloads record the clock time of the request, which sync_polling_worker uses to
    // count the polls it expects.
    bool play() {
        play_time = clock.now_us();
        return stream.play_current();
    }
    bool play(const std::string& name) {
        play_time = clock.now_us();
        return stream.play_by_name(name);
    }

    // Renders `ms` milliseconds in 10 ms slices while the clock follows.
    std::vector<int16_t> run(int ms) {
        // Each slice syncs the polling worker, pulls 441 frames (10 ms at the 44100 Hz output),
        // then moves the clock by the same 10 ms, so output and clock stay in step.
        std::vector<int16_t> all;
        for (int t = 0; t < ms; t += 10) {
            sync_polling_worker();
            auto out = output.pull(441);
            all.insert(all.end(), out.begin(), out.end());
            clock.advance_us(10000);
        }
        return all;
    }

    // The polling worker looks every 100 ms of clock time: let it catch up. (Without
    // threads there is no worker: the mixer's thread takes the notifications.)
    void sync_polling_worker() {
        // Only the polling strategy on a build with threads has a worker to wait for.
        if (stream.strategy() != ChannelStrategy::Polling || !SoundStream::threaded()) return;
        // One poll at the start plus one per whole 100 ms elapsed: 250 ms after play gives 250000
        // / 100000 + 1 = 3.
        uint64_t expected = (clock.now_us() - play_time) / 100000 + 1;
        // A stream that has stopped playing polls no more, so waiting on the count alone could
        // hang.
        ASSERT_TRUE(test::wait_until(
            [&] { return stream.poll_count() >= expected || !stream.is_playing(); }));
    }

    test::ManualClock clock;
    MixerLines lines;
    test::PulledOutput output;
    SoundDevice device{lines};
    SoundStream stream;
    test::TempDir dir;
    std::string archive;
    uint64_t play_time = 0;
};

// The fixture decoded directly, without the stream; these are the samples the output must match.
std::vector<int16_t> reference(const std::string& fixture) {
    return test::reference_decode(read_bytes(data_path(fixture))).samples;
}

// The output is `sound` from its first sample, then only silence.
void expect_whole_sound_then_silence(const std::vector<int16_t>& out,
                                     const std::vector<int16_t>& sound) {
    // The output must be at least as long as the sound.
    ASSERT_GE(out.size(), sound.size());
    // Counts matching leading samples, so that a failure names the first sample that differs.
    std::size_t first_difference = 0;
    while (first_difference < sound.size() && out[first_difference] == sound[first_difference])
        ++first_difference;
    EXPECT_EQ(first_difference, sound.size())
        << "output differs from the sound at sample " << first_difference;
    // Everything after the sound must be zero.
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(sound.size()), out.end(),
                            [](int16_t s) { return s == 0; }));
}

class SoundStreamTest : public ::testing::TestWithParam<ChannelStrategy> {};

TEST_P(SoundStreamTest, PlaysTheWholeSoundThenEndsByItself) {
    struct Case {
        const char* fixture;
        int entry;
    };
    // Longer than the one-second buffer, and shorter than one half of it.
    for (const Case& c : {Case{"tone_stereo.ogg", 1}, Case{"short_stereo.ogg", 2}}) {
        // tone_stereo is entry 1 and short_stereo is entry 2 of the rig's archive; 2.5 s of output
        // is enough for either to end and be followed by silence.
        SCOPED_TRACE(c.fixture);
        Rig rig(GetParam());
        ASSERT_TRUE(rig.stream.open_archive(rig.archive, 1, &rig.device));
        ASSERT_TRUE(rig.stream.select_by_number(c.entry));
        ASSERT_TRUE(rig.play());
        EXPECT_TRUE(rig.stream.is_playing());
        auto out = rig.run(2500);
        expect_whole_sound_then_silence(out, reference(c.fixture));
        // The end is noticed by the stream, not by the output, hence the wait; afterwards the
        // mixer must hold no playing voice.
        EXPECT_TRUE(test::wait_until([&] { return !rig.stream.is_playing(); }));
        EXPECT_EQ(rig.device.mixer()->playing_count(), 0u);
    }
}

TEST_P(SoundStreamTest, ReplayStartsAgainFromTheBeginning) {
    Rig rig(GetParam());
    ASSERT_TRUE(rig.stream.open_archive(rig.archive, 1, &rig.device));
    ASSERT_TRUE(rig.play());
    // A second play 700 ms into the long tone restarts it. The next run must begin at the sound's
    // first sample, not where the first play had reached.
    rig.run(700);
    ASSERT_TRUE(rig.play());  // while playing
    expect_whole_sound_then_silence(rig.run(2500), reference("tone_stereo.ogg"));
}

TEST_P(SoundStreamTest, PlayWhileTheLastHalfPlaysOut) {
    Rig rig(GetParam());
    ASSERT_TRUE(rig.stream.open_archive(rig.archive, 1, &rig.device));
    ASSERT_TRUE(rig.play("voice_b"));
    rig.run(350);  // the sound is decoded to its end and its half plays out
    ASSERT_TRUE(rig.stream.is_playing());
    ASSERT_TRUE(rig.play("voice_b"));
    expect_whole_sound_then_silence(rig.run(1500), reference("short_stereo.ogg"));
}

TEST_P(SoundStreamTest, StopWhilePlayingSilencesAtOnce) {
    Rig rig(GetParam());
    ASSERT_TRUE(rig.stream.open_archive(rig.archive, 1, &rig.device));
    ASSERT_TRUE(rig.play());
    auto before = rig.run(600);
    EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](int16_t s) { return s != 0; }));
    // Stops after 600 ms of the tone, once sound has already been heard.
    rig.stream.stop();
    EXPECT_FALSE(rig.stream.is_playing());
    auto after = rig.run(500);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t s) { return s == 0; }));
    rig.stream.stop();  // stopping again does nothing
    // The channel plays again after a stop.
    ASSERT_TRUE(rig.play("voice_b"));
    expect_whole_sound_then_silence(rig.run(1000), reference("short_stereo.ogg"));
}

// voice_c is the mono short sound.
TEST_P(SoundStreamTest, ResampledMonoEntryPlaysAndEnds) {
    Rig rig(GetParam());
    ASSERT_TRUE(rig.stream.open_archive(rig.archive, 1, &rig.device));
    ASSERT_TRUE(rig.play("voice_c"));
    auto out = rig.run(1500);
    std::size_t last = 0;
    // Steps over frames, reading the first sample of each; last ends as the index of the last
    // frame whose first sample is non-zero.
    for (std::size_t i = 0; i < out.size(); i += 2)
        if (out[i] != 0) last = i / 2;
    // 0.3 s at 22050 Hz, played at 44100 Hz output: about 13230 frames.
    EXPECT_NEAR(static_cast<double>(last), 13230.0, 50.0);
    EXPECT_TRUE(test::wait_until([&] { return !rig.stream.is_playing(); }));
}

TEST_P(SoundStreamTest, VolumeSetBeforeTheArchiveIsKept) {
    Rig rig(GetParam());
    // Set before any archive is open; opening must keep this value rather than reset it.
    rig.stream.set_volume(-20);  // a tenth of the amplitude
    ASSERT_TRUE(rig.stream.open_archive(rig.archive, 1, &rig.device));
    // volume() reports the value times 100, so -20 becomes -2000.
    EXPECT_EQ(rig.stream.volume(), -2000);
    ASSERT_TRUE(rig.play("voice_b"));
    auto out = rig.run(500);
    auto sound = reference("short_stereo.ogg");
    // Each sample must be a tenth of the reference within 0.51, which allows rounding to the
    // nearest integer.
    for (std::size_t i = 0; i < sound.size(); ++i) ASSERT_NEAR(out[i], sound[i] * 0.1, 0.51) << i;
}

// Runs each parameterised test once per strategy, with the strategy's name in the test name.
INSTANTIATE_TEST_SUITE_P(Strategies, SoundStreamTest,
                         ::testing::Values(ChannelStrategy::Events, ChannelStrategy::Polling),
                         [](const auto& info) {
                             return info.param == ChannelStrategy::Events ? "Events" : "Polling";
                         });

TEST(SoundStream, FailsWithoutArchiveDeviceOrEntry) {
    test::ManualClock clock;
    MixerLines lines;
    // With no archive open, play and next selection both fail. Opening needs a device, so a null
    // one is refused.
    SoundStream stream(clock);
    EXPECT_FALSE(stream.play_current());
    EXPECT_FALSE(stream.select_next());
    EXPECT_FALSE(stream.open_archive("x.vbd", 1, nullptr));

    Rig rig(ChannelStrategy::Events);
    // Opening the archive succeeds without a mixer, but playing fails.
    SoundDevice silent(lines);  // never created: no mixer
    SoundStream mute(clock);
    ASSERT_TRUE(mute.open_archive(rig.archive, 1, &silent));
    EXPECT_FALSE(mute.play_current());
    EXPECT_FALSE(mute.play_by_name("voice_a"));

    ASSERT_TRUE(rig.stream.open_archive(rig.archive, 1, &rig.device));
    // An unknown name fails and leaves entry 1 current, as an unmatched name does in the archive.
    EXPECT_FALSE(rig.play("nothing"));
    EXPECT_EQ(rig.stream.current_entry(), 1);
    // Number -1 is refused but becomes current, so playing the current entry then fails too.
    EXPECT_FALSE(rig.stream.select_by_number(-1));
    EXPECT_FALSE(rig.play());
    EXPECT_FALSE(rig.stream.is_playing());
}

TEST(SoundStream, BadEntriesDoNotPlay) {
    Rig rig(ChannelStrategy::Events);
    auto good = read_bytes(data_path("tone_stereo.ogg"));
    // garbage holds 3000 bytes of one value. cut keeps only the first 100 bytes of the tone, and
    // ends_early its first 8221 bytes. good is a whole short sound.
    std::vector<authoring::SoundArchiveInput> entries = {
        {"garbage", std::vector<uint8_t>(3000, 0x41)},
        {"cut", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        // Its last page missing: the archive's end ends it.
        {"ends_early", std::vector<uint8_t>(good.begin(), good.begin() + 8221)},
        {"good", read_bytes(data_path("short_stereo.ogg"))}};
    std::string error;
    auto bytes = authoring::build_sound_archive(entries, error);
    // A last record whose offset points far beyond the file.
    test::write_bytes(rig.dir.file("bad.vbd"), bytes);
    ASSERT_TRUE(rig.stream.open_archive(rig.dir.file("bad.vbd"), 1, &rig.device));
    EXPECT_FALSE(rig.play("garbage"));
    // A failed header parse closes the archive file until the archive is opened again.
    EXPECT_FALSE(rig.play("good"));
    // The archive is reopened before each try, since a failed entry leaves the archive file
    // closed.
    ASSERT_TRUE(rig.stream.open_archive(rig.dir.file("bad.vbd"), 1, &rig.device));
    EXPECT_FALSE(rig.play("cut"));
    ASSERT_TRUE(rig.stream.open_archive(rig.dir.file("bad.vbd"), 1, &rig.device));
    // The truncated tone still plays. Its first 1000 samples match the full tone, and everything
    // past the full tone's length is silence.
    ASSERT_TRUE(rig.play("ends_early"));
    auto out = rig.run(3000);
    EXPECT_TRUE(test::wait_until([&] { return !rig.stream.is_playing(); }));
    auto sound = reference("tone_stereo.ogg");
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 1000, sound.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(sound.size()), out.end(),
                            [](int16_t s) { return s == 0; }));

    // Overwrites the first record's offset with a value far past the end of the file. The index
    // still opens, since offsets are not checked then, but playing entry 1 fails.
    bytes[14] = 0xFF, bytes[15] = 0xFF, bytes[16] = 0xFF, bytes[17] = 0x0F;  // first offset
    test::write_bytes(rig.dir.file("far.vbd"), bytes);
    ASSERT_TRUE(rig.stream.open_archive(rig.dir.file("far.vbd"), 1, &rig.device));
    EXPECT_FALSE(rig.play());
}

}  // namespace
}  // namespace lv::audio
