#pragma once
// The sound device: a stereo 16-bit stream that SDL's audio thread pulls from the
// program's mixer. While the mixer has nothing to be heard for a while the device is
// closed, so its thread stops waking the processor at a click wait; it opens again as
// soon as something plays.
#include <SDL.h>

#include <cstdint>

#include "platform/platform.h"

namespace lv::platform {

class SdlAudio {
  public:
    // How long the source stays silent before the device rests.
    static constexpr uint64_t kRestAfterMs = 1000;

    SdlAudio() = default;
    ~SdlAudio() { close(); }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Starts pulling `source` at `rate` Hz. False: no device (the program stays silent).
    bool open(AudioSource* source, int rate);
    void close();
    // Between frames, on the main thread: rests or wakes the device as the source asks.
    void tend(uint64_t now_ms);

  private:
    static void callback(void* self, Uint8* stream, int len);
    bool open_device();
    void close_device();

    SDL_AudioDeviceID device_ = 0;
    AudioSource* source_ = nullptr;
    int rate_ = 0;
    bool quiet_ = false;        // the source was silent when last asked
    uint64_t quiet_since_ = 0;  // since then (ms)
    uint64_t retry_at_ = 0;     // a device that would not open again is tried then (ms)
};

}  // namespace lv::platform
