// The SoundFont loaded on a thread of its own, and its cut kept for the next start: a hit,
// a SoundFont changed since, a damaged or misfitting kept file, a cache that cannot be
// written, and quitting while the load has not ended.
#include "audio/soundfont_bank.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include "audio/soundfont_cut_cache.h"
#include "audio_test_support.h"

namespace lv::audio {
namespace {

using Source = SoundFontBank::Source;

bool have_font() {
    return FluidSynthesizer::looks_like_soundfont(FluidSynthesizer::kDefaultSoundFont);
}

// A game's music folder and a copy of the General MIDI bank the test may change.
struct BankFixture {
    test::TempDir dir;
    std::string soundfont = dir.file("bank.sf2");
    std::string cache = dir.file("cache");
    std::set<int> programs;

    BankFixture() {
        const auto tune = test::read_bytes(test::data_path("tune.mid"));
        test::write_bytes(dir.file("midi/M07.mid"), tune);
        test::write_bytes(soundfont, test::read_bytes(FluidSynthesizer::kDefaultSoundFont));
        midi_programs_used({tune}, programs);
    }
    // Loads the bank as a start of the game does, into a synthesizer of its own. On return
    // its thread has ended, the cut's keeping included.
    Source start() const {
        FluidSynthesizer synth;
        SoundFontBank bank(synth);
        bank.start({soundfont, dir.file("midi"), cache});
        EXPECT_TRUE(bank.wait());
        EXPECT_TRUE(synth.ready());
        return bank.source();
    }
    std::string kept() const { return soundfont_cut_path(cache, soundfont, programs); }
    std::vector<uint8_t> kept_bytes() const { return test::read_bytes(kept()); }
    void write_kept(std::span<const uint8_t> bytes) const { test::write_bytes(kept(), bytes); }
};

// The time of the file's last change, moved by `seconds`.
void shift_mtime(const std::string& path, int seconds) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec += seconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(SoundFontBank, ASecondStartLoadsTheKeptCut) {
    if (!have_font()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    BankFixture s;
    EXPECT_EQ(s.start(), Source::Cut);
    ASSERT_TRUE(std::filesystem::exists(s.kept()));
    EXPECT_EQ(s.start(), Source::Cache);
    EXPECT_EQ(s.start(), Source::Cache);

    // What is read back is the cut itself, part for part.
    SoundFontSubset made, read;
    std::string error;
    ASSERT_TRUE(make_soundfont_subset(s.soundfont, s.programs, made, error)) << error;
    const auto key = soundfont_cut_key(s.soundfont, s.programs);
    ASSERT_TRUE(key);
    ASSERT_TRUE(load_soundfont_cut(s.kept(), *key, s.soundfont, read));
    EXPECT_EQ(read.path, s.soundfont);
    EXPECT_EQ(read.head, made.head);
    EXPECT_EQ(read.tail, made.tail);
    EXPECT_EQ(read.samples_offset, made.samples_offset);
    EXPECT_EQ(read.samples_size, made.samples_size);
    EXPECT_EQ(read.presets_kept, made.presets_kept);
    EXPECT_LT(std::filesystem::file_size(s.kept()), made.size() / 10);
}

// A SoundFont changed in place finds its old cut refused: the cut is made again from the
// new file and kept in place of the old one.
TEST(SoundFontBank, ACutIsMadeAnewWhenTheSoundFontChanges) {
    if (!have_font()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change;
    };
    const Case cases[] = {
        {"a byte of its header, same size and time",
         [](const std::string& path) {
             struct stat st {};
             ::stat(path.c_str(), &st);
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(48);  // in the bank's name in the INFO list
             f.put('#');
             f.close();
             struct timespec times[2] = {st.st_atim, st.st_mtim};
             ::utimensat(AT_FDCWD, path.c_str(), times, 0);
         }},
        {"its time only", [](const std::string& path) { shift_mtime(path, 10); }},
        {"bytes added after it",
         [](const std::string& path) {
             std::ofstream(path, std::ios::app | std::ios::binary) << "more";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BankFixture s;
        EXPECT_EQ(s.start(), Source::Cut);
        EXPECT_EQ(s.start(), Source::Cache);
        const auto old_key = soundfont_cut_key(s.soundfont, s.programs);
        c.change(s.soundfont);
        const auto new_key = soundfont_cut_key(s.soundfont, s.programs);
        ASSERT_TRUE(old_key && new_key);
        EXPECT_NE(*old_key, *new_key);
        SoundFontSubset cut;
        EXPECT_FALSE(load_soundfont_cut(s.kept(), *new_key, s.soundfont, cut));
        EXPECT_EQ(s.start(), Source::Cut);
        EXPECT_EQ(s.start(), Source::Cache);
    }
}

// A kept file that is not whole, not undamaged or does not fit the SoundFont is never
// loaded: the cut is made again and the file written anew.
TEST(SoundFontBank, ADamagedKeptCutIsMadeAnew) {
    if (!have_font()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>(std::vector<uint8_t>, const BankFixture&)> damage;
    };
    const Case cases[] = {
        {"empty", [](std::vector<uint8_t>, const BankFixture&) { return std::vector<uint8_t>{}; }},
        {"cut in half",
         [](std::vector<uint8_t> b, const BankFixture&) {
             b.resize(b.size() / 2);
             return b;
         }},
        {"one byte changed",
         [](std::vector<uint8_t> b, const BankFixture&) {
             b[b.size() / 2] ^= 0x40;
             return b;
         }},
        {"another magic",
         [](std::vector<uint8_t> b, const BankFixture&) {
             b[7] = '9';
             return b;
         }},
        {"checksum right, samples past the SoundFont's end",
         [](std::vector<uint8_t>, const BankFixture& s) {
             SoundFontSubset cut;
             std::string error;
             make_soundfont_subset(s.soundfont, s.programs, cut, error);
             cut.samples_offset = std::filesystem::file_size(s.soundfont);
             return encode_soundfont_cut(cut, *soundfont_cut_key(s.soundfont, s.programs));
         }},
        {"checksum right, preset data that is no list",
         [](std::vector<uint8_t>, const BankFixture& s) {
             SoundFontSubset cut;
             std::string error;
             make_soundfont_subset(s.soundfont, s.programs, cut, error);
             std::fill(cut.tail.begin(), cut.tail.begin() + 12, uint8_t{0xEE});
             return encode_soundfont_cut(cut, *soundfont_cut_key(s.soundfont, s.programs));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BankFixture s;
        EXPECT_EQ(s.start(), Source::Cut);
        const std::vector<uint8_t> good = s.kept_bytes();
        s.write_kept(c.damage(good, s));
        EXPECT_EQ(s.start(), Source::Cut);
        EXPECT_EQ(s.kept_bytes(), good);
        EXPECT_EQ(s.start(), Source::Cache);
    }
}

// A cache folder that cannot be made only costs the cut at every start.
TEST(SoundFontBank, ACacheThatCannotBeWrittenIsSkipped) {
    if (!have_font()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    BankFixture s;
    test::write_bytes(s.dir.file("plain"), std::vector<uint8_t>{'x'});
    s.cache = s.dir.file("plain/cache");
    EXPECT_EQ(s.start(), Source::Cut);
    EXPECT_EQ(s.start(), Source::Cut);
    EXPECT_FALSE(std::filesystem::exists(s.kept()));
}

// Without the music's programs (a MIDI file that cannot be read) every preset is kept.
TEST(SoundFontBank, WithoutTheProgramsEveryPresetIsLoaded) {
    if (!have_font()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    BankFixture s;
    test::write_bytes(s.dir.file("midi/M08.mid"), std::vector<uint8_t>{'n', 'o'});
    FluidSynthesizer synth;
    SoundFontBank bank(synth);
    bank.start({s.soundfont, s.dir.file("midi"), s.cache});
    ASSERT_TRUE(bank.wait());
    SoundFontSubset whole;
    std::string error;
    ASSERT_TRUE(make_soundfont_subset(s.soundfont, {0}, whole, error));
    EXPECT_GT(whole.presets_total, 100u);
    EXPECT_EQ(synth.presets_loaded(), whole.presets_total);
}

// A file that only begins as a SoundFont loads nothing and says why.
TEST(SoundFontBank, ASoundFontThatCannotBeReadLoadsNothing) {
    BankFixture s;
    std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F', 200, 0, 0, 0, 's', 'f', 'b', 'k'};
    bytes.resize(40, 0xEE);
    test::write_bytes(s.soundfont, bytes);
    FluidSynthesizer synth;
    SoundFontBank bank(synth);
    bank.start({s.soundfont, s.dir.file("midi"), s.cache});
    EXPECT_FALSE(bank.wait());
    EXPECT_FALSE(synth.ready());
    EXPECT_EQ(bank.source(), Source::None);
    EXPECT_NE(bank.error().find("bank.sf2 cannot be read"), std::string::npos) << bank.error();
    EXPECT_FALSE(std::filesystem::exists(s.cache));
}

// Quitting before the load has begun (held) or while it runs neither hangs nor leaves the
// thread behind.
TEST(SoundFontBank, QuittingDuringTheLoadEndsIt) {
    if (!have_font()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "loading");
        BankFixture s;
        FluidSynthesizer synth;
        SoundFontBank bank(synth);
        bank.hold(held);
        bank.start({s.soundfont, s.dir.file("midi"), s.cache});
        EXPECT_TRUE(bank.started());
        if (held) {
            EXPECT_FALSE(bank.done());
        }
    }
}

TEST(SoundFontBank, WaitingBeforeAStartFindsNothing) {
    FluidSynthesizer synth;
    SoundFontBank bank(synth);
    EXPECT_FALSE(bank.started());
    EXPECT_FALSE(bank.done());
    EXPECT_FALSE(bank.wait());
    EXPECT_EQ(bank.source(), Source::None);
}

}  // namespace
}  // namespace lv::audio
