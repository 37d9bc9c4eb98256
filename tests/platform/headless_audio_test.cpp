// The headless back-end's captured sound: a ring that keeps the newest samples in order,
// and the platform that fills it as virtual time passes.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/headless/sample_ring.h"

namespace lv::platform {
namespace {

using Samples = std::vector<int16_t>;

// Returns n consecutive values starting at from; count(7, 5) is 7, 8, 9, 10, 11.
Samples count(int16_t from, int n) {
    Samples s(static_cast<size_t>(n));
    std::iota(s.begin(), s.end(), from);
    return s;
}

struct RingCase {
    const char* name;
    std::vector<Samples> pushes;
    Samples expected;
};

class SampleRingTest : public testing::TestWithParam<RingCase> {};

// Every case runs on a ring that holds five samples.
TEST_P(SampleRingTest, KeepsTheNewestInOrder) {
    SampleRing ring(5);
    for (const auto& p : GetParam().pushes) ring.push(p);
    EXPECT_LE(ring.size(), 5u);
    EXPECT_EQ(ring.take(), GetParam().expected);
    EXPECT_EQ(ring.size(), 0u);
    EXPECT_TRUE(ring.take().empty());
}

// WrapsTwice pushes 1..4, 5..7 and 8..11, eleven samples, so the newest five are 7..11. A single
// push of 2..10, longer than the ring, keeps only its last five, 6..10.
INSTANTIATE_TEST_SUITE_P(
    Cases, SampleRingTest,
    testing::Values(RingCase{"Empty", {}, {}}, RingCase{"UnderCapacity", {{1, 2}, {3}}, {1, 2, 3}},
                    RingCase{"ExactlyFull", {{1, 2, 3}, {4, 5}}, {1, 2, 3, 4, 5}},
                    RingCase{"FillsThenWraps", {{1, 2, 3}, {4, 5, 6, 7}}, {3, 4, 5, 6, 7}},
                    RingCase{"WrapsTwice", {count(1, 4), count(5, 3), count(8, 4)}, count(7, 5)},
                    RingCase{
                        "WrapsAcrossTheEnd", {count(1, 5), {6, 7, 8}, {9, 10, 11}}, count(7, 5)},
                    RingCase{"OnePushLongerThanTheRing", {{1}, count(2, 9)}, count(6, 5)},
                    RingCase{"WrappedThenLongPush", {count(1, 7), count(8, 5)}, count(8, 5)}),
    [](const auto& info) { return std::string(info.param.name); });

// After a take, a push of 9 comes back alone, because the samples kept before the take are not
// returned again.
TEST(SampleRing, UsableAgainAfterATake) {
    SampleRing ring(3);
    ring.push(count(1, 5));
    EXPECT_EQ(ring.take(), (Samples{3, 4, 5}));
    ring.push(Samples{9});
    EXPECT_EQ(ring.take(), (Samples{9}));
}

// Each frame is its number on the left and its negation on the right.
class CountingSource : public AudioSource {
  public:
    // next_ carries on from one call to the next, so the frame values keep counting across
    // renders.
    void render(int16_t* out, std::size_t frames) override {
        for (std::size_t i = 0; i < frames; ++i, ++next_) {
            out[2 * i] = next_;
            out[2 * i + 1] = static_cast<int16_t>(-next_);
        }
    }

  private:
    int16_t next_ = 0;
};

TEST(HeadlessAudio, TimeMixesFramesThatTakeReturnsInOrder) {
    HeadlessPlatform platform;
    CountingSource source;
    // Once the source is opened, sleep_us mixes the frames that the virtual time covers, as the
    // checks below show.
    ASSERT_TRUE(platform.open_audio(&source, HeadlessPlatform::kAudioRate));
    platform.sleep_us(25000);  // three slices of time: 1102 frames
    const Samples first = platform.take_audio();
    // Each frame is two samples, left then right, so 1102 frames fill 2204 values.
    ASSERT_EQ(first.size(), 2u * 1102);
    for (size_t i = 0; i < 1102; ++i) {
        ASSERT_EQ(first[2 * i], static_cast<int16_t>(i));
        ASSERT_EQ(first[2 * i + 1], static_cast<int16_t>(-static_cast<int>(i)));
    }
    platform.sleep_us(1000);
    const Samples second = platform.take_audio();
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second[0], 1102);  // nothing lost or repeated between takes

    // Turning keeping off leaves mixing running: take_audio comes back empty while
    // audio_frames_mixed still grows.
    platform.set_audio_kept(false);
    platform.sleep_us(10000);
    EXPECT_TRUE(platform.take_audio().empty());
    EXPECT_EQ(platform.audio_frames_mixed(), 1587u);  // still mixed: 36 ms of time
    platform.close_audio();
}

}  // namespace
}  // namespace lv::platform
