/*
 * Implements a streaming channel's control side: archive selection on the calling thread, making
 * and dropping the buffer, and the half refills the worker calls. Each selection stops playback
 * first, then moves the decoder's start offset to the new entry, but only when the selection
 * succeeded. start_playing builds a fresh buffer through prepare and hands over to
 * launch_and_wait. refill_half and half_played run on the worker while it owns the buffer.
 */
#include "audio/sound_stream.h"

#include <algorithm>
#include <cstring>

namespace lv::audio {

SoundStream::SoundStream(platform::Clock& clock, ChannelStrategy strategy)
    : clock_(clock), strategy_(strategy) {}

SoundStream::~SoundStream() {
    stop();
    join();
    decoder_.close_file();
    release_buffer();
}

bool SoundStream::open_archive(const std::string& path, int first_entry, SoundDevice* device) {
    stop();
    if (device) device_ = device;
    // A null device keeps the one remembered from an earlier call.
    if (!device_ || path.empty()) return false;
    decoder_.close_file();
    if (!archive_.open(path, first_entry)) return false;
    archive_path_ = path;
    release_buffer();
    // The decoder reads its streams from the same archive file, starting at the current entry's
    // offset.
    decoder_.open_file(path);
    decoder_.set_start_offset(archive_.current_offset());
    return true;
}

bool SoundStream::select_by_name(std::string_view name) {
    if (!device_) return false;
    stop();
    bool ok = archive_.select_by_name(name);
    if (ok) decoder_.set_start_offset(archive_.current_offset());
    return ok;
}

bool SoundStream::select_by_number(int number) {
    if (!device_) return false;
    stop();
    bool ok = archive_.select_by_number(number);
    if (ok) decoder_.set_start_offset(archive_.current_offset());
    return ok;
}

bool SoundStream::select_next() {
    if (!device_) return false;
    stop();
    bool ok = archive_.select_next();
    if (ok) decoder_.set_start_offset(archive_.current_offset());
    return ok;
}

bool SoundStream::play_current() {
    if (!device_) return false;
    stop();
    // -1 means no index has been read yet.
    if (archive_.current() == -1) return false;
    return start_playing();
}

bool SoundStream::play_by_name(std::string_view name) {
    if (!device_) return false;
    stop();
    // A failed lookup does not move the decoder, even though the archive resets its current entry
    // to 1 on a miss.
    if (archive_.empty() || !archive_.select_by_name(name)) return false;
    decoder_.set_start_offset(archive_.current_offset());
    return start_playing();
}

bool SoundStream::start_playing() {
    if (!prepare() || !decoder_.has_format()) {
        release_buffer();
        return false;
    }
    return launch_and_wait();
}

void SoundStream::set_volume(int decibels) {
    // Whole decibels become hundredths and are then clamped. Example: -30 gives -3000, -150 is
    // clamped to -10000, which is silence, and positive values give 0. The stored value is what
    // run applies to the next buffer.
    int32_t v = std::clamp(decibels * 100, kVolumeMin, kVolumeMax);
    volume_.store(v);
    if (buffer_) buffer_->set_volume(v);
}

bool SoundStream::is_playing() const {
    std::lock_guard guard(lock());
    return playing_;
}

bool SoundStream::prepare() {
    if (!device_ || !device_->mixer()) return false;
    release_buffer();
    if (!decoder_.parse_headers()) return false;
    PcmFormat format;
    uint32_t bytes_per_second = decoder_.format(format);
    if (bytes_per_second == 0) return false;
    // One second in two halves of whole frames.
    const uint32_t unit = 2 * format.block_align();
    // Rounds down to a multiple of two frames so that each half holds whole frames. Example: 11025
    // bytes per second with a block align of 1 gives 11024, in halves of 5512 bytes.
    uint32_t size = bytes_per_second / unit * unit;
    BufferDesc desc{format, size, uses_notifications()};
    buffer_ = device_->mixer()->create_buffer(desc);
    if (!buffer_) {
        release_buffer();
        return false;
    }
    size_ = size;
    if (uses_notifications()) {
        // Index 0 fires at the buffer's start, 1 at its middle and 2 on stop. run_events
        // dispatches on these indexes.
        events_ = std::make_shared<EventSet>(3);
        if (!buffer_->set_notification_positions(
                {{0, events_, 0}, {size / 2, events_, 1}, {kOffsetStop, events_, 2}})) {
            release_buffer();
            return false;
        }
    }
    return true;
}

void SoundStream::release_buffer() {
    if (buffer_) {
        buffer_->set_pan(0);
        buffer_->set_frequency(0);
        // Stopping fires the stop event before the buffer and its event set are dropped.
        buffer_->stop();
        buffer_.reset();
    }
    events_.reset();
    size_ = 0;
}

bool SoundStream::refill_half(int half) {
    const uint32_t length = size_ / 2;
    LockedRegion region;
    if (!buffer_->lock(static_cast<uint32_t>(half) * length, length, region)) return false;
    // A half starts at 0 or size/2 and is size/2 long, so it never wraps and only ptr1 is filled.
    // A false result means no samples were left.
    bool data = decoder_.copy_half(region.ptr1, region.len1);
    // After the last samples the other half plays silence until the stop.
    if (!data) std::memset(region.ptr1, 0, region.len1);
    buffer_->unlock(region);
    return data;
}

void SoundStream::half_played(int event, bool& ending) {
    if (ending) {
        buffer_->stop();  // the half with the last samples has played
        return;
    }
    // Event 0: the play position entered the first half, so the second is free.
    if (!refill_half(event == 0 ? 1 : 0))
        ending = true;
    else
        decoder_.fill_staging();
}

}  // namespace lv::audio
