// Rollback played in-process on the headless platform: back and forward through the
// recorded stops, another answer at a choice gone back to, what never goes back, the
// refusals and the setting.
#include "game/rollback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/menu_model.h"
#include "persist/comfort_file.h"
#include "persist/save_file.h"
#include "story_game.h"
#include "support/engine_run.h"
#include "support/game_folder.h"

namespace {

using lv::platform::InputEvent;
namespace vk = lv::platform::vk;
namespace cmd = lv::game::cmd;
using Type = InputEvent::Type;
using lv::test::story::GameOptions;
using lv::test::story::make_game;

// Four messages over two backgrounds (two spoken by ハナ, voiced) with a jump (and its
// auto-save) between the second and the third, a choice whose branches each set a
// persistent flag, then one more message in each branch.
constexpr const char* kScene = R"(
label 0
    LOAD_PICTURE 0, "海"
    TRANSITION_SPEED 0
    DRAW
    TEXT "ハナ「一つ目」"
    CLICK_WAIT
    LOAD_PICTURE 0, "部屋"
    DRAW
    TEXT "二つ目"
    CLICK_WAIT
    GOTO_LABEL 10
label 10
    LOAD_PICTURE 1, "ハナ", "笑顔", "NO NAME"
    DRAW
    TEXT "ハナ「三つ目」"
    CLICK_WAIT
    LOAD_PICTURE 0, "海"
    DRAW
    TEXT "四つ目"
    CLICK_WAIT
    CLEAR_CHOICES
    ADD_CHOICE 7, "海へ行く"
    ADD_CHOICE 9, "部屋に残る"
    WAIT_CHOICE
    PUSH_FLAG 0
    PUSH 9
    EQUAL
    IF_TRUE
    GOTO_LABEL 20
    PUSH 1
    POP_PERSISTENT 3
    TEXT "海へ。"
    CLICK_WAIT
    END
label 20
    PUSH 1
    POP_PERSISTENT 4
    TEXT "部屋に残った。"
    CLICK_WAIT
    END
)";

// The first and the second choice box in the fixture's system archive.
constexpr int kChoiceX = 200;
constexpr int kFirstChoiceY = 355;
constexpr int kSecondChoiceY = 395;

InputEvent command(int c) {
    InputEvent ev;
    ev.type = Type::Command;
    ev.command = c;
    return ev;
}

class RollbackRun : public lv::test::EngineRun {
  public:
    explicit RollbackRun(const std::string& name, const GameOptions& o = options())
        : EngineRun(make_game(name, kScene, o), name) {
        engine().new_game();
    }
    static GameOptions options() {
        GameOptions o;
        o.message_speed = 0;
        o.voices = true;
        return o;
    }
    bool at_click_wait() { return engine().mode_id == 17; }
    bool at_choice() { return engine().mode_id == 42; }
    // Ticks until a stop (click wait or choice) stands and has settled.
    void settle() {
        for (int guard = 0; guard < 300 && !at_click_wait() && !at_choice(); ++guard) tick();
        ASSERT_TRUE(at_click_wait() || at_choice()) << "no stop reached";
        for (int i = 0; i < 3; ++i) tick();
    }
    // Clicks at the click wait and settles at the next stop.
    void next() {
        click(300, 200);
        settle();
    }
    void back(int n = 1) {
        for (int i = 0; i < n; ++i) tick({command(cmd::RollBack)});
        settle();
    }
    std::string message() { return engine().message_text; }
    // The picture without the click icon, whose blinking never stops.
    std::vector<uint32_t> frame() {
        const auto* p = engine().screen.pixels();
        std::vector<uint32_t> v(p, p + engine().screen.pixel_count());
        const lv::platform::Rect& r = engine().compositor.overlay().click_rect();
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (x >= 0 && y >= 0 && x < 640 && y < 480) v[static_cast<size_t>(y * 640 + x)] = 0;
        return v;
    }
    struct Heard {
        int music;
        int voice;
        bool voice_playing;
        bool operator==(const Heard&) const = default;
    };
    Heard heard() {
        const lv::audio::SoundState s = engine().sound.state();
        return {s.music_index, s.voice_number, s.voice_playing};
    }
};

// Back three messages and forward again: every stop shows the frame and plays the voice
// of the first reading; the newest stop clicked past runs the story on live.
TEST(Rollback, BackThreeAndForwardAgainShowsTheFirstReading) {
    RollbackRun run("rollback_frames");
    run.settle();
    std::vector<std::vector<uint32_t>> frames;
    std::vector<RollbackRun::Heard> heard;
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i) {
        frames.push_back(run.frame());
        heard.push_back(run.heard());
        texts.push_back(run.message());
        if (i < 3) run.next();
    }
    EXPECT_EQ(run.engine().rollback.size(), 4u);
    ASSERT_FALSE(frames[0] == frames[1]) << "each stop shows its own picture";
    ASSERT_TRUE(heard[0].voice_playing) << "the first line is spoken";
    ASSERT_NE(heard[0].voice, heard[2].voice);

    run.back(3);
    EXPECT_EQ(run.engine().rollback.position(), 3);
    EXPECT_EQ(run.message(), texts[0]);
    EXPECT_TRUE(run.frame() == frames[0]) << "the first stop's picture";
    EXPECT_EQ(run.heard(), heard[0]);
    EXPECT_EQ(run.engine().message_log.size(), 1u) << "the log as it stood then";
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE("forward to stop " + std::to_string(i));
        run.next();
        EXPECT_EQ(run.message(), texts[static_cast<size_t>(i)]);
        EXPECT_TRUE(run.frame() == frames[static_cast<size_t>(i)]);
        EXPECT_EQ(run.heard(), heard[static_cast<size_t>(i)]);
        EXPECT_EQ(run.engine().rollback.position(), 3 - i);
        EXPECT_EQ(run.engine().message_log.size(), static_cast<size_t>(i + 1));
    }
    // Past the newest stop the script runs: the choice comes.
    run.next();
    EXPECT_TRUE(run.at_choice());
    EXPECT_EQ(run.engine().rollback.size(), 5u);
    EXPECT_EQ(run.engine().rollback.position(), 0);
}

// Back over a choice and the other answer: the other branch plays; the persistent flag the
// first branch set and its read text stay.
TEST(Rollback, AnotherAnswerAtAChoiceGoneBackTo) {
    RollbackRun run("rollback_choice");
    run.settle();
    for (int i = 0; i < 3; ++i) run.next();
    run.next();
    ASSERT_TRUE(run.at_choice());
    run.tick({RollbackRun::mouse(Type::MouseMove, kChoiceX, kFirstChoiceY)});
    run.click(kChoiceX, kFirstChoiceY);
    run.settle();
    ASSERT_EQ(run.message(), "\x8a\x43\x82\xd6\x81\x42");  // 海へ。
    EXPECT_EQ(run.engine().flags.persistent(3), 1);
    const auto read_before = run.engine().read_map;
    const size_t stops = run.engine().rollback.size();

    run.back();
    ASSERT_TRUE(run.at_choice());
    EXPECT_EQ(run.engine().rollback.position(), 1);
    run.tick({RollbackRun::mouse(Type::MouseMove, kChoiceX, kSecondChoiceY)});
    run.click(kChoiceX, kSecondChoiceY);
    run.settle();
    EXPECT_EQ(run.message(), "\x95\x94\x89\xae\x82\xc9\x8e\x63\x82\xc1\x82\xbd\x81\x42");
    EXPECT_EQ(run.engine().flags.normal(0), 9);
    EXPECT_EQ(run.engine().flags.persistent(3), 1) << "persistent flags never go back";
    EXPECT_EQ(run.engine().flags.persistent(4), 1);
    for (const lv::script::ReadEntry& r : read_before.entries()) {
        const auto after = run.engine().read_map.furthest(r.label);
        ASSERT_TRUE(after.has_value()) << "nor the read text, label " << r.label;
        EXPECT_GE(*after, r.furthest) << "label " << r.label;
    }
    // The recorded future went: the new branch's stop replaced it.
    EXPECT_EQ(run.engine().rollback.size(), stops);
    EXPECT_EQ(run.engine().rollback.position(), 0);
}

// Nothing to go back to, the title, an open backlog's newest entry and the setting at 0:
// the item is grayed and the key does nothing.
TEST(Rollback, RefusedWhereThereIsNothingToGoBackTo) {
    RollbackRun run("rollback_refused");
    run.settle();
    EXPECT_FALSE(run.engine().menu.allowed(cmd::RollBack)) << "the first stop";
    run.key(vk::Back);
    EXPECT_EQ(run.engine().rollback.position(), 0);
    run.next();
    EXPECT_TRUE(run.engine().menu.allowed(cmd::RollBack));

    run.engine().return_to_title();
    for (int i = 0; i < 5; ++i) run.tick();
    EXPECT_FALSE(run.engine().menu.allowed(cmd::RollBack)) << "the title";
    EXPECT_EQ(run.engine().rollback.size(), 0u);
}

TEST(Rollback, DepthZeroTurnsItOff) {
    GameOptions o = RollbackRun::options();
    const std::string dir = make_game("rollback_off", kScene, o);
    lv::persist::ComfortSettings comfort;
    comfort.rollback_depth = 0;
    ASSERT_TRUE(
        lv::persist::write_comfort_settings(comfort, dir + "/" + lv::persist::kComfortFileName));
    lv::test::EngineRun run(dir, "rollback_off");
    run.engine().new_game();
    for (int i = 0; i < 40; ++i) run.tick();
    run.click(300, 200);
    for (int i = 0; i < 40; ++i) run.tick();
    EXPECT_EQ(run.engine().rollback.size(), 0u);
    EXPECT_FALSE(run.engine().menu.allowed(cmd::RollBack));
    run.key(vk::Back);
    EXPECT_EQ(run.engine().rollback.position(), 0);
}

// The keys and the backlog: Backspace and the mouse's back button each go one stop back;
// a double click on a backlog entry goes back to its message.
TEST(Rollback, KeysAndTheBacklog) {
    RollbackRun run("rollback_keys");
    run.settle();
    for (int i = 0; i < 3; ++i) run.next();
    run.key(vk::Back);
    run.settle();
    EXPECT_EQ(run.engine().rollback.position(), 1);
    InputEvent x1 = RollbackRun::mouse(Type::MouseDown, 300, 200);
    x1.vk = vk::XButton1;
    InputEvent x1_up = x1;
    x1_up.type = Type::MouseUp;
    run.tick({x1});
    run.tick({x1_up});
    run.settle();
    EXPECT_EQ(run.engine().rollback.position(), 2);

    InputEvent wheel;
    wheel.type = Type::MouseWheel;
    wheel.value = 1;
    run.tick({wheel});
    ASSERT_TRUE(run.engine().backlog.open);
    const auto& rows = run.engine().backlog.rows;
    ASSERT_FALSE(rows.empty());
    const lv::platform::Rect first = rows.front();
    const int x = first.x + first.w / 2, y = first.y + first.h / 2;
    run.click(x, y);
    run.click(x, y);
    EXPECT_FALSE(run.engine().backlog.open);
    run.settle();
    EXPECT_EQ(run.engine().rollback.position(), 3);
    EXPECT_EQ(run.engine().message_log.size(), 1u);
}

std::string at(int tick, const std::string& what) {
    return std::to_string(tick) + " " + what;
}

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Headless: a play that went back three stops and forward again writes the same save,
// auto-save and sys_.dat as one that never went back; the state file shows how far back.
TEST(Rollback, APlayThatWentBackWritesTheSameFiles) {
    const std::vector<std::string> clicks = {at(30, "click 300 200"), at(45, "click 300 200"),
                                             at(60, "click 300 200")};
    const std::vector<std::string> save = {at(110, "menu save"), at(111, "dialog select 1"),
                                           at(111, "dialog set 1055 記録"),
                                           at(111, "dialog press ok")};
    std::vector<std::string> straight = clicks, rolled = clicks;
    straight.insert(straight.end(), save.begin(), save.end());
    for (const char* line : {"75 back 3", "85 forward 1", "90 click 300 200", "95 forward 1"})
        rolled.push_back(line);
    rolled.insert(rolled.end(), save.begin(), save.end());

    const std::string a = make_game("rollback_files_a", kScene, RollbackRun::options());
    const std::string b = make_game("rollback_files_b", kScene, RollbackRun::options());
    const auto ra = lv::test::run_headless(a, 130, straight, {"--new-game", "--out", a});
    const auto rb = lv::test::run_headless(b, 130, rolled,
                                           {"--new-game", "--out", b, "--state-at", "80,92,100"});
    ASSERT_EQ(ra.exit_code, 0) << ra.output;
    ASSERT_EQ(rb.exit_code, 0) << rb.output;

    const auto state = [&b](int tick) {
        return lv::test::read_file(b + "/state-" + std::to_string(tick) + ".json");
    };
    const std::string back = state(80);
    EXPECT_NE(back.find(R"("rollback":{"depth":4,"position":3,"limit":200})"), std::string::npos)
        << back;
    EXPECT_NE(back.find(R"("message_text":"一つ目")"), std::string::npos) << back;
    EXPECT_NE(state(92).find(R"("position":1,)"), std::string::npos) << state(92);
    EXPECT_NE(state(100).find(R"("message_text":"四つ目")"), std::string::npos) << state(100);
    EXPECT_NE(state(100).find(R"("rollback":{"depth":4,"position":0,)"), std::string::npos);

    for (const char* file : {"SAVE1dat", "SAVE99dat", "sys_.dat"}) {
        SCOPED_TRACE(file);
        const std::string bytes = bytes_of(a + "/" + file);
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(bytes == bytes_of(b + "/" + file));
    }
}

}  // namespace
