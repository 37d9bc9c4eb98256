/*
 * Mixes music sources and playing sound buffers into 16-bit stereo. Music is rendered at the synth
 * line gain, and each playing buffer is resampled into the same float accumulator. The sum is then
 * scaled by the speaker gain and clamped. inputs_mutex_ guards the music list. mutex_ guards the
 * buffers, the playing list and the formats. render_mutex_ keeps renders apart from each other and
 * from hook changes. In lockstep mode, event sets signalled during a chunk are waited on after the
 * chunk.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace lv::audio {

namespace {

// 8-bit samples are unsigned with 128 as silence and are scaled to the 16-bit range, so 0 gives
// -32768 and 255 gives 32512.
float sample_at(const uint8_t* data, uint64_t frame, uint32_t block, int channel, int bits) {
    const uint8_t* p = data + frame * block;
    if (bits == 8) return static_cast<float>((static_cast<int>(p[channel]) - 128) * 256);
    int16_t s;
    // memcpy reads the sample without needing the byte address to be aligned for int16_t.
    std::memcpy(&s, p + channel * 2, 2);
    return static_cast<float>(s);
}

}  // namespace

Mixer::Mixer(MixerLines& lines) : lines_(lines) {
    // Sized for one chunk of stereo frames; render splits every request so that no chunk is
    // larger.
    acc_.resize(kChunk * 2);
    music_scratch_.resize(kChunk * 2);
    signalled_.reserve(16);
}

Mixer::~Mixer() = default;

std::shared_ptr<SoundBuffer> Mixer::create_buffer(const BufferDesc& desc) {
    // Refuses an invalid format, an empty size, or a size that is not a whole number of blocks.
    if (!desc.format.valid() || desc.bytes == 0 || desc.bytes % desc.format.block_align() != 0)
        return nullptr;
    auto data = std::make_shared<PcmBlock>();
    // Starts as silence: 128 for unsigned 8-bit, 0 for 16-bit.
    data->bytes.assign(desc.bytes, desc.format.bits == 8 ? uint8_t{128} : uint8_t{0});
    return std::make_shared<SoundBuffer>(SoundBuffer::Key{}, *this, desc, std::move(data));
}

std::shared_ptr<SoundBuffer> Mixer::duplicate_buffer(const SoundBuffer& source) {
    BufferDesc desc{source.format_, source.size(), source.position_notify_};
    std::shared_ptr<PcmBlock> data;
    {
        std::lock_guard lock(mutex_);
        // The copy shares the source's PcmBlock; only the pointer is taken, under mutex_.
        data = source.data_;
    }
    auto copy = std::make_shared<SoundBuffer>(SoundBuffer::Key{}, *this, desc, std::move(data));
    copy->set_volume(source.volume());
    copy->set_pan(source.pan());
    if (source.frequency() != source.format().rate) copy->set_frequency(source.frequency());
    return copy;
}

void Mixer::set_primary_format(const PcmFormat& format) {
    std::lock_guard lock(mutex_);
    primary_ = format;
}

PcmFormat Mixer::primary_format() const {
    std::lock_guard lock(mutex_);
    return primary_;
}

void Mixer::add_music_input(platform::AudioSource* source) {
    std::lock_guard lock(inputs_mutex_);
    // Null and duplicate sources are ignored. music_count_ mirrors the size for readers that must
    // not take inputs_mutex_.
    if (source && std::find(music_.begin(), music_.end(), source) == music_.end())
        music_.push_back(source);
    music_count_.store(music_.size());
}

void Mixer::remove_music_input(platform::AudioSource* source) {
    std::lock_guard lock(inputs_mutex_);
    std::erase(music_, source);
    music_count_.store(music_.size());
}

void Mixer::set_lockstep(bool on) {
    std::lock_guard lock(mutex_);
    lockstep_ = on;
}

bool Mixer::audible() const {
    // Not under the inputs' lock: the audio thread holds it while the synthesizer renders.
    if (music_count_.load() > 0) return true;
    std::lock_guard lock(mutex_);
    // A quiet buffer with notifications still counts: a thread waits on its progress.
    return std::any_of(playing_.begin(), playing_.end(), [](const SoundBuffer* b) {
        return !b->data_->quiet || !b->notifications_.empty();
    });
}

std::size_t Mixer::playing_count() const {
    std::lock_guard lock(mutex_);
    return playing_.size();
}

void Mixer::add_playing_locked(SoundBuffer* buffer) {
    if (std::find(playing_.begin(), playing_.end(), buffer) == playing_.end())
        playing_.push_back(buffer);
}

void Mixer::remove_playing_locked(SoundBuffer* buffer) {
    std::erase(playing_, buffer);
}

void Mixer::note_signal_locked(const std::shared_ptr<EventSet>& events) {
    if (!lockstep_) return;
    // Each event set is queued once per chunk, however many notifications fire for it.
    if (std::find(signalled_.begin(), signalled_.end(), events) == signalled_.end())
        signalled_.push_back(events);
}

void Mixer::set_lockstep_hook(std::function<void()> hook) {
    std::lock_guard render_lock(render_mutex_);
    lockstep_hook_ = std::move(hook);
}

void Mixer::render(int16_t* out, std::size_t frames) {
    std::lock_guard render_lock(render_mutex_);
    bool lockstep;
    {
        std::lock_guard lock(mutex_);
        lockstep = lockstep_;
    }
    // The hook runs before the first chunk, under render_mutex_, which set_lockstep_hook also
    // takes.
    if (lockstep && lockstep_hook_) lockstep_hook_();
    while (frames > 0) {
        std::size_t n = std::min(frames, kChunk);
        render_chunk(out, n);
        out += n * 2;
        frames -= n;
    }
}

void Mixer::render_chunk(int16_t* out, std::size_t frames) {
    float* acc = acc_.data();
    std::fill(acc, acc + frames * 2, 0.0f);

    bool any_input = false;
    {
        std::lock_guard lock(inputs_mutex_);
        any_input = !music_.empty();
        // Each source writes frames x 2 interleaved samples into the scratch buffer, which is then
        // added at the synth gain.
        const float gain = lines_.synth_gain();
        for (auto* source : music_) {
            source->render(music_scratch_.data(), frames);
            for (std::size_t i = 0; i < frames * 2; ++i) acc[i] += music_scratch_[i] * gain;
        }
    }

    std::vector<std::shared_ptr<EventSet>> woken;
    {
        std::lock_guard lock(mutex_);
        // Mixing can stop a buffer, which removes it from the list: iterate over a copy
        // (its storage is kept between calls).
        mixing_.assign(playing_.begin(), playing_.end());
        any_input = any_input || !mixing_.empty();
        for (SoundBuffer* buffer : mixing_) mix_buffer_locked(*buffer, acc, frames);
        // Swapping leaves signalled_ empty for the next chunk, so the waits below run without
        // mutex_ held.
        if (!signalled_.empty()) woken.swap(signalled_);
    }

    if (!any_input) {
        // Nothing plays: silence without converting a buffer of zeros sample by sample.
        std::fill(out, out + frames * 2, int16_t{0});
    } else {
        const float speaker = lines_.speaker_gain();
        for (std::size_t i = 0; i < frames * 2; ++i) {
            // Rounded and clamped, so a sum of 40000 becomes 32767 rather than wrapping.
            float v = std::nearbyint(acc[i] * speaker);
            out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
        }
    }

    // Let the woken workers refill before more time is rendered.
    for (auto& events : woken) events->wait_idle(std::chrono::milliseconds(1000));
}

void Mixer::mix_buffer_locked(SoundBuffer& b, float* acc, std::size_t frames) {
    const uint8_t* data = b.data_->bytes.data();
    const uint32_t block = b.format_.block_align();
    const int bits = b.format_.bits;
    const bool stereo = b.format_.channels == 2;
    const uint64_t total = b.frames_;
    // A frequency of 0 means the format's own rate.
    const uint32_t rate = b.frequency_ ? b.frequency_ : b.format_.rate;
    // Source rate over output rate in 32.32 fixed point: a source at half the output rate steps
    // 0x80000000, half a frame per output frame.
    const uint64_t step = (static_cast<uint64_t>(rate) << 32) / kOutputRate;
    const float wave = lines_.wave_gain();
    const float gl = b.gain_left_ * wave;
    const float gr = b.gain_right_ * wave;
    const bool notify = !b.notifications_.empty();

    // A newly started buffer reports its starting frame once, before any samples are mixed.
    if (b.start_pending_) {
        b.start_pending_ = false;
        if (notify) b.fire_locked(b.frame_, false);
    }
    for (std::size_t n = 0; n < frames; ++n) {
        float l = sample_at(data, b.frame_, block, 0, bits);
        float r = stereo ? sample_at(data, b.frame_, block, 1, bits) : l;
        // Between frames the sample is interpolated linearly. Past the last frame, the next sample
        // is frame 0 when looping, or else the last frame itself.
        if (b.fraction_ != 0) {
            uint64_t next = b.frame_ + 1;
            if (next >= total) next = b.looping_ ? 0 : b.frame_;
            float t = static_cast<float>(b.fraction_ * (1.0 / 4294967296.0));
            float l1 = sample_at(data, next, block, 0, bits);
            float r1 = stereo ? sample_at(data, next, block, 1, bits) : l1;
            l += (l1 - l) * t;
            r += (r1 - r) * t;
        }
        acc[n * 2] += l * gl;
        acc[n * 2 + 1] += r * gr;

        uint64_t pos = (static_cast<uint64_t>(b.fraction_) + step);
        uint64_t advance = pos >> 32;
        b.fraction_ = static_cast<uint32_t>(pos);
        // A step above one frame can cross several frames per output frame, and fire_locked sees
        // each one.
        for (uint64_t k = 0; k < advance; ++k) {
            ++b.frame_;
            if (b.frame_ >= total) {
                // A one-shot buffer parks on its last frame and stops, leaving the rest of this
                // chunk silent for it.
                if (!b.looping_) {
                    b.frame_ = total - 1;
                    b.fraction_ = 0;
                    b.stop_locked();
                    return;
                }
                b.frame_ = 0;
            }
            if (notify) b.fire_locked(b.frame_, false);
        }
    }
}

}  // namespace lv::audio
