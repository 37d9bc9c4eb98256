/*
 * Tests the fixed-size settings block and the files built around it. serialize_settings and
 * deserialize_settings map Settings to a kSettingsBlockSize byte array field by field.
 * read_settings and write_settings add a 48-byte header made of the title and system data version
 * fields, and write_settings_at_exit wraps writing in shutdown hooks. The tests pin each field's
 * offset and bytes, the byte-for-byte round trip, the header check with its fallback to defaults,
 * and the rule that picks the written window mode.
 */
#include "persist/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "persist/file_identity.h"
#include "persist/settings_store.h"
#include "support/sjis.h"

namespace lv::persist {
namespace {

using lv::test::sjis;
using Bytes = std::vector<uint8_t>;

// The volumes are all different so that a swapped field shows up; the block at offset 48 stores
// them in speaker, MIDI, wave, CD order.
const MixerVolumes kSystem{40000, 30000, 20000, 10000};

// Pads a text with spaces to a 24-byte identity field; s must not be longer than 24 bytes.
std::string padded(const std::string& s) {
    return s + std::string(24 - s.size(), ' ');
}

TEST(SettingsTexts, AreTheExactShiftJisBytes) {
    // Identity fields are padded with spaces, not NULs; the second check pins the Shift-JIS bytes
    // without relying on the sjis() helper.
    EXPECT_EQ(std::string(kTitleField.begin(), kTitleField.end()),
              padded(sjis("LanterneぷらすVoice")));
    EXPECT_EQ(std::string(kTitleField.begin(), kTitleField.begin() + 14),
              "Lanterne\x82\xD5\x82\xE7\x82\xB7");
    EXPECT_EQ(std::string(kSystemDataVersionField.begin(), kSystemDataVersionField.end()),
              padded("0.0.0.0"));
    EXPECT_EQ(std::string(kSaveFileVersionField.begin(), kSaveFileVersionField.end()),
              padded("1.0.0.0"));
    EXPECT_EQ(kDefaultFontFace, sjis("ＭＳ ゴシック"));
    EXPECT_EQ(kDefaultAutoSaveComment, sjis("オートセーブ"));
    EXPECT_EQ(kDefaultSaveComment, sjis("セーブデータ"));
}

// Offset, then the bytes expected there in the default block.
struct Expect {
    size_t offset;
    Bytes bytes;
};

// A NUL-filled field of size bytes that starts with text; text must fit.
Bytes text_field_bytes(std::string_view text, size_t size) {
    Bytes b(size, 0);
    std::copy(text.begin(), text.end(), b.begin());
    return b;
}

TEST(Settings, DefaultBlockHasTheDocumentedBytes) {
    // The table walks the block in order with no gaps, so covered equal to kSettingsBlockSize
    // means every default byte is checked.
    const SettingsBlock block = serialize_settings(default_settings(kSystem));
    Bytes pads;
    // The default pad assignment is 32 little-endian words holding 48 through 79.
    for (int i = 0; i < 32; ++i) pads.insert(pads.end(), {static_cast<uint8_t>(48 + i), 0, 0, 0});
    // The volumes at 48 are kSystem stored low byte first, so 40000 (0x9C40) is 40 9C 00 00. The
    // default auto-save slot at 84 is 99, and the default texts are Shift-JIS, NUL-padded.
    const Expect expected[] = {
        {0, {1, 1, 0, 0, 0, 2, 2, 0}},  // directdraw, sound, directmusic, no music, keep, speeds
        {8, {6, 0, 0, 0}},              // antialias level
        {12, {1}},                      // drop shadow
        {13, text_field_bytes(sjis("ＭＳ ゴシック"), 32)},
        {45, {1, 1, 0}},  // windowed, confirm exit, confirm new game
        {48, {0x40, 0x9C, 0, 0, 0x30, 0x75, 0, 0, 0x20, 0x4E, 0, 0, 0x10, 0x27, 0, 0}},
        {64, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // voice, se volume, unused
        {75, {1, 1, 1, 1, 1, 1, 1, 1, 1}},        // save/load dialog options, auto-save on
        {84, {99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {96, text_field_bytes(sjis("オートセーブ"), 256)},
        {352, text_field_bytes(sjis("セーブデータ"), 256)},
        {608, {0}},
        {609, text_field_bytes("NO_PAD", 263)},
        {872, Bytes(16, 0)},
        {888, pads},
    };
    size_t covered = 0;
    for (const auto& e : expected) {
        EXPECT_EQ(Bytes(block.begin() + e.offset, block.begin() + e.offset + e.bytes.size()),
                  e.bytes)
            << "at offset " << e.offset;
        covered += e.bytes.size();
    }
    EXPECT_EQ(covered, kSettingsBlockSize);
}

// Each field changed alone must change exactly its own bytes.
struct FieldCase {
    const char* name;
    size_t offset;
    size_t size;
    std::function<void(Settings&)> change;
};

// Each case sets one field to a value unlike its default. It then checks that no byte outside the
// field's range moved, that some byte inside did, and that deserializing gives back the changed
// Settings. The sizes add up to the whole block.
TEST(Settings, EachFieldLivesAtItsOffset) {
    const FieldCase cases[] = {
        {"use_directdraw", 0, 1, [](Settings& s) { s.use_directdraw = 0; }},
        {"sound_on", 1, 1, [](Settings& s) { s.sound_on = 0; }},
        {"use_directmusic", 2, 1, [](Settings& s) { s.use_directmusic = 1; }},
        {"no_music", 3, 1, [](Settings& s) { s.no_music = 1; }},
        {"keep_window_mode", 4, 1, [](Settings& s) { s.keep_window_mode = 1; }},
        {"message_speed", 5, 1, [](Settings& s) { s.message_speed = 5; }},
        {"effect_speed", 6, 1, [](Settings& s) { s.effect_speed = 0; }},
        {"unused_7", 7, 1, [](Settings& s) { s.unused_7 = 0x77; }},
        {"antialias_level", 8, 4, [](Settings& s) { s.antialias_level = -0x1234567; }},
        {"drop_shadow", 12, 1, [](Settings& s) { s.drop_shadow = 0; }},
        {"font_face", 13, 32, [](Settings& s) { s.font_face.fill('x'); }},
        {"windowed", 45, 1, [](Settings& s) { s.windowed = 0; }},
        {"confirm_exit", 46, 1, [](Settings& s) { s.confirm_exit = 0; }},
        {"confirm_new_game", 47, 1, [](Settings& s) { s.confirm_new_game = 1; }},
        {"speaker_volume", 48, 4, [](Settings& s) { s.speaker_volume = 0x01020304; }},
        {"midi_volume", 52, 4, [](Settings& s) { s.midi_volume = 0x01020304; }},
        {"wave_volume", 56, 4, [](Settings& s) { s.wave_volume = 0x01020304; }},
        {"cd_volume", 60, 4, [](Settings& s) { s.cd_volume = 0x01020304; }},
        {"voice_volume", 64, 4, [](Settings& s) { s.voice_volume = -100; }},
        {"se_volume", 68, 4, [](Settings& s) { s.se_volume = -100; }},
        {"unused_72", 72, 3,
         [](Settings& s) {
             s.unused_72 = {1, 2, 3};
         }},
        {"save_confirm_overwrite", 75, 1, [](Settings& s) { s.save_confirm_overwrite = 0; }},
        {"save_close_on_double_click", 76, 1,
         [](Settings& s) { s.save_close_on_double_click = 0; }},
        {"save_select_last", 77, 1, [](Settings& s) { s.save_select_last = 0; }},
        {"save_select_skip_auto", 78, 1, [](Settings& s) { s.save_select_skip_auto = 0; }},
        {"load_confirm", 79, 1, [](Settings& s) { s.load_confirm = 0; }},
        {"load_close_on_double_click", 80, 1,
         [](Settings& s) { s.load_close_on_double_click = 0; }},
        {"load_select_last", 81, 1, [](Settings& s) { s.load_select_last = 0; }},
        {"load_select_skip_auto", 82, 1, [](Settings& s) { s.load_select_skip_auto = 0; }},
        {"auto_save_on", 83, 1, [](Settings& s) { s.auto_save_on = 0; }},
        {"auto_save_slot", 84, 4, [](Settings& s) { s.auto_save_slot = 0x11223344; }},
        {"last_saved_slot", 88, 4, [](Settings& s) { s.last_saved_slot = 0x11223344; }},
        {"last_any_saved_slot", 92, 4, [](Settings& s) { s.last_any_saved_slot = 0x11223344; }},
        {"auto_save_comment", 96, 256, [](Settings& s) { s.auto_save_comment.fill('c'); }},
        {"save_comment", 352, 256, [](Settings& s) { s.save_comment.fill('c'); }},
        {"pad_enabled", 608, 1, [](Settings& s) { s.pad_enabled = 1; }},
        {"pad_name", 609, 263, [](Settings& s) { s.pad_name.fill('p'); }},
        {"pad_guid", 872, 16, [](Settings& s) { s.pad_guid.fill(0xFE); }},
        {"pad_assignment", 888, 128, [](Settings& s) { s.pad_assignment.fill(0x7F7F7F7F); }},
    };
    // base is the default block that every case is compared to.
    const Settings base = default_settings(kSystem);
    const SettingsBlock before = serialize_settings(base);
    size_t covered = 0;
    for (const auto& c : cases) {
        Settings changed = base;
        c.change(changed);
        const SettingsBlock after = serialize_settings(changed);
        // Bytes outside [offset, offset + size) must equal the default block.
        for (size_t i = 0; i < kSettingsBlockSize; ++i) {
            const bool inside = i >= c.offset && i < c.offset + c.size;
            if (!inside) {
                EXPECT_EQ(after[i], before[i]) << c.name << " touched byte " << i;
            }
        }
        EXPECT_NE(Bytes(after.begin() + c.offset, after.begin() + c.offset + c.size),
                  Bytes(before.begin() + c.offset, before.begin() + c.offset + c.size))
            << c.name;
        EXPECT_EQ(deserialize_settings(after), changed) << c.name;
        covered += c.size;
    }
    EXPECT_EQ(covered, kSettingsBlockSize);
}

// Bytes come from a fixed linear congruential generator, taking bits 16 to 23 of each state, so
// every run tests the same block. Every byte, unused ones included, must survive deserializing and
// serializing again.
TEST(Settings, AnyBlockRoundTripsByteForByte) {
    SettingsBlock block;
    uint32_t x = 12345;
    for (auto& b : block) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 16);
    EXPECT_EQ(serialize_settings(deserialize_settings(block)), block);
}

TEST(Settings, IntegersAreLittleEndianAndSigned) {
    Settings s;
    s.voice_volume = -2;
    const SettingsBlock block = serialize_settings(s);
    // -2 is FE FF FF FF: two's complement, stored low byte first.
    EXPECT_EQ(Bytes(block.begin() + 64, block.begin() + 68), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(deserialize_settings(block).voice_volume, -2);
}

TEST(Settings, TextFieldsCutAndTerminate) {
    std::array<char, 8> field{};
    // An 8-byte field keeps 7 characters plus a NUL.
    set_text(field, "0123456789");
    EXPECT_EQ(text_of(field), "0123456");
    EXPECT_EQ(field[7], '\0');
    field.fill('z');
    EXPECT_EQ(text_of(field).size(), 8u) << "an unterminated field is read to its end";
}

// Builds the 48-byte header: the title field, then the version field.
Bytes identity(const IdentityField& title, const IdentityField& version) {
    Bytes b(title.begin(), title.end());
    b.insert(b.end(), version.begin(), version.end());
    return b;
}

// Only the title with the system data version is accepted. On any refusal live is reset to
// default_settings(kSystem), so the effect_speed of 4 set beforehand is lost either way. sound_on
// ends as 1 even though the stored block holds 0.
TEST(ReadSettings, TakesTheBlockOnlyBehindTheRightHeader) {
    Settings stored = default_settings({1, 2, 3, 4});
    stored.message_speed = 5;
    stored.sound_on = 0;
    const SettingsBlock block = serialize_settings(stored);
    const Bytes good_header = identity(kTitleField, kSystemDataVersionField);
    IdentityField one_space_off = kTitleField;
    one_space_off[23] = '_';

    struct Case {
        const char* name;
        Bytes file;
        bool loaded;
    };
    Bytes good = good_header;
    good.insert(good.end(), block.begin(), block.end());
    Bytes save_version = identity(kTitleField, kSaveFileVersionField);
    save_version.insert(save_version.end(), block.begin(), block.end());
    Bytes bad_title = identity(one_space_off, kSystemDataVersionField);
    bad_title.insert(bad_title.end(), block.begin(), block.end());
    // 608 block bytes with no header, padded to 8608 bytes, are refused because the first 48 bytes
    // are not the header; the 30-byte case is shorter than the header.
    Bytes older_layout(block.begin(), block.begin() + 608);  // block without title and version
    older_layout.resize(608 + 8000, 0);
    const Case cases[] = {
        {"missing or empty", {}, false},
        {"shorter than the header", Bytes(good_header.begin(), good_header.begin() + 30), false},
        {"save-file version", save_version, false},
        {"title with one space replaced", bad_title, false},
        {"older layout", older_layout, false},
        {"valid", good, true},
    };
    for (const auto& c : cases) {
        ByteReader in(c.file);
        // live starts with one changed field, to show that read_settings replaces every field.
        Settings live;
        live.effect_speed = 4;
        EXPECT_EQ(read_settings(in, kSystem, live), c.loaded) << c.name;
        Settings expected = c.loaded ? stored : default_settings(kSystem);
        expected.sound_on = 1;
        EXPECT_EQ(live, expected) << c.name;
    }
}

// A block cut after 50 bytes is still accepted; fields beyond the cut keep their defaults,
// including cd_volume from kSystem and auto_save_slot 99.
TEST(ReadSettings, AShortBlockKeepsDefaultsBehindItsEnd) {
    Settings stored;
    stored.message_speed = 4;   // offset 5, inside what is kept
    stored.auto_save_slot = 7;  // offset 84, behind the cut
    const SettingsBlock block = serialize_settings(stored);
    Bytes file = identity(kTitleField, kSystemDataVersionField);
    // 50 bytes cover offsets 0 to 49, so message_speed at 5 is read and auto_save_slot at 84 is
    // not.
    file.insert(file.end(), block.begin(), block.begin() + 50);
    ByteReader in(file);
    Settings live;
    EXPECT_TRUE(read_settings(in, kSystem, live));
    EXPECT_EQ(live.message_speed, 4);
    EXPECT_EQ(live.auto_save_slot, 99);
    EXPECT_EQ(live.cd_volume, kSystem.cd);
}

// The windowed byte written at 48 + 45 is 1 unless keep_window_mode is exactly 1, in which case it
// is the live mode. saved is left unchanged, and every other byte is as serialized.
TEST(WindowModeRule, WrittenByteFollowsKeepWindowMode) {
    struct Case {
        uint8_t keep;
        uint8_t saved_windowed;
        uint8_t live_windowed;
        uint8_t written;
    };
    const Case cases[] = {
        {0, 1, 0, 1},  // full screen without the option: next start in a window
        {0, 0, 0, 1}, {0, 1, 1, 1}, {1, 1, 0, 0},  // with the option the live mode is kept
        {1, 0, 1, 1}, {2, 1, 0, 1},                // only 1 counts as on
    };
    for (const auto& c : cases) {
        Settings saved;
        saved.keep_window_mode = c.keep;
        saved.windowed = c.saved_windowed;
        ByteWriter out;
        write_settings(out, saved, c.live_windowed);
        // The output is the 48-byte header followed by the block.
        ASSERT_EQ(out.bytes().size(), 48 + kSettingsBlockSize);
        EXPECT_EQ(out.bytes()[48 + 45], c.written) << int(c.keep) << int(c.live_windowed);
        EXPECT_EQ(saved.windowed, c.saved_windowed) << "the running writer leaves the saved copy";
        Settings only_windowed_differs = saved;
        only_windowed_differs.windowed = c.written;
        const SettingsBlock expected = serialize_settings(only_windowed_differs);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.bytes().begin() + 48));
    }
}

// Each step is logged with the number of bytes written so far. The silent buffer stops before any
// output, and the header is written before the volumes are restored and the menu destroyed. The
// music is closed only after all 1064 bytes (48 + 1016).
TEST(WriteSettingsAtExit, RunsTheShutdownStepsInOrder) {
    std::vector<std::string> log;
    MixerVolumes restored{};
    SettingsExitHooks hooks;
    ByteWriter out;
    hooks.stop_silent_buffer = [&] {
        log.push_back("stop silent buffer at " + std::to_string(out.bytes().size()));
    };
    hooks.restore_mixer_volumes = [&](const MixerVolumes& v) {
        restored = v;
        log.push_back("restore volumes at " + std::to_string(out.bytes().size()));
    };
    hooks.destroy_menu = [&] {
        log.push_back("destroy menu at " + std::to_string(out.bytes().size()));
    };
    hooks.close_music_player = [&] {
        log.push_back("close music at " + std::to_string(out.bytes().size()));
    };

    Settings saved;
    saved.windowed = 1;
    saved.speaker_volume = 5;  // the player's choice is written, the system gets its own back
    write_settings_at_exit(out, saved, 0, kSystem, hooks);
    EXPECT_EQ(log, (std::vector<std::string>{"stop silent buffer at 0", "restore volumes at 48",
                                             "destroy menu at 48", "close music at 1064"}));
    // The mixer gets the system's volumes back, while the player's speaker volume of 5 is what
    // lands in the file, at byte 48 + 48.
    EXPECT_EQ(restored, kSystem);
    EXPECT_EQ(saved.windowed, 1) << "keep_window_mode off: window";

    // With keep_window_mode 1 and live mode 0, write_settings_at_exit stores the chosen mode in
    // saved, and its output equals write_settings with that saved copy; empty hooks are allowed.
    saved.keep_window_mode = 1;
    ByteWriter again;
    write_settings_at_exit(again, saved, 0, kSystem, {});
    EXPECT_EQ(saved.windowed, 0) << "the rule is applied to the saved copy itself";
    ByteWriter running;
    write_settings(running, saved, 0);
    EXPECT_EQ(again.bytes(), running.bytes());
    EXPECT_EQ(again.bytes()[48 + 48], 5);
}

}  // namespace
}  // namespace lv::persist
