// The real back-end's sound device rests while its source has nothing to be heard, and
// wakes as soon as it has (SDL's dummy driver under the virtual display).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "platform/sdl_platform_factory.h"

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

// Runs the back-end's frames (as the main loop does) for `ms` of real time.
void run_frames(Platform& p, int ms) {
    const uint64_t end = p.now_us() + static_cast<uint64_t>(ms) * 1000;
    while (p.now_us() < end) {
        InputEvent ev;
        while (p.poll_event(ev)) {
        }
        p.sleep_us(10000);
    }
}

// Whether the source is pulled within `ms` while frames run.
bool pulled_within(Platform& p, Source& s, int ms) {
    const int before = s.pulls.load();
    const uint64_t end = p.now_us() + static_cast<uint64_t>(ms) * 1000;
    while (p.now_us() < end) {
        if (s.pulls.load() > before) return true;
        run_frames(p, 10);
    }
    return s.pulls.load() > before;
}

TEST(SdlAudio, RestsAfterASilenceAndWakesWhenSomethingPlays) {
    std::string error;
    std::unique_ptr<Platform> p = make_sdl_platform(1, error);
    ASSERT_TRUE(p) << error;
    ASSERT_TRUE(p->open_window("audio", 640, 480));
    Source source;
    ASSERT_TRUE(p->open_audio(&source, 44100));
    EXPECT_TRUE(pulled_within(*p, source, 2000)) << "an open device pulls";

    // Nothing to be heard: after about a second the device rests and pulls no more.
    run_frames(*p, 1600);
    const int at_rest = source.pulls.load();
    run_frames(*p, 300);
    EXPECT_EQ(source.pulls.load(), at_rest) << "the device still pulls in silence";

    // A sound starts: the next frame wakes the device.
    source.audible_now = true;
    EXPECT_TRUE(pulled_within(*p, source, 2000)) << "the device did not wake";
    // While something can be heard it never rests.
    run_frames(*p, 1600);
    EXPECT_TRUE(pulled_within(*p, source, 500));
    p->close_audio();
}

}  // namespace
}  // namespace lv::platform
