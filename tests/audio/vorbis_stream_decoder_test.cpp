// The decoder against libvorbisfile as an independent reference, and its handling of
// streams that are damaged, foreign or cut short.
#include "audio/vorbis_stream_decoder.h"

#include <ogg/ogg.h>

#include "audio/sound_archive.h"
#include "audio_test_support.h"
#include "authoring/sound_archive_writer.h"

namespace lv::audio {
namespace {

using test::data_path;
using test::read_bytes;

// Everything the decoder gives for the entry at `offset`, through the staging buffer and
// half-buffer copies as a channel does it.
std::vector<int16_t> decode_all(const std::string& path, uint32_t offset,
                                PcmFormat* format_out = nullptr) {
    // Opens the file, then sets the entry's start offset before the headers are parsed, so parsing
    // begins at that entry rather than at the file's start; any failure up to the format query
    // yields an empty result.
    VorbisStreamDecoder decoder;
    std::vector<int16_t> out;
    if (!decoder.open_file(path)) return out;
    decoder.set_start_offset(offset);
    if (!decoder.parse_headers()) return out;
    PcmFormat format;
    // The return is bytes per second, e.g. 44100 × 2 channels × 2 bytes = 176400 for the stereo
    // tone; zero means no usable format, which also follows a failed header parse.
    uint32_t bps = decoder.format(format);
    if (format_out) *format_out = format;
    if (bps == 0) return out;
    // Half a second of bytes: 176400 / 2 = 88200 bytes, room for 44100 16-bit samples.
    std::vector<uint8_t> half(bps / 2);
    while (decoder.fill_staging()) {
        std::size_t staged = decoder.staged_samples();
        EXPECT_TRUE(decoder.copy_half(half.data(), static_cast<uint32_t>(half.size())));
        // copy_half fills the whole buffer, but only the staged samples are real, so the count is
        // capped at the buffer's capacity. For the short mono sound, bps is 44100, the buffer
        // holds 11025 samples and only the 6615 staged ones are kept.
        std::size_t n = std::min(staged, half.size() / 2);
        const int16_t* s = reinterpret_cast<const int16_t*>(half.data());
        out.insert(out.end(), s, s + n);
    }
    decoder.clear_stream();
    return out;
}

// Entries are named e1, e2, … in fixture order, so archive entry n holds fixtures[n - 1].
std::string archive_of(const test::TempDir& dir, const std::vector<std::string>& fixtures,
                       const std::string& file = "a.vbd") {
    std::vector<authoring::SoundArchiveInput> entries;
    for (std::size_t i = 0; i < fixtures.size(); ++i)
        entries.push_back({"e" + std::to_string(i + 1), read_bytes(data_path(fixtures[i]))});
    std::string error;
    auto bytes = authoring::build_sound_archive(entries, error);
    std::string path = dir.file(file);
    test::write_bytes(path, bytes);
    return path;
}

// Looks up entry `n` in the archive's index and returns where its stream begins in the file, the
// offset decode_all starts from.
uint32_t entry_offset(const std::string& archive, int n) {
    SoundArchive index;
    EXPECT_TRUE(index.open(archive, n)) << index.error_text();
    return index.current_offset();
}

TEST(VorbisStreamDecoder, DecodesExactlyWhatTheReferenceDecodes) {
    test::TempDir dir;
    const std::vector<std::string> fixtures = {"tone_stereo.ogg", "short_stereo.ogg",
                                               "short_mono.ogg"};
    std::string archive = archive_of(dir, fixtures);
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        SCOPED_TRACE(fixtures[i]);
        auto reference = test::reference_decode(read_bytes(data_path(fixtures[i])));
        ASSERT_FALSE(reference.samples.empty());
        PcmFormat format;
        // Entries are numbered from 1, matching the names archive_of gives them.
        auto ours = decode_all(archive, entry_offset(archive, static_cast<int>(i) + 1), &format);
        EXPECT_EQ(format.channels, reference.channels);
        EXPECT_EQ(format.rate, static_cast<uint32_t>(reference.rate));
        ASSERT_EQ(ours.size(), reference.samples.size());
        EXPECT_TRUE(ours == reference.samples);
    }
}

TEST(VorbisStreamDecoder, FormatFiguresAndStagingThreshold) {
    struct Case {
        const char* fixture;
        PcmFormat format;
        uint32_t bytes_per_second;
        std::size_t first_fill_min, first_fill_max;  // samples staged by the first fill
    };
    // The first fill's expected range: 0.5 s of 44100 Hz stereo is 44100 interleaved samples. The
    // mono sound's 6615 samples are 0.3 s at 22050 Hz, under the 11025 that half a second would
    // take.
    const Case cases[] = {
        // Decoding stops once half a second is staged (plus less than a conversion block).
        {"tone_stereo.ogg", {2, 44100, 16}, 176400, 44100, 44100 + 4096},
        // A sound shorter than half a second is staged whole.
        {"short_mono.ogg", {1, 22050, 16}, 44100, 6615, 6615},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        VorbisStreamDecoder decoder;
        ASSERT_TRUE(decoder.open_file(data_path(c.fixture)));
        ASSERT_TRUE(decoder.parse_headers());
        PcmFormat format;
        EXPECT_EQ(decoder.format(format), c.bytes_per_second);
        EXPECT_EQ(format, c.format);
        ASSERT_TRUE(decoder.fill_staging());
        EXPECT_GE(decoder.staged_samples(), c.first_fill_min);
        EXPECT_LE(decoder.staged_samples(), c.first_fill_max);
    }
}

TEST(VorbisStreamDecoder, SampleConversion) {
    struct Case {
        float in;
        int16_t out;
    };
    // These figures fit scaling by 32767 and truncating toward zero (0.5 gives 16383.5, then
    // 16383), clamped to 32767 above and -32768 below. -1.00002 scales to about -32767.66 and
    // stays -32767, while -1.00004 scales to about -32768.3 and clamps.
    const Case cases[] = {{0.0f, 0},        {1.0f, 32767},       {-1.0f, -32767},
                          {0.5f, 16383},    {-0.5f, -16383},     {1.5f, 32767},
                          {-1.5f, -32768},  {-1.00002f, -32767}, {-1.00004f, -32768},
                          {0.99999f, 32766}};
    for (const auto& c : cases)
        EXPECT_EQ(VorbisStreamDecoder::to_pcm16(c.in), c.out) << "input " << c.in;
}

// Rewrites the flags of the last page of an Ogg stream, keeping its checksum right.
std::vector<uint8_t> without_end_flag(std::vector<uint8_t> stream) {
    // Walks the pages: each header is 27 bytes, byte 26 is the segment count, and the lacing
    // values after it add up to the body size. `last` ends at the final page's start and `pos` at
    // its end.
    std::size_t pos = 0, last = 0;
    while (pos + 27 <= stream.size()) {
        std::size_t segments = stream[pos + 26], body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += stream[pos + 27 + i];
        last = pos;
        pos += 27 + segments + body;
    }
    std::size_t header = 27 + stream[last + 26];
    // Byte 5 holds the page's header-type flags; 0x04 is the end-of-stream bit in the Ogg format.
    stream[last + 5] &= ~0x04;
    ogg_page page{stream.data() + last, static_cast<long>(header), stream.data() + last + header,
                  static_cast<long>(pos - last - header)};
    // The CRC covers both header and body, so both spans are given before it is recomputed; a
    // stale checksum would make the page unreadable.
    ogg_page_checksum_set(&page);
    return stream;
}

// Identical output alone and followed by another entry shows that the decoder reads nothing from
// the next entry when the end flag is missing.
TEST(VorbisStreamDecoder, StreamWithoutEndFlagPlaysOnButGainsNothingFromLaterEntries) {
    test::TempDir dir;
    auto cut = without_end_flag(read_bytes(data_path("short_stereo.ogg")));
    std::string error;
    auto alone = authoring::build_sound_archive({{"a", cut}}, error);
    auto followed = authoring::build_sound_archive(
        {{"a", cut}, {"b", read_bytes(data_path("tone_stereo.ogg"))}}, error);
    test::write_bytes(dir.file("alone.vbd"), alone);
    test::write_bytes(dir.file("followed.vbd"), followed);
    auto a = decode_all(dir.file("alone.vbd"), entry_offset(dir.file("alone.vbd"), 1));
    auto b = decode_all(dir.file("followed.vbd"), entry_offset(dir.file("followed.vbd"), 1));
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b);
}

TEST(VorbisStreamDecoder, BadStreamsFailOrEndCleanly) {
    test::TempDir dir;
    auto good = read_bytes(data_path("tone_stereo.ogg"));
    auto reference = test::reference_decode(good);
    std::vector<uint8_t> garbage(5000);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<uint8_t>(i * 7919 >> 3);
    std::vector<uint8_t> damaged = good;
    // 400 bytes from offset 5000 are flipped, past the headers, so header parsing still succeeds
    // while audio pages fail their checks.
    for (std::size_t i = 5000; i < 5400 && i < damaged.size(); ++i) damaged[i] ^= 0x5A;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool headers;  // parse_headers succeeds
    };
    const Case cases[] = {
        {"not ogg", garbage, false},
        {"empty", {}, false},
        {"only the first page", std::vector<uint8_t>(good.begin(), good.begin() + 58), false},
        {"cut in the headers", std::vector<uint8_t>(good.begin(), good.begin() + 200), false},
        {"cut in the audio", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2),
         true},
        {"damaged audio pages", damaged, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file(std::string(c.name) + ".ogg");
        test::write_bytes(path, c.bytes);
        VorbisStreamDecoder decoder;
        ASSERT_TRUE(decoder.open_file(path));
        EXPECT_EQ(decoder.parse_headers(), c.headers);
        // A failed parse leaves the file closed, so nothing more can be read from this decoder.
        if (!c.headers) {
            EXPECT_FALSE(decoder.file_open());  // a failed parse closes the file
            continue;
        }
        // Decoding runs to its end without error but yields fewer samples than the whole stream,
        // because the data is cut or damaged.
        auto out = decode_all(path, 0);
        EXPECT_LT(out.size(), reference.samples.size());
    }
}

TEST(VorbisStreamDecoder, OffsetBeyondTheFileFails) {
    VorbisStreamDecoder decoder;
    ASSERT_TRUE(decoder.open_file(data_path("tone_stereo.ogg")));
    // An offset of 2^30 bytes lies past the fixture's end. Every later step then fails: the format
    // figure is 0 and nothing is staged.
    decoder.set_start_offset(1u << 30);
    EXPECT_FALSE(decoder.parse_headers());
    PcmFormat format;
    EXPECT_EQ(decoder.format(format), 0u);
    EXPECT_FALSE(decoder.fill_staging());
}

}  // namespace
}  // namespace lv::audio
