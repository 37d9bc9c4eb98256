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

namespace {

using lv::test::read_file;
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

// The fields of a RIFF WAVE header of 16-bit PCM, read little-endian from the file.
struct Wav {
    std::string riff, wave, fmt, data;
    uint32_t riff_size = 0, fmt_size = 0, rate = 0, byte_rate = 0, data_size = 0;
    uint16_t format = 0, channels = 0, block_align = 0, bits = 0;
    std::vector<int16_t> samples;
};

Wav read_wav(const std::string& bytes) {
    Wav w;
    if (bytes.size() < 44) return w;
    auto u16 = [&](size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                     static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16; };
    w.riff = bytes.substr(0, 4);
    w.riff_size = u32(4);
    w.wave = bytes.substr(8, 4);
    w.fmt = bytes.substr(12, 4);
    w.fmt_size = u32(16);
    w.format = u16(20);
    w.channels = u16(22);
    w.rate = u32(24);
    w.byte_rate = u32(28);
    w.block_align = u16(32);
    w.bits = u16(34);
    w.data = bytes.substr(36, 4);
    w.data_size = u32(40);
    for (size_t at = 44; at + 1 < bytes.size(); at += 2)
        w.samples.push_back(static_cast<int16_t>(u16(at)));
    return w;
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
    const Wav w = read_wav(read_file(dir + "/run.wav"));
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
