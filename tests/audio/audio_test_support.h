#pragma once
// Helpers shared by the audio tests: a clock that only moves when told, an output that
// the test pulls by hand, a MIDI output that records, fixtures and small builders.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_output.h"
#include "audio/midi_out_device.h"
#include "platform/platform.h"
#include "platform/system_clock.h"
#include "support/temp_dir.h"

namespace lv::audio::test {

class ManualClock : public platform::Clock {
  public:
    uint64_t now_us() override { return now_.load(); }
    // Sleeping returns at once, having moved the time forward; the atomic lets other threads read
    // it.
    void sleep_us(uint64_t us) override { now_ += us; }
    void advance_us(uint64_t us) { now_ += us; }

  private:
    // The clock starts at 1000000 microseconds, one second, not at 0.
    std::atomic<uint64_t> now_{1000000};
};

// Waits (real time, bounded) for a condition another thread makes true.
inline bool wait_until(const std::function<bool()>& condition, int timeout_ms = 5000) {
    platform::SystemClock clock;
    // The deadline is in microseconds: the default 5000 ms is 5,000,000 us.
    const uint64_t end = clock.now_us() + static_cast<uint64_t>(timeout_ms) * 1000;
    while (!condition()) {
        if (clock.now_us() > end) return false;
        clock.sleep_us(100);
    }
    return true;
}

// An audio output that the test pulls.
class PulledOutput : public AudioOutput {
  public:
    bool open(platform::AudioSource* source, int rate) override {
        source_ = source;
        rate_ = rate;
        return true;
    }
    void close() override { source_ = nullptr; }
    platform::AudioSource* source() const { return source_; }
    int rate() const { return rate_; }
    // Frames are interleaved stereo, two samples each; with no source open the result is all
    // zeros.
    std::vector<int16_t> pull(std::size_t frames) {
        std::vector<int16_t> out(frames * 2);
        if (source_) source_->render(out.data(), frames);
        return out;
    }

  private:
    platform::AudioSource* source_ = nullptr;
    int rate_ = 0;
};

class NoOutput : public AudioOutput {
  public:
    // open always fails, so a device can never be opened through this output.
    bool open(platform::AudioSource*, int) override { return false; }
    void close() override {}
};

struct MidiRecord {
    uint64_t when;  // what the time function answered at the send
    uint32_t message;
    std::vector<uint8_t> sysex;
    bool operator==(const MidiRecord&) const = default;
};

class RecordingMidiOut : public MidiOutDevice {
  public:
    // With no time function, every record's `when` is 0.
    explicit RecordingMidiOut(std::function<uint64_t()> now = {}) : now_(std::move(now)) {}
    void short_message(uint32_t message) override { add({when(), message, {}}); }
    void long_message(std::span<const uint8_t> bytes) override {
        // A long message is recorded with message 0 and its own copy of the bytes.
        add({when(), 0, std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
    void reset() override { resets_++; }
    std::vector<MidiRecord> records() {
        // The copy is taken under the lock, so the test can read while another thread adds
        // records.
        std::lock_guard g(mutex_);
        return records_;
    }
    // Resets are counted in an atomic, outside the mutex.
    int resets() const { return resets_.load(); }

  private:
    uint64_t when() { return now_ ? now_() : 0; }
    void add(MidiRecord r) {
        std::lock_guard g(mutex_);
        records_.push_back(std::move(r));
    }
    std::function<uint64_t()> now_;
    std::mutex mutex_;
    std::vector<MidiRecord> records_;
    std::atomic<int> resets_{0};
};

inline std::string data_path(const std::string& name) {
    // LV_TEST_DATA has to be defined at build time as the test data folder.
    return std::string(LV_TEST_DATA) + "/audio/" + name;
}

inline std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An unreadable or missing file gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the file, making its folders first.
inline void write_bytes(const std::string& path, std::span<const uint8_t> data) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

using lv::test::TempDir;

// The reference decode: libvorbisfile over the stream bytes, each float sample turned
// into 16 bits by multiplying by 32767, truncating toward zero and clamping.
struct ReferencePcm {
    int channels = 0;
    long rate = 0;
    std::vector<int16_t> samples;
};

inline ReferencePcm reference_decode(const std::vector<uint8_t>& stream) {
    struct Memory {
        const std::vector<uint8_t>* data;
        std::size_t pos = 0;
    } mem{&stream};
    ov_callbacks cb{};
    // Copies at most what remains of the stream and returns whole items; a size of 0 returns 0.
    cb.read_func = [](void* ptr, size_t size, size_t n, void* source) -> size_t {
        auto* m = static_cast<Memory*>(source);
        size_t want = size * n, left = m->data->size() - m->pos;
        size_t got = want < left ? want : left;
        std::memcpy(ptr, m->data->data() + m->pos, got);
        m->pos += got;
        return size ? got / size : 0;
    };
    // With no seek or tell callbacks, libvorbisfile treats the stream as unseekable and reads it
    // once from the start.
    cb.seek_func = nullptr;
    cb.close_func = nullptr;
    cb.tell_func = nullptr;
    OggVorbis_File vf;
    ReferencePcm out;
    // When the open fails, the result has 0 channels and no samples.
    if (ov_open_callbacks(&mem, &vf, nullptr, 0, cb) != 0) return out;
    vorbis_info* vi = ov_info(&vf, -1);
    out.channels = vi->channels;
    out.rate = vi->rate;
    for (;;) {
        float** pcm;
        int section;
        // Up to 4096 frames per call. pcm[c][i] holds channel c, and the loop below interleaves
        // the channels.
        long frames = ov_read_float(&vf, &pcm, 4096, &section);
        if (frames <= 0) break;
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < out.channels; ++c) {
                double x = static_cast<double>(pcm[c][i]) * 32767.0;
                // Worked: 0.5 gives 16383.5, truncated to 16383, and -1.0 gives -32767; only
                // samples outside -1 to 1 reach the clamps.
                long v = static_cast<long>(x);  // toward zero
                if (v > 32767) v = 32767;
                if (v < -32768) v = -32768;
                out.samples.push_back(static_cast<int16_t>(v));
            }
    }
    ov_clear(&vf);
    return out;
}

}  // namespace lv::audio::test
