/*
 * Drives libogg and libvorbis to turn one Vorbis stream, starting at start_offset_ in an open
 * file, into interleaved 16-bit samples in staging_. parse_headers sets up the sync, stream, info,
 * dsp and block objects, each flagged when set up so clear_stream releases only what exists;
 * format then sizes staging_ and sets the threshold that pauses decoding. fill_staging repeats
 * decode_step, which feeds pages and packets and drains frames through drain_pcm until the
 * threshold or the stream's end, and copy_half hands out staged bytes and shifts the rest down.
 * ready_ marks staged data not yet copied, so repeated fill_staging calls decode nothing more.
 */
#include "audio/vorbis_stream_decoder.h"

#include <algorithm>
#include <cstring>

namespace lv::audio {

int16_t VorbisStreamDecoder::to_pcm16(float sample) {
    // The product is taken in double and clamped before the cast: 0.5f gives 16383.5 and becomes
    // 16383, 1.5f clamps to 32767, and -1.0f gives -32767.
    double x = sample * 32767.0;
    if (!(x == x)) return 0;  // NaN from damaged data
    if (x >= 32767.0) return 32767;
    if (x <= -32768.0) return -32768;
    return static_cast<int16_t>(static_cast<int>(x));  // truncates toward zero
}

bool VorbisStreamDecoder::open_file(const std::string& path) {
    close_file();
    return file_.open(path);
}

void VorbisStreamDecoder::close_file() {
    clear_stream();
    // Zeroing bytes_per_second_ makes has_format false, so fill_staging refuses to run until
    // format is called again.
    threshold_ = 0;
    bytes_per_second_ = 0;
    file_.close();
}

void VorbisStreamDecoder::clear_stream() {
    // Objects are released in reverse of their setup, the block before the dsp state it was made
    // from and the dsp state before the info it reads; clearing the flags makes a second call do
    // nothing.
    if (stream_init_) ogg_stream_clear(&stream_);
    if (block_init_) vorbis_block_clear(&block_);
    if (dsp_init_) vorbis_dsp_clear(&dsp_);
    if (info_init_) {
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    if (sync_init_) ogg_sync_clear(&sync_);
    stream_init_ = block_init_ = dsp_init_ = info_init_ = sync_init_ = false;
    ready_ = false;
}

bool VorbisStreamDecoder::read_more() {
    // Asks the sync state for kReadSize bytes of space, reads into it and reports how many
    // arrived; false at the end of the file or when no buffer is given.
    char* buffer = ogg_sync_buffer(&sync_, kReadSize);
    if (!buffer) return false;
    std::size_t bytes = file_.read(buffer, kReadSize);
    ogg_sync_wrote(&sync_, static_cast<long>(bytes));
    return bytes > 0;
}

bool VorbisStreamDecoder::parse_headers() {
    clear_stream();
    if (!file_.is_open()) return false;
    eos_ = false;
    last_page_fed_eos_ = false;
    fill_ = 0;

    auto fail = [&] {
        clear_stream();
        close_file();
        return false;
    };
    if (!file_.seek(start_offset_)) return fail();
    ogg_sync_init(&sync_);
    sync_init_ = true;
    // Its result is not checked: with nothing read, the page pull below fails.
    read_more();

    ogg_page page;
    ogg_packet packet;
    if (ogg_sync_pageout(&sync_, &page) != 1) return fail();
    // The first page's serial number selects the logical stream; pages with other serials are
    // later refused by pagein.
    ogg_stream_init(&stream_, ogg_page_serialno(&page));
    stream_init_ = true;
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
    info_init_ = true;
    if (ogg_stream_pagein(&stream_, &page) < 0) return fail();
    if (ogg_page_eos(&page)) last_page_fed_eos_ = true;
    if (ogg_stream_packetout(&stream_, &packet) != 1) return fail();
    if (vorbis_synthesis_headerin(&info_, &comment_, &packet) < 0) return fail();

    int headers = 0;
    // Collects the two remaining headers: pages are pulled while complete ones exist, a negative
    // pageout (skipped bytes) is retried, and when none is left more of the file is read; the file
    // ending before both arrive fails.
    while (headers < 2) {
        while (headers < 2) {
            int r = ogg_sync_pageout(&sync_, &page);
            if (r == 0) break;
            if (r < 0) continue;
            if (ogg_stream_pagein(&stream_, &page) < 0) continue;  // another stream's page
            if (ogg_page_eos(&page)) last_page_fed_eos_ = true;
            while (headers < 2) {
                r = ogg_stream_packetout(&stream_, &packet);
                if (r == 0) break;
                if (r < 0) return fail();
                if (vorbis_synthesis_headerin(&info_, &comment_, &packet) < 0) return fail();
                ++headers;
            }
        }
        if (!read_more() && headers < 2) return fail();
    }

    // Frames converted per drain pass: stereo gives 4096 / 2 = 2048.
    conversion_frames_ = kConversionSamples / static_cast<std::size_t>(info_.channels);
    if (vorbis_synthesis_init(&dsp_, &info_) != 0) return fail();
    dsp_init_ = true;
    if (vorbis_block_init(&dsp_, &block_) != 0) return fail();
    block_init_ = true;
    channels_ = static_cast<uint16_t>(std::min(info_.channels, 0xFFFF));
    rate_ = info_.rate > 0 ? static_cast<uint32_t>(std::min<long>(info_.rate, 0x7FFFFFFF)) : 0;
    return true;
}

uint32_t VorbisStreamDecoder::format(PcmFormat& format) {
    if (!dsp_init_) return 0;
    PcmFormat f{channels_, rate_, 16};
    // Formats the mixer cannot play get none (this also keeps the figures in range).
    if (!f.valid()) return 0;
    format = f;
    const uint32_t bps = f.bytes_per_second();
    std::size_t capacity = staging_.size();
    while (capacity < bps / 2) capacity = capacity * 2 + 16;
    if (capacity > staging_.size()) staging_.resize(capacity);
    bytes_per_second_ = bps;
    fill_ = 0;
    // threshold_ counts samples and equals half a second: at 44100 Hz stereo, bps is 176400 and
    // staging stops at 44100 samples, 88200 bytes.
    threshold_ = bps / 4;
    ready_ = false;
    return bps;
}

bool VorbisStreamDecoder::drain_pcm() {
    float** pcm = nullptr;
    int frames;
    const std::size_t ch = channels_;
    while ((frames = vorbis_synthesis_pcmout(&dsp_, &pcm)) > 0) {
        // A pass converts at most kConversionSamples samples, which bounds how far staging can
        // pass the threshold.
        std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(frames), conversion_frames_);
        if (fill_ + n * ch > staging_.size()) staging_.resize(fill_ + n * ch);
        int16_t* out = staging_.data() + fill_;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t c = 0; c < ch; ++c) out[i * ch + c] = to_pcm16(pcm[c][i]);
        fill_ += n * ch;
        // Only the converted frames are marked consumed; the rest wait in the dsp state for the
        // next call.
        vorbis_synthesis_read(&dsp_, static_cast<int>(n));
        if (fill_ >= threshold_) return false;
    }
    return true;
}

// One step of decoding: true means "call again", false "stop" (threshold reached, end of
// the stream, or a damaged packet). Samples the DSP state still holds are taken before
// any new packet goes in, since a new block would discard them.
bool VorbisStreamDecoder::decode_step() {
    if (eos_) return true;
    if (!drain_pcm()) return false;
    ogg_page page;
    ogg_packet packet;
    for (;;) {
        for (;;) {
            int r = ogg_stream_packetout(&stream_, &packet);
            if (r == 0) break;
            // A negative result marks missing data and stops decoding.
            if (r < 0) return false;
            // Packets that fail synthesis are dropped without reaching the dsp state.
            if (vorbis_synthesis(&block_, &packet) == 0) vorbis_synthesis_blockin(&dsp_, &block_);
            if (!drain_pcm()) return false;
        }
        // Every packet of the page flagged end-of-stream has now been decoded, so the stream is
        // finished.
        if (last_page_fed_eos_) {
            eos_ = true;
            return false;
        }
        int r = ogg_sync_pageout(&sync_, &page);
        if (r < 0) continue;  // a gap in the data: take the next page
        if (r == 0) break;
        // Pages of the archive's other streams are refused here and yield nothing.
        if (ogg_stream_pagein(&stream_, &page) == 0 && ogg_page_eos(&page))
            last_page_fed_eos_ = true;
    }
    // No page was complete: more file data is read, and an empty read ends the stream.
    if (!read_more()) {
        eos_ = true;
        return false;
    }
    return true;
}

bool VorbisStreamDecoder::fill_staging() {
    if (!has_format() || !block_init_) return false;
    if (ready_) return true;
    for (;;) {
        bool again = decode_step();
        if (!again || eos_) {
            // Stopping with nothing staged, as at the end of the stream, returns false.
            ready_ = fill_ > 0;
            return ready_;
        }
        // More input was read: go on, whether or not something is staged yet.
    }
}

bool VorbisStreamDecoder::copy_half(uint8_t* destination, uint32_t length) {
    if (fill_ == 0) {
        ready_ = false;
        return false;
    }
    // fill_ counts samples, so the staged bytes are twice that.
    const std::size_t staged = fill_ * 2;
    if (staged < length) {
        std::memcpy(destination, staging_.data(), staged);
        std::memset(destination + staged, 0, length - staged);
        fill_ = 0;
    } else {
        std::memcpy(destination, staging_.data(), length);
        // Example: 50000 samples staged and length 44100 bytes copies 22050 samples and moves the
        // other 27950 to the front.
        const std::size_t used = length / 2;
        std::memmove(staging_.data(), staging_.data() + used, (fill_ - used) * 2);
        fill_ -= used;
    }
    // Clearing ready_ lets the next fill_staging decode up to the threshold again.
    ready_ = false;
    return true;
}

}  // namespace lv::audio
