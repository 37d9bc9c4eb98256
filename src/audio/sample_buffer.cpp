/*
 * Turns WAVE data into a mixer buffer. The loaders release any old buffer, parse the header and
 * derive a BufferDesc with pcm_desc. They then hand the sample bytes to fill, which asks the
 * device's mixer for a buffer and copies or zeroes its locked region. The playback and parameter
 * methods forward to the held SoundBuffer. Failures to open a file or create a buffer are reported
 * through the message sink when one is set.
 */
#include "audio/sample_buffer.h"

#include <cstring>
#include <vector>

#include "audio/wave_file_reader.h"

namespace lv::audio {

namespace {

bool pcm_desc(const WaveFormat& f, uint32_t bytes, BufferDesc& desc) {
    // Only format tag 1, uncompressed PCM, is accepted, and the header's block alignment must
    // match its channels and bits.
    if (f.format_tag != 1) return false;
    desc.format = PcmFormat{f.channels, f.samples_per_second, f.bits_per_sample};
    if (!desc.format.valid() || f.block_align != desc.format.block_align()) return false;
    // The size is rounded down to whole frames: 1001 bytes of 16-bit stereo (block_align 4) give
    // 1000 bytes, and anything under one frame fails.
    desc.bytes = bytes / desc.format.block_align() * desc.format.block_align();
    return desc.bytes > 0;
}

}  // namespace

void SampleBuffer::show(const char* text) {
    if (messages_) messages_(text, kErrorCaption);
}

void SampleBuffer::release() {
    file_name_.clear();
    resource_ = 0;
    if (!buffer_) return;
    buffer_->set_pan(0);
    buffer_->set_frequency(0);
    buffer_->stop();
    buffer_.reset();
}

bool SampleBuffer::fill(const BufferDesc& desc, const uint8_t* data, SoundDevice& device) {
    buffer_ = device.mixer() ? device.mixer()->create_buffer(desc) : nullptr;
    if (!buffer_) {
        show(kCreateFailedText);
        return false;
    }
    LockedRegion region;
    // When the lock fails, the buffer is kept unfilled and the call still returns true.
    if (!buffer_->lock_all(region)) return true;
    if (data) {
        std::memcpy(region.ptr1, data, region.len1);
        // The locked region can come in two parts; the second part continues the source right
        // after the first.
        if (region.len2) std::memcpy(region.ptr2, data + region.len1, region.len2);
    } else {
        // Zero bytes are silence for 16-bit signed samples; create_silence passes null here.
        std::memset(region.ptr1, 0, region.len1);
        if (region.len2) std::memset(region.ptr2, 0, region.len2);
    }
    buffer_->unlock(region);
    return true;
}

bool SampleBuffer::load_resource(int resource, std::span<const uint8_t> wave, SoundDevice& device) {
    release();
    WaveFormat format;
    std::size_t offset = 0;
    uint32_t size = 0;
    BufferDesc desc;
    if (!WaveFileReader::parse(wave.data(), wave.size(), format, offset, size) ||
        !pcm_desc(format, size, desc))
        return false;
    // The resource number is recorded only once the image has parsed.
    resource_ = resource;
    return fill(desc, wave.data() + offset, device);
}

bool SampleBuffer::load_file(const std::string& file_name, SoundDevice& device) {
    release();
    if (file_name.empty()) return true;
    file_name_ = file_name;
    WaveFileReader reader;
    if (!reader.open(file_name)) {
        show(kOpenFailedText);
        return false;
    }
    BufferDesc desc;
    if (!pcm_desc(reader.format(), reader.data_size(), desc)) {
        show(kCreateFailedText);
        return false;
    }
    std::vector<uint8_t> data(desc.bytes, 0);
    reader.read(desc.bytes, data.data());  // a short file leaves silence at the end
    return fill(desc, data.data(), device);
}

bool SampleBuffer::duplicate(const SampleBuffer& source, SoundDevice& device) {
    if (source.buffer_ && device.mixer())
        buffer_ = device.mixer()->duplicate_buffer(*source.buffer_);
    return true;
}

bool SampleBuffer::play(bool looping) {
    if (!buffer_) return false;
    // Stopping and rewinding first makes a buffer that is already playing restart from its first
    // frame.
    buffer_->stop();
    buffer_->set_current_position(0);
    return buffer_->play(looping);
}

bool SampleBuffer::play_once(SoundDevice&) {
    return play(false);
}
bool SampleBuffer::play_loop(SoundDevice&) {
    return play(true);
}

void SampleBuffer::stop() {
    if (buffer_) buffer_->stop();
}

void SampleBuffer::set_volume(int32_t hundredths_db) {
    if (buffer_) buffer_->set_volume(hundredths_db);
}

void SampleBuffer::reset_volume() {
    set_volume(0);
}

void SampleBuffer::set_pan(int32_t pan) {
    if (buffer_) buffer_->set_pan(pan);
}

void SampleBuffer::reset_pan() {
    set_pan(0);
}

void SampleBuffer::set_frequency(int32_t value, bool absolute) {
    if (!buffer_) return;
    // Relative example: a rate of 22050 Hz and a value of -100 give 21950 Hz.
    int64_t hz = absolute ? value : static_cast<int64_t>(buffer_->frequency()) + value;
    if (hz > 100 && hz < 100000) buffer_->set_frequency(static_cast<uint32_t>(hz));
}

void SampleBuffer::reset_frequency() {
    if (buffer_) buffer_->set_frequency(0);
}

bool SampleBuffer::create_silence(SoundDevice& device) {
    release();
    // 44100 frames x 4 bytes = 176400 bytes, which is one second.
    BufferDesc desc{kOutputFormat, kOutputFormat.bytes_per_second(), false};
    return fill(desc, nullptr, device);
}

}  // namespace lv::audio
