// pack-sound and unpack-sound: names stored as Shift-JIS and read back by the engine's
// reader, a round trip that gives the same archive back, and clear errors for bad
// manifests.
#include "audio/sound_archive.h"
#include "audio/audio_test_support.h"
#include "authoring/ogg_pages.h"
#include "authoring/sound_archive_packer.h"

namespace lv::authoring {
namespace {

using audio::test::data_path;
using audio::test::read_bytes;

// Writes the string's bytes unchanged, so a manifest can hold UTF-8 or any other bytes.
void write_text(const std::string& path, const std::string& text) {
    audio::test::write_bytes(path,
                             std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

TEST(SoundArchiveWriter, PackStoresShiftJisNamesAndUnpackGivesTheSameArchiveBack) {
    audio::test::TempDir dir;
    audio::test::write_bytes(dir.file("in/a.ogg"), read_bytes(data_path("tone_stereo.ogg")));
    audio::test::write_bytes(dir.file("in/b.ogg"), read_bytes(data_path("short_mono.ogg")));
    // The manifest mixes a "#" comment, a CRLF ending, an empty line and runs of spaces between
    // name and file. The two entries keep their line order in the archive.
    write_text(dir.file("in/manifest.txt"), "# voices\nv0001  a.ogg\r\n\nボイス b.ogg\n");
    std::string error;
    ASSERT_TRUE(pack_sound_archive(dir.file("in/manifest.txt"), dir.file("a.vbd"), error)) << error;

    audio::SoundArchive archive;
    ASSERT_TRUE(archive.open(dir.file("a.vbd"), 1));
    ASSERT_EQ(archive.entries().size(), 2u);
    EXPECT_EQ(archive.entries()[0].name, "v0001");
    EXPECT_EQ(archive.entries()[1].name, "\x83\x7B\x83\x43\x83\x58");  // ボイス in Shift-JIS
    auto bytes = read_bytes(dir.file("a.vbd"));
    auto tone = read_bytes(data_path("tone_stereo.ogg"));
    // The first entry's bytes must be the source file unchanged, starting at the offset the reader
    // reports.
    ASSERT_GE(bytes.size(), archive.entries()[0].offset + tone.size());
    EXPECT_TRUE(std::equal(tone.begin(), tone.end(), bytes.begin() + archive.entries()[0].offset));

    EXPECT_EQ(ogg_stream_length(std::span(bytes).subspan(archive.entries()[0].offset)), tone.size())
        << "the stream ends at its end-of-stream page, where the next entry begins";

    // Unpacking writes each stream and a manifest. Packing that manifest again must give the same
    // archive byte for byte, so the unpacked manifest has to keep every name and the order.
    ASSERT_TRUE(unpack_sound_archive(dir.file("a.vbd"), dir.file("out"), error)) << error;
    EXPECT_EQ(read_bytes(dir.file("out/0001.ogg")), tone);
    ASSERT_TRUE(pack_sound_archive(dir.file("out/manifest.txt"), dir.file("b.vbd"), error))
        << error;
    EXPECT_EQ(read_bytes(dir.file("b.vbd")), bytes);
}

// Each bad manifest must be rejected with an error naming its reason: no entries, an unreadable
// file, a file that is not Ogg Vorbis, a name with no file, and a name (the euro sign) that
// Shift-JIS cannot store. Unpacking a plain Ogg file is refused too.
TEST(SoundArchiveWriter, BadManifestsAreRefusedWithTheirReason) {
    audio::test::TempDir dir;
    audio::test::write_bytes(dir.file("a.ogg"), read_bytes(data_path("short_stereo.ogg")));
    write_text(dir.file("text.ogg"), "not a sound");
    struct Case {
        const char* manifest;
        const char* reason;
    };
    const Case cases[] = {
        {"", "at least one entry"},
        {"v1 missing.ogg\n", "cannot read"},
        {"v1 text.ogg\n", "not an Ogg Vorbis stream"},
        {"v1\n", "no file after the name"},
        {"\xE2\x82\xAC_euro a.ogg\n", "no Shift-JIS form"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manifest);
        write_text(dir.file("m.txt"), c.manifest);
        std::string error;
        EXPECT_FALSE(pack_sound_archive(dir.file("m.txt"), dir.file("x.vbd"), error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(unpack_sound_archive(dir.file("a.ogg"), dir.file("o"), error));
    EXPECT_NE(error.find("not a sound archive"), std::string::npos);
}

// A stream alone, or followed by another stream, measures exactly its own size, because measuring
// stops at the end-of-stream page. Dropping the last byte leaves an incomplete final page, so the
// length falls back to the whole pages before it.
TEST(OggPages, StreamLengthEndsAtTheEndOfStreamPageOrTheLastWholePage) {
    const auto tone = read_bytes(data_path("tone_stereo.ogg"));
    const auto other = read_bytes(data_path("short_mono.ogg"));
    ASSERT_TRUE(is_ogg_vorbis(tone));
    std::vector<uint8_t> followed = tone;
    followed.insert(followed.end(), other.begin(), other.end());
    const std::vector<uint8_t> cut(tone.begin(), tone.end() - 1);
    struct Case {
        const char* what;
        std::span<const uint8_t> data;
        bool shorter;  // than the whole tone
    };
    const Case cases[] = {
        {"the stream alone", tone, false},
        {"another stream behind it", followed, false},
        {"its last page cut short", cut, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t length = ogg_stream_length(c.data);
        if (c.shorter) {
            EXPECT_GT(length, 0u);
            EXPECT_LT(length, tone.size());
        } else {
            EXPECT_EQ(length, tone.size());
        }
    }
    // The span also covers the array's trailing zero. Neither this text nor an empty span holds a
    // page, so both measure 0.
    const uint8_t text[] = "not an Ogg page, and longer than a page header";
    EXPECT_EQ(ogg_stream_length(std::span(text)), 0u);
    EXPECT_FALSE(is_ogg_vorbis(std::span(text)));
    EXPECT_EQ(ogg_stream_length({}), 0u);
}

}  // namespace
}  // namespace lv::authoring
