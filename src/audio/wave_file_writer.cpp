/*
 * Streams 16-bit PCM into a WAVE file whose 44-byte header is written first with a data size of
 * zero and rewritten with the real sizes by finish(). open() first closes any earlier file through
 * finish(). write() appends whole frames and adds their bytes to data_bytes_. ok_ stays false
 * after the first failed or truncated write until the next open().
 */
#include "audio/wave_file_writer.h"

#include <limits>

#include "persist/byte_writer.h"

namespace lv::audio {

namespace {

constexpr uint32_t kHeaderBytes = 44;

// The RIFF header of 16-bit PCM with `data_bytes` of samples.
std::vector<uint8_t> header(uint16_t channels, uint32_t rate, uint32_t data_bytes) {
    const uint16_t block_align = static_cast<uint16_t>(channels * 2);
    persist::ByteWriter w;
    w.put_bytes("RIFF", 4);
    // The RIFF size counts everything after its own eight bytes, 36 + data_bytes, so 1000 data
    // bytes give 1036.
    w.put_u32(kHeaderBytes - 8 + data_bytes);
    w.put_bytes("WAVEfmt ", 8);
    w.put_u32(16);
    w.put_u16(1);  // PCM
    w.put_u16(channels);
    w.put_u32(rate);
    // Bytes per second: 44100 Hz stereo has a block align of 4, giving 176400.
    w.put_u32(rate * block_align);
    w.put_u16(block_align);
    w.put_u16(16);
    w.put_bytes("data", 4);
    w.put_u32(data_bytes);
    return w.take();
}

}  // namespace

bool WaveFileWriter::open(const std::string& path, uint16_t channels, uint32_t rate) {
    finish();
    channels_ = channels == 0 ? 1 : channels;
    rate_ = rate;
    data_bytes_ = 0;
    ok_ = true;
    file_.reset(std::fopen(path.c_str(), "wb"));
    if (!file_) return ok_ = false;
    const auto h = header(channels_, rate_, 0);
    ok_ = std::fwrite(h.data(), 1, h.size(), file_.get()) == h.size();
    return ok_;
}

bool WaveFileWriter::write(std::span<const int16_t> samples) {
    if (!file_ || !ok_) return false;
    // Whole frames only, and no more than the sizes in the header can count.
    const uint64_t room = std::numeric_limits<uint32_t>::max() - kHeaderBytes - data_bytes_;
    // A trailing partial frame is dropped, so 7 samples in stereo write 6.
    size_t count = samples.size() - samples.size() % channels_;
    if (count * 2 > room) {
        count = static_cast<size_t>(room / 2);
        count -= count % channels_;
        ok_ = false;
    }
    if (count == 0) return ok_;
    persist::ByteWriter w;
    for (size_t i = 0; i < count; ++i) w.put_u16(static_cast<uint16_t>(samples[i]));
    const auto& bytes = w.bytes();
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_.get());
    if (written != bytes.size()) ok_ = false;
    // A short write counts only its whole frames, so 10 bytes written in stereo count as 8.
    data_bytes_ += static_cast<uint32_t>(written - written % (2u * channels_));
    return ok_;
}

bool WaveFileWriter::finish() {
    if (!file_) return ok_;
    const auto h = header(channels_, rate_, data_bytes_);
    if (std::fseek(file_.get(), 0, SEEK_SET) != 0 ||
        std::fwrite(h.data(), 1, h.size(), file_.get()) != h.size())
        ok_ = false;
    if (std::fclose(file_.release()) != 0) ok_ = false;
    return ok_;
}

}  // namespace lv::audio
