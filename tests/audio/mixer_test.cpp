// The software mixer: gains, pan, resampling, looping, notifications, locks and lines.
#include "audio/mixer.h"

#include <cmath>

#include "audio/mixer_volumes.h"
#include "audio/sample_buffer.h"
#include "audio_test_support.h"

namespace lv::audio {
namespace {

// A buffer of `frames` stereo frames, left = value, right = -value.
std::shared_ptr<SoundBuffer> constant_buffer(Mixer& mixer, int16_t value, uint32_t frames,
                                             uint32_t rate = 44100, bool notify = false) {
    // Each stereo 16-bit frame takes 4 bytes, so a buffer of 100 frames is 400 bytes; the third
    // field asks for notification support.
    auto b = mixer.create_buffer({PcmFormat{2, rate, 16}, frames * 4, notify});
    LockedRegion r;
    EXPECT_TRUE(b->lock_all(r));
    // The samples go through ptr1 alone, which relies on lock_all giving the whole buffer as one
    // span; the lock test below reads byte 12 through ptr1 after lock_all.
    auto* s = reinterpret_cast<int16_t*>(r.ptr1);
    for (uint32_t i = 0; i < frames; ++i)
        s[2 * i] = value, s[2 * i + 1] = static_cast<int16_t>(-value);
    // The samples reach the buffer on unlock; the lock test below shows unlock writing back both
    // parts of a region.
    b->unlock(r);
    return b;
}

// The mixer fills frames × 2 interleaved samples, left first.
std::vector<int16_t> render(Mixer& mixer, std::size_t frames) {
    std::vector<int16_t> out(frames * 2);
    mixer.render(out.data(), frames);
    return out;
}

TEST(Mixer, VolumeAndPanGains) {
    struct Case {
        int32_t volume, pan;
        // Volume and pan are in hundredths of a decibel, so -600 scales by 10^(-600/2000) ≈
        // 0.5012, giving 10000 → 5012, and -2000 gives one tenth; -10000 and below give silence.
        int16_t left, right;  // from 10000 / -10000
    };
    // A positive pan lowers the left side by the same rule and a negative one the right, so pan
    // 600 leaves right at -10000 and left at 5012.
    const Case cases[] = {
        {0, 0, 10000, -10000}, {-600, 0, 5012, -5012}, {-2000, 0, 1000, -1000},
        {-10000, 0, 0, 0},     {0, 600, 5012, -10000}, {0, -600, 10000, -5012},
        {0, 10000, 0, -10000}, {0, -10000, 10000, 0},  {-20000, 0, 0, 0},
    };
    MixerLines lines;
    Mixer mixer(lines);
    for (const auto& c : cases) {
        auto b = constant_buffer(mixer, 10000, 1000);
        b->set_volume(c.volume);
        b->set_pan(c.pan);
        // The buffer has 1000 frames, so 10 rendered frames read only the start, at full value.
        ASSERT_TRUE(b->play(true));
        auto out = render(mixer, 10);
        EXPECT_EQ(out[0], c.left) << c.volume << " " << c.pan;
        EXPECT_EQ(out[1], c.right) << c.volume << " " << c.pan;
    }
}

TEST(Mixer, PlaysOnceToTheEndOrLoops) {
    MixerLines lines;
    Mixer mixer(lines);
    auto once = constant_buffer(mixer, 1000, 100);
    ASSERT_TRUE(once->play(false));
    // 150 frames from a 100-frame buffer: frame 99 still holds 1000, frame 100 is silence, and the
    // buffer has stopped itself.
    auto out = render(mixer, 150);
    EXPECT_EQ(out[2 * 99], 1000);
    EXPECT_EQ(out[2 * 100], 0);
    EXPECT_FALSE(once->playing());

    auto loop = constant_buffer(mixer, 1000, 100);
    ASSERT_TRUE(loop->play(true));
    // 250 frames of a 100-frame loop wrap twice and end 50 frames in, which is the play position
    // checked below.
    out = render(mixer, 250);
    EXPECT_EQ(out[2 * 249], 1000);
    EXPECT_TRUE(loop->playing());
    uint32_t play = 0, write = 0;
    loop->current_position(play, write);
    // Positions are in bytes: 50 frames × 4 bytes = 200.
    EXPECT_EQ(play, 50u * 4);
    loop->stop();
    EXPECT_EQ(mixer.playing_count(), 0u);
    // With nothing left to play, every sample written is silence.
    std::vector<int16_t> after(2 * 300, 0x7777);
    mixer.render(after.data(), 300);
    EXPECT_EQ(after, std::vector<int16_t>(2 * 300, 0));
}

TEST(Mixer, FrequencyIsResampledToTheOutputRate) {
    struct Case {
        uint32_t buffer_rate, frequency;
        std::size_t output_frames;  // for 4410 source frames
    };
    // Output length is source frames × 44100 / playing rate: 4410 frames at 22050 Hz last 8820
    // frames, and at 88200 Hz they last 2205; a frequency of 0 keeps the buffer's own rate.
    const Case cases[] = {{22050, 0, 8820},
                          {44100, 0, 4410},
                          {44100, 88200, 2205},
                          {11025, 0, 17640},
                          {44100, 22050, 8820}};
    MixerLines lines;
    Mixer mixer(lines);
    for (const auto& c : cases) {
        auto b = constant_buffer(mixer, 2000, 4410, c.buffer_rate);
        if (c.frequency) {
            ASSERT_TRUE(b->set_frequency(c.frequency));
        }
        ASSERT_TRUE(b->play(false));
        auto out = render(mixer, 20000);
        std::size_t n = 0;
        while (n < 20000 && out[2 * n] != 0) ++n;
        EXPECT_NEAR(static_cast<double>(n), static_cast<double>(c.output_frames), 2.0)
            << c.buffer_rate << " " << c.frequency;
        EXPECT_FALSE(b->playing());
    }
    auto b = constant_buffer(mixer, 1, 10);
    // 99 and 200001 are refused, while 0 restores the rate of the buffer's format, 44100 here.
    EXPECT_FALSE(b->set_frequency(99));
    EXPECT_FALSE(b->set_frequency(200001));
    EXPECT_TRUE(b->set_frequency(0));
    EXPECT_EQ(b->frequency(), 44100u);
}

TEST(Mixer, NotificationsFireAtTheirPositionsAndAtStop) {
    MixerLines lines;
    Mixer mixer(lines);
    // Three events, 0 to 2, one for each notification position below.
    auto events = std::make_shared<EventSet>(3);
    auto b = constant_buffer(mixer, 1, 1000, 44100, true);
    ASSERT_TRUE(b->set_notification_positions(
        {{0, events, 0}, {500 * 4, events, 1}, {kOffsetStop, events, 2}}));
    ASSERT_TRUE(b->play(true));
    // Positions cannot be changed while the buffer plays.
    EXPECT_FALSE(b->set_notification_positions({}));  // not while playing
    render(mixer, 1);
    // Offset 0 is passed on the first rendered frame, so event 0 is signalled at once.
    EXPECT_EQ(events->wait_any(), 0);  // the start position
    render(mixer, 499);
    // After 1 + 499 frames the next frame crosses byte 2000, signalling event 1.
    render(mixer, 1);
    EXPECT_EQ(events->wait_any(), 1);
    // 1 + 499 + 1 + 499 = 1000 frames, the whole buffer, so the loop wraps and passes offset 0
    // again.
    render(mixer, 499);  // wraps to 0
    b->stop();
    EXPECT_EQ(events->wait_any(), 0);
    // Event 0 from the wrap and event 2 from the stop are both pending, and the lowest comes out
    // first.
    EXPECT_EQ(events->wait_any(), 2);
    events->close();
    // Once closed, wait_any gives -1 instead of blocking.
    EXPECT_EQ(events->wait_any(), -1);

    auto plain = constant_buffer(mixer, 1, 10);
    // A buffer created without the notify flag refuses notification positions.
    EXPECT_FALSE(plain->set_notification_positions({{0, events, 0}}));
}

TEST(Mixer, LockWrapsAndUnlockWritesBack) {
    MixerLines lines;
    Mixer mixer(lines);
    // Mono 16-bit: 16 bytes hold 8 frames.
    auto b = mixer.create_buffer({PcmFormat{1, 44100, 16}, 16, false});
    ASSERT_TRUE(b);
    LockedRegion r;
    // A lock of 8 bytes from offset 12 wraps: bytes 12 to 15 in the first part, bytes 0 to 3 in
    // the second.
    ASSERT_TRUE(b->lock(12, 8, r));
    EXPECT_EQ(r.len1, 4u);
    EXPECT_EQ(r.len2, 4u);
    std::memset(r.ptr1, 0x11, r.len1);
    std::memset(r.ptr2, 0x22, r.len2);
    LockedRegion again;
    // A second lock fails while the first region is still held.
    EXPECT_FALSE(b->lock(0, 4, r));  // already locked
    b->unlock(r);
    ASSERT_TRUE(b->lock_all(again));
    // After the write-back, bytes 0 to 3 hold the wrapped part, byte 4 was never written, and byte
    // 12 holds the first part.
    EXPECT_EQ(again.ptr1[0], 0x22);
    EXPECT_EQ(again.ptr1[3], 0x22);
    EXPECT_EQ(again.ptr1[4], 0);
    EXPECT_EQ(again.ptr1[12], 0x11);
    b->unlock(again);
    // An offset at the end, a length past the end and a length of zero are all refused.
    EXPECT_FALSE(b->lock(16, 1, r));
    EXPECT_FALSE(b->lock(0, 17, r));
    EXPECT_FALSE(b->lock(0, 0, r));
    EXPECT_FALSE(mixer.create_buffer({PcmFormat{3, 44100, 16}, 12, false}));
    // 6 bytes is one and a half 4-byte stereo frames.
    EXPECT_FALSE(mixer.create_buffer({PcmFormat{2, 44100, 16}, 6, false}));
}

TEST(Mixer, DuplicateSharesDataButNotPlayState) {
    MixerLines lines;
    Mixer mixer(lines);
    auto a = constant_buffer(mixer, 100, 50);
    // The duplicate reads the same samples but starts, stops and moves on its own.
    auto b = mixer.duplicate_buffer(*a);
    ASSERT_TRUE(b->play(false));
    EXPECT_FALSE(a->playing());
    auto out = render(mixer, 10);
    EXPECT_EQ(out[0], 100);
    LockedRegion r;
    ASSERT_TRUE(a->lock_all(r));
    // Sample index 40 is the left side of frame 20; after the 10 frames already rendered, the next
    // 20 reach it at output frame 10.
    reinterpret_cast<int16_t*>(r.ptr1)[2 * 20] = 555;
    a->unlock(r);
    out = render(mixer, 20);
    EXPECT_EQ(out[2 * 10], 555);
}

TEST(Mixer, LinesScaleTheirSources) {
    struct Music : platform::AudioSource {
        void render(int16_t* out, std::size_t frames) override {
            for (std::size_t i = 0; i < frames * 2; ++i) out[i] = 3000;
        }
    } music;
    struct Case {
        uint32_t speaker, wave, synth, cd;
        // The result is speaker × (wave × 1000 + synth × 3000) on a 0...65535 scale; speaker 32768
        // halves 4000 to 2000, and the CD line has no effect on either input.
        int16_t expected;  // buffer 1000 + music 3000
    };
    const Case cases[] = {{65535, 65535, 65535, 65535, 4000}, {65535, 0, 65535, 65535, 3000},
                          {65535, 65535, 0, 65535, 1000},     {0, 65535, 65535, 65535, 0},
                          {32768, 65535, 65535, 0, 2000},     {65535, 65535, 65535, 0, 4000}};
    MixerLines lines;
    Mixer mixer(lines);
    mixer.add_music_input(&music);
    auto b = constant_buffer(mixer, 1000, 100);
    ASSERT_TRUE(b->play(true));
    for (const auto& c : cases) {
        // The mixer takes the line values at render time, so changes made between renders take
        // effect at once.
        lines.set_control_value(component::kSpeakers, c.speaker);
        lines.set_control_value(component::kWaveOut, c.wave);
        lines.set_control_value(component::kSynthesizer, c.synth);
        lines.set_control_value(component::kCompactDisc, c.cd);
        EXPECT_EQ(render(mixer, 4)[0], c.expected);
    }
    mixer.remove_music_input(&music);
}

// A mixer device with one line of a chosen range that counts its set calls.
struct FakeLines : MixerLineDevice {
    // The first three fields are value, minimum and maximum, as the case table below sets them:
    // value 0 in a range of 0...255.
    VolumeControl control{0, 0, 255, 256};
    bool has_cd = false;
    int sets = 0;
    bool line_control(uint32_t type, VolumeControl& c) override {
        // Without a CD line the lookup fails, which is how a missing line is shown to
        // MixerVolumes.
        if (type == component::kCompactDisc && !has_cd) return false;
        c = control;
        return true;
    }
    bool set_control_value(uint32_t, uint32_t value) override {
        // The count lets the tests see when MixerVolumes leaves an unchanged value unwritten.
        ++sets;
        control.value = value;
        return true;
    }
};

// What keeps the output device awake: a playing buffer that holds sound, one a thread
// waits on, or a music source; the looping buffer of silence alone does not.
TEST(Mixer, AudibleOnlyWhileSomethingCanBeHeardOrIsWaitedOn) {
    MixerLines lines;
    test::PulledOutput output;
    SoundDevice device(lines);
    ASSERT_TRUE(device.create(&output));
    Mixer& mixer = *device.mixer();
    EXPECT_FALSE(mixer.audible());

    SampleBuffer silence;
    ASSERT_TRUE(silence.create_silence(device));
    ASSERT_TRUE(silence.play_loop(device));
    EXPECT_EQ(mixer.playing_count(), 1u);
    // The silence loop counts as playing yet never makes the mixer audible.
    EXPECT_FALSE(mixer.audible()) << "silence written as zeros is still quiet";

    auto tone = constant_buffer(mixer, 1000, 100);
    ASSERT_TRUE(tone->play(false));
    EXPECT_TRUE(mixer.audible());
    render(mixer, 150);  // plays to its end and stops
    EXPECT_FALSE(mixer.audible());

    // A duplicate shares the samples: it is heard once the original is written to.
    auto quiet = mixer.create_buffer({PcmFormat{1, 22050, 8}, 100, false});
    auto copy = mixer.duplicate_buffer(*quiet);
    ASSERT_TRUE(copy->play(true));
    EXPECT_FALSE(mixer.audible());
    LockedRegion r;
    ASSERT_TRUE(quiet->lock(10, 1, r));
    // 129 is one step above the 8-bit centre, enough to make the copy audible.
    r.ptr1[0] = 129;
    quiet->unlock(r);
    EXPECT_TRUE(mixer.audible());
    copy->stop();

    auto waited = mixer.create_buffer({PcmFormat{2, 44100, 16}, 400, true});
    auto events = std::make_shared<EventSet>(1);
    ASSERT_TRUE(waited->set_notification_positions({{0, events, 0}}));
    ASSERT_TRUE(waited->play(true));
    // The buffer holds only silence, but a notification position makes it waited on, so it counts
    // as audible until stopped.
    EXPECT_TRUE(mixer.audible());
    waited->stop();
    EXPECT_FALSE(mixer.audible());

    struct Music : platform::AudioSource {
        void render(int16_t* out, std::size_t frames) override {
            std::fill(out, out + frames * 2, int16_t{0});
        }
    } music;
    // A music source counts as audible even though it writes only zeros.
    mixer.add_music_input(&music);
    EXPECT_TRUE(mixer.audible());
    mixer.remove_music_input(&music);
    EXPECT_FALSE(mixer.audible());
}

TEST(MixerVolumes, ScaleFactorClampAndUnchangedValues) {
    struct Case {
        uint32_t minimum, maximum, native;
        uint32_t reported;   // by the getter
        uint32_t set_value;  // given to the setter
        uint32_t written;    // native value after
        int sets;
    };
    // The reported value is native × (65535 / (maximum − minimum)) in whole numbers: 128 × 257 =
    // 32896, and 150 × 655 = 98250. A set divides by the same factor and clamps, so 0 / 655
    // becomes the minimum 100. A value that maps to the current one (32896 → 128) is not written.
    const Case cases[] = {
        {0, 65535, 1234, 1234, 5000, 5000, 1}, {0, 65535, 0, 0, 70000, 65535, 1},
        {0, 255, 128, 32896, 32896, 128, 0},   {0, 255, 0, 0, 32896, 128, 1},
        {0, 255, 255, 65535, 65535, 255, 0},   {100, 200, 150, 98250, 0, 100, 1},
    };
    for (const auto& c : cases) {
        FakeLines device;
        device.control = {c.native, c.minimum, c.maximum, 0};
        MixerVolumes volumes(device);
        uint32_t v = 0;
        ASSERT_TRUE(volumes.get_wave_volume(v));
        EXPECT_EQ(v, c.reported);
        ASSERT_TRUE(volumes.set_wave_volume(c.set_value));
        EXPECT_EQ(device.control.value, c.written);
        EXPECT_EQ(device.sets, c.sets);
    }
}

TEST(MixerVolumes, MissingLineFailsAndOthersWork) {
    FakeLines device;
    MixerVolumes volumes(device);
    uint32_t v = 77;
    EXPECT_FALSE(volumes.get_cd_volume(v));
    // A failed read leaves the output untouched.
    EXPECT_EQ(v, 77u);
    EXPECT_FALSE(volumes.set_cd_volume(100));
    EXPECT_TRUE(volumes.get_speaker_volume(v));
    EXPECT_TRUE(volumes.set_midi_volume(65535));

    // The mixer's own lines all span 0...65535, so values pass through unscaled.
    MixerLines ours;  // our own lines: four lines, range 0...65535
    MixerVolumes own(ours);
    for (uint32_t type : {component::kSpeakers, component::kWaveOut, component::kSynthesizer,
                          component::kCompactDisc}) {
        VolumeControl c;
        ASSERT_TRUE(own.read_line_volume(type, c));
        EXPECT_EQ(c.maximum, 65535u);
    }
    EXPECT_TRUE(own.set_speaker_volume(1000));
    EXPECT_TRUE(own.get_speaker_volume(v));
    EXPECT_EQ(v, 1000u);
}

TEST(SampleBuffer, SilenceFrequencyRulesAndWaveLoading) {
    MixerLines lines;
    test::PulledOutput output;
    SoundDevice device(lines);
    ASSERT_TRUE(device.create(&output));
    EXPECT_EQ(output.rate(), 44100);
    EXPECT_EQ(device.mixer()->primary_format(), kOutputFormat);

    std::vector<std::pair<std::string, std::string>> shown;
    SampleBuffer silence(
        [&](const std::string& t, const std::string& c) { shown.emplace_back(t, c); });
    ASSERT_TRUE(silence.create_silence(device));
    // 176400 bytes is 44100 stereo 16-bit frames, one second at the output rate.
    EXPECT_EQ(silence.buffer()->size(), 176400u);
    ASSERT_TRUE(silence.play_loop(device));
    // 50000 frames is more than the 44100 in the buffer, so the loop wraps and all of it is still
    // zero.
    auto out = output.pull(50000);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
    EXPECT_TRUE(silence.buffer()->playing());

    struct Case {
        int32_t value;
        bool absolute;
        uint32_t expected;
    };
    // Absolute values outside 101...99999 give 44100 here, after the reset. Relative steps clamp
    // into that range: 99999 + 1 stays 99999, 98999 − 98898 = 101, and 101 − 1 stays 101.
    const Case cases[] = {{100, true, 44100},   {100000, true, 44100}, {101, true, 101},
                          {99999, true, 99999}, {1, false, 99999},     {-1000, false, 98999},
                          {-98898, false, 101}, {-1, false, 101}};
    silence.reset_frequency();
    for (const auto& c : cases) {
        if (c.absolute) silence.reset_frequency();
        silence.set_frequency(c.value, c.absolute);
        EXPECT_EQ(silence.buffer()->frequency(), c.expected) << c.value;
    }

    // A small RIFF WAVE: 8-bit mono at 11025 Hz.
    std::vector<uint8_t> wave = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                                 'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                 0x11, 0x2B, 0,   0,   0x11, 0x2B, 0, 0, 1,   0,   8,   0,
                                 'd',  'a',  't', 'a', 4,    0,    0, 0, 128, 255, 0,   128};
    test::TempDir dir;
    test::write_bytes(dir.file("s.wav"), wave);
    SampleBuffer sample;
    ASSERT_TRUE(sample.load_file(dir.file("s.wav"), device));
    EXPECT_EQ(sample.buffer()->format(), (PcmFormat{1, 11025, 8}));
    EXPECT_EQ(sample.buffer()->size(), 4u);
    SampleBuffer from_memory;
    // The resource number is kept with the loaded buffer.
    EXPECT_TRUE(from_memory.load_resource(117, wave, device));
    EXPECT_EQ(from_memory.resource(), 117);
    // Thirty bytes end before the data chunk, so the load fails and leaves no buffer.
    EXPECT_FALSE(from_memory.load_resource(1, std::span(wave).first(30), device));
    EXPECT_FALSE(from_memory.buffer());

    SampleBuffer missing(
        [&](const std::string& t, const std::string& c) { shown.emplace_back(t, c); });
    EXPECT_FALSE(missing.load_file(dir.file("none.wav"), device));
    // A failed open reports once through the callback given to the constructor.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Waveファイルのオープンに失敗");
    EXPECT_EQ(shown[0].second, "Error");
    silence.stop();
    sample.release();
    EXPECT_FALSE(sample.buffer());
    // With nothing held, stop returns without effect.
    sample.stop();  // nothing held: nothing happens
    silence.release();
    from_memory.release();
}

}  // namespace
}  // namespace lv::audio
