#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace lv::platform {

bool SdlAudio::open(AudioSource* source, int rate) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    source_ = source;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        source_ = nullptr;
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    source_ = nullptr;
}

void SdlAudio::callback(void* self, Uint8* stream, int len) {
    auto* audio = static_cast<SdlAudio*>(self);
    const size_t frames = static_cast<size_t>(len) / 4;
    if (audio->source_)
        audio->source_->render(reinterpret_cast<int16_t*>(stream), frames);
    else
        std::fill(stream, stream + len, 0);
}

}  // namespace lv::platform
