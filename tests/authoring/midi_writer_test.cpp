// Standard MIDI File writer: header fields, delta times, ordering at equal ticks, meta
// events and running status, checked against hand-written expected bytes.
#include "authoring/midi_writer.h"

#include <gtest/gtest.h>

namespace lv::authoring {
namespace {

using Bytes = std::vector<uint8_t>;

// MThd, a 6-byte length, then format, track count and division, each big-endian 16-bit. Only low
// bytes are set for format and tracks, which covers the values used here.
Bytes header(uint16_t format, uint16_t tracks, uint16_t division) {
    return {'M',
            'T',
            'h',
            'd',
            0,
            0,
            0,
            6,
            0,
            static_cast<uint8_t>(format),
            0,
            static_cast<uint8_t>(tracks),
            static_cast<uint8_t>(division >> 8),
            static_cast<uint8_t>(division)};
}

// MTrk with a big-endian 32-bit length whose top two bytes stay 0, enough for bodies under 64 KiB.
Bytes chunk(const Bytes& body) {
    Bytes out{'M',
              'T',
              'r',
              'k',
              0,
              0,
              static_cast<uint8_t>(body.size() >> 8),
              static_cast<uint8_t>(body.size())};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One track: tempo 500000 at 0, program 5 on channel 2, then two notes, the second
// starting where the first ends, and a controller change given last at tick 0.
MidiTrackWriter sample_track() {
    // Events are added out of time order, so the expected bytes only match if the writer sorts
    // them by tick.
    MidiTrackWriter t;
    t.note(0, 96, 2, 60, 100);
    t.note(96, 200, 2, 64, 90);
    t.program_change(0, 2, 5);
    t.tempo(0, 500000);
    t.control_change(0, 2, 7, 127);
    return t;
}

// Seven bits per byte, high bit set on every byte but the last. For example, 0x80 becomes 0x81
// 0x00 and 0x2000 (64 × 128) becomes 0xC0 0x00, while 0x0FFFFFFF is the largest value that fits in
// four bytes.
TEST(MidiWriter, VariableLengthQuantities) {
    const struct {
        uint32_t value;
        Bytes bytes;
    } rows[] = {
        {0, {0x00}},
        {0x40, {0x40}},
        {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},
        {0x2000, {0xC0, 0x00}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x81, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& r : rows) {
        Bytes out;
        append_variable_length(out, r.value);
        EXPECT_EQ(out, r.bytes) << std::hex << r.value;
    }
}

TEST(MidiWriter, FilesByFormatAndRunningStatus) {
    // Tick 0: meta first, then program and controller, then the note-on; tick 96: the
    // first note's off before the second's on; tick 296: the last off, then the end.
    const Bytes plain_track = {
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // tempo 500000
        0x00, 0xC2, 0x05,                          // program 5
        0x00, 0xB2, 0x07, 0x7F,                    // volume 127
        0x00, 0x92, 60,   100,                     // note on
        0x60, 0x82, 60,   64,                      // 96 ticks later: note off
        0x00, 0x92, 64,   90,                      // next note on
        0x81, 0x48, 0x82, 64,   64,                // 200 ticks later: off
        0x00, 0xFF, 0x2F, 0x00,
    };
    // With running status each note-off becomes a note-on with velocity 0, so the 0x92 status
    // repeats and can be left out.
    const Bytes running_track = {
        0x00,
        0xFF,
        0x51,
        0x03,
        0x07,
        0xA1,
        0x20,
        0x00,
        0xC2,
        0x05,
        0x00,
        0xB2,
        0x07,
        0x7F,
        0x00,
        0x92,
        60,
        100,
        0x60,
        60,
        0,  // off as on with velocity 0,
            // status left out
        0x00,
        64,
        90,
        0x81,
        0x48,
        64,
        0,
        0x00,
        0xFF,
        0x2F,
        0x00,
    };
    MidiTrackWriter conductor;
    conductor.tempo(0, 600000);
    conductor.time_signature(0, 3, 2);
    conductor.track_name(0, "T");
    conductor.end_at(1920);
    // 600000 is 0x0927C0. The time signature bytes are 3, 2, 24, 8, with 2 passed through as the
    // denominator's power of two. end_at(1920) gives the final delta 0x8F 0x00 (15 × 128).
    const Bytes conductor_track = {
        0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0, 0x00, 0xFF, 0x58, 0x04, 3,    2,
        24,   8,    0x00, 0xFF, 0x03, 0x01, 'T',  0x8F, 0x00, 0xFF, 0x2F, 0x00,  // end of track at
                                                                                 // 1920
    };
    struct Case {
        const char* what;
        std::vector<MidiTrackWriter> tracks;
        MidiFileOptions options;
        Bytes expected;
    };
    // In format 1 each track becomes its own chunk in the order given, the conductor first.
    const Case cases[] = {
        {"format 0",
         {sample_track()},
         {0, 96, false},
         concat({header(0, 1, 96), chunk(plain_track)})},
        {"format 0, running status",
         {sample_track()},
         {0, 96, true},
         concat({header(0, 1, 96), chunk(running_track)})},
        {"format 1",
         {conductor, sample_track()},
         {1, 480, false},
         concat({header(1, 2, 480), chunk(conductor_track), chunk(plain_track)})},
    };
    for (const Case& c : cases) {
        Bytes out;
        std::string error;
        ASSERT_TRUE(build_midi_file(c.tracks, c.options, out, error)) << c.what << ": " << error;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(MidiWriter, RunningStatusRestartsAfterAMetaEvent) {
    MidiTrackWriter t;
    t.note_on(0, 0, 60, 100);
    t.tempo(10, 400000);
    t.note_on(10, 0, 62, 100);
    t.note_on(20, 0, 64, 100);
    Bytes out;
    std::string error;
    ASSERT_TRUE(build_midi_file({t}, {0, 96, true}, out, error)) << error;
    // Skips the 14-byte header and the 8-byte chunk header.
    const Bytes body(out.begin() + 22, out.end());
    // The tempo 400000 is 0x061A80 with delta 10. A meta event breaks running status, so the
    // following note-on repeats 0x90.
    const Bytes expected = {
        0x00, 0x90, 60,   100,  0x0A, 0xFF, 0x51, 0x03,
        0x06, 0x1A, 0x80, 0x00, 0x90, 62,   100,  // stated again after the meta event
        0x0A, 64,   100,                          // then left out
        0x00, 0xFF, 0x2F, 0x00,
    };
    EXPECT_EQ(body, expected);
}

TEST(MidiWriter, RefusesWhatNoFileCanHold) {
    struct Case {
        const char* what;
        size_t tracks;
        MidiFileOptions options;
    };
    // Each refusal must also fill `error` and leave `out` empty.
    const Case cases[] = {
        {"format 0 with two tracks", 2, {0, 96, false}},
        {"no track", 0, {1, 96, false}},
        {"format 2", 1, {2, 96, false}},
        {"division 0", 1, {1, 0, false}},
        {"SMPTE division", 1, {1, 0x8000, false}},
    };
    for (const Case& c : cases) {
        std::vector<MidiTrackWriter> tracks(c.tracks, sample_track());
        Bytes out;
        std::string error;
        EXPECT_FALSE(build_midi_file(tracks, c.options, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
    MidiTrackWriter far;
    // 0x10000000 is one past the largest four-byte delta, so no file can hold this tick.
    far.note_on(0x10000000, 0, 60, 1);
    Bytes out;
    std::string error;
    EXPECT_FALSE(build_midi_file({far}, {}, out, error));
}

}  // namespace
}  // namespace lv::authoring
