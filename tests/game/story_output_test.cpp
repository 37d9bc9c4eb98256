// What the headless run writes of what the player sees and hears: the screenshot is the
// window's picture as the presents left it (the screen surface on request), and the
// sound file holds everything mixed for the speakers over the whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/frame_timer.h"
#include "game/story_modes.h"
#include "graphics/png_io.h"
#include "story_game.h"
#include "support/game_folder.h"
#include "support/wav_file.h"

namespace {

using lv::test::read_file;
using lv::test::read_wav;
using lv::test::run_headless;
using lv::test::story::kShakeScene;
using lv::test::story::make_game;

lv::graphics::PngImage read_shot(const std::string& path) {
    lv::graphics::PngImage shot;
    std::string error;
    EXPECT_TRUE(lv::graphics::read_png(path, shot, &error)) << path << ": " << error;
    if (shot.pixels.size() != 640u * 480) shot.pixels.assign(640u * 480, 0);
    return shot;
}

uint32_t at(const lv::graphics::PngImage& shot, int x, int y) {
    return shot.pixels[static_cast<size_t>(y) * 640 + x];
}

// Both kinds of shot of tick `tick`, from two runs of the same game.
struct Shots {
    lv::graphics::PngImage window, back;
};
Shots shots_of(const std::string& dir, int tick, const std::vector<std::string>& input = {}) {
    const std::string t = std::to_string(tick);
    for (const char* source : {"window", "backbuffer"}) {
        const auto r = run_headless(
            dir, tick + 1, input,
            {"--new-game", "--shot-at", t, "--shot-source", source, "--out", dir + "/" + source});
        EXPECT_EQ(r.exit_code, 0) << r.output;
    }
    return {read_shot(dir + "/window/shot-" + t + ".png"),
            read_shot(dir + "/backbuffer/shot-" + t + ".png")};
}

TEST(HeadlessShot, ShowsTheShakenWindowWhereTheScreenSurfaceStaysStill) {
    const auto dir = make_game("shot-shake", kShakeScene);
    // Tick 5 is the sixth frame of the shake: the window got the picture moved sideways.
    const int tick = 5;
    const int offset = lv::game::shake_offset(tick + 1);
    ASSERT_NE(offset, 0);
    const Shots s = shots_of(dir, tick);
    for (int y : {100, 400})
        for (int x = std::max(0, offset); x < std::min(640, 640 + offset); ++x)
            ASSERT_EQ(at(s.window, x, y), at(s.back, x - offset, y)) << x << ", " << y;
    // The strip the shifted present left out still shows the frame before.
    int differ = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) differ += at(s.window, x, y) != at(s.back, x, y);
    EXPECT_GT(differ, 0);
}

TEST(HeadlessShot, AHiddenMessageWindowIsMissingFromTheShot) {
    lv::test::story::GameOptions o;
    o.message_speed = 0;
    const auto dir = make_game("shot-hidden", R"(
label 0
    LOAD_PICTURE 0, "部屋"
    TRANSITION_SPEED 0
    DRAW
    TEXT "ハナ「見えるかな」"
    CLICK_WAIT
    END
)",
                               o);
    // The right click hides the message window: the engine shows the frame without it and
    // leaves the screen surface, which still holds the window, unpresented.
    const Shots hidden = shots_of(dir, 5, {"2 rclick 300 200"});
    const Shots shown = shots_of(dir, 5);
    const int x = 300, y = 400;  // inside the message window
    EXPECT_EQ(at(shown.window, x, y), at(shown.back, x, y));
    EXPECT_EQ(at(hidden.back, x, y), at(shown.back, x, y));
    EXPECT_NE(at(hidden.window, x, y), at(hidden.back, x, y));
}

TEST(HeadlessSound, TheWavHoldsTheWholeRunAsMixed) {
    // SE1 is 0.3 s of a 330 Hz tone, mono: it reaches both speakers alike.
    lv::test::story::GameOptions o;
    o.audible = true;
    o.message_speed = 0;
    const auto dir = make_game("sound-out", R"(
label 0
    TEXT "ハナ「聞いてて」"
    CLICK_WAIT
    SE 0, "SE1"
    TEXT "ハナ「ね？」"
    CLICK_WAIT
    END
)",
                               o);
    // The click on tick 15 (half a second in) plays the sound.
    const int ticks = 45;  // 1.5 s
    const auto r = run_headless(dir, ticks, {"15 click 300 200"},
                                {"--new-game", "--audio-out", dir + "/run.wav"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const lv::test::Wav w = read_wav(read_file(dir + "/run.wav"));
    EXPECT_EQ(w.riff, "RIFF");
    EXPECT_EQ(w.wave, "WAVE");
    EXPECT_EQ(w.fmt, "fmt ");
    EXPECT_EQ(w.fmt_size, 16u);
    EXPECT_EQ(w.format, 1);  // PCM
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, 44100u);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.block_align, 4);
    EXPECT_EQ(w.byte_rate, 44100u * 4);
    EXPECT_EQ(w.data, "data");
    EXPECT_EQ(w.data_size, w.samples.size() * 2);
    EXPECT_EQ(w.riff_size, 36 + w.data_size);
    // Every tick waits one frame period of virtual time, all of it mixed.
    const uint64_t frames = ticks * lv::game::FrameTimer::kFramePeriodUs * 44100 / 1000000;
    EXPECT_EQ(w.samples.size(), frames * 2);

    // Silence, the tone from about half a second on for its 0.3 s, then silence again.
    size_t first = w.samples.size(), last = 0;
    for (size_t i = 0; i < w.samples.size(); i += 2) {
        ASSERT_EQ(w.samples[i], w.samples[i + 1]) << "frame " << i / 2;
        if (w.samples[i] != 0) {
            first = std::min(first, i / 2);
            last = i / 2;
        }
    }
    ASSERT_LT(first, last) << "nothing was heard";
    EXPECT_GE(first, 44100u / 2);
    EXPECT_LT(first, 44100u * 7 / 10);
    EXPECT_NEAR(static_cast<double>(last - first) / 44100, 0.3, 0.02);
}

}  // namespace
