/*
 * Tests the save file codec and its file helpers against a save written out by hand, byte by byte.
 * small_data() and small_file() describe the same save, one as SaveData and one as bytes, and
 * HandFile records where each field starts so that damage can be aimed at a single field.
 * encode_save must reproduce those bytes and parse_save must read them back. parse_save must also
 * accept bytes the reader ignores and refuse damaged or cut input with a fixed message.
 * write_save_file, read_save_file, check_save_data and read_save_comment are exercised on real
 * files in a TempDir.
 */
#include "persist/save_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>

#include "support/sjis.h"
#include "support/temp_dir.h"

namespace lv::persist {
namespace {

using lv::test::sjis;
using test::TempDir;
using Bytes = std::vector<uint8_t>;

// Shift-JIS texts with bytes above 0x7F, so the complement is seen to cover them.
const std::string kSpeaker = "\x83\x8C\x83\x93";          // レン
const std::string kMessage = "\x82\xA0\x81\x42\x81\x48";  // あ。？
const std::string kYes = "\x82\xCD\x82\xA2";              // はい

// A small save with one of everything.
SaveData small_data() {
    // Each value differs from its default, and together they cover a negative number, both end
    // indexes (0 and 1999) and texts with high bytes.
    SaveData d;
    d.comment = sjis("セーブデータ");
    d.mode_id = 40;
    d.force_voice = true;
    // -2 is written as 0xFFFFFFFE in small_file().
    d.normal_flags[0] = -2;
    d.normal_flags[1999] = 0x01020304;
    d.map_flags[5] = 1;
    d.map_flags[1999] = 0xFF;
    d.value_stack = {7};
    d.call_stack = {{3, 0x10}};
    // Only destinations 0 and 7 are set, so both ends of the eight entries and the empty encoding
    // of 1 to 6 are covered.
    d.map_destinations[0] = {"\x83\x41", 12};
    d.map_destinations[7] = {"B", -1};
    d.choice_list = {{kYes, 2}};
    d.font_slot = 3;
    d.speaker_name = kSpeaker;
    d.message_text = kMessage;
    d.script_position = {12, 345};
    d.last_opcode = 17;
    d.picture.current_frame = 2;
    d.picture.frame_words = {{{1, 2, 3}, {4, 5, 6}}};
    // Three layers: the second uses kSpeaker as its name to show that layer names are complemented
    // too, and the third is off and holds -1.
    d.picture.layers = {{{true, 0, 0x00112233, ""}, {true, 4, 0, kSpeaker}, {false, -1, 0, ""}}};
    d.picture.dates = {"APR", "D01"};
    d.picture.message_window_enabled = true;
    d.music = 7;
    d.voice = 1234;
    return d;
}

// The file of small_data() written out byte by byte, with where each field starts.
struct HandFile {
    // bytes is the file built so far; at maps a field label to the offset recorded by mark().
    Bytes bytes;
    std::map<std::string, size_t> at;

    void mark(const std::string& field) { at[field] = bytes.size(); }
    void raw(std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    void u8(uint8_t v) { bytes.push_back(v); }
    // Little-endian, low byte first: 0x01020304 is stored as 04 03 02 01.
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Texts are stored as the bitwise complement of each byte: 'A' (0x41) becomes 0xBE.
    void inverted(std::string_view s) {
        for (char c : s) bytes.push_back(static_cast<uint8_t>(~static_cast<uint8_t>(c)));
    }
    // A variable text is a plain 32-bit byte count followed by the complemented bytes, with no
    // terminator.
    void text(std::string_view s) {
        u32(static_cast<uint32_t>(s.size()));
        inverted(s);
    }
};

HandFile small_file() {
    HandFile f;
    // A 24-byte title and a 24-byte version, both stored as plain bytes, make up the 48-byte
    // header.
    f.raw("Lanterne\x82\xD5\x82\xE7\x82\xB7Voice     ");
    f.raw("1.0.0.0                 ");
    // These marks give the offsets used by the layout checks and the damage cases.
    f.mark("comment");
    const std::string comment = sjis("セーブデータ");
    f.raw(comment);
    // The comment is stored plain, NUL-padded to 256 bytes and followed by 128 reserved zero
    // bytes, so mode_id lands at 48 + 256 + 128 = 432.
    f.zeros(256 - comment.size() + 128);
    f.mark("mode_id");
    f.u8(40);
    f.u8(1);
    f.mark("flags");
    // 2000 four-byte normal flags: index 0, then 1998 zero flags, then index 1999, 8000 bytes in
    // all.
    f.u32(0xFFFFFFFE);
    f.zeros(4 * 1998);
    f.u32(0x01020304);
    f.mark("map_flags");
    // 2000 one-byte map flags: five zeros, index 5, indexes 6 to 1998, then index 1999.
    f.zeros(5);
    f.u8(1);
    f.zeros(1993);
    f.u8(0xFF);
    f.mark("value_stack");
    // Each stack is a count followed by its entries; a call stack entry takes two words.
    f.u32(1);
    f.u32(7);
    f.mark("call_stack");
    f.u32(1);
    f.u32(3);
    f.u32(0x10);
    f.mark("map_destinations");
    // Each of the eight map destinations is a text followed by a 32-bit number, so an empty one is
    // 8 zero bytes.
    f.text("\x83\x41");
    f.u32(12);
    for (int i = 1; i < 7; ++i) f.zeros(8);
    f.text("B");
    f.u32(0xFFFFFFFF);
    f.mark("choices");
    f.u32(1);
    // choice_text marks the first choice's length word; with the 4-byte kYes, its number word lies
    // 8 bytes further on.
    f.mark("choice_text");
    f.text(kYes);
    f.u32(2);
    f.u32(3);  // font slot
    f.mark("speaker");
    f.text(kSpeaker);
    f.mark("message");
    f.text(kMessage);
    // The script position pair comes first, then the last opcode as a full word.
    f.u32(12);
    f.u32(345);
    f.u32(17);
    f.mark("picture");
    // The picture block opens with a complemented 17-byte header that has no length word, then the
    // frame byte and six frame words (two frames of three).
    f.inverted("IMAGE_DATA_HEADER");
    f.u8(2);
    for (uint32_t w = 1; w <= 6; ++w) f.u32(w);
    f.mark("layers");
    // Each layer is an enabled byte, two words and a complemented 24-byte name field, 33 bytes in
    // all; kSpeaker fills 4 of the name bytes and NULs fill the other 20.
    f.u8(1);
    f.u32(0);
    f.u32(0x00112233);
    f.inverted(std::string(24, '\0'));
    f.u8(1);
    f.u32(4);
    f.u32(0);
    f.inverted(kSpeaker + std::string(20, '\0'));
    f.u8(0);
    f.u32(0xFFFFFFFF);
    f.u32(0);
    f.inverted(std::string(24, '\0'));
    f.mark("date");
    f.text("APR");
    f.text("D01");
    f.mark("window");
    // The window byte ends the picture block; the music and voice words follow it.
    f.u8(1);
    f.u32(7);
    f.u32(1234);
    return f;
}

// Overwrites a little-endian word in place; the caller must keep at + 4 within b.
void put_u32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A name is SAVE, the decimal slot and dat, with no dot. Matching ignores case, but it refuses a
// missing or non-digit slot, a dot, any suffix and any other stem.
TEST(SaveFile, FileNamesHaveNoDot) {
    const std::pair<int, const char*> cases[] = {
        {0, "SAVE0dat"}, {5, "SAVE5dat"}, {12, "SAVE12dat"}, {99, "SAVE99dat"}};
    for (const auto& [slot, name] : cases) {
        EXPECT_EQ(save_file_name(slot), name);
        EXPECT_TRUE(is_save_file_name(name));
    }
    for (const char* other : {"save7DAT", "Save10dat"}) EXPECT_TRUE(is_save_file_name(other));
    for (const char* other : {"SAVEdat", "SAVE1.dat", "SAVE1dat.tmp1_2", "SAVEXdat", "sys_.dat"})
        EXPECT_FALSE(is_save_file_name(other)) << other;
}

TEST(SaveFile, WritesTheExactLayout) {
    const HandFile f = small_file();
    // Where the fixed fields lie, so the hand-made file is itself checked.
    EXPECT_EQ(f.at.at("mode_id"), 432u);
    EXPECT_EQ(f.at.at("map_flags"), 8434u);
    EXPECT_EQ(f.at.at("value_stack"), 10434u);
    EXPECT_EQ(f.at.at("map_destinations"), 10454u);
    // +4 skips the length word to reach the first text byte.
    EXPECT_EQ(f.bytes[f.at.at("speaker") + 4], 0x7C) << "0x83 complemented";
    EXPECT_EQ(f.bytes[f.at.at("comment")], 0x83) << "the comment is not complemented";
    // From the picture header to the end: 150 fixed bytes, the 3 bytes of each date, and 8 bytes
    // for music and voice.
    EXPECT_EQ(f.bytes.size() - f.at.at("picture"), 150u + 3 + 3 + 8) << "block, music, voice";

    // The encoder must reproduce the hand-made file exactly.
    EXPECT_EQ(encode_save(small_data()), f.bytes);
}

TEST(SaveFile, LengthOfASaveWithEmptyStacksAndNoChoices) {
    SaveData d;
    d.map_destinations[2].name = "ABCDE";
    d.map_destinations[6].name = kSpeaker;
    d.speaker_name = kSpeaker;
    d.message_text = kMessage + kMessage;
    d.picture.dates = {"JAN", "D31X"};
    // The two non-empty map names: ABCDE (5 bytes) and kSpeaker (4 bytes).
    const size_t map_texts = 5 + 4;
    // Header 17, frame 1, six frame words 24, three 33-byte layers 99, JAN and D31X with their
    // length words, window byte 1.
    const size_t picture = 17 + 1 + 24 + 99 + 4 + 3 + 4 + 4 + 1;
    // In file order: the header, the comment with its reserve, two bytes, flags, map flags, two
    // stack counts and eight destination length and number words; then the choice count, font
    // slot, speaker and message with their lengths, script position and opcode, the picture block,
    // and music and voice.
    EXPECT_EQ(encode_save(d).size(), 24 + 24 + 256 + 128 + 1 + 1 + 8000 + 2000 + 4 + 4 + 8 * 8 +
                                         map_texts + 4 + 4 + 4 + (4 + 12) + 4 + 12 + picture + 8);
}

// Pushes the variable fields toward their limits: a 255-byte comment, 301 values, 41 call frames,
// an empty choice, 0xFFFF as a choice number, names of kMaxSaveText and kMaxLayerName bytes, and
// -1 for music and voice.
TEST(SaveFile, ReadsBackWhatItWrites) {
    SaveData d = small_data();
    // 255 bytes is the longest comment check_save_data accepts; 256 is refused below.
    d.comment = std::string(255, 'c');
    for (int i = 0; i < 300; ++i) d.value_stack.push_back(-i);
    for (int i = 0; i < 40; ++i) d.call_stack.push_back({i, 1000 + i});
    d.choice_list = {{kYes, 0xFFFF}, {"", 0}, {kMessage, 3}};
    d.map_destinations[3] = {std::string(kMaxSaveText, '\xFE'), 9};
    d.picture.layers[2] = {true, 17, 0xFFFFFFFF, std::string(kMaxLayerName, '\x88')};
    d.picture.message_window_enabled = false;
    d.force_voice = false;
    d.music = -1;
    d.voice = -1;
    const SaveReadResult back = parse_save(encode_save(d));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.data, d);
    // A successful read carries no error text.
    EXPECT_TRUE(back.error.empty());
}

// Each case changes small_file() where the reader does not look, and expect adjusts small_data()
// wherever the value read back differs.
TEST(SaveFile, ToleratesWhatTheGameNeverLooksAt) {
    const HandFile f = small_file();
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        std::function<void(SaveData&)> expect;
    };
    // Worked cases: trailing bytes are ignored; the high 16 bits of a choice number are ignored,
    // so 0xABCD0002 reads as 2; a 256-byte comment with no NUL keeps 255 bytes; force_voice is
    // true only for the byte 1; an opcode of 0x1234 reads as 0x34; a 24-byte layer name with no
    // NUL keeps 23 bytes.
    const Case cases[] = {
        {"an older, longer file's tail", [](Bytes& b) { b.insert(b.end(), 500, 0xCC); },
         [](SaveData&) {}},
        {"high bits of a choice's number",
         [&](Bytes& b) { put_u32(b, f.at.at("choice_text") + 4 + 4, 0xABCD0002); },
         [](SaveData&) {}},
        {"the reserved bytes", [&](Bytes& b) { b[f.at.at("comment") + 256 + 5] = 0x55; },
         [](SaveData&) {}},
        {"bytes after the comment's terminator",
         [&](Bytes& b) { b[f.at.at("comment") + 200] = 'x'; }, [](SaveData&) {}},
        {"a comment without terminator keeps 255 bytes",
         [&](Bytes& b) { std::fill_n(b.begin() + 48, 256, 'k'); },
         [](SaveData& d) { d.comment = std::string(255, 'k'); }},
        {"a boolean byte other than 1 is false", [&](Bytes& b) { b[f.at.at("mode_id") + 1] = 2; },
         [](SaveData& d) { d.force_voice = false; }},
        {"only the low byte of the last opcode",
         [&](Bytes& b) { put_u32(b, f.at.at("picture") - 4, 0x1234); },
         [](SaveData& d) { d.last_opcode = 0x34; }},
        {"a layer name without terminator keeps 23 bytes",
         [&](Bytes& b) {
             // +9 skips the enabled byte and two words of the first layer; ~'n' is stored so that
             // the name reads back as 'n'.
             const size_t name = f.at.at("layers") + 9;
             for (size_t i = 0; i < 24; ++i) b[name + i] = static_cast<uint8_t>(~'n');
         },
         [](SaveData& d) { d.picture.layers[0].name = std::string(23, 'n'); }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so damage never accumulates.
        Bytes b = f.bytes;
        c.change(b);
        SaveData expected = small_data();
        c.expect(expected);
        const SaveReadResult r = parse_save(b);
        ASSERT_TRUE(r) << c.what << ": " << r.error;
        EXPECT_EQ(*r.data, expected) << c.what;
    }
}

// Each case damages one field of small_file() and expects parse_save to fail with exactly that
// message; counts and lengths are checked against their limit first, then against the bytes left.
TEST(SaveFile, RefusesDamagedFilesWithAReason) {
    const HandFile f = small_file();
    const auto at = [&](const char* field) { return f.at.at(field); };
    // set builds a damage step that writes v as a word at offset.
    const auto set = [](size_t offset, uint32_t v) {
        return [=](Bytes& b) { put_u32(b, offset, v); };
    };
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        std::string reason;
    };
    const std::string cut = "ファイルが途中で切れています";
    // A count of 65536 passes the limit but runs past the file, while 65537 is over the limit; a
    // text length of 0xFFFF passes and runs past the file, while 0x10000 is over. b[24] = '0'
    // turns the version into the system data file's, which is also refused.
    const Case cases[] = {
        {"title with one space replaced", [](Bytes& b) { b[23] = '_'; },
         "セーブデータではありません"},
        {"title with a Shift-JIS byte changed", [](Bytes& b) { b[9] ^= 1; },
         "セーブデータではありません"},
        {"version 1.0.0.1", [](Bytes& b) { b[30] = '1'; }, "セーブデータの版が違います"},
        {"the system data file's version", [](Bytes& b) { b[24] = '0'; },
         "セーブデータの版が違います"},
        {"picture block header", [&](Bytes& b) { b[at("picture") + 3] ^= 0xFF; },
         "画像データの見出しが違います"},
        {"frame number 3", [&](Bytes& b) { b[at("picture") + 17] = 3; },
         "画像データが壊れています（現在のフレーム）"},
        {"value stack over the limit", set(at("value_stack"), 65537), "値スタックの数が多すぎます"},
        {"value stack beyond the file", set(at("value_stack"), 65536), cut + "（値スタック）"},
        {"call stack over the limit", set(at("call_stack"), 0xFFFFFFFF),
         "呼び出しスタックの数が多すぎます"},
        {"call stack beyond the file", set(at("call_stack"), 4096), cut + "（呼び出しスタック）"},
        {"choices over the limit", set(at("choices"), 65537), "選択肢の数が多すぎます"},
        {"choices beyond the file", set(at("choices"), 5000), cut + "（選択肢）"},
        {"choice text beyond the file", set(at("choice_text"), 0xFFFF), cut + "（選択肢）"},
        {"map destination over the limit", set(at("map_destinations"), 0x10000),
         "マップの行き先が長すぎます"},
        {"speaker name beyond the file", set(at("speaker"), 60000), cut + "（話者名）"},
        {"message over the limit", set(at("message"), 0xFFFFFFFF), "メッセージが長すぎます"},
        {"date beyond the file", set(at("date"), 0xFFFF), cut + "（日付）"},
        {"date over the limit", set(at("date"), 0x10000), "日付が長すぎます"},
    };
    for (const Case& c : cases) {
        Bytes b = f.bytes;
        c.damage(b);
        const SaveReadResult r = parse_save(b);
        EXPECT_FALSE(r) << c.what;
        EXPECT_EQ(r.error, c.reason) << c.what;
    }
}

// Every proper prefix of a valid file fails. From 48 bytes on, past the header, the message starts
// with the cut-file text; a shorter cut may give any non-empty reason.
TEST(SaveFile, EveryCutOfAValidFileIsRefused) {
    const Bytes full = small_file().bytes;
    ASSERT_TRUE(parse_save(full));
    for (size_t n = 0; n < full.size(); ++n) {
        const SaveReadResult r = parse_save(std::span<const uint8_t>(full.data(), n));
        ASSERT_FALSE(r) << "cut at " << n;
        if (n >= 48) {
            // rfind at 0 tests for a prefix, so a field name in brackets may follow.
            ASSERT_EQ(r.error.rfind("ファイルが途中で切れています", 0), 0u) << n;
        } else {
            ASSERT_FALSE(r.error.empty()) << n;
        }
    }
}

// Writing over a 30000-byte file must leave exactly the new bytes and no extra directory entry.
TEST(SaveFile, WritingReplacesTheWholeFile) {
    TempDir dir;
    dir.write("SAVE3dat", Bytes(30000, 0xEE));
    const SaveData d = small_data();
    ASSERT_TRUE(write_save_file(dir.file("SAVE3dat"), d));
    EXPECT_EQ(dir.read("SAVE3dat"), small_file().bytes) << "no tail of the older file";
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"SAVE3dat"});
    const SaveReadResult back = read_save_file(dir.file("SAVE3dat"));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.data, d);
}

// Three writes fail: into a missing folder, onto a folder, and cut short by a file size limit.
// None may change the old save or leave files behind.
TEST(SaveFile, AFailedWriteKeepsTheOldSave) {
    TempDir dir;
    const Bytes old = small_file().bytes;
    dir.write("SAVE1dat", old);
    SaveData d = small_data();
    // The data passes check_save_data but differs from the old save, so a replaced file would
    // show.
    d.message_text = std::string(5000, 'm');

    EXPECT_FALSE(write_save_file(dir.file("missing/SAVE1dat"), d)) << "no such folder";
    std::filesystem::create_directory(dir.file("SAVE2dat"));
    EXPECT_FALSE(write_save_file(dir.file("SAVE2dat"), d)) << "a folder in the way";
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("SAVE2dat")));

    // A file size limit makes the write fail part way, as a full disk would.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // SIGXFSZ is ignored so that passing the limit makes the write fail rather than end the test
    // process; the limit and handler are restored right after the write.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool written = write_save_file(dir.file("SAVE1dat"), d);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(written);

    EXPECT_EQ(dir.read("SAVE1dat"), old);
    auto names = dir.entries();
    std::sort(names.begin(), names.end());
    // The names are sorted so the comparison does not depend on listing order.
    EXPECT_EQ(names, (std::vector<std::string>{"SAVE1dat", "SAVE2dat"})) << "no temporary left";
}

// check_save_data names the limit that was broken, and write_save_file refuses the same data
// without touching the existing save.
TEST(SaveFile, DataThatCouldNotBeReadBackIsNeverWritten) {
    struct Case {
        const char* what;
        std::function<void(SaveData&)> change;
        std::string reason;
    };
    const Case cases[] = {
        {"comment of 256 bytes", [](SaveData& d) { d.comment.assign(256, 'c'); },
         "コメントが長すぎます"},
        {"value stack too deep", [](SaveData& d) { d.value_stack.resize(65537); },
         "値スタックの数が多すぎます"},
        {"call stack too deep", [](SaveData& d) { d.call_stack.resize(65537); },
         "呼び出しスタックの数が多すぎます"},
        {"too many choices", [](SaveData& d) { d.choice_list.resize(65537); },
         "選択肢の数が多すぎます"},
        {"choice text too long", [](SaveData& d) { d.choice_list[0].text.assign(65536, 'x'); },
         "選択肢が長すぎます"},
        {"map name too long", [](SaveData& d) { d.map_destinations[4].name.assign(65536, 'x'); },
         "マップの行き先が長すぎます"},
        {"speaker too long", [](SaveData& d) { d.speaker_name.assign(65536, 'x'); },
         "話者名が長すぎます"},
        {"message too long", [](SaveData& d) { d.message_text.assign(65536, 'x'); },
         "メッセージが長すぎます"},
        {"frame number 3", [](SaveData& d) { d.picture.current_frame = 3; },
         "画像データが壊れています（現在のフレーム）"},
        {"date too long", [](SaveData& d) { d.picture.dates[1].assign(65536, 'x'); },
         "日付が長すぎます"},
    };
    TempDir dir;
    const Bytes old = small_file().bytes;
    dir.write("SAVE0dat", old);
    // The unchanged small save passes the check.
    EXPECT_EQ(check_save_data(small_data()), std::nullopt);
    for (const Case& c : cases) {
        SaveData d = small_data();
        c.change(d);
        EXPECT_EQ(check_save_data(d), c.reason) << c.what;
        EXPECT_FALSE(write_save_file(dir.file("SAVE0dat"), d)) << c.what;
        // The comment is cut when encoded; everything else would be refused on reading,
        // for the reason the writer gives: both sides walk the same limits.
        if (c.reason != "コメントが長すぎます") {
            const SaveReadResult back = parse_save(encode_save(d));
            EXPECT_FALSE(back) << c.what;
            EXPECT_EQ(back.error, c.reason) << c.what;
        }
    }
    // None of the refused writes touched SAVE0dat.
    EXPECT_EQ(dir.read("SAVE0dat"), old);
}

TEST(SaveFile, ReadingAFileThatIsNotThere) {
    TempDir dir;
    EXPECT_EQ(read_save_file(dir.file("SAVE9dat")).error, "ファイルを開けません");
    // A file beyond the limit is refused before it is parsed.
    const std::string huge = dir.file("SAVE8dat");
    dir.write("SAVE8dat", small_file().bytes);
    std::filesystem::resize_file(huge, kMaxSaveFileBytes + 1);
    EXPECT_EQ(read_save_file(huge).error, "ファイルが大きすぎます");
}

// read_save_comment needs only the 48-byte header and the 256-byte comment field, so 304 bytes are
// enough and 303 are not; a wrong version or a missing file gives nullopt.
TEST(SaveFile, CommentForTheSlotList) {
    TempDir dir;
    const Bytes full = small_file().bytes;
    dir.write("SAVE0dat", full);
    dir.write("SAVE1dat", Bytes(full.begin(), full.begin() + 304));
    dir.write("SAVE2dat", Bytes(full.begin(), full.begin() + 303));
    Bytes foreign = full;
    foreign[24] = '0';
    dir.write("SAVE3dat", foreign);
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"SAVE0dat", sjis("セーブデータ")},
        {"SAVE1dat", sjis("セーブデータ")},  // the rest of the file is not needed
        {"SAVE2dat", std::nullopt},
        {"SAVE3dat", std::nullopt},
        {"SAVE4dat", std::nullopt},
    };
    for (const auto& [name, comment] : cases)
        EXPECT_EQ(read_save_comment(dir.file(name)), comment) << name;
}

}  // namespace
}  // namespace lv::persist
