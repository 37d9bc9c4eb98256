// The pad in a running game: each function and shortcut through the assignment table in
// sys_.dat, commands refused while grayed, hot plug and unplug, vibration with the shake.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/menu_model.h"
#include "story_game.h"
#include "support/game_folder.h"
#include "support/state_json.h"

namespace lv::test::story {
namespace {

using test::contains;
using test::menu_item;

const char* kThreeLines = R"(
label 0
    TEXT "一つ目"
    CLICK_WAIT
    TEXT "二つ目"
    CLICK_WAIT
    TEXT "三つ目"
    CLICK_WAIT
    END
)";

// The settings block follows the 48-byte header; the assignments are 32-bit values
// from its byte 888, one per function.
constexpr std::streamoff kAssignment = 48 + 888;

void write_assignment(const std::string& dir, int function, int32_t code) {
    std::fstream f(dir + "/sys_.dat", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(kAssignment + 4 * function);
    const char bytes[4] = {static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF),
                           static_cast<char>((code >> 16) & 0xFF),
                           static_cast<char>((code >> 24) & 0xFF)};
    f.write(bytes, 4);
}

std::string game(const std::string& name) {
    GameOptions o;
    o.message_speed = 0;
    return make_game("pad-" + name, kThreeLines, o);
}

std::string state_at(const std::string& dir, int tick) {
    return read_file(dir + "/state-" + std::to_string(tick) + ".json");
}

std::string dialog_title(const std::string& state) {
    const std::string d = json_value(state, "dialog");
    return d == "null" ? "" : json_value(d, "title");
}

// The first message is waiting for its click from tick 2 on; the pad is plugged in at 0.
struct FunctionCase {
    const char* name;
    std::vector<std::pair<int, int32_t>> assignment;  // function, code written to sys_.dat
    std::vector<std::string> input;
    std::function<void(const std::string& dir, const std::string& state)> check;
};

TEST(PadRun, FunctionsAndShortcutsGoThroughTheAssignmentTable) {
    const auto message_is = [](const char* text) {
        return [text](const std::string&, const std::string& s) {
            EXPECT_EQ(json_value(s, "message_text"), std::string("\"") + text + "\"");
        };
    };
    // A shortcut acts on the release (tick 4); the dialog it opens shows from tick 5.
    const auto dialog_is = [](const char* title) {
        return [title](const std::string& dir, const std::string&) {
            EXPECT_EQ(dialog_title(state_at(dir, 5)), std::string("\"") + title + "\"");
        };
    };
    const std::vector<FunctionCase> cases = {
        {"decide", {}, {"3 pad button 0"}, message_is("二つ目")},
        {"cancel_hides_the_window",
         {},
         {"3 pad button 1"},
         [](const std::string&, const std::string& s) {
             EXPECT_EQ(json_value(s, "window_hidden"), "true");
         }},
        {"save", {}, {"3 pad button 2"}, dialog_is("セーブダイアログ")},
        {"load", {}, {"3 pad button 3"}, dialog_is("ロードダイアログ")},
        {"settings", {}, {"3 pad button 4"}, dialog_is("設定")},
        {"skip_read",
         {},
         {"3 pad button 5"},
         // On at the release; the unread line after the click wait turns it off again.
         [](const std::string& dir, const std::string&) {
             const std::string s = state_at(dir, 4);
             EXPECT_EQ(json_value(s, "skip_read"), "true");
             EXPECT_EQ(menu_item(s, game::cmd::SkipRead), "enabled checked");
         }},
        {"screen_toggle",
         {},
         {"3 pad button 6"},
         [](const std::string&, const std::string& s) {
             EXPECT_EQ(json_value(s, "fullscreen"), "true");
         }},
        // Held, it clicks on every tick.
        {"force_click", {}, {"3 pad buttondown 7"}, message_is("三つ目")},
        {"save_moved_to_button_9", {{2, 57}}, {"3 pad button 9"}, dialog_is("セーブダイアログ")},
        {"button_2_does_nothing_once_save_moved",
         {{2, 57}},
         {"3 pad button 2"},
         [](const std::string& dir, const std::string& s) {
             EXPECT_EQ(dialog_title(state_at(dir, 5)), "");
             EXPECT_EQ(json_value(s, "message_text"), "\"一つ目\"");
         }},
        {"decide_on_the_stick",
         {{0, 81}},
         {"3 pad axis 0 32767", "4 pad axis 0 0"},
         message_is("二つ目")},
        {"stick_not_past_half_way",
         {{0, 81}},
         {"3 pad axis 0 16383", "4 pad axis 0 0"},
         message_is("一つ目")},
        // Bytes outside the codes leave the function unassigned; the run goes on.
        {"decide_47_unassigned", {{0, 47}}, {"3 pad button 0"}, message_is("一つ目")},
        {"decide_84_unassigned", {{0, 84}}, {"3 pad button 0"}, message_is("一つ目")},
        {"decide_minus_1_unassigned", {{0, -1}}, {"3 pad button 0"}, message_is("一つ目")},
        {"decide_huge_unassigned", {{0, 0x7FFFFFFF}}, {"3 pad button 0"}, message_is("一つ目")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = game(c.name);
        for (const auto& [function, code] : c.assignment) write_assignment(dir, function, code);
        std::vector<std::string> input = {"0 pad connect Test Pad"};
        input.insert(input.end(), c.input.begin(), c.input.end());
        const auto r = run_headless(dir, 9, input, {"--new-game", "--state-at", "4,5"});
        ASSERT_EQ(r.exit_code, 0) << r.output;
        EXPECT_EQ(json_value(json_value(r.state, "pad"), "in_use"), "true");
        c.check(dir, r.state);
    }
}

TEST(PadRun, ShortcutsAreRefusedWhileTheirCommandIsGrayed) {
    // Before a game is started Save is grayed: its button opens nothing, while Load,
    // which is not, opens its dialog.
    const auto dir = game("grayed");
    const auto r =
        run_headless(dir, 10, {"0 pad connect Test Pad", "3 pad button 2", "6 pad button 3"},
                     {"--state-at", "3,5,8"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(menu_item(state_at(dir, 3), game::cmd::Save), "grayed");
    EXPECT_EQ(dialog_title(state_at(dir, 5)), "");
    EXPECT_EQ(dialog_title(state_at(dir, 8)), "\"ロードダイアログ\"");
}

TEST(PadRun, WithoutAPadTheButtonsDoNothingAndItIsPickedUpWhenPluggedIn) {
    const auto dir = game("hotplug");
    // A pad that came and went in the last run is stored; the game starts without it.
    const auto idle = run_headless(dir, 6, {"3 pad connect Later Pad", "3 pad disconnect"});
    ASSERT_EQ(idle.exit_code, 0) << idle.output;
    EXPECT_EQ(json_value(json_value(idle.state, "pad"), "in_use"), "false");

    const auto r = run_headless(
        dir, 12,
        {"4 pad connect Later Pad", "5 pad buttondown 0", "6 pad buttonup 0", "8 pad button 0"},
        {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string pad = json_value(r.state, "pad");
    EXPECT_EQ(json_value(pad, "in_use"), "true") << pad;
    EXPECT_EQ(json_value(pad, "name"), "\"Later Pad\"");
    EXPECT_EQ(json_value(json_value(r.state, "settings"), "pad_name"), "\"Later Pad\"");
    EXPECT_EQ(json_int(json_value(r.state, "settings"), "pad_enabled"), 1);
    EXPECT_EQ(json_value(r.state, "message_text"), "\"三つ目\"");
}

TEST(PadRun, UnpluggedWhileHeldLeavesNothingStuck) {
    const auto dir = game("unplug");
    // Force-click held, then the pad goes: the clicking stops at once, and the next pad
    // plugged in starts with every button up.
    const auto r = run_headless(dir, 12,
                                {"0 pad connect Test Pad", "3 pad buttondown 7", "3 pad disconnect",
                                 "6 pad connect Test Pad"},
                                {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_value(r.state, "message_text"), "\"一つ目\"");
    EXPECT_EQ(json_value(json_value(r.state, "pad"), "in_use"), "true");
}

std::vector<uint8_t> sys_bytes(const std::string& dir, std::streamoff at, size_t n) {
    std::ifstream f(dir + "/sys_.dat", std::ios::binary);
    f.seekg(at);
    std::vector<uint8_t> out(n);
    f.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(n));
    return out;
}

TEST(PadRun, ThePadPageAssignsByTheButtonPressedAndSysDatKeepsIt) {
    const auto dir = game("page");
    // The settings button opens the dialog (tick 4); its pad page; save's radio; button
    // 9 pressed; OK.
    const auto r = run_headless(dir, 14,
                                {"0 pad connect Test Pad", "3 pad button 4", "5 dialog tab 4",
                                 "6 dialog set 1102 1", "7 pad button 9", "9 dialog press ok"},
                                {"--new-game", "--state-at", "8"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string page = json_value(state_at(dir, 8), "dialog");
    EXPECT_TRUE(contains(page, R"("id":1110,"kind":"edit","text":"BUTTON 9")")) << page;
    EXPECT_TRUE(contains(page, R"("items":["Test Pad"])")) << page;
    // The block starts after the 48-byte header: enabled at 608, the name at 609, the
    // identity at 872, the 32-bit assignments at 888.
    EXPECT_EQ(sys_bytes(dir, 48 + 608, 1), std::vector<uint8_t>{1});
    const std::string name = "Test Pad";
    std::vector<uint8_t> name_field(name.begin(), name.end());
    name_field.push_back(0);
    EXPECT_EQ(sys_bytes(dir, 48 + 609, name_field.size()), name_field);
    std::vector<uint8_t> guid(name.begin(), name.end());
    guid.resize(16, 0);
    EXPECT_EQ(sys_bytes(dir, 48 + 872, 16), guid);
    std::vector<uint8_t> table;
    for (int f = 0; f < 32; ++f) {
        const int code = f == 2 ? 57 : f == 9 ? 57 : 48 + f;
        table.insert(table.end(), {static_cast<uint8_t>(code), 0, 0, 0});
    }
    EXPECT_EQ(sys_bytes(dir, 48 + 888, 128), table);
}

const char* kShake = R"(
label 0
    TEXT "前"
    CLICK_WAIT
    SPECIAL_EFFECT 0, "1"
    TEXT "揺れる"
    CLICK_WAIT
    END
)";

struct VibrationCase {
    const char* name;
    bool pad;
    int ticks;
    bool vibrating;
    int vibrations;
};

TEST(PadRun, TheShakeVibratesThePadForItsFifteenFrames) {
    // The click on tick 3 starts the shake on tick 4; it lasts fifteen ticks.
    const std::vector<VibrationCase> cases = {
        {"during_the_shake", true, 10, true, 1},
        {"after_the_shake", true, 30, false, 1},
        {"without_a_pad", false, 10, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameOptions o;
        o.message_speed = 0;
        const auto dir = make_game(std::string("pad-shake-") + c.name, kShake, o);
        std::vector<std::string> input = {"3 click 300 200"};
        if (c.pad) input.push_back("0 pad connect Rumble Pad");
        const auto r = run_headless(dir, c.ticks, input, {"--new-game"});
        ASSERT_EQ(r.exit_code, 0) << r.output;
        const std::string pad = json_value(r.state, "pad");
        EXPECT_EQ(json_value(pad, "vibrating"), c.vibrating ? "true" : "false") << pad;
        EXPECT_EQ(json_int(pad, "vibrations"), c.vibrations) << pad;
        EXPECT_EQ(json_value(pad, "device_vibrating"), c.vibrating ? "true" : "false") << pad;
        EXPECT_EQ(json_int(pad, "device_vibrations"), c.vibrations) << pad;
    }
}

}  // namespace
}  // namespace lv::test::story
