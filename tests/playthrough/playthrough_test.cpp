// The sample game played headless from the title to the end of its script and back to
// the title, once down each branch of its first choice. The second run keeps the first
// run's system data, so its persistent flag changes the opening and the ending, now
// seen, can be cut short.
//
// The input only presses keys: every eight ticks the pointer is parked where nothing is,
// then an arrow key picks the first (DOWN) or last (UP) item of whatever offers items
// (choice, map), then RETURN confirms or moves the text on. The order of the labels,
// modes and map phases the run goes through is checked from state files written every
// few ticks, so small changes of timing do not break it; golden frames pin four screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/game_folder.h"
#include "support/golden_image.h"
#include "support/shot_frame.h"
#include "support/state_json.h"

namespace lv::test {
namespace {

namespace fs = std::filesystem;

#ifdef LV_GAME_DIR
constexpr int kStateEvery = 2;

// Title: the jingle (50 ticks) and the fade-in (7) are over by tick 57.
std::vector<std::string> play_input(const std::string& arrow, int until) {
    std::vector<std::string> lines = {"60 key DOWN", "64 key RETURN"};
    for (int t = 80; t < until; t += 8) {
        lines.push_back(std::to_string(t) + " move 630 5");
        lines.push_back(std::to_string(t + 2) + " key " + arrow);
        lines.push_back(std::to_string(t + 5) + " key RETURN");
    }
    return lines;
}

// The same play with a pad alone: no pointer is parked, so the stick moves from wherever
// the last screen left the cursor; button 0 (decide) confirms and moves the text on.
std::vector<std::string> pad_play_input(int until) {
    std::vector<std::string> lines = {"0 pad connect Virtual Pad", "60 pad axis 0 32767",
                                      "61 pad axis 0 0", "64 pad button 0"};
    for (int t = 80; t < until; t += 8) {
        lines.push_back(std::to_string(t + 2) + " pad axis 0 32767");
        lines.push_back(std::to_string(t + 3) + " pad axis 0 0");
        lines.push_back(std::to_string(t + 5) + " pad button 0");
    }
    return lines;
}

// A text value of the state file without its quotes.
std::string text_value(const std::string& json, const std::string& key, size_t from = 0) {
    const std::string v = json_value(json, key, from);
    return v.size() >= 2 && v.front() == '"' ? v.substr(1, v.size() - 2) : std::string();
}

// What the states show, each value recorded when it changes.
struct Trace {
    std::vector<int> labels;
    std::vector<int> modes;
    std::vector<std::string> map_phases;
    std::vector<std::string> messages;
    std::string last_state;
};

template <typename T>
void record(std::vector<T>& v, const T& x) {
    if (v.empty() || v.back() != x) v.push_back(x);
}

Trace read_trace(const std::string& dir, int ticks) {
    Trace tr;
    for (int t = 0; t < ticks; t += kStateEvery) {
        const std::string json = read_file(dir + "/state-" + std::to_string(t) + ".json");
        if (json.empty()) continue;
        record(tr.labels, json_int(json, "label", json.find("\"position\":")));
        record(tr.modes, json_int(json, "mode_id"));
        const std::string phase = text_value(json, "phase", json.find("\"map\":{\"phase\""));
        if (phase != "none") record(tr.map_phases, phase);
        const std::string text = text_value(json, "message_text");
        if (!text.empty()) record(tr.messages, text);
        tr.last_state = json;
    }
    return tr;
}

// `values` holds `expected` in order (others may come between).
template <typename T>
::testing::AssertionResult in_order(const std::vector<T>& values, const std::vector<T>& expected) {
    size_t i = 0;
    for (const auto& v : values)
        if (i < expected.size() && v == expected[i]) ++i;
    if (i == expected.size()) return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure();
    r << "item " << i << " of the expected order is missing; the run went through:";
    for (const auto& v : values) r << " " << v;
    return r;
}

bool any_contains(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

::testing::AssertionResult shot_matches(const std::string& dir, int tick,
                                        const std::string& golden) {
    return shot_matches_golden(dir, tick, std::string(LV_TEST_DATA) + "/playthrough/" + golden);
}

std::string state_list(int ticks) {
    std::string list;
    for (int t = 0; t < ticks; t += kStateEvery)
        list += (list.empty() ? "" : ",") + std::to_string(t);
    return list;
}

// Run A: a first playthrough, choosing to help at the café and the first offered
// destination on every map; the ending cannot be cut short and leads back to the title.
constexpr int kTicksA = 2050;
// Run B: the second playthrough, choosing the lighthouse and the last destinations; one
// press cuts the ending short. The keys stop before the title comes back, which would
// otherwise be left by its last button.
constexpr int kTicksB = 1400;
constexpr int kKeysUntilB = 1264;

// The gallery and the music room after the first run, by keys only: the gallery opens
// from the title, the first open group shows its first picture full size and the player
// leaves again; the music room plays its second piece.
constexpr int kExtrasTicks = 260;
std::vector<std::string> extras_input() {
    return {
        "60 key DOWN",    "62 key DOWN",    "64 key DOWN",  "66 key RETURN",  // title: gallery
        "86 key DOWN",    "88 key RETURN",   // the first open group
        "106 key UP",     "108 key RETURN",  // view its picture
        "152 key RETURN",                    // back from it
        "176 key SPACE",                     // leave the group
        "194 key SPACE",                     // leave the gallery
        "212 move 630 5", "214 key DOWN",   "216 key DOWN", "218 key DOWN",   "220 key DOWN",
        "222 key RETURN",                                                      // title: music room
        "240 move 630 5", "242 key DOWN",   "244 key DOWN", "246 key RETURN",  // piece 2
    };
}

int extras_int(const std::string& json, const std::string& key) {
    return json_int(json, key, json.find("\"extras\":"));
}

// Read from states every two ticks: the order of the screens, the full view held, the
// piece playing at the end (the final state comes after the program has stopped the music).
void check_extras(const std::string& dir) {
    const std::string last_state =
        read_file(dir + "/state-" + std::to_string(kExtrasTicks - kStateEvery) + ".json");
    std::vector<int> modes;
    std::vector<int> edges;
    bool gallery_had_open_group = false;
    for (int t = 0; t < kExtrasTicks; t += kStateEvery) {
        const std::string json = read_file(dir + "/state-" + std::to_string(t) + ".json");
        if (json.empty()) continue;
        const int mode = static_cast<int>(json_int(json, "mode_id"));
        record(modes, mode);
        if (mode == 60 && !contains(json, R"("open_groups":[])")) gallery_had_open_group = true;
        if (mode == 63 && contains(json, R"("picture_seen":true)"))
            record(edges, extras_int(json, "wipe_edge"));
    }
    EXPECT_TRUE(in_order(modes, {54, 60, 63, 60, 54, 66}));
    EXPECT_TRUE(gallery_had_open_group) << "the first run's pictures were seen";
    // Wiping in, the full picture held (edge 736), wiping out, the group screen again.
    const auto held = std::find(edges.begin(), edges.end(), 736);
    ASSERT_NE(held, edges.end()) << "the full picture was never shown";
    auto wiping = [](int e) { return e > 0 && e < 736; };
    EXPECT_TRUE(std::any_of(edges.begin(), held, wiping));
    EXPECT_TRUE(std::any_of(held, edges.end(), wiping));
    EXPECT_EQ(edges.back(), 0);
    EXPECT_EQ(json_int(last_state, "mode_id"), 66) << last_state;
    EXPECT_EQ(extras_int(last_state, "playing_piece"), 2) << last_state;
    EXPECT_TRUE(contains(last_state, R"("music_playing":true)")) << last_state;
}

// One test: the second run needs what the first run left in the game folder.
TEST(Playthrough, TwoRunsDownBothBranchesToTheEnding) {
    const std::string folder = make_temp_dir("playthrough");
    fs::copy(LV_GAME_DIR, folder, fs::copy_options::recursive);
    fs::remove(folder + "/sys_.dat");

    SCOPED_TRACE("first run");
    const auto r =
        run_headless(folder, kTicksA, play_input("DOWN", 1300),
                     {"--state-at", state_list(kTicksA), "--shot-at", "58,340,700,1500"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const Trace tr = read_trace(folder, kTicksA);
    EXPECT_TRUE(
        in_order(tr.labels, {0, 10, 100, 300, 401, 410, 402, 420, 430, 500, 600, 610, 700}));
    EXPECT_TRUE(in_order(tr.modes, {52, 54, 40, 17, 42, 44, 45, 44, 57, 58, 52, 54}));
    EXPECT_TRUE(
        in_order(tr.map_phases, std::vector<std::string>{"entry", "free", "exit", "entry", "closed",
                                                         "exit", "entry", "closed", "exit"}));
    EXPECT_FALSE(any_contains(tr.messages, "なぜだろう")) << "no earlier playthrough yet";
    // Back at the title with the ending recorded, and nothing went wrong on the way.
    EXPECT_EQ(json_int(r.state, "mode_id"), 54);
    EXPECT_EQ(json_int(r.state, "ending_seen"), 1);
    EXPECT_NE(r.state.find(R"("message_boxes":[])"), std::string::npos) << r.state;
    EXPECT_TRUE(fs::exists(folder + "/sys_.dat"));

    EXPECT_TRUE(shot_matches(folder, 58, "title.png"));
    EXPECT_TRUE(shot_matches(folder, 340, "choice.png"));
    EXPECT_TRUE(shot_matches(folder, 700, "free_map.png"));
    EXPECT_TRUE(shot_matches(folder, 1500, "ending.png"));

    {
        SCOPED_TRACE("the extras after the first run");
        for (const auto& f : fs::directory_iterator(folder))
            if (f.path().filename().string().rfind("state-", 0) == 0) fs::remove(f.path());
        const auto x = run_headless(folder, kExtrasTicks, extras_input(),
                                    {"--state-at", state_list(kExtrasTicks)});
        ASSERT_EQ(x.exit_code, 0) << x.output;
        check_extras(folder);
        EXPECT_NE(x.state.find(R"("message_boxes":[])"), std::string::npos) << x.state;
    }

    SCOPED_TRACE("second run");
    ASSERT_TRUE(fs::exists(folder + "/sys_.dat"));
    for (const auto& f : fs::directory_iterator(folder))
        if (f.path().filename().string().rfind("state-", 0) == 0) fs::remove(f.path());
    auto input = play_input("UP", kKeysUntilB);
    input.push_back("1300 key RETURN");  // the ending, seen before, ends at once
    const auto r2 = run_headless(folder, kTicksB, input, {"--state-at", state_list(kTicksB)});
    ASSERT_EQ(r2.exit_code, 0) << r2.output;
    const Trace tr2 = read_trace(folder, kTicksB);
    EXPECT_TRUE(any_contains(tr2.messages, "なぜだろう")) << "the persistent flag of the first run";
    EXPECT_TRUE(in_order(tr2.labels, {0, 200, 300, 408, 410, 407, 420, 430, 520, 600, 620, 700}));
    EXPECT_TRUE(in_order(tr2.modes, {54, 42, 44, 45, 44, 57, 58, 52, 54}));
    EXPECT_EQ(json_int(r2.state, "mode_id"), 54);
    EXPECT_NE(r2.state.find(R"("message_boxes":[])"), std::string::npos) << r2.state;
}

TEST(Playthrough, APadAlonePlaysFromTheTitleToTheEnding) {
    const std::string folder = make_temp_dir("playthrough_pad");
    fs::copy(LV_GAME_DIR, folder, fs::copy_options::recursive);
    fs::remove(folder + "/sys_.dat");
    // The stick takes other ways through the maps than the parked pointer: longer.
    constexpr int kTicks = kTicksA + 300;
    const auto r =
        run_headless(folder, kTicks, pad_play_input(1300), {"--state-at", state_list(kTicks)});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const Trace tr = read_trace(folder, kTicks);
    // Title, story, a choice, the maps, the ending, and the title again.
    EXPECT_TRUE(in_order(tr.labels, {0, 300, 600, 700}));
    EXPECT_TRUE(in_order(tr.modes, {52, 54, 40, 42, 44, 57, 58, 52, 54}));
    EXPECT_EQ(json_int(r.state, "mode_id"), 54);
    EXPECT_EQ(json_int(r.state, "ending_seen"), 1);
    EXPECT_EQ(json_value(json_value(r.state, "pad"), "in_use"), "true");
    EXPECT_NE(r.state.find(R"("message_boxes":[])"), std::string::npos) << r.state;
}

// Saved at the first choice, one branch played, the save loaded and the other branch
// played: the same keys as the first run until the choice shows.
TEST(Playthrough, SaveAtTheChoiceThenLoadAndTakeTheOtherBranch) {
    const std::string folder = make_temp_dir("playthrough_save");
    fs::copy(LV_GAME_DIR, folder, fs::copy_options::recursive);
    fs::remove(folder + "/sys_.dat");

    // Where the choice first shows.
    const auto probe =
        run_headless(folder, 600, play_input("DOWN", 600), {"--state-at", state_list(600)});
    ASSERT_EQ(probe.exit_code, 0) << probe.output;
    int choice_tick = -1;
    for (int t = 0; t < 600 && choice_tick < 0; t += kStateEvery)
        if (json_int(read_file(folder + "/state-" + std::to_string(t) + ".json"), "mode_id") == 42)
            choice_tick = t;
    ASSERT_GT(choice_tick, 0) << "the choice never showed";
    fs::remove(folder + "/sys_.dat");
    for (const auto& f : fs::directory_iterator(folder))
        if (f.path().filename().string().rfind("state-", 0) == 0) fs::remove(f.path());

    std::vector<std::string> input;
    for (const std::string& line : play_input("DOWN", choice_tick))
        if (std::stoi(line) < choice_tick) input.push_back(line);
    const auto at = [](int t, const std::string& what) { return std::to_string(t) + " " + what; };
    const int c = choice_tick;
    for (const std::string& l :
         {at(c + 2, "menu save"), at(c + 3, "dialog select 0"),
          at(c + 3, "dialog set 1055 分かれ道"), at(c + 3, "dialog press ok"),
          at(c + 10, "key DOWN"), at(c + 13, "key RETURN"), at(c + 40, "key RETURN"),
          at(c + 70, "menu load"), at(c + 71, "dialog select 0"), at(c + 72, "answer yes"),
          at(c + 72, "dialog press ok"), at(c + 110, "key UP"), at(c + 113, "key RETURN"),
          at(c + 140, "key RETURN")})
        input.push_back(l);
    const int ticks = c + 170;
    const auto r = run_headless(folder, ticks, input, {"--state-at", state_list(ticks)});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(fs::exists(folder + "/SAVE0dat"));
    const Trace tr = read_trace(folder, ticks);
    // Labels 200 and 100 are the two branches; the load comes back to the choice at 10.
    EXPECT_TRUE(in_order(tr.labels, {0, 10, 200, 10, 100})) << r.state;
    EXPECT_TRUE(in_order(tr.modes, {42, 17, 42, 17}));
    EXPECT_NE(r.state.find(R"("message_boxes":[{"text":"ロードしますか？")"), std::string::npos)
        << r.state;
}

// A save loaded from the title of a program that has shown no message yet comes back as
// a load later in the run that saved it does: the message window, its text and the date.
TEST(Playthrough, ALoadInANewProgramShowsTheSavedMessage) {
    const std::string folder = make_temp_dir("playthrough_new_program_load");
    fs::copy(LV_GAME_DIR, folder, fs::copy_options::recursive);
    fs::remove(folder + "/sys_.dat");
    const std::vector<std::string> load = {"menu load", "dialog select 2", "answer yes",
                                           "dialog press ok"};
    const auto load_at = [&](int t, std::vector<std::string>& input) {
        for (size_t i = 0; i < load.size(); ++i)
            input.push_back(std::to_string(t + static_cast<int>(std::min<size_t>(i, 2))) + " " +
                            load[i]);
    };
    // To the first spoken line, saved in slot 3 and loaded again in the same run.
    std::vector<std::string> first = {
        "100 click 320 300", "160 click 320 300",   "220 click 320 300",  "280 click 320 300",
        "400 menu save",     "401 dialog select 2", "402 dialog press ok"};
    load_at(450, first);
    auto r = run_headless(folder, 560, first, {"--new-game", "--shot-at", "550"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::vector<uint32_t> same_run = shot_without_click_icon(folder, 550);

    std::vector<std::string> second;
    load_at(100, second);
    r = run_headless(folder, 210, second, {"--shot-at", "200", "--state-at", "200"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string state = read_file(folder + "/state-200.json");
    EXPECT_EQ(json_value(state, "message_text"), "\"変わってないな……\"") << state;
    EXPECT_EQ(json_value(state, "text_window_flag"), "true");
    ASSERT_FALSE(same_run.empty());
    EXPECT_TRUE(same_run == shot_without_click_icon(folder, 200))
        << "the load in a new program shows another picture";
}

// The gallery's page tabs on a fresh game: the tab of the page shown is in front, its
// shadow on the other, on either page.
TEST(Playthrough, TheGalleryShowsTheTabOfItsPageInFront) {
    const std::string folder = make_temp_dir("playthrough_gallery_tabs");
    fs::copy(LV_GAME_DIR, folder, fs::copy_options::recursive);
    fs::remove(folder + "/sys_.dat");
    const std::vector<std::string> input = {"60 key DOWN", "62 key DOWN", "64 key DOWN",
                                            "66 key RETURN",      // title: gallery
                                            "110 click 245 65"};  // its その二 tab
    const auto r =
        run_headless(folder, 150, input, {"--state-at", "100,140", "--shot-at", "100,140"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(extras_int(read_file(folder + "/state-100.json"), "page"), 0);
    EXPECT_EQ(extras_int(read_file(folder + "/state-140.json"), "page"), 1);
    EXPECT_TRUE(shot_matches(folder, 100, "gallery_page0.png"));
    EXPECT_TRUE(shot_matches(folder, 140, "gallery_page1.png"));
}
#else
TEST(Playthrough, NeedsTheSampleGameFolder) {
    GTEST_SKIP() << "built without the sample game folder";
}
#endif

}  // namespace
}  // namespace lv::test
