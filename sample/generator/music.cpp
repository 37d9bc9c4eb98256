/*
 * Turns each row of a fixed table into a Standard MIDI File. compose_piece looks the row up,
 * writes tempo and metre to the first track, then calls melody, accompaniment, bass and, for rows
 * with drums, drums. Each of these walks the bars and reads that bar's chord degree from the row's
 * progression at bar % 8. Pitches are kept as scale steps and turned into keys by pitch_of, and
 * every random choice comes from a Random seeded by piece and bar, so the same index always gives
 * the same notes. Even indices become format 1 files with one track per part, odd ones a single
 * format 0 track.
 */
#include "music.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "authoring/midi_writer.h"
#include "random.h"

namespace sample {
namespace {

using lv::authoring::MidiTrackWriter;

// How the harmony channel plays each bar's chord; see accompaniment.
enum Style { Arpeggio, Block, Waltz, March };

// One row of kPieces. In every row, bars is a multiple of 8, so the progression repeats whole and
// the last bar always falls on a cadence bar (bar % 4 == 3).
struct Piece {
    const char* title;
    int bpm;
    int beats;  // per bar: 3 or 4
    int root;   // MIDI key of the tonic (octave 4)
    bool minor;
    // Read as progression[bar % 8], so a 24-bar piece plays it three times.
    std::array<int, 8> progression;  // scale degrees, one per bar
    int melody, harmony, bass;       // General MIDI programs
    Style style;
    bool drums;
    int bars;
};

// Degrees: 0 I, 1 ii, 2 iii, 3 IV, 4 V, 5 vi, 6 vii.
const Piece kPieces[kPieceCount] = {
    {"はじまりの予感", 72, 4, 62, false, {0, 4, 5, 3, 0, 4, 3, 4}, 46, 48, 42, Arpeggio, false, 16},
    {"港のランテルヌ", 84, 4, 64, false, {0, 5, 3, 4, 0, 5, 3, 4}, 73, 0, 32, Arpeggio, false, 24},
    {"潮風の町", 112, 4, 65, false, {0, 3, 4, 0, 5, 3, 4, 4}, 79, 24, 32, Arpeggio, true, 24},
    {"ミナのテーマ", 126, 4, 67, false, {0, 5, 1, 4, 0, 5, 3, 4}, 71, 4, 33, Block, true, 24},
    {"ソラのテーマ", 76, 3, 69, true, {0, 5, 3, 4, 0, 5, 6, 4}, 75, 46, 42, Waltz, false, 24},
    {"喫茶店『灯』", 96, 4, 62, false, {0, 1, 4, 0, 3, 2, 1, 4}, 11, 4, 32, Block, true, 16},
    {"灯台へ続く道", 88, 4, 64, true, {0, 3, 6, 2, 5, 1, 4, 4}, 73, 48, 42, Arpeggio, false, 16},
    {"夕凪", 66, 4, 60, false, {0, 2, 3, 4, 5, 3, 1, 4}, 68, 48, 42, Arpeggio, false, 16},
    {"祖母の縁側", 70, 3, 65, false, {0, 3, 0, 4, 0, 3, 4, 0}, 21, 24, 32, Waltz, false, 16},
    {"夜の静けさ", 60, 4, 57, true, {0, 5, 3, 4, 0, 5, 3, 4}, 89, 46, 42, Arpeggio, false, 16},
    {"どきどき", 138, 4, 67, false, {0, 4, 0, 4, 3, 4, 0, 4}, 13, 0, 33, March, true, 16},
    {"小さな秘密", 92, 3, 62, true, {0, 3, 4, 0, 5, 3, 4, 4}, 9, 46, 32, Waltz, false, 16},
    {"市場のにぎわい", 132, 4, 65, false, {0, 3, 4, 0, 0, 3, 4, 0}, 21, 24, 33, March, true, 16},
    {"神社の桜", 80, 4, 64, true, {0, 3, 4, 0, 5, 3, 4, 0}, 107, 46, 42, Arpeggio, false, 16},
    {"波の音を聴きながら",
     64,
     4,
     62,
     false,
     {0, 3, 0, 4, 5, 3, 1, 4},
     11,
     89,
     42,
     Arpeggio,
     false,
     16},
    {"思い出の欠片", 72, 4, 69, true, {0, 5, 3, 6, 2, 5, 1, 4}, 0, 48, 42, Arpeggio, false, 16},
    {"すれ違う心", 80, 4, 60, true, {0, 6, 5, 4, 3, 2, 1, 4}, 40, 48, 42, Block, false, 16},
    {"春祭り", 144, 4, 62, false, {0, 0, 3, 4, 0, 3, 4, 0}, 72, 21, 33, March, true, 24},
    {"灯がともる時", 70, 4, 64, false, {3, 4, 2, 5, 1, 4, 0, 0}, 48, 52, 42, Block, false, 16},
    {"約束", 76, 3, 67, false, {0, 2, 3, 4, 5, 3, 4, 0}, 73, 46, 42, Waltz, false, 24},
    {"さよならの前に", 68, 4, 62, true, {0, 3, 6, 2, 5, 1, 4, 0}, 68, 48, 42, Arpeggio, false, 16},
    {"もう一度、この町で",
     90,
     4,
     65,
     false,
     {0, 4, 5, 2, 3, 0, 1, 4},
     0,
     48,
     32,
     Arpeggio,
     false,
     16},
    {"星降る夜", 58, 3, 69, false, {0, 3, 0, 4, 5, 3, 4, 0}, 9, 89, 42, Waltz, false, 16},
    {"ランテルヌの灯",
     100,
     4,
     64,
     false,
     {0, 5, 3, 4, 0, 5, 3, 4},
     48,
     46,
     42,
     Arpeggio,
     false,
     16},
    {"エンディング　港の灯り",
     84,
     4,
     64,
     false,
     {0, 4, 5, 2, 3, 0, 3, 4},
     73,
     48,
     42,
     Arpeggio,
     false,
     40},
};

// Ticks per quarter note, also written as the file's division: an eighth is 240 ticks and a 4/4
// bar is 1920.
constexpr int kDivision = 480;
// Semitone offsets of the seven scale steps from the tonic, for major and natural minor.
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};

// Splits step into an octave and an index 0..6, rounding the octave down for negative steps. Step
// -1 gives octave (-1-6)/7 = -1 and index 6, so a major key yields root - 12 + 11, one semitone
// under the tonic; step 9 gives root + 12 + 4.
int pitch_of(const Piece& p, int step) {  // scale step (may be negative) -> MIDI key
    const auto& scale = p.minor ? kMinor : kMajor;
    const int octave = (step >= 0 ? step / 7 : (step - 6) / 7);
    return p.root + 12 * octave + scale[static_cast<size_t>(step - octave * 7)];
}

// True when step is the root, third or fifth of the triad on degree, counting modulo 7 with the
// result kept non-negative. Step 11 on degree 4 gives d = 0, the root; step 3 on degree 5 gives d
// = 5, which is not in the chord.
bool chord_tone(int step, int degree) {
    const int d = ((step - degree) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

// Rhythms of one bar, in eighth notes.
const std::vector<std::vector<int>>& rhythms(int beats) {
    // Every pattern fills exactly one bar: each four-beat one sums to 8 eighths and each
    // three-beat one to 6.
    static const std::vector<std::vector<int>> four = {
        {2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4}, {4, 2, 2}, {1, 1, 2, 2, 2}, {2, 2, 4}, {3, 1, 4}};
    static const std::vector<std::vector<int>> three = {
        {2, 2, 2}, {3, 1, 2}, {4, 2}, {2, 1, 1, 2}, {2, 4}};
    return beats == 3 ? three : four;
}

// The melody is a walk in scale steps that carries step from note to note and from bar to bar.
// Each bar reseeds its own Random from the piece index and motif_bar, so bars sharing a motif_bar
// draw the same rhythm and the same moves, but their pitches can still differ because the walk
// starts wherever the previous bar ended.
void melody(MidiTrackWriter& t, const Piece& p, int index, uint8_t ch) {
    const int bar_ticks = kDivision * p.beats;
    const int eighth = kDivision / 2;
    int step = 7;  // the tonic an octave up: a comfortable middle
    for (int bar = 0; bar < p.bars; ++bar) {
        const int degree = p.progression[static_cast<size_t>(bar % 8)];
        // Sections of eight bars: A, A (same motifs), B (new motifs), A.
        const int section = (bar / 8) % 4;
        // Every A section reuses the seeds of bars 0..7, while section B adds 100 so that its
        // seeds never meet theirs.
        const int motif_bar = bar % 8 + (section == 2 ? 100 : 0);
        Random r(static_cast<uint64_t>(index) * 1000 + static_cast<uint64_t>(motif_bar));
        // Bars 3 and 7 of every eight close a phrase. Bar 7 holds one note for the whole bar, and
        // bar 3 is given the long-short pattern set just below.
        const bool cadence = bar % 4 == 3;
        std::vector<int> rhythm = cadence ? std::vector<int>{p.beats * 2}
                                          : rhythms(p.beats)[static_cast<size_t>(r.below(
                                                static_cast<int>(rhythms(p.beats).size())))];
        if (cadence && bar % 8 == 3)
            rhythm = p.beats == 3 ? std::vector<int>{4, 2} : std::vector<int>{4, 2, 2};
        // For example, in a 4/4 bar 2 with rhythm {3, 1, 2, 2}, notes start at ticks 3840, 4560,
        // 4800 and 5280 and last 720, 240, 480 and 480 ticks before the 9/10 trim.
        int at = bar * bar_ticks;
        for (size_t n = 0; n < rhythm.size(); ++n) {
            // The first note is always strong, and a later one only if it starts on a beat and a
            // coin flip agrees. The flip is drawn only for on-beat notes, which keeps each motif's
            // draw sequence fixed.
            const bool strong = n == 0 || (at % kDivision == 0 && r.below(2) == 0);
            int move = r.below(5) - 2;  // a step or a small leap
            // In section B the walk gets one extra step towards step 9 on every note.
            if (section == 2) move += (step < 9 ? 1 : -1);
            // Steps 3..13 span about an octave and a half around the tonic an octave up.
            int next = std::clamp(step + move, 3, 13);
            if (strong || (cadence && n + 1 == rhythm.size())) {
                // Land on the nearest chord tone.
                for (int d = 0; d < 4; ++d) {
                    if (chord_tone(next + d, degree)) {
                        next += d;
                        break;
                    }
                    if (chord_tone(next - d, degree)) {
                        next -= d;
                        break;
                    }
                }
            }
            // Since the last bar is a cadence bar holding a single note, the piece closes on the
            // tonic an octave above root.
            if (bar + 1 == p.bars) next = 7;  // end on the tonic
            step = next;
            const int length = rhythm[n] * eighth;
            const uint8_t velocity = static_cast<uint8_t>(strong ? 96 : 80);
            // Each note sounds for 9/10 of its slot, so repeated pitches are heard as separate
            // notes.
            t.note(static_cast<uint32_t>(at), static_cast<uint32_t>(length * 9 / 10), ch,
                   static_cast<uint8_t>(pitch_of(p, step)), velocity);
            at += length;
        }
    }
}

// The chord is built from steps degree, degree + 2 and degree + 4, so all three notes stay in the
// key, major or minor.
void accompaniment(MidiTrackWriter& t, const Piece& p, uint8_t ch) {
    const int bar_ticks = kDivision * p.beats;
    for (int bar = 0; bar < p.bars; ++bar) {
        const int degree = p.progression[static_cast<size_t>(bar % 8)];
        const int chord[3] = {pitch_of(p, degree), pitch_of(p, degree + 2),
                              pitch_of(p, degree + 4)};
        const uint32_t at = static_cast<uint32_t>(bar * bar_ticks);
        switch (p.style) {
            case Arpeggio: {
                // Plays eighths in the order root, third, fifth, third, an octave below the chord.
                // Positions 2 and 6, the fifth, are lifted back up an octave.
                const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
                for (int e = 0; e < p.beats * 2; ++e)
                    t.note(at + static_cast<uint32_t>(e * kDivision / 2), kDivision / 2, ch,
                           static_cast<uint8_t>(chord[order[e % 8]] - 12 + (e % 4 == 2 ? 12 : 0)),
                           62);
                break;
            }
            case Block:
                // A chord held on beats 1 and 3, each two beats long less 20 ticks so that the
                // next chord re-strikes.
                for (int half = 0; half < p.beats; half += 2)
                    for (int k : chord)
                        t.note(at + static_cast<uint32_t>(half * kDivision), kDivision * 2 - 20, ch,
                               static_cast<uint8_t>(k - 12), 58);
                break;
            case Waltz:
                // Chords fall on beats 2 and 3 only, while the bass takes beat 1.
                for (int beat = 1; beat < 3; ++beat)
                    for (int k : chord)
                        t.note(at + static_cast<uint32_t>(beat * kDivision), kDivision - 40, ch,
                               static_cast<uint8_t>(k - 12), 54);
                break;
            case March:
                // Short chords fall on the eighth after each beat, between the drums' kick and
                // snare.
                for (int beat = 0; beat < p.beats; ++beat)
                    for (int k : chord)
                        t.note(at + static_cast<uint32_t>(beat * kDivision + kDivision / 2),
                               kDivision / 2 - 30, ch, static_cast<uint8_t>(k - 12), 56);
                break;
        }
    }
}

// Plays two octaves below the chord. In 3/4 it is one note on the downbeat; in 4/4 it is the root
// for two beats, then the chord's fifth (degree + 4) for two.
void bass(MidiTrackWriter& t, const Piece& p, uint8_t ch) {
    const int bar_ticks = kDivision * p.beats;
    for (int bar = 0; bar < p.bars; ++bar) {
        const int degree = p.progression[static_cast<size_t>(bar % 8)];
        const uint32_t at = static_cast<uint32_t>(bar * bar_ticks);
        const uint8_t root = static_cast<uint8_t>(pitch_of(p, degree) - 24);
        if (p.beats == 3) {
            t.note(at, kDivision - 20, ch, root, 80);
        } else {
            t.note(at, kDivision * 2 - 20, ch, root, 84);
            t.note(at + kDivision * 2, kDivision * 2 - 20, ch,
                   static_cast<uint8_t>(pitch_of(p, degree + 4) - 24), 76);
        }
    }
}

void drums(MidiTrackWriter& t, const Piece& p) {
    // Channel 9, counting from zero, is the General MIDI percussion channel, and keys 36, 38 and
    // 42 are its bass drum, snare and closed hi-hat.
    constexpr uint8_t kDrums = 9, kKick = 36, kSnare = 38, kHat = 42;
    const int bar_ticks = kDivision * p.beats;
    for (int bar = 0; bar < p.bars; ++bar) {
        const uint32_t at = static_cast<uint32_t>(bar * bar_ticks);
        // Hi-hat on every eighth, louder on the beat. Kick falls on even beats and snare on odd
        // ones, so a 3/4 bar plays kick, snare, kick.
        for (int e = 0; e < p.beats * 2; ++e)
            t.note(at + static_cast<uint32_t>(e * kDivision / 2), 60, kDrums, kHat,
                   e % 2 ? 40 : 60);
        for (int beat = 0; beat < p.beats; ++beat)
            t.note(at + static_cast<uint32_t>(beat * kDivision), 100, kDrums,
                   beat % 2 ? kSnare : kKick, beat % 2 ? 70 : 90);
    }
}

}  // namespace

// Builds the title list once, on first call. at() throws std::out_of_range for an index outside
// 0..24.
const std::string& piece_title(int index) {
    static const std::vector<std::string> titles = [] {
        std::vector<std::string> v;
        for (const Piece& p : kPieces) v.emplace_back(p.title);
        return v;
    }();
    return titles.at(static_cast<size_t>(index));
}

// index is used directly as an index into kPieces, so it must be 0..kPieceCount-1.
std::vector<uint8_t> compose_piece(int index) {
    const Piece& p = kPieces[index];
    // Length in ticks: a 16-bar 4/4 piece ends at 16 * 4 * 480 = 30720.
    const uint32_t end = static_cast<uint32_t>(p.bars * p.beats * kDivision);
    // Even pieces are format 1 (a conductor track and one track per part), odd ones
    // format 0 (everything in one track); both are what the runtime plays.
    const bool single = index % 2 == 1;
    // Format 1 needs a conductor plus melody, harmony and bass tracks, and a fifth track for
    // drums.
    std::vector<MidiTrackWriter> tracks(single ? 1 : (p.drums ? 5 : 4));
    MidiTrackWriter& conductor = tracks[0];
    conductor.track_name(0, "lantern sample");
    // Tempo is in microseconds per quarter note: 72 bpm gives 60000000 / 72 = 833333.
    conductor.tempo(0, static_cast<uint32_t>(60000000 / p.bpm));
    // The denominator is written as a power of two, and 2 means quarter notes, so this gives 4/4
    // or 3/4.
    conductor.time_signature(0, static_cast<uint8_t>(p.beats), 2);
    // Maps part track numbers onto the one track in format 0, so the same calls below serve both
    // formats.
    auto track = [&](size_t i) -> MidiTrackWriter& { return single ? tracks[0] : tracks[i]; };
    track(1).program_change(0, 0, static_cast<uint8_t>(p.melody));
    // Controller 7 is channel volume and 91 is reverb depth; each part sets its own balance.
    track(1).control_change(0, 0, 7, 100);
    track(1).control_change(0, 0, 91, 50);
    melody(track(1), p, index, 0);
    track(2).program_change(0, 1, static_cast<uint8_t>(p.harmony));
    track(2).control_change(0, 1, 7, 80);
    track(2).control_change(0, 1, 91, 60);
    accompaniment(track(2), p, 1);
    track(3).program_change(0, 2, static_cast<uint8_t>(p.bass));
    track(3).control_change(0, 2, 7, 90);
    bass(track(3), p, 2);
    if (p.drums) {
        track(4).control_change(0, 9, 7, 70);
        drums(track(4), p);
    }
    // Every track is closed at the same tick, so the file spans the full bar count even where a
    // last note is trimmed short.
    for (MidiTrackWriter& t : tracks) t.end_at(end);
    std::vector<uint8_t> bytes;
    std::string error;
    lv::authoring::MidiFileOptions options;
    options.format = single ? 0 : 1;
    options.division = kDivision;
    // Running status is turned on only for the single-track files.
    options.running_status = single;
    if (!lv::authoring::build_midi_file(tracks, options, bytes, error))
        throw std::runtime_error("piece " + std::to_string(index) + ": " + error);
    return bytes;
}

}  // namespace sample
