// The SDL sound device rests while its source has nothing to be heard, and wakes as soon
// as it has (SDL's dummy driver under the virtual display).
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace lv::platform {
namespace {

class Source : public AudioSource {
  public:
    void render(int16_t* out, std::size_t frames) override {
        std::fill(out, out + frames * 2, int16_t{0});
        ++pulls;
    }
    bool audible() const override { return audible_now.load(); }

    std::atomic<bool> audible_now{false};
    std::atomic<int> pulls{0};
};

bool pulled_again(Source& s) {
    const int before = s.pulls.load();
    for (int i = 0; i < 500; ++i) {
        if (s.pulls.load() > before) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(SdlAudio, RestsAfterASilenceAndWakesWhenSomethingPlays) {
    ASSERT_EQ(SDL_Init(0), 0);
    Source source;
    SdlAudio audio;
    ASSERT_TRUE(audio.open(&source, 44100)) << SDL_GetError();
    EXPECT_TRUE(audio.device_open());
    EXPECT_TRUE(pulled_again(source));

    constexpr uint64_t rest = SdlAudio::kRestAfterMs;
    audio.tend(1000);  // the silence starts here
    audio.tend(1000 + rest - 1);
    EXPECT_TRUE(audio.device_open()) << "a short pause keeps the device";
    source.audible_now = true;  // a sound between two silences starts the count again
    audio.tend(1000 + rest - 1);
    source.audible_now = false;
    audio.tend(1000 + rest);
    audio.tend(1000 + 2 * rest - 1);
    EXPECT_TRUE(audio.device_open());
    audio.tend(1000 + 2 * rest);
    EXPECT_FALSE(audio.device_open()) << "a long silence rests the device";
    audio.tend(1000 + 5 * rest);
    EXPECT_FALSE(audio.device_open());

    source.audible_now = true;
    audio.tend(1000 + 5 * rest + 1);
    EXPECT_TRUE(audio.device_open());
    EXPECT_TRUE(pulled_again(source)) << "the woken device pulls the source again";

    audio.close();
    EXPECT_FALSE(audio.device_open());
    audio.tend(1000 + 6 * rest);  // closed: nothing to wake
    EXPECT_FALSE(audio.device_open());
    SDL_Quit();
}

}  // namespace
}  // namespace lv::platform
