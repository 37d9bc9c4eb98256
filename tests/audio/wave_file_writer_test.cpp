// The sound file of a headless run: what the writer streams is read back by the program's
// own WAVE reader as the same format and samples; a part frame is never written, and a
// file that cannot be made is reported.
#include "audio/wave_file_writer.h"

#include "audio/wave_file_reader.h"
#include "audio_test_support.h"

namespace lv::audio {
namespace {

TEST(WaveFileWriter, WritesPcmThatTheReaderReadsBack) {
    test::TempDir dir;
    const std::string path = dir.file("out.wav");
    WaveFileWriter w;
    ASSERT_TRUE(w.open(path, 2, 44100));
    const std::vector<int16_t> a = {0, -1, 32767, -32768};
    const std::vector<int16_t> b = {1234, -4321, 7};  // the last sample is half a frame
    EXPECT_TRUE(w.write(a));
    EXPECT_TRUE(w.write({}));  // a tick that mixed nothing
    EXPECT_TRUE(w.write(b));
    EXPECT_EQ(w.frames(), 3u);
    ASSERT_TRUE(w.finish());

    const auto bytes = test::read_bytes(path);
    WaveFormat format;
    std::size_t offset = 0;
    uint32_t size = 0;
    ASSERT_TRUE(WaveFileReader::parse(bytes.data(), bytes.size(), format, offset, size));
    EXPECT_EQ(format.format_tag, 1);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.samples_per_second, 44100u);
    EXPECT_EQ(format.average_bytes_per_second, 44100u * 4);
    EXPECT_EQ(format.block_align, 4);
    EXPECT_EQ(format.bits_per_sample, 16);
    ASSERT_EQ(size, 12u);
    ASSERT_EQ(bytes.size(), offset + size);
    const std::vector<int16_t> expected = {0, -1, 32767, -32768, 1234, -4321};
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto v = static_cast<int16_t>(bytes[offset + 2 * i] | bytes[offset + 2 * i + 1] << 8);
        EXPECT_EQ(v, expected[i]) << "sample " << i;
    }
}

TEST(WaveFileWriter, AnEmptyRunIsAValidFileWithNoData) {
    test::TempDir dir;
    WaveFileWriter w;
    ASSERT_TRUE(w.open(dir.file("empty.wav"), 2, 44100));
    ASSERT_TRUE(w.finish());
    const auto bytes = test::read_bytes(dir.file("empty.wav"));
    WaveFormat format;
    std::size_t offset = 0;
    uint32_t size = 1;
    ASSERT_TRUE(WaveFileReader::parse(bytes.data(), bytes.size(), format, offset, size));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(bytes.size(), 44u);
}

TEST(WaveFileWriter, AFileThatCannotBeMadeIsReported) {
    test::TempDir dir;
    WaveFileWriter w;
    EXPECT_FALSE(w.open(dir.path(), 2, 44100));  // a folder
    EXPECT_FALSE(w.is_open());
    EXPECT_FALSE(w.write(std::vector<int16_t>{1, 2}));
    EXPECT_FALSE(w.finish());
}

}  // namespace
}  // namespace lv::audio
