// Rollback on the sample game, played headless with the runtime and the game folder the
// build makes: back three messages and forward again, back over the first choice, across
// a map and a label jump, where going back is refused, and the files a play that went back
// writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "graphics/png_io.h"
#include "support/game_folder.h"
#include "support/golden_image.h"
#include "support/shot_frame.h"
#include "support/state_json.h"
#include "support/wav_file.h"

namespace lv::test {
namespace {

namespace fs = std::filesystem;

#ifdef LV_GAME_DIR

std::string game_copy(const std::string& name) {
    const std::string folder = make_temp_dir(name);
    fs::copy(LV_GAME_DIR, folder, fs::copy_options::recursive);
    fs::remove(folder + "/sys_.dat");
    return folder;
}

std::string at(int tick, const std::string& what) {
    return std::to_string(tick) + " " + what;
}

std::string state_at(const std::string& dir, int tick) {
    return read_file(dir + "/state-" + std::to_string(tick) + ".json");
}

std::string tick_list(const std::vector<int>& ticks) {
    std::string list;
    for (int t : ticks) list += (list.empty() ? "" : ",") + std::to_string(t);
    return list;
}

// Music off (the settings dialog's "BGMを再生しない"): what the run mixes is then the
// voices and sounds alone. A piece that plays on under a stop gone back to is not at the
// bar it was at on the first reading, so only its number can be compared.
const std::vector<std::string> kMusicOff = {"10 menu settings", "11 dialog tab 3",
                                            "11 dialog set 1058 1", "11 dialog press ok"};
// The title's first item, once its jingle and fade are over.
const std::vector<std::string> kNewGame = {"60 key DOWN", "64 key RETURN"};

// What a stop holds that a state file shows: where the script stands, the text, the music
// piece and the voice.
struct Stop {
    std::string position, speaker, text, music, music_playing, voice, voice_playing;
    bool operator==(const Stop&) const = default;
};

Stop stop_in(const std::string& json) {
    const size_t sound = json.find("\"sound\":");
    return {json_value(json, "position", json.find("\"script\":")),
            json_value(json, "speaker_name"),
            json_value(json, "message_text"),
            json_value(json, "music_index", sound),
            json_value(json, "music_playing", sound),
            json_value(json, "voice_number", sound),
            json_value(json, "voice_playing", sound)};
}

std::ostream& operator<<(std::ostream& os, const Stop& s) {
    return os << s.position << " " << s.speaker << " " << s.text << " music " << s.music << " "
              << s.music_playing << " voice " << s.voice << " " << s.voice_playing;
}

// A sound heard in the mixed output: frames from `begin` up to `end`.
struct Burst {
    size_t begin = 0, end = 0;
};

// The sounds in the samples from frame `from` up to `to`, split where both channels stay
// within `kFloor` of zero for `kGap` frames (a third of a second; the pauses inside one
// spoken line are shorter). The synthesizer idles at ±1 even with the music off.
constexpr int kFloor = 2;
constexpr size_t kGap = 44100 / 3;
std::vector<Burst> bursts_in(const std::vector<int16_t>& s, size_t from, size_t to) {
    std::vector<Burst> found;
    const size_t frames = std::min(to, s.size() / 2);
    size_t quiet = 0;
    bool in = false;
    for (size_t f = from; f < frames; ++f) {
        const bool loud = std::abs(s[2 * f]) > kFloor || std::abs(s[2 * f + 1]) > kFloor;
        if (loud) {
            if (!in) found.push_back({f, f});
            in = true;
            quiet = 0;
            found.back().end = f + 1;
        } else if (in && ++quiet >= kGap) {
            in = false;
        }
    }
    return found;
}

// Where the frames of `b` come again, sample for sample (within the synthesizer's idle),
// at or after frame `from` and before `to`; none when nowhere.
std::optional<size_t> find_sound(const std::vector<int16_t>& s, Burst b, size_t from, size_t to) {
    const size_t length = b.end - b.begin;
    for (size_t p = from; p + length <= to; ++p) {
        size_t i = 0;
        while (i < 2 * length && std::abs(s[2 * p + i] - s[2 * b.begin + i]) <= kFloor) ++i;
        if (i == 2 * length) return p;
    }
    return std::nullopt;
}

// The first frame a tick can have mixed: each tick waits a frame period (1/30 s), and a
// mode that paces itself only adds waits before it.
size_t first_shot_without_click_icon(int tick) {
    return static_cast<size_t>(tick) * 44100 / 30 - 1;
}

// The story is read to the fifth message of the harbour scene ("やっぱり！"), then it and
// the three after it are each held long enough for the date to fade and the voices to
// end (kHold); the shots and states are taken at the end of each hold. Then back three,
// to the first of them, and three clicks forward again, each held as long.
constexpr int kFirstStop = 150;  // the click that shows the first of the four
constexpr int kHold = 110;
constexpr int kStops = 4;
constexpr int kBack = kFirstStop + kStops * kHold;

TEST(RollbackOnTheSample, BackThreeMessagesAndForwardGivesTheFirstReading) {
    const std::string folder = game_copy("rollback_sample_frames");
    std::vector<std::string> input = kMusicOff;
    input.insert(input.end(), kNewGame.begin(), kNewGame.end());
    for (int t = 80; t <= kFirstStop; t += 10) input.push_back(at(t, "key RETURN"));
    std::vector<int> first, again;
    for (int k = 0; k < kStops; ++k) {
        first.push_back(kFirstStop + (k + 1) * kHold - 1);
        again.push_back(kBack + (k + 1) * kHold - 1);
        if (k + 1 < kStops) {
            input.push_back(at(kFirstStop + (k + 1) * kHold, "key RETURN"));
            input.push_back(at(kBack + (k + 1) * kHold, "key RETURN"));
        }
    }
    input.push_back(at(kBack, "back 3"));
    std::vector<int> shots = first;
    shots.insert(shots.end(), again.begin(), again.end());
    const int ticks = again.back() + 1;
    const auto r = run_headless(folder, ticks, input,
                                {"--state-at", tick_list(shots), "--shot-at", tick_list(shots),
                                 "--audio-out", folder + "/run.wav"});
    ASSERT_EQ(r.exit_code, 0) << r.output;

    for (int k = 0; k < kStops; ++k) {
        SCOPED_TRACE("stop " + std::to_string(k));
        const std::string a = state_at(folder, first[k]), b = state_at(folder, again[k]);
        EXPECT_EQ(json_int(a, "mode_id"), 17) << "a click wait";
        EXPECT_EQ(json_int(a, "position", a.find("\"rollback\":")), 0) << "the live story";
        EXPECT_EQ(json_int(b, "position", b.find("\"rollback\":")), kStops - 1 - k);
        if (k > 0) {
            EXPECT_NE(stop_in(a).text, stop_in(state_at(folder, first[k - 1])).text);
        }
        EXPECT_EQ(stop_in(b), stop_in(a));
        EXPECT_TRUE(same_pixels(shot_without_click_icon(folder, again[k]).data(),
                                shot_without_click_icon(folder, first[k]).data(), 640, 480));
    }
    EXPECT_TRUE(shot_matches_golden(
        folder, again[0], std::string(LV_TEST_DATA) + "/playthrough/rollback_back_three.png"));

    // Every sound after going back was heard, the same, in the same order, on the first
    // reading of those stops: the voices of the two spoken lines (the two between are
    // narration and the hero's, who has no voice). The first is heard at once, the second
    // after the third click forward.
    const Wav wav = read_wav(read_file(folder + "/run.wav"));
    const size_t end = wav.samples.size() / 2;
    const std::vector<Burst> after =
        bursts_in(wav.samples, first_shot_without_click_icon(kBack), end);
    ASSERT_GE(after.size(), 2u);
    EXPECT_LT(after.front().begin, first_shot_without_click_icon(kBack + kHold));
    EXPECT_GT(after.back().begin, first_shot_without_click_icon(kBack + (kStops - 1) * kHold));
    size_t from = first_shot_without_click_icon(kFirstStop);
    for (size_t i = 0; i < after.size(); ++i) {
        const std::optional<size_t> heard =
            find_sound(wav.samples, after[i], from, first_shot_without_click_icon(kBack));
        ASSERT_TRUE(heard) << "sound " << i << " of " << after.size() << " at frame "
                           << after[i].begin << " was not heard on the first reading";
        from = *heard + (after[i].end - after[i].begin);
    }
}

// Going back refused: the 表示 menu's item grayed, and neither Backspace nor a back line
// changes what the state file shows. The dialog, the title and the ending come after
// messages read, so that there would be stops to go back to.
struct Refusal {
    const char* name;
    std::vector<std::string> input;
    int tick;  // the screen stands; Backspace and the back line come right after
    int mode;  // the screen's mode, which stays
};

std::vector<std::string> five_messages() {
    std::vector<std::string> input = kNewGame;
    for (int t = 80; t <= 120; t += 10) input.push_back(at(t, "key RETURN"));
    return input;
}

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Keys down the title's items, then RETURN on the last.
std::vector<std::string> title_item(int tick, int downs) {
    std::vector<std::string> input;
    for (int i = 0; i < downs; ++i) input.push_back(at(tick + 2 * i, "key DOWN"));
    input.push_back(at(tick + 2 * downs, "key RETURN"));
    return input;
}

// A whole first playthrough, the first item of every choice and map and RETURN on every
// message, as the playthrough test plays it: the ending runs at tick 1500.
std::vector<std::string> to_the_ending() {
    std::vector<std::string> lines = kNewGame;
    for (int t = 80; t < 1300; t += 8) {
        lines.push_back(at(t, "move 630 5"));
        lines.push_back(at(t + 2, "key DOWN"));
        lines.push_back(at(t + 5, "key RETURN"));
    }
    return lines;
}

class RefusedWhere : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedWhere, TheItemIsGrayedAndBackDoesNothing) {
    const Refusal& c = GetParam();
    const std::string folder = game_copy(std::string("rollback_refused_") + c.name);
    std::vector<std::string> input = c.input;
    input.push_back(at(c.tick + 1, "key BACK"));
    input.push_back(at(c.tick + 3, "back 3"));
    const int ticks = c.tick + 8;
    const auto r = run_headless(folder, ticks, input,
                                {"--state-at", tick_list({c.tick, c.tick + 7}), "--shot-at",
                                 tick_list({c.tick, c.tick + 7})});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string before = state_at(folder, c.tick), after = state_at(folder, c.tick + 7);
    EXPECT_EQ(json_int(before, "mode_id"), c.mode) << before;
    EXPECT_EQ(menu_item(before, 40207), "grayed");
    EXPECT_EQ(json_int(after, "mode_id"), c.mode);
    EXPECT_EQ(json_value(after, "rollback"), json_value(before, "rollback"));
    EXPECT_EQ(json_value(after, "position", after.find("\"script\":")),
              json_value(before, "position", before.find("\"script\":")));
    EXPECT_EQ(json_value(after, "message_text"), json_value(before, "message_text"));
}

INSTANTIATE_TEST_SUITE_P(OnTheSample, RefusedWhere,
                         ::testing::Values(
                             // The save dialog over the sixth message: the game waits under it.
                             Refusal{"dialog", plus(five_messages(), {"130 menu save"}), 132, 17},
                             Refusal{"title", plus(five_messages(), {"130 menu title"}), 200, 54},
                             Refusal{"gallery", title_item(60, 3), 100, 60},
                             Refusal{"ending", to_the_ending(), 1500, 57}),
                         [](const ::testing::TestParamInfo<Refusal>& i) {
                             return std::string(i.param.name);
                         });

// The first playthrough's keys (an arrow key, then RETURN, every eight ticks) before `until`.
std::vector<std::string> keys_before(int until, const std::string& arrow = "DOWN") {
    std::vector<std::string> lines;
    for (const std::string& l : kNewGame)
        if (std::stoi(l) < until) lines.push_back(l);
    for (int t = 80; t + 5 < until; t += 8) {
        lines.push_back(at(t, "move 630 5"));
        lines.push_back(at(t + 2, "key " + arrow));
        lines.push_back(at(t + 5, "key RETURN"));
    }
    return lines;
}

int label_in(const std::string& json) {
    return json_int(json, "label", json.find("\"position\":"));
}

int flag_in(const std::string& json, int flag) {
    const std::string normal = json_value(json, "normal", json.find("\"flags\":"));
    return json_int(normal, std::to_string(flag));
}

// Back over the choice, across the jump into the first night's scene and across the
// second day's map. A first play finds the tick each of them first stops at; then each is
// played again to there, gone back from and answered another way.
class RollbackAcrossTheStory : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::string folder = game_copy("rollback_sample_probe");
        constexpr int kTicks = 1000;
        std::vector<int> ticks;
        for (int t = 0; t < kTicks; t += 2) ticks.push_back(t);
        const auto r =
            run_headless(folder, kTicks, keys_before(kTicks), {"--state-at", tick_list(ticks)});
        ASSERT_EQ(r.exit_code, 0) << r.output;
        for (int t : ticks) {
            const std::string json = state_at(folder, t);
            const int mode = json_int(json, "mode_id"), label = label_in(json);
            if (mode == 17 && (label == 100 || label == 300 || label == 401) && !first_stop_[label])
                first_stop_[label] = t;
        }
    }
    // Plays to the first stop of `label`, goes one stop back at +6 and adds `then`;
    // states at +4 (before), +14 (gone back) and at the ticks of `states`.
    std::string play(const std::string& name, int label, const std::vector<std::string>& then,
                     const std::vector<int>& states, int ticks) {
        const int t = first_stop_[label];
        EXPECT_GT(t, 0) << "label " << label << " never stopped";
        const std::string folder = game_copy(name);
        std::vector<std::string> input = keys_before(t);
        input.push_back(at(t + 6, "back 1"));
        for (const std::string& l : then)
            input.push_back(at(t + std::stoi(l), l.substr(l.find(' ') + 1)));
        std::vector<int> at_ticks = {t + 4, t + 14};
        for (int s : states) at_ticks.push_back(t + s);
        const auto r = run_headless(folder, t + ticks, input, {"--state-at", tick_list(at_ticks)});
        EXPECT_EQ(r.exit_code, 0) << r.output;
        return folder;
    }
    std::string state(const std::string& folder, int label, int offset) {
        return state_at(folder, first_stop_[label] + offset);
    }
    static inline std::map<int, int> first_stop_;
};

TEST_F(RollbackAcrossTheStory, BackOverTheChoiceTheOtherAnswerPlaysTheOtherBranch) {
    const std::string f = play("rollback_sample_choice", 100,
                               {"20 key UP", "23 key RETURN", "60 key RETURN"}, {100}, 101);
    const std::string café = state(f, 100, 4), back = state(f, 100, 14), other = state(f, 100, 100);
    ASSERT_EQ(flag_in(café, 10), 1) << "the first answer counted time with Mina";
    EXPECT_EQ(json_int(back, "mode_id"), 42) << "the choice again";
    EXPECT_EQ(label_in(back), 10);
    EXPECT_EQ(flag_in(back, 10), 0) << "the story's flags go back with it";
    EXPECT_EQ(label_in(other), 200) << "the lighthouse";
    EXPECT_EQ(flag_in(other, 11), 1);
    EXPECT_EQ(flag_in(other, 10), 0);
    EXPECT_EQ(json_int(other, "position", other.find("\"rollback\":")), 0) << "live again";
    // The café's lines stay read: the record only grows.
    EXPECT_GT(json_int(other, "read_map_size"), json_int(café, "read_map_size"));
    EXPECT_EQ(json_value(other, "persistent", other.find("\"flags\":")),
              json_value(café, "persistent", café.find("\"flags\":")));
}

TEST_F(RollbackAcrossTheStory, BackAcrossALabelJumpAndForwardAgain) {
    const std::string f = play("rollback_sample_jump", 300, {"100 key RETURN"}, {110}, 111);
    const std::string night = state(f, 300, 4), back = state(f, 300, 14),
                      again = state(f, 300, 110);
    EXPECT_EQ(label_in(back), 100) << "the café's last message, before the jump";
    EXPECT_EQ(json_int(back, "mode_id"), 17);
    EXPECT_EQ(json_int(back, "position", back.find("\"rollback\":")), 1);
    EXPECT_EQ(label_in(again), 300);
    EXPECT_EQ(json_value(again, "message_text"), json_value(night, "message_text"));
    EXPECT_EQ(json_value(again, "music_index", again.find("\"sound\":")),
              json_value(night, "music_index", night.find("\"sound\":")));
    EXPECT_EQ(json_int(again, "position", again.find("\"rollback\":")), 0);
}

TEST_F(RollbackAcrossTheStory, BackAcrossTheMapAndAnotherDestination) {
    const std::string f = play("rollback_sample_map", 401,
                               {"40 move 630 5", "42 key UP", "45 key RETURN"}, {150}, 151);
    const std::string mina = state(f, 401, 4), map = state(f, 401, 14),
                      elsewhere = state(f, 401, 150);
    EXPECT_EQ(label_in(mina), 401);
    EXPECT_EQ(json_value(map, "phase", map.find("\"map\":{\"phase\"")), "\"free\"") << map;
    const int label = label_in(elsewhere);
    EXPECT_TRUE(label >= 402 && label <= 408) << "label " << label;
    EXPECT_EQ(flag_in(elsewhere, 700), 0) << "Mina's place was never visited now";
}

// A play that went back three stops and forward again, then read on, writes the same save,
// auto-save (at the jump into the harbour scene) and sys_.dat as a play that read to the
// same message without going back.
TEST(RollbackOnTheSample, APlayThatWentBackWritesTheSameFiles) {
    std::vector<std::string> opening = kNewGame;
    for (int t = 80; t <= 150; t += 10) opening.push_back(at(t, "key RETURN"));
    // Three more messages, each click once the text is written, then a save in slot 1.
    const auto read_on = [](int from) {
        std::vector<std::string> lines;
        for (int i = 0; i < 3; ++i) lines.push_back(at(from + 60 * i, "key RETURN"));
        const int save = from + 180;
        for (const char* l :
             {"menu save", "dialog select 1", "dialog set 1055 記録", "dialog press ok"})
            lines.push_back(at(std::string(l) == "menu save" ? save : save + 1, l));
        return lines;
    };
    const std::vector<std::string> straight = plus(opening, read_on(220));
    const std::vector<std::string> rolled =
        plus(plus(opening, {"170 back 3", "175 forward 1", "180 forward 1", "185 forward 1"}),
             read_on(250));

    const std::string a = game_copy("rollback_sample_files_a");
    const std::string b = game_copy("rollback_sample_files_b");
    const auto ra = run_headless(a, 420, straight, {"--state-at", "399"});
    const auto rb = run_headless(b, 450, rolled, {"--state-at", "172,429"});
    ASSERT_EQ(ra.exit_code, 0) << ra.output;
    ASSERT_EQ(rb.exit_code, 0) << rb.output;
    EXPECT_EQ(json_int(state_at(b, 172), "position", state_at(b, 172).find("\"rollback\":")), 3);
    const std::string sa = state_at(a, 399), sb = state_at(b, 429);
    EXPECT_EQ(json_value(sb, "message_text"), json_value(sa, "message_text")) << "the same message";
    EXPECT_EQ(json_int(sb, "position", sb.find("\"rollback\":")), 0);
    for (const char* file : {"SAVE1dat", "SAVE99dat", "sys_.dat"}) {
        SCOPED_TRACE(file);
        const std::string bytes = read_file(a + "/" + file);
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(bytes == read_file(b + "/" + file));
    }
}

// The backlog's place is part of what a stop shows: a stop left with the backlog open over
// it comes back with the backlog open at the same entry, going forward or back to it; a
// stop left without it comes back without it.
TEST(RollbackOnTheSample, AStopKeepsTheBacklogAsItWasLeft) {
    std::vector<std::string> input = kNewGame;
    for (int t = 80; t <= 150; t += 10) input.push_back(at(t, "key RETURN"));
    for (int t : {200, 260, 320}) input.push_back(at(t, "key RETURN"));  // to the eighth
    for (const char* l : {"380 back 2",                                  // the sixth message
                          "450 wheel 1",    // the backlog opens over it
                          "455 wheel 2",    // up, off the newest entry
                          "465 back 1",     // the fifth, which had no backlog
                          "480 forward 1",  // the sixth again
                          "570 forward 1",  // the seventh, from the open backlog
                          "590 back 1"})    // the sixth again
        input.push_back(l);
    const std::string folder = game_copy("rollback_sample_backlog");
    const auto r = run_headless(folder, 671, input, {"--state-at", "460,470,560,580,670"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    struct Shown {
        std::string open;
        int top;
        int position;
        std::string text;
    };
    const auto shown = [&folder](int tick) {
        const std::string json = state_at(folder, tick);
        const size_t backlog = json.find("\"backlog\":");
        return Shown{json_value(json, "open", backlog), json_int(json, "top", backlog),
                     json_int(json, "position", json.find("\"rollback\":")),
                     json_value(json, "message_text")};
    };
    const Shown scrolled = shown(460);
    ASSERT_EQ(scrolled.open, "true");
    ASSERT_EQ(scrolled.position, 2);
    ASSERT_LT(scrolled.top, json_int(state_at(folder, 460), "last_top")) << "scrolled up";
    EXPECT_EQ(shown(470).open, "false") << "the fifth was left without it";
    EXPECT_EQ(shown(470).position, 3);
    for (int tick : {560, 670}) {
        SCOPED_TRACE(tick);
        const Shown again = shown(tick);
        EXPECT_EQ(again.open, "true");
        EXPECT_EQ(again.top, scrolled.top);
        EXPECT_EQ(again.position, 2);
        EXPECT_EQ(again.text, scrolled.text);
    }
    EXPECT_EQ(shown(580).open, "false");
    EXPECT_EQ(shown(580).position, 1);
}

#else
TEST(RollbackOnTheSample, NeedsTheSampleGameFolder) {
    GTEST_SKIP() << "built without the sample game folder";
}
#endif

}  // namespace
}  // namespace lv::test
