#pragma once
// Writes 16-bit PCM as a RIFF WAVE file while it comes: the header goes first with
// sizes that finish() fills in, so a run of any length needs no memory for its sound.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace lv::audio {

class WaveFileWriter {
  public:
    WaveFileWriter() = default;
    ~WaveFileWriter() { finish(); }
    WaveFileWriter(const WaveFileWriter&) = delete;
    WaveFileWriter& operator=(const WaveFileWriter&) = delete;

    // Creates (or replaces) `path` for `channels` interleaved channels at `rate` Hz.
    bool open(const std::string& path, uint16_t channels, uint32_t rate);
    // Appends interleaved samples. False once anything could not be written, or when
    // the data would pass the 4 GiB a RIFF size can say (what fits is kept).
    bool write(std::span<const int16_t> samples);
    // Fills in the sizes and closes the file; false when any write failed.
    bool finish();

    bool is_open() const { return file_ != nullptr; }
    uint64_t frames() const { return data_bytes_ / (2u * channels_); }

  private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    uint16_t channels_ = 2;
    uint32_t rate_ = 0;
    uint32_t data_bytes_ = 0;
    bool ok_ = true;
};

}  // namespace lv::audio
