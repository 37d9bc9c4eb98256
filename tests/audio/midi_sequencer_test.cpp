// The sequencer on a virtual clock with a recording MIDI output: timing, tempo, running
// status, meta events, looping and damaged files.
#include "audio/midi_sequencer.h"

#include "audio_test_support.h"
#include "authoring/midi_writer.h"
#include "persist/byte_writer.h"

namespace lv::audio {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes vlq(uint32_t v) {
    Bytes out{static_cast<uint8_t>(v & 0x7F)};
    while (v >>= 7) out.insert(out.begin(), static_cast<uint8_t>(0x80 | (v & 0x7F)));
    return out;
}

// One track of (delta, event bytes) pairs.
Bytes track(std::initializer_list<std::pair<uint32_t, Bytes>> events) {
    Bytes body;
    for (const auto& [delta, bytes] : events) {
        Bytes d = vlq(delta);
        body.insert(body.end(), d.begin(), d.end());
        body.insert(body.end(), bytes.begin(), bytes.end());
    }
    return body;
}

Bytes smf(std::vector<Bytes> tracks, uint16_t division = 96) {
    persist::ByteWriter out;
    out.put_bytes("MThd", 4);
    out.put_u32_be(6);
    out.put_u16_be(1);
    out.put_u16_be(static_cast<uint16_t>(tracks.size()));
    out.put_u16_be(division);
    for (const auto& t : tracks) {
        out.put_bytes("MTrk", 4);
        out.put_u32_be(static_cast<uint32_t>(t.size()));
        out.put_bytes(t);
    }
    return out.take();
}

const Bytes kEnd = {0xFF, 0x2F, 0x00};
Bytes tempo(uint32_t us) {
    return {0xFF,
            0x51,
            0x03,
            static_cast<uint8_t>(us >> 16),
            static_cast<uint8_t>(us >> 8),
            static_cast<uint8_t>(us)};
}
uint32_t msg(uint8_t s, uint8_t a, uint8_t b) {
    return s | (a << 8) | (b << 16);
}

// What the authoring writer makes: a conductor track with the tempo and a track of two
// notes on channel 2 with running status, so that note-offs are note-ons of velocity 0.
Bytes written_file() {
    authoring::MidiTrackWriter conductor, notes;
    conductor.tempo(0, 500000);
    notes.note(0, 96, 2, 60, 100);
    notes.note(96, 96, 2, 64, 90);
    Bytes out;
    std::string error;
    EXPECT_TRUE(authoring::build_midi_file({conductor, notes}, {1, 96, true}, out, error)) << error;
    return out;
}

struct Rig {
    test::ManualClock clock;
    MidiSequencer* seq_ptr = nullptr;
    test::RecordingMidiOut out{[this] { return seq_ptr->callback_count(); }};
    MidiOutPort port{{&out}};
    MidiSequencer seq{clock, port};
    Rig() { seq_ptr = &seq; }

    // Moves the clock `ms` forward in steps of `step` ms, letting the timer catch up.
    void run(int ms, int step = 1) {
        for (int t = 0; t < ms; t += step) {
            int n = std::min(step, ms - t);
            uint64_t target = seq.callback_count() + n;
            clock.advance_us(uint64_t(n) * 1000);
            ASSERT_TRUE(test::wait_until(
                [&] { return seq.callback_count() >= target || !seq.timer_running(); }));
        }
    }
    // The short messages as (callback, message).
    std::vector<std::pair<uint64_t, uint32_t>> notes() {
        std::vector<std::pair<uint64_t, uint32_t>> v;
        for (const auto& r : out.records())
            if (r.sysex.empty()) v.emplace_back(r.when, r.message);
        return v;
    }
};

using Notes = std::vector<std::pair<uint64_t, uint32_t>>;

TEST(MidiSequencer, TempoGivesTheLengthOfAQuarterNote) {
    struct Case {
        const char* name;
        Bytes file;
        Notes expected;
    };
    const Case cases[] = {
        // Before any tempo event a quarter note lasts 1000 ms (tempo 1000000 at load).
        {"no tempo event",
         smf({track(
             {{0, {0x90, 60, 100}}, {96, {0x80, 60, 0}}, {96, {0x90, 62, 100}}, {0, kEnd}})}),
         {{0, msg(0x90, 60, 100)}, {1000, msg(0x80, 60, 0)}, {2000, msg(0x90, 62, 100)}}},
        {"tempo 500000 first",
         smf({track({{0, tempo(500000)},
                     {0, {0x90, 60, 100}},
                     {96, {0x80, 60, 0}},
                     {96, {0x90, 62, 100}},
                     {0, kEnd}})}),
         {{0, msg(0x90, 60, 100)}, {500, msg(0x80, 60, 0)}, {1000, msg(0x90, 62, 100)}}},
        {"tempo change in the middle",
         smf({track({{0, {0x90, 60, 100}},
                     {96, tempo(250000)},
                     {0, {0x80, 60, 0}},
                     {96, {0x90, 62, 100}},
                     {0, kEnd}})}),
         {{0, msg(0x90, 60, 100)}, {1000, msg(0x80, 60, 0)}, {1250, msg(0x90, 62, 100)}}},
        // A text meta event gives nothing; running status: one 0x90, then data pairs.
        {"running status and a meta event",
         smf({track({{0, {0xFF, 0x01, 0x03, 'a', 'b', 'c'}},
                     {0, {0x90, 60, 100}},
                     {48, {61, 100}},
                     {48, {60, 0}},
                     {0, {0xC0, 5}},
                     {0, kEnd}})}),
         {{0, msg(0x90, 60, 100)},
          {500, msg(0x90, 61, 100)},
          {1000, msg(0x90, 60, 0)},
          {1000, msg(0xC0, 5, 0)}}},
        {"two tracks in step",
         smf({track({{0, tempo(500000)}, {96, {0x91, 50, 1}}, {0, kEnd}}),
              track({{48, {0x92, 40, 1}}, {48, {0x92, 41, 1}}, {0, kEnd}})}),
         {{250, msg(0x92, 40, 1)}, {500, msg(0x91, 50, 1)}, {500, msg(0x92, 41, 1)}}},
        {"written by the authoring writer",
         written_file(),
         {{0, msg(0x92, 60, 100)},
          {500, msg(0x92, 60, 0)},
          {500, msg(0x92, 64, 90)},
          {1000, msg(0x92, 64, 0)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        ASSERT_TRUE(rig.seq.load_bytes(c.file));
        rig.seq.set_loop(false);
        ASSERT_TRUE(rig.seq.play());
        rig.run(3000, 10);
        EXPECT_EQ(rig.notes(), c.expected);
        EXPECT_FALSE(rig.seq.playing());  // ended by itself
        EXPECT_GE(rig.out.resets(), 1);   // the output was closed
    }
}

TEST(MidiSequencer, LateCallbacksDoNotSlowTheMusic) {
    auto file = smf({track({{0, tempo(500000)},
                            {0, {0x90, 60, 100}},
                            {96, {0x80, 60, 0}},
                            {96, {0x90, 62, 100}},
                            {96, {0x80, 62, 0}},
                            {0, kEnd}})});
    Notes first;
    for (int step : {1, 7, 50, 400}) {
        SCOPED_TRACE(step);
        Rig rig;
        ASSERT_TRUE(rig.seq.load_bytes(file));
        ASSERT_TRUE(rig.seq.play());
        rig.run(1600, step);
        if (first.empty())
            first = rig.notes();
        else
            EXPECT_EQ(rig.notes(), first);
        // One callback per millisecond of clock time, however the timer woke.
        EXPECT_EQ(rig.seq.callback_count(), 1600u);
        rig.seq.stop();
    }
    Notes expected = {{0, msg(0x90, 60, 100)},
                      {500, msg(0x80, 60, 0)},
                      {1000, msg(0x90, 62, 100)},
                      {1500, msg(0x80, 62, 0)},
                      {1502, msg(0x90, 60, 100)}};
    EXPECT_EQ(first, expected);
}

TEST(MidiSequencer, LoopRestartsWithTheLastTempo) {
    Rig rig;
    ASSERT_TRUE(rig.seq.load_bytes(
        smf({track({{0, {0x90, 60, 1}}, {96, tempo(500000)}, {96, {0x80, 60, 0}}, {0, kEnd}})})));
    ASSERT_TRUE(rig.seq.play());
    rig.run(3000, 10);
    // First pass at 1000000 until the tempo event; the end at 1500; the next callback
    // rewinds and the one after starts from tick 0 with 500000 still in force.
    Notes expected = {{0, msg(0x90, 60, 1)},
                      {1500, msg(0x80, 60, 0)},
                      {1502, msg(0x90, 60, 1)},
                      {2502, msg(0x80, 60, 0)},
                      {2504, msg(0x90, 60, 1)}};
    EXPECT_EQ(rig.notes(), expected);
    EXPECT_TRUE(rig.seq.playing());
    EXPECT_EQ(rig.seq.tempo(), 500000u);
    rig.seq.stop();
    EXPECT_FALSE(rig.seq.playing());
    EXPECT_FALSE(rig.seq.timer_running());
}

TEST(MidiSequencer, PlayWhilePlayingFailsAndSysExIsSent) {
    Rig rig;
    ASSERT_TRUE(rig.seq.load_bytes(
        smf({track({{0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}, {9600, kEnd}})})));
    ASSERT_TRUE(rig.seq.play());
    rig.run(20, 10);
    EXPECT_TRUE(rig.seq.playing());
    EXPECT_FALSE(rig.seq.play());
    EXPECT_TRUE(rig.seq.playing());
    auto records = rig.out.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].sysex, (Bytes{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    rig.seq.stop();
}

TEST(MidiSequencer, NoOutputOrNoFileMeansNoPlay) {
    test::ManualClock clock;
    MidiOutPort none;
    MidiSequencer seq(clock, none);
    EXPECT_FALSE(seq.play());  // nothing loaded
    ASSERT_TRUE(seq.load_bytes(smf({track({{0, kEnd}})})));
    EXPECT_FALSE(seq.play());  // no device
    test::TempDir dir;
    EXPECT_FALSE(seq.load(dir.file("missing.mid")));
    EXPECT_FALSE(seq.loaded());
    Bytes not_midi = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    test::write_bytes(dir.file("x.mid"), not_midi);
    EXPECT_FALSE(seq.load(dir.file("x.mid")));
}

TEST(MidiSequencer, DamagedFilesEndCleanly) {
    auto good = smf({track({{0, {0x90, 60, 100}}, {96, {0x80, 60, 0}}, {0, kEnd}})});
    auto cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + n); };
    Bytes long_body = track({{0, {0x90, 60, 1}}});
    long_body.insert(long_body.end(), {0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 61, 1});
    Bytes long_vlq = smf({long_body});
    Bytes no_end = smf({track({{0, {0x90, 60, 1}}, {10, {0x80, 60, 0}}})});
    Bytes length_beyond = good;
    length_beyond[21] = 0xF0;  // track length far beyond the file
    struct Case {
        const char* name;
        Bytes file;
        bool loads;
    };
    const Case cases[] = {
        {"header cut short", cut(10), false},
        {"no track chunk", cut(14), true},
        {"track chunk header cut", cut(18), true},
        {"track cut inside an event", cut(25), true},
        {"track length beyond the file", length_beyond, true},
        {"track count beyond the file",
         [&] {
             Bytes b = good;
             b[11] = 50;
             return b;
         }(),
         true},
        {"variable-length number over four bytes", long_vlq, true},
        {"no end-of-track", no_end, true},
        {"data before any status", smf({track({{0, {0x40, 0x40}}, {0, {0x90, 1, 1}}, {0, kEnd}})}),
         true},
        {"sysex longer than the track", smf({track({{0, {0xF0, 0x7F, 1, 2}}})}), true},
        {"meta longer than the track", smf({track({{0, {0xFF, 0x01, 0x50, 1}}})}), true},
        {"tempo of zero", smf({track({{0, {0xFF, 0x51, 0x00}}, {96, {0x90, 1, 1}}, {0, kEnd}})}),
         true},
        {"tempo of eight bytes",
         smf({track({{0, {0xFF, 0x51, 0x08, 0, 0, 0, 0, 0, 0, 0, 0}}, {96, {0x90, 1, 1}}})}), true},
        {"division zero", smf({track({{0, {0x90, 1, 1}}, {1, {0x80, 1, 0}}, {0, kEnd}})}, 0), true},
    };
    for (const auto& c : cases) {
        for (bool loop : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (loop ? " (loop)" : ""));
            Rig rig;
            EXPECT_EQ(rig.seq.load_bytes(c.file), c.loads);
            rig.seq.set_loop(loop);
            if (!rig.seq.loaded()) {
                EXPECT_FALSE(rig.seq.play());
                continue;
            }
            ASSERT_TRUE(rig.seq.play());
            rig.run(2000, 100);  // never hangs or reads outside a track
            rig.seq.stop();
            EXPECT_FALSE(rig.seq.timer_running());
        }
    }
}

// On a wall clock the timer sleeps between events instead of waking every millisecond,
// and every message still goes out at the period it belongs to.
TEST(MidiSequencer, OnAWallClockTheTimerSleepsBetweenEvents) {
    platform::SystemClock clock;
    MidiSequencer* seq_ptr = nullptr;
    test::RecordingMidiOut out{[&] { return seq_ptr->callback_count(); }};
    MidiOutPort port{{&out}};
    MidiSequencer seq{clock, port};
    seq_ptr = &seq;
    // Division 96 at 250000 us per quarter: one event every 250 ms.
    ASSERT_TRUE(seq.load_bytes(smf({track({{0, tempo(250000)},
                                           {0, {0x90, 60, 100}},
                                           {96, {0x80, 60, 0}},
                                           {96, {0x90, 62, 100}},
                                           {96, {0x80, 62, 0}},
                                           {0, kEnd}})})));
    seq.set_loop(false);
    ASSERT_TRUE(seq.play());
    ASSERT_TRUE(test::wait_until([&] { return out.records().size() >= 4; }, 3000));
    const uint64_t sleeps = seq.sleeps();
    const uint64_t periods = seq.callback_count();
    seq.stop();
    Notes notes;
    for (const auto& r : out.records())
        if (r.sysex.empty()) notes.emplace_back(r.when, r.message);
    ASSERT_GE(notes.size(), 4u);
    notes.resize(4);
    EXPECT_EQ(notes, (Notes{{0, msg(0x90, 60, 100)},
                            {250, msg(0x80, 60, 0)},
                            {500, msg(0x90, 62, 100)},
                            {750, msg(0x80, 62, 0)}}));
    EXPECT_GE(periods, 750u);
    EXPECT_LT(sleeps, periods / 10) << "the timer woke " << sleeps << " times in " << periods;
}

TEST(MidiSequencer, NoEndOfTrackStopsWhenTheDataRunsOut) {
    Rig rig;
    ASSERT_TRUE(rig.seq.load_bytes(smf({track({{0, {0x90, 60, 1}}, {96, {0x80, 60, 0}}})})));
    rig.seq.set_loop(false);
    ASSERT_TRUE(rig.seq.play());
    rig.run(1500, 10);
    EXPECT_EQ(rig.notes(), (Notes{{0, msg(0x90, 60, 1)}, {1000, msg(0x80, 60, 0)}}));
    EXPECT_FALSE(rig.seq.playing());
    EXPECT_FALSE(rig.seq.timer_running());
}

// A tick that is sending its events while stop runs must not mark the stopped sequencer
// as playing again when it finishes. The output holds the tick inside a note until stop
// has begun, so the order is forced rather than left to timing.
class HoldingMidiOut : public MidiOutDevice {
  public:
    explicit HoldingMidiOut(std::function<bool()> release) : release_(std::move(release)) {}
    void short_message(uint32_t message) override {
        if ((message & 0xF0) != 0x80) return;
        held_.store(true);
        test::wait_until(release_);
    }
    void long_message(std::span<const uint8_t>) override {}
    void reset() override {}
    bool held() const { return held_.load(); }

  private:
    std::function<bool()> release_;
    std::atomic<bool> held_{false};
};

TEST(MidiSequencer, StopIsFinalEvenDuringATick) {
    test::ManualClock clock;
    MidiSequencer* seq_ptr = nullptr;
    HoldingMidiOut out([&] { return !seq_ptr->playing(); });
    MidiOutPort port{{&out}};
    MidiSequencer seq(clock, port);
    seq_ptr = &seq;
    ASSERT_TRUE(
        seq.load_bytes(smf({track({{0, {0x90, 60, 1}}, {96, {0x80, 60, 0}}, {9600, kEnd}})})));
    ASSERT_TRUE(seq.play());
    clock.advance_us(1000);
    ASSERT_TRUE(test::wait_until([&] { return seq.playing(); }));
    clock.advance_us(1000 * 1000);  // the note-off is due at the 1000th tick
    ASSERT_TRUE(test::wait_until([&] { return out.held(); }));
    seq.stop();  // the held tick goes on once stop has cleared the flag
    EXPECT_FALSE(seq.playing());
    EXPECT_FALSE(seq.timer_running());
    EXPECT_TRUE(seq.play());  // a stop leaves the sequencer ready to play again
    seq.stop();
}

}  // namespace
}  // namespace lv::audio

namespace lv::audio {
namespace {
// After sleeping through idle periods the timer makes them up in one step: a long rest
// costs a handful of calls, not one per millisecond, and the count still follows the clock.
TEST(MultimediaTimer, IdlePeriodsAreMadeUpInOneStep) {
    struct RestingTimer : MultimediaTimer {
        using MultimediaTimer::MultimediaTimer;
        std::atomic<uint64_t> ticks{0}, skipped{0};
        void timer_tick() override { ++ticks; }
        uint64_t idle_periods() const override { return 100; }
        void skip_idle_periods(uint64_t n) override { skipped += n; }
    };
    platform::SystemClock clock;
    RestingTimer timer{clock};
    ASSERT_TRUE(timer.start_timer(1));
    ASSERT_TRUE(test::wait_until([&] { return timer.callback_count() >= 400; }, 3000));
    timer.stop_timer();
    const uint64_t calls = timer.callback_count();
    EXPECT_EQ(timer.ticks.load() + timer.skipped.load(), calls);
    EXPECT_GE(timer.skipped.load(), calls / 2);
    EXPECT_LT(timer.ticks.load(), calls / 10) << timer.ticks.load() << " ticks in " << calls;
}

}  // namespace
}  // namespace lv::audio
