/*
 * Tests parse_input_script, which reads lines of "TICK VERB ARGS" into ScriptedInput maps keyed by
 * tick: events for mouse, key, wheel and pad input, answers for message boxes and debug for debug
 * window actions. A press made by click, rclick, key or pad button also queues its release on the
 * next tick, ahead of that tick's own events. Blank lines and # comments are skipped, and a
 * failure sets err to "line N: " plus the reason, with N counting every line including blank ones.
 */
#include "shell/input_script.h"

#include <gtest/gtest.h>

namespace {

using lv::platform::InputEvent;
using Type = InputEvent::Type;
using lv::shell::parse_input_script;
using lv::shell::ScriptedInput;

// The pointer moves before the press so the press lands at X Y; vk 0x01 is the left button.
TEST(InputScript, ClickPressesOnItsTickAndReleasesOnTheNext) {
    ScriptedInput in;
    std::string err;
    ASSERT_TRUE(parse_input_script("# comment\n\n3 click 10 20\n", in, err)) << err;
    ASSERT_EQ(in.events[3].size(), 2u);
    EXPECT_EQ(in.events[3][0].type, Type::MouseMove);
    EXPECT_EQ(in.events[3][1].type, Type::MouseDown);
    EXPECT_EQ(in.events[3][1].vk, 0x01);
    EXPECT_EQ(in.events[3][1].x, 10);
    EXPECT_EQ(in.events[3][1].y, 20);
    ASSERT_EQ(in.events[4].size(), 1u);
    EXPECT_EQ(in.events[4][0].type, Type::MouseUp);
}

TEST(InputScript, EveryVerb) {
    ScriptedInput in;
    std::string err;
    ASSERT_TRUE(
        parse_input_script("1 rclick 5 6\n2 mousedown 1 1\n2 mouseup 1 1\n2 move 7 8\n"
                           "5 key RETURN\n6 keydown SHIFT\n7 keyup SHIFT\n8 answer yes\n"
                           "8 answer no\n9 answer ok\n",
                           in, err))
        << err;
    // rclick presses vk 0x02, the right button.
    EXPECT_EQ(in.events[1][1].vk, 0x02);
    EXPECT_EQ(in.events[2].size(), 6u);  // the rclick release, then 2 + 2 + 1
    EXPECT_EQ(in.events[5][0].type, Type::KeyDown);
    EXPECT_EQ(in.events[6].front().type, Type::KeyUp);  // the release of RETURN
    EXPECT_EQ(in.events[6].back().vk, 0x10);
    // Two answers on one tick are both kept.
    EXPECT_EQ(in.answers[8].size(), 2u);
    EXPECT_EQ(in.answers[9][0], lv::platform::MessageBoxResult::Ok);
}

// A wheel line is one MouseWheel event whose value is the signed step count.
TEST(InputScript, WheelLinesCarryTheirStepsAndSign) {
    ScriptedInput in;
    std::string err;
    ASSERT_TRUE(parse_input_script("3 wheel 2\n3 wheel -1\n4 wheel -1000\n", in, err)) << err;
    ASSERT_EQ(in.events[3].size(), 2u);
    EXPECT_EQ(in.events[3][0].type, Type::MouseWheel);
    EXPECT_EQ(in.events[3][0].value, 2);
    EXPECT_EQ(in.events[3][1].value, -1);
    EXPECT_EQ(in.events[4][0].value, -1000);
    EXPECT_FALSE(in.events.contains(5)) << "a turn has no release";
}

// Flag number and value stay the strings typed, so 2500 is kept as typed; persistent is stored as
// radio 1086, and line records the script line, 3 for the close, so a later refusal can name it.
TEST(InputScript, DebugLinesKeepWhatIsTypedIntoTheWindow) {
    using lv::shell::DebugAction;
    ScriptedInput in;
    std::string err;
    ASSERT_TRUE(parse_input_script(
        "4 debug flag persistent 2500 -150\n4 debug jump 3\n6 debug close\n", in, err))
        << err;
    ASSERT_EQ(in.debug[4].size(), 2u);
    const DebugAction& flag = in.debug[4][0];
    EXPECT_EQ(flag.kind, DebugAction::Kind::Flag);
    EXPECT_EQ(flag.radio, 1086);
    EXPECT_EQ(flag.number, "2500");
    EXPECT_EQ(flag.value, "-150");
    EXPECT_EQ(in.debug[4][1].kind, DebugAction::Kind::Jump);
    EXPECT_EQ(in.debug[4][1].index, 3);
    EXPECT_EQ(in.debug[6][0].kind, DebugAction::Kind::Close);
    EXPECT_EQ(in.debug[6][0].line, 3);
}

// Connected pads are numbered 1, 2 and so on; pad lines act on the newest pad still attached, so
// after pad 2 disconnects on tick 3 the press on tick 4 goes to pad 1.
TEST(InputScript, PadLinesActOnTheLastPadStillAttached) {
    ScriptedInput in;
    std::string err;
    ASSERT_TRUE(
        parse_input_script("1 pad connect My  Pad\n1 pad connect Other\n"
                           "2 pad button 31\n3 pad disconnect\n4 pad buttondown 0\n"
                           "5 pad axis -32768 32767\n6 pad buttonup 0\n",
                           in, err))
        << err;
    ASSERT_EQ(in.events[1].size(), 2u);
    EXPECT_EQ(in.events[1][0].type, Type::PadConnected);
    // The name keeps its inner double space.
    EXPECT_EQ(in.events[1][0].name, "My  Pad");
    EXPECT_EQ(in.events[1][0].pad, 1);
    EXPECT_EQ(in.events[1][1].pad, 2);
    EXPECT_EQ(in.events[2][0].type, Type::PadButtonDown);
    EXPECT_EQ(in.events[2][0].button, 31);
    EXPECT_EQ(in.events[2][0].pad, 2);
    EXPECT_EQ(in.events[3][0].type, Type::PadButtonUp);  // the press's release
    EXPECT_EQ(in.events[3][1].type, Type::PadDisconnected);
    EXPECT_EQ(in.events[3][1].pad, 2);
    EXPECT_EQ(in.events[4][0].pad, 1);
    // One axis line gives an X event and a Y event, scaled from -32768..32767 to -100..100.
    ASSERT_EQ(in.events[5].size(), 2u);
    EXPECT_EQ(in.events[5][0].axis, 0);
    EXPECT_EQ(in.events[5][0].value, -100);
    EXPECT_EQ(in.events[5][1].axis, 1);
    EXPECT_EQ(in.events[5][1].value, 100);
    EXPECT_EQ(in.events[6][0].type, Type::PadButtonUp);
}

// Names map to Windows virtual-key codes without regard to case, letters to their upper-case code;
// unknown names, F13 and the empty name give -1.
TEST(InputScript, KeyNames) {
    struct Case {
        const char* name;
        int vk;
    } cases[] = {{"RETURN", 0x0D},  {"SPACE", 0x20},   {"ESCAPE", 0x1B}, {"SHIFT", 0x10},
                 {"CONTROL", 0x11}, {"UP", 0x26},      {"DOWN", 0x28},   {"LEFT", 0x25},
                 {"RIGHT", 0x27},   {"F4", 0x73},      {"F12", 0x7B},    {"a", 'A'},
                 {"Z", 'Z'},        {"F13", -1},       {"NOPE", -1},     {"", -1},
                 {"PAGEUP", 0x21},  {"pagedown", 0x22}};
    for (const auto& c : cases) EXPECT_EQ(lv::shell::key_code(c.name), c.vk) << c.name;
}

TEST(InputScript, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {{"x click 1 2", "line 1: expected a tick number"},
                 {"1 click 1", "line 1: click needs X Y"},
                 {"\n1 key NOPE", "line 2: unknown key"},
                 {"1 answer maybe", "line 1: answer needs"},
                 {"1 jump", "line 1: unknown event"},
                 {"-1 key A", "line 1: expected a tick number"},
                 {"5", "line 1: missing event"},
                 {"2 debug", "line 1: debug needs flag, jump or close"},
                 {"2 debug flag secret 1 2", "line 1: debug flag needs normal"},
                 {"2 debug flag map 1", "line 1: debug flag needs normal"},
                 {"2 debug flag map x 1", "line 1: debug flag needs normal"},
                 {"2 debug jump -1", "line 1: debug jump needs a label table index"},
                 {"2 debug close now", "line 1: debug close takes nothing more"},
                 {"2 pad button 0", "line 1: pad button with no pad connected"},
                 {"1 pad connect", "line 1: pad connect needs a name"},
                 {"1 pad connect P\n2 pad button 32", "line 2: pad button needs a button 0..31"},
                 {"1 pad connect P\n2 pad axis 0 32768", "line 2: pad axis needs X Y"},
                 {"1 pad connect P\n2 pad axis 0", "line 2: pad axis needs X Y"},
                 {"1 pad connect P\n2 pad wiggle", "line 2: pad needs connect"},
                 {"1 pad connect P\n2 pad disconnect\n3 pad buttonup 1",
                  "line 3: pad buttonup with no pad connected"},
                 {"1 wheel", "line 1: wheel needs N steps"},
                 {"1 wheel 0", "line 1: wheel needs N steps"},
                 {"1 wheel up", "line 1: wheel needs N steps"},
                 {"1 wheel 1001", "line 1: wheel needs N steps"}};
    for (const auto& c : cases) {
        ScriptedInput in;
        std::string err;
        EXPECT_FALSE(parse_input_script(c.text, in, err)) << c.text;
        // rfind at position 0 checks only that err begins with the expected text, so the message
        // may go on after it.
        EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.text << " -> " << err;
    }
}

}  // namespace
