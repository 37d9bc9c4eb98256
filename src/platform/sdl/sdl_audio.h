#pragma once
// The sound device: a stereo 16-bit stream that SDL's audio thread pulls from the
// program's mixer.
#include <SDL.h>

#include "platform/platform.h"

namespace lv::platform {

class SdlAudio {
  public:
    SdlAudio() = default;
    ~SdlAudio() { close(); }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Starts pulling `source` at `rate` Hz. False: no device (the program stays silent).
    bool open(AudioSource* source, int rate);
    void close();

  private:
    static void callback(void* self, Uint8* stream, int len);

    SDL_AudioDeviceID device_ = 0;
    AudioSource* source_ = nullptr;
};

}  // namespace lv::platform
