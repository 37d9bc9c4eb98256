#pragma once
// Decodes one Ogg Vorbis entry of a sound archive into 16-bit PCM ahead of playback.
//
// The archive file stays open between plays. A play goes through parse_headers and
// format on the starting thread, then fill_staging / copy_half on the channel's worker,
// and ends with clear_stream. Decoding runs ahead into a staging buffer until half a
// second is staged, so that refilling half of a channel's buffer is a copy.
//
// Samples are converted as float x 32767.0, truncated toward zero and clamped to
// -32768...32767.
#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/data_file.h"
#include "audio/pcm_format.h"

namespace lv::audio {

class VorbisStreamDecoder {
  public:
    static constexpr std::size_t kReadSize = 4096;
    static constexpr std::size_t kConversionSamples = 4096;

    VorbisStreamDecoder() = default;
    ~VorbisStreamDecoder() { close_file(); }
    VorbisStreamDecoder(const VorbisStreamDecoder&) = delete;
    VorbisStreamDecoder& operator=(const VorbisStreamDecoder&) = delete;

    bool open_file(const std::string& path);
    // Clears the stream state, forgets the format and closes the file.
    void close_file();
    bool file_open() const { return file_.is_open(); }

    void set_start_offset(uint32_t offset) { start_offset_ = offset; }
    uint32_t start_offset() const { return start_offset_; }

    // Sets up libogg/libvorbis for the stream at the start offset. Any failure closes
    // the file: the channel then plays nothing until its archive is opened again.
    bool parse_headers();
    // The stream's format (16-bit PCM) and the staging buffer sized for it; returns the
    // bytes per second, 0 when no headers were parsed.
    uint32_t format(PcmFormat& format);
    bool has_format() const { return bytes_per_second_ != 0; }

    // Decodes ahead until half a second is staged or the stream ends; true when there
    // is something to copy.
    bool fill_staging();
    // Moves staged samples into `destination` (`length` bytes), padding with zero bytes;
    // false (destination untouched) when nothing was staged.
    bool copy_half(uint8_t* destination, uint32_t length);
    // Releases the libogg/libvorbis objects of the entry.
    void clear_stream();

    std::size_t staged_samples() const { return fill_; }
    bool end_of_stream() const { return eos_; }

    // The conversion of one decoded sample.
    static int16_t to_pcm16(float sample);

  private:
    bool read_more();
    bool decode_step();
    bool drain_pcm();  // false once the threshold is reached
    void release_stream();

    DataFile file_;
    uint32_t start_offset_ = 0;
    bool ready_ = false;
    bool eos_ = false;
    bool last_page_fed_eos_ = false;
    std::size_t conversion_frames_ = 0;

    ogg_sync_state sync_{};
    ogg_stream_state stream_{};
    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    bool sync_init_ = false, stream_init_ = false, info_init_ = false, dsp_init_ = false,
         block_init_ = false;

    std::vector<int16_t> staging_;  // capacity never shrinks
    std::size_t fill_ = 0;
    std::size_t threshold_ = 0;
    uint32_t bytes_per_second_ = 0;
    uint16_t channels_ = 0;
    uint32_t rate_ = 0;
};

}  // namespace lv::audio
