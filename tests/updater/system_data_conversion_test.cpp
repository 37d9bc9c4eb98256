/*
 * Tests the conversion of sys_.dat from the older layout (608-byte block, then persistent data) to
 * the current one: a 48-byte header, a 1016-byte settings block, then the old persistent data byte
 * for byte. plan_conversion gets the installed font faces and the current mixer volumes through
 * the two callbacks in ConversionInputs. It keeps the player's settings when their font begins
 * with an installed face; otherwise it writes the defaults with those volumes. A current file is
 * left alone, empty input counts as missing, and a damaged file is replaced by the defaults plus
 * whatever records parsed whole.
 */
#include "updater/system_data_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "old_system_data.h"
#include "persist/file_identity.h"
#include "persist/system_data.h"
#include "support/sjis.h"

namespace lv::updater {
namespace {

using test::put32;

// The header every converted file starts with, written out byte by byte.
std::vector<uint8_t> header() {
    std::vector<uint8_t> h = {'L',  'a',  'n',  't',  'e', 'r', 'n', 'e', 0x82, 0xD5,
                              0x82, 0xE7, 0x82, 0xB7, 'V', 'o', 'i', 'c', 'e'};
    h.resize(24, ' ');
    const char version[] = "0.0.0.0";
    h.insert(h.end(), version, version + 7);
    h.resize(48, ' ');
    return h;
}

// Fields of the new block beyond the old 608 bytes are filled the same way whether settings are
// kept or reset; 888 + 32 × 4 = 1016 ends exactly at the block's end.
void put_pad_defaults(persist::SettingsBlock& b) {
    std::memcpy(&b[609], "NO_PAD", 6);
    for (int i = 0; i < 32; ++i) put32(&b[888 + 4 * i], 48 + i);
}

// Each lambda captures its value by copy, so the returned inputs do not depend on the arguments
// staying alive.
ConversionInputs inputs(std::vector<std::string> faces, persist::MixerVolumes volumes) {
    return {[faces] { return faces; }, [volumes] { return volumes; }};
}

TEST(SystemDataConversion, KeepsThePlayersSettingsWhenTheFontIsInstalled) {
    const auto old = test::player_block("IPAGothic");
    persist::SettingsBlock want{};
    // Only bytes 0..6 carry over; the unused byte 7 (0x77 in the old block) stays zero.
    const uint8_t front[] = {0, 1, 1, 1, 1, 4, 5};
    std::memcpy(want.data(), front, sizeof front);
    put32(&want[8], 4);
    // The font name arrives without the 0x5A filler that followed it in the old block.
    std::memcpy(&want[13], "IPAGothic", 10);
    // Volumes carry over as stored, negative ones included: for i = 4, 5000 - 7000 gives -2000.
    for (int i = 0; i < 6; ++i) put32(&want[48 + 4 * i], 1000 * (i + 1) - (i >= 4 ? 7000 : 0));
    // Bytes 45 and 46 stay 0 as in the old block, while byte 47 and the unused 72..74 come out
    // zero.
    for (int i = 75; i <= 83; ++i) want[i] = static_cast<uint8_t>(i % 2);
    put32(&want[84], 7);
    put32(&want[88], 12);
    put32(&want[92], 8);
    // Both names lose the 0x41 and 0x42 filler behind their terminators.
    std::memcpy(&want[96], "auto", 5);
    std::memcpy(&want[352], "mine", 5);
    put_pad_defaults(want);

    EXPECT_EQ(convert_keeping_settings(old), want);

    // Through the whole file: header, block, then the old persistent data unchanged.
    const auto rest = test::persistent_data({{0, 5}, {1999, -3}});
    const Conversion c = plan_conversion(test::old_system_data(old, rest),
                                         inputs({"IPAMincho", "IPAGoth"}, {9, 9, 9, 9}));
    ASSERT_EQ(c.kind, Conversion::Kind::Convert);
    EXPECT_TRUE(c.kept_settings);
    std::vector<uint8_t> file = header();
    file.insert(file.end(), want.begin(), want.end());
    file.insert(file.end(), rest.begin(), rest.end());
    EXPECT_EQ(c.bytes, file);
}

TEST(SystemDataConversion, GivesTheDefaultsWithTodaysMixerVolumesOtherwise) {
    const auto old = test::player_block("Missing Face");
    persist::SettingsBlock want{};
    // The defaults ignore the old block; only the four mixer volumes come from the inputs, placed
    // in the order the comments below give.
    const uint8_t front[] = {1, 1, 0, 0, 0, 2, 2};
    std::memcpy(want.data(), front, sizeof front);
    put32(&want[8], 6);
    want[12] = 1;
    const std::string gothic = test::sjis("ＭＳ ゴシック");
    std::memcpy(&want[13], gothic.data(), gothic.size());
    want[45] = 1;
    want[46] = 1;
    put32(&want[48], 11);  // speaker
    put32(&want[52], 22);  // MIDI
    put32(&want[56], 33);  // WAVE
    put32(&want[60], 44);  // CD
    std::memset(&want[75], 1, 9);
    put32(&want[84], 99);
    // The default names are stored Shift-JIS encoded, as the old layout held text.
    const std::string auto_save = test::sjis("オートセーブ"), save = test::sjis("セーブデータ");
    std::memcpy(&want[96], auto_save.data(), auto_save.size());
    std::memcpy(&want[352], save.data(), save.size());
    put_pad_defaults(want);

    const auto rest = test::persistent_data({{3, 77}});
    const Conversion c =
        plan_conversion(test::old_system_data(old, rest), inputs({"IPAGothic"}, {11, 22, 33, 44}));
    ASSERT_EQ(c.kind, Conversion::Kind::Convert);
    EXPECT_FALSE(c.kept_settings);
    std::vector<uint8_t> file = header();
    file.insert(file.end(), want.begin(), want.end());
    file.insert(file.end(), rest.begin(), rest.end());
    EXPECT_EQ(c.bytes, file);
}

TEST(SystemDataConversion, TheFontMatchesWhenItBeginsWithAnInstalledFace) {
    const auto old = test::player_block("IPAGothic");
    // A face matches when the stored name begins with it, case counting. IPA matches IPAGothic;
    // IPAGothicX, ipagothic, an empty face and an empty list do not.
    EXPECT_TRUE(font_installed(old, {"IPAGothic"}));
    EXPECT_TRUE(font_installed(old, {"X", "IPA"}));
    EXPECT_FALSE(font_installed(old, {"IPAGothicX"}));
    EXPECT_FALSE(font_installed(old, {"ipagothic"}));
    EXPECT_FALSE(font_installed(old, {""}));
    EXPECT_FALSE(font_installed(old, {}));
}

TEST(SystemDataConversion, ACurrentFileIsLeftAsItIs) {
    persist::SystemData data;
    data.persistent_flags[4] = 9;
    const auto current = persist::serialize_system_data(data, 1);
    bool asked = false;
    // Both callbacks set asked, so the last check proves a current file is recognised from its
    // bytes alone, without querying fonts or volumes.
    ConversionInputs watch{[&] {
                               asked = true;
                               return std::vector<std::string>{};
                           },
                           [&] {
                               asked = true;
                               return persist::MixerVolumes{};
                           }};
    const Conversion c = plan_conversion(current, watch);
    EXPECT_EQ(c.kind, Conversion::Kind::Current);
    EXPECT_TRUE(c.bytes.empty());
    EXPECT_FALSE(asked);
    // Empty bytes mean there is no file at all.
    EXPECT_EQ(plan_conversion({}, watch).kind, Conversion::Kind::Missing);
}

TEST(SystemDataConversion, DamagedFilesAreReplacedWithTheDefaultsAndWhatCouldBeRead) {
    const auto old = test::player_block("IPAGothic");
    const auto rest = test::persistent_data({{10, 123}, {1999, -3}});
    auto file = test::old_system_data(old, rest);
    const persist::MixerVolumes volumes{11, 22, 33, 44};
    const persist::Settings defaults = persist::default_settings(volumes);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Flag 10 and the entries of the read-text record as the new file holds them;
        // nullopt where the damage leaves them to the reader's judgement.
        std::optional<int32_t> flag10;
        std::optional<size_t> read_texts;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"shorter than the block", std::vector<uint8_t>(file.begin(), file.begin() + 607), 0, 0});
    cases.push_back({"block only", std::vector<uint8_t>(file.begin(), file.begin() + 608), 0, 0});
    // The flags that stand whole before the cut are kept.
    cases.push_back(
        {"flags cut", std::vector<uint8_t>(file.begin(), file.begin() + 608 + 7999), 123, 0});
    // Without the final ending byte everything else parses, so both read-text entries survive
    // while ending_seen is 0.
    cases.push_back({"no ending flag", std::vector<uint8_t>(file.begin(), file.end() - 1), 123, 2});
    auto huge_count = file;
    // The read-text count sits right after the 8000 flag bytes.
    put32(&huge_count[608 + 8000], 0x10000000);
    cases.push_back({"read-text count beyond the data", huge_count, 123, std::nullopt});
    auto long_name = file;
    // Skipping the count (4) and two entries (16) reaches the picture count; 4 bytes on lies the
    // first name's length.
    put32(&long_name[608 + 8000 + 4 + 16 + 4], 5000);
    cases.push_back({"picture name beyond the data", long_name, 123, 2});
    // A current header with a wrong version is an old file that does not parse.
    auto wrong_version = persist::serialize_system_data(persist::SystemData{}, 1);
    // Offset 24 is the first character of the version text in the header.
    wrong_version[24] = '1';
    wrong_version.resize(700);
    cases.push_back({"save-file version", wrong_version, std::nullopt, std::nullopt});

    for (const Case& c : cases) {
        const Conversion r = plan_conversion(c.bytes, inputs({"IPAGothic"}, volumes));
        ASSERT_EQ(r.kind, Conversion::Kind::Replace) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_FALSE(r.kept_settings) << c.what;
        // What the runtime reads from the new file: its defaults, and the records that
        // survived.
        persist::SystemData read;
        // Whatever the damage, the replacement must parse as a current file holding the defaults
        // built from the same volumes.
        ASSERT_TRUE(persist::parse_system_data(r.bytes, volumes, read)) << c.what;
        EXPECT_EQ(read.settings, defaults) << c.what;
        if (c.flag10) {
            EXPECT_EQ(read.persistent_flags[10], *c.flag10) << c.what;
        }
        if (c.read_texts) {
            EXPECT_EQ(read.read_map.size(), *c.read_texts) << c.what;
        }
        EXPECT_EQ(read.ending_seen, 0) << c.what;
    }

    // Bytes left behind a shorter write are carried along; they do not make it damaged.
    auto tail = file;
    // One byte past the ending flag; even with no faces and zero volumes, the kind stays Convert.
    tail.push_back(0xEE);
    EXPECT_EQ(plan_conversion(tail, inputs({}, {})).kind, Conversion::Kind::Convert);
}

TEST(SystemDataConversion, TheConvertedFileIsWhatTheRuntimeReads) {
    const auto old = test::player_block("IPAGothic");
    const Conversion c =
        plan_conversion(test::old_system_data(old, test::persistent_data({{10, 123}, {1999, -3}})),
                        inputs({"IPAGothic"}, {}));
    persist::SystemData read;
    // The flags, both read-text entries, the picture pair (second name ev01a) and the ending byte
    // all survive. Among the kept settings is message_speed 4, while the old new-game confirmation
    // is dropped.
    ASSERT_TRUE(persist::parse_system_data(c.bytes, {}, read));
    EXPECT_EQ(read.persistent_flags[10], 123);
    EXPECT_EQ(read.persistent_flags[1999], -3);
    EXPECT_EQ(read.read_map.size(), 2u);
    ASSERT_EQ(read.seen_pictures.size(), 1u);
    EXPECT_EQ(read.seen_pictures[0].second, "ev01a");
    EXPECT_EQ(read.ending_seen, 1);
    EXPECT_EQ(read.settings.message_speed, 4);
    EXPECT_EQ(read.settings.confirm_new_game, 0);
    EXPECT_EQ(persist::text_of(read.settings.save_comment), "mine");
}

}  // namespace
}  // namespace lv::updater
