/*
 * Plays 16-bit stereo audio that SDL's audio thread pulls from an AudioSource, and closes the
 * device while the source stays silent. open records the source and rate, then opens the device.
 * tend, called between frames, closes the device after kRestAfterMs of silence and reopens it once
 * the source is audible again.
 */
#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cstddef>

namespace lv::platform {

namespace {
// A device that would not open again is tried at most this often.
constexpr uint64_t kRetryMs = 1000;
}  // namespace

bool SdlAudio::open(AudioSource* source, int rate) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    source_ = source;
    rate_ = rate;
    quiet_ = false;
    if (!open_device()) {
        source_ = nullptr;
        return false;
    }
    return true;
}

void SdlAudio::close() {
    close_device();
    source_ = nullptr;
}

void SdlAudio::tend(uint64_t now_ms) {
    if (!source_) return;
    if (source_->audible()) {
        quiet_ = false;
        // After a failed reopen the next attempt waits kRetryMs, so a missing device is not
        // reopened on every frame.
        if (!device_ && now_ms >= retry_at_ && !open_device()) retry_at_ = now_ms + kRetryMs;
        return;
    }
    if (!device_) return;
    if (!quiet_) {
        quiet_ = true;
        quiet_since_ = now_ms;
    } else if (now_ms - quiet_since_ >= kRestAfterMs) {
        close_device();
    }
}

bool SdlAudio::open_device() {
    SDL_AudioSpec want{}, have{};
    want.freq = rate_;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close_device() {
    // Joins the audio thread: no callback runs after this.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void SdlAudio::callback(void* self, Uint8* stream, int len) {
    auto* audio = static_cast<SdlAudio*>(self);
    // Each frame is four bytes (two channels of 16-bit samples), so a len of 4096 gives 1024
    // frames.
    const size_t frames = static_cast<size_t>(len) / 4;
    if (audio->source_)
        audio->source_->render(reinterpret_cast<int16_t*>(stream), frames);
    else
        std::fill(stream, stream + len, 0);
}

}  // namespace lv::platform
