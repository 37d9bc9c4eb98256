#pragma once
// Reads the PCM data of a RIFF WAVE file: the "fmt " chunk (at least 16 bytes, with its
// extra bytes for formats other than PCM) and the "data" chunk, read in pieces. Every
// chunk size is bounded by the file and by its parent chunk.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/data_file.h"

namespace lv::audio {

struct WaveFormat {
    uint16_t format_tag = 0;
    uint16_t channels = 0;
    uint32_t samples_per_second = 0;
    uint32_t average_bytes_per_second = 0;
    uint16_t block_align = 0;
    uint16_t bits_per_sample = 0;
    std::vector<uint8_t> extra;  // the extra bytes of formats other than PCM
};

class WaveFileReader {
  public:
    virtual ~WaveFileReader() { close(); }

    // Reads the format and positions at the data chunk; false for anything that is not
    // a RIFF WAVE file with a "fmt " and a "data" chunk.
    virtual bool open(const std::string& file_name);
    // Goes back to the start of the data chunk.
    virtual bool start_data();
    // Reads at most `count` bytes of the data still to read; the number read.
    virtual uint32_t read(uint32_t count, uint8_t* destination);
    virtual void close();

    const WaveFormat& format() const { return format_; }
    uint32_t data_size() const { return data_size_; }
    uint32_t data_left() const { return data_left_; }

    // The same parse over bytes in memory: the offset and size of the data chunk.
    static bool parse(const uint8_t* bytes, std::size_t size, WaveFormat& format,
                      std::size_t& data_offset, uint32_t& data_size);

  private:
    DataFile file_;
    WaveFormat format_;
    uint64_t riff_end_ = 0;  // end of the RIFF chunk's body within the file
    uint32_t data_size_ = 0;
    uint32_t data_left_ = 0;
};

}  // namespace lv::audio
