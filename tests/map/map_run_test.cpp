// The map screens played end to end by the headless program: the wipe in, the free map
// with eight and with seven destinations, the closed map, taking a destination with the
// mouse, the caption of an empty destination, LABEL_JUMP, the fade out and the errors
// of the map system calls.
#include <gtest/gtest.h>

#include "game/menu_model.h"
#include "graphics/png_io.h"
#include "map_game.h"
#include "support/game_folder.h"
#include "support/golden_image.h"

namespace {

using lv::test::run_headless;
using namespace lv::test::map;

constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// --new-game runs the map call on tick 0; the wipe takes ticks 0..25 and the map waits
// from tick 26.
constexpr int kMapReady = 26;

// The destinations' labels 401..408 put their number in flag 51 and stop.
std::string scenario(const std::string& before, const std::string& call) {
    // Flag 50 becomes 7 only once the script runs past the map call without jumping, so the tests
    // read it to tell whether the call held the script.
    std::string s =
        "label 0\n" + before + "\n    " + call + "\n    PUSH 7\n    POP_FLAG 50\n    END\n";
    // Each label 400 + d stores d in flag 51, so flag 51 names the destination whose label
    // actually ran; 0 means none did.
    for (int d = 1; d <= 8; ++d)
        s += "label " + std::to_string(400 + d) + "\n    PUSH " + std::to_string(d) +
             "\n    POP_FLAG 51\n    END\n";
    // For example scenario("", kEight) gives label 0 with the call and the flag-50 lines, followed
    // by labels 401 to 408.
    return s;
}

// The names "ミナ" and "ソラ" match faces 1 and 2, "誰か" matches none of the faces, and the empty names
// are destinations with nobody there; all eight pairs make a sixteen-string sub-1 call.
const std::string kEight = map_call(1, {{"ミナ", 401},
                                        {"ソラ", 402},
                                        {"", 403},
                                        {"", 404},
                                        {"誰か", 405},
                                        {"", 406},
                                        {"", 407},
                                        {"", 408}});
// Exactly fifteen strings: the eighth destination is not given.
const std::string kSeven = map_call(
    1, {{"ミナ", 401}, {"ソラ", 402}, {"", 403}, {"", 404}, {"", 405}, {"", 406}, {"", 407}});

// Builds an input line "tick what x y" at the centre of destination d's button, so moves and
// clicks land inside it whatever its size.
std::string at(int tick, const std::string& what, int d) {
    const Area a = destination_area(d);
    return std::to_string(tick) + " " + what + " " + std::to_string(a.centre_x()) + " " +
           std::to_string(a.centre_y());
}

// A screenshot read back as PNG; pixels are stored row by row, so (x, y) is at y * width + x, and
// pixel must not be used when ok is false.
struct Shot {
    lv::graphics::PngImage image;
    bool ok = false;
    uint32_t pixel(int x, int y) const {
        return image.pixels[static_cast<size_t>(y) * image.width + x];
    }
};

// The headless run writes shot-<tick>.png for each tick given to --shot-at; a missing file records
// a failure but still returns, so callers assert on ok before reading pixels.
Shot shot(const std::string& dir, int tick) {
    Shot s;
    std::string error;
    s.ok = lv::graphics::read_png(dir + "/shot-" + std::to_string(tick) + ".png", s.image, &error);
    EXPECT_TRUE(s.ok) << "no shot for tick " << tick << ": " << error;
    return s;
}

// Whether every pixel of the caption box has colour c.
bool caption_box_is(const Shot& s, uint32_t c) {
    // Rows 320..349 and columns 270..469 lie inside the face area (260, 190)-(480, 360), so a
    // drawn caption changes at least one of these pixels.
    for (int y = 320; y < 350; ++y)
        for (int x = 270; x < 470; ++x)
            if (s.pixel(x, y) != c) return false;
    return true;
}

// ticks is a comma-separated list such as "12,26", and each tick in it gets one shot.
std::vector<std::string> new_game_shots(const std::string& ticks) {
    return {"--new-game", "--shot-at", ticks};
}

// --- the wipe in -----------------------------------------------------------------------

TEST(MapEntry, WipeShowsTwentySixLevelsThenTheWholeMapAndWaits) {
    const auto dir = make_map_game("wipe", scenario("", kEight));
    // Only ticks 0..25 run, so this state is taken mid-wipe.
    const auto during = run_headless(dir, kMapReady, {}, new_game_shots("12"));
    ASSERT_EQ(during.exit_code, 0) << during.output;
    EXPECT_EQ(map_value(during.state, "phase"), "\"entry\"");
    EXPECT_EQ(value_of(during.state, "mode_id"), "44");
    EXPECT_EQ(value_of(during.state, "mode_counter"), "260");
    EXPECT_EQ(menu_item(during.state, lv::game::cmd::Save), "grayed");
    EXPECT_EQ(menu_item(during.state, lv::game::cmd::HideWindow), "grayed");
    // Tick 12 shows level 120: columns whose mask byte is at most 120 show the map.
    const Shot s = shot(dir, 12);
    ASSERT_TRUE(s.ok);
    for (int x : {0, 150, 303, 304, 500, 639}) {
        // The mask byte of column x is x * 255 / 639 with integer division: column 303 gives 120
        // and shows the map, while column 304 gives 121 and stays black, so these two columns
        // straddle the edge of the wipe.
        const bool map = x * 255 / 639 <= 120;
        EXPECT_EQ(s.pixel(x, 240), map ? map_colour(x, 240) : kOpaqueBlack) << "column " << x;
    }

    // Twenty-seven ticks include tick 26, the first tick on which the map waits.
    const auto ready = run_headless(dir, kMapReady + 1, {}, new_game_shots("26"));
    EXPECT_EQ(map_value(ready.state, "phase"), "\"free\"");
    EXPECT_EQ(map_value(ready.state, "kind"), "1");
    EXPECT_EQ(menu_item(ready.state, lv::game::cmd::Save), "enabled");
    EXPECT_EQ(menu_item(ready.state, lv::game::cmd::HideWindow), "enabled");
    EXPECT_EQ(menu_item(ready.state, lv::game::cmd::SkipRead), "grayed");
    EXPECT_EQ(normal_flag(ready.state, 50), 0);  // the script waits for the map
    const Shot whole = shot(dir, 26);
    ASSERT_TRUE(whole.ok);
    EXPECT_EQ(whole.pixel(639, 240), map_colour(639, 240));
    // Sampling one pixel in from the button's corner keeps the test off the button's border.
    EXPECT_EQ(whole.pixel(destination_area(3).left + 1, destination_area(3).top + 1), kButton);
}

TEST(MapEntry, WithoutAMaskTheMapAppearsWholeOnTheLastStep) {
    MapOptions o;
    o.mask = false;
    const auto dir = make_map_game("nomask", scenario("", kEight), o);
    const auto r = run_headless(dir, kMapReady + 1, {}, new_game_shots("12,26"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(map_value(r.state, "phase"), "\"free\"");
    // With the mask, column 100 (byte 39) would already show the map at level 120; without it the
    // screen stays black until the last step.
    EXPECT_EQ(shot(dir, 12).pixel(100, 240), kOpaqueBlack);
    EXPECT_EQ(shot(dir, 26).pixel(639, 240), map_colour(639, 240));
}

// --- free map: eight or seven destinations ----------------------------------------------

struct OfferCase {
    // name doubles as the game folder and the test name; eighth picks kEight over kSeven; hovered
    // is the expected destination, where 0 means none.
    const char* name;
    bool eighth;
    std::vector<std::string> input;
    int hovered;
};

class FreeMapOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(FreeMapOffer, HoverAndArrowKeysSeeOnlyTheGivenDestinations) {
    const OfferCase& c = GetParam();
    const auto dir = make_map_game(c.name, scenario("", c.eighth ? kEight : kSeven));
    // The inputs start at tick 30, after the map is ready on tick 26, and the shot at tick 39
    // shows their result.
    const auto r = run_headless(dir, 40, c.input, new_game_shots("39"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(map_value(r.state, "phase"), "\"free\"");
    EXPECT_EQ(map_value(r.state, "hovered"), std::to_string(c.hovered));
    EXPECT_EQ(map_value(r.state, "offered"), c.eighth
                                                 ? "[true,true,true,true,true,true,true,true]"
                                                 : "[true,true,true,true,true,true,true,false]");
    const Shot s = shot(dir, 39);
    ASSERT_TRUE(s.ok);
    const Area eighth = destination_area(8);
    // A destination that is not offered has no button drawn, so the map shows through; an offered
    // one is grey, or orange when hovered.
    const uint32_t expected_eighth = !c.eighth ? map_colour(eighth.left + 1, eighth.top + 1)
                                               : (c.hovered == 8 ? kButtonLit : kButton);
    EXPECT_EQ(s.pixel(eighth.left + 1, eighth.top + 1), expected_eighth);
}

// With seven destinations the mouse over the eighth's spot hovers nothing, and Down from 7 with
// eight destinations goes to 8.
INSTANTIATE_TEST_SUITE_P(
    Destinations, FreeMapOffer,
    ::testing::Values(OfferCase{"eight_hover", true, {at(30, "move", 8)}, 8},
                      OfferCase{"seven_hover", false, {at(30, "move", 8)}, 0},
                      // Up with nothing under the mouse goes to the last destination.
                      OfferCase{"eight_up", true, {"30 key UP"}, 8},
                      OfferCase{"seven_up", false, {"30 key UP"}, 7},
                      // Down from the seventh wraps to the first, past the missing eighth.
                      OfferCase{"seven_down", false, {at(30, "move", 7), "33 key DOWN"}, 1},
                      OfferCase{"eight_down", true, {at(30, "move", 7), "33 key DOWN"}, 8}),
    [](const auto& info) { return std::string(info.param.name); });

// --- closed map ---------------------------------------------------------------------------

// Destinations 2 and 4 closed.
const std::string kCloseTwoAndFour =
    "    SYSTEM_CALL \"4\"\n    PUSH 1\n    POP_FLAG 701\n    PUSH 1\n    POP_FLAG 703";

// hovered is the destination expected under the mouse or key choice after the inputs, where 0
// means none.
struct ClosedCase {
    const char* name;
    std::vector<std::string> input;
    int hovered;
};

class ClosedMap : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedMap, ClosedDestinationsAreNotDrawnHoveredOrVisited) {
    const ClosedCase& c = GetParam();
    auto call = kEight;
    // The first "\"1\"" in the call text is the sub number, so this turns the sub-1 call into sub
    // 5 with the same pairs, which gives kind 5, mode 45 and the closed phase.
    call.replace(call.find("\"1\""), 3, "\"5\"");
    const auto dir = make_map_game(c.name, scenario(kCloseTwoAndFour, call));
    const auto r = run_headless(dir, 40, c.input, new_game_shots("39"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(map_value(r.state, "phase"), "\"closed\"");
    EXPECT_EQ(value_of(r.state, "mode_id"), "45");
    EXPECT_EQ(map_value(r.state, "kind"), "5");
    // Flags 701 and 703 set by kCloseTwoAndFour show up as closed destinations 2 and 4.
    EXPECT_EQ(map_value(r.state, "closed"), "[false,true,false,true,false,false,false,false]");
    EXPECT_EQ(map_value(r.state, "hovered"), std::to_string(c.hovered));
    const Shot s = shot(dir, 39);
    ASSERT_TRUE(s.ok);
    for (int d = 1; d <= 8; ++d) {
        const Area a = destination_area(d);
        const bool closed = d == 2 || d == 4;
        const uint32_t expected =
            closed ? map_colour(a.left + 1, a.top + 1) : (d == c.hovered ? kButtonLit : kButton);
        EXPECT_EQ(s.pixel(a.left + 1, a.top + 1), expected) << "destination " << d;
    }
}

// Down from 1 skips the closed 2 and lands on 3, and Up from 5 skips the closed 4 and also lands
// on 3.
INSTANTIATE_TEST_SUITE_P(
    Moves, ClosedMap,
    ::testing::Values(ClosedCase{"closed_hover", {at(30, "move", 2)}, 0},
                      ClosedCase{"open_hover", {at(30, "move", 3)}, 3},
                      ClosedCase{"down_skips", {at(30, "move", 1), "33 key DOWN"}, 3},
                      ClosedCase{"up_skips", {at(30, "move", 5), "33 key UP"}, 3},
                      // A click on a closed destination takes nothing.
                      ClosedCase{"click_closed", {at(30, "click", 4)}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClosedMap, WithEveryDestinationClosedTheMapWaitsForEver) {
    auto call = kEight;
    call.replace(call.find("\"1\""), 3, "\"5\"");
    // With "1" as its argument, the sub-4 call before the map leaves no destination offered, as
    // the check on offered below shows.
    const auto dir = make_map_game("allclosed", scenario("    SYSTEM_CALL \"4\", \"1\"", call));
    std::vector<std::string> input = {"30 key DOWN", "34 key UP"};
    // The clicks land on destinations 1..8 at ticks 39, 42, ..., 60, all inside the 70 ticks that
    // run.
    for (int d = 1; d <= 8; ++d) input.push_back(at(36 + 3 * d, "click", d));
    const auto r = run_headless(dir, 70, input, {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(map_value(r.state, "phase"), "\"closed\"");
    EXPECT_EQ(map_value(r.state, "offered"), "[false,false,false,false,false,false,false,false]");
    // Neither flag is set, so no label ran and the script never got past the call.
    EXPECT_EQ(normal_flag(r.state, 51), 0);
    EXPECT_EQ(normal_flag(r.state, 50), 0);
}

// --- alternative entries ---------------------------------------------------------------

TEST(AlternativeMap, SelectorFlagsPickTheFirstOrTheSecondPair) {
    std::string call = "SYSTEM_CALL \"6\"";
    // Each destination gets two (name, label) pairs, A with label 400 + k and B with label 410 +
    // k, so the call has thirty-two strings after the sub number.
    for (int k = 1; k <= 8; ++k)
        call += ", \"A" + std::to_string(k) + "\", \"" + std::to_string(400 + k) + "\", \"B" +
                std::to_string(k) + "\", \"" + std::to_string(410 + k) + "\"";
    const auto dir =
        make_map_game("alternative",
                      scenario("    PUSH 1\n    POP_FLAG 710\n    PUSH 3\n    POP_FLAG 717", call));
    const auto r = run_headless(dir, 30, {}, {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(map_value(r.state, "phase"), "\"closed\"");
    EXPECT_EQ(map_value(r.state, "kind"), "6");
    // With flag 710 at 1 and flag 717 at 3, destinations 2 to 7 take their second pair and
    // destinations 1 and 8 their first.
    EXPECT_EQ(map_value(r.state, "destinations"),
              "[{\"name\":\"A1\",\"label\":401},{\"name\":\"B2\",\"label\":412},"
              "{\"name\":\"B3\",\"label\":413},{\"name\":\"B4\",\"label\":414},"
              "{\"name\":\"B5\",\"label\":415},{\"name\":\"B6\",\"label\":416},"
              "{\"name\":\"B7\",\"label\":417},{\"name\":\"A8\",\"label\":408}]");
}

TEST(MapCall, SixteenStringsGiveTheEighthANameWithLabelZero) {
    // The sixteenth string names the eighth destination; having no label string after it, it gets
    // label 0 but is still offered.
    std::string call = kSeven + ", \"X\"";
    const auto dir = make_map_game("sixteen", scenario("", call));
    const auto r = run_headless(dir, 30, {}, {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(map_value(r.state, "destinations").find("{\"name\":\"X\",\"label\":0}]"),
              std::string::npos)
        << r.state;
    EXPECT_EQ(map_value(r.state, "offered"), "[true,true,true,true,true,true,true,true]");
}

TEST(MapCall, ACallTheScriptSkipsOpensNoMap) {
    // IF_TRUE with 0 pushed skips the line that follows it, which here is the map call.
    const auto dir = make_map_game("skipped", scenario("    PUSH 0\n    IF_TRUE", kEight));
    const auto r = run_headless(dir, 3, {}, {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(map_value(r.state, "phase"), "\"none\"");
    EXPECT_EQ(normal_flag(r.state, 50), 7);
}

// --- taking a destination --------------------------------------------------------------

TEST(TakeDestination, PressOverOneAndReleaseOverAnotherTakesTheSecond) {
    const auto dir = make_map_game("press_release", scenario("", kEight));
    // The press starts over 1 and the release comes over 3; 80 ticks leave room for the 26-tick
    // fade and the jump.
    const auto r = run_headless(
        dir, 80,
        {at(30, "move", 1), at(31, "mousedown", 1), at(33, "move", 3), at(33, "mouseup", 3)},
        {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(map_value(r.state, "phase"), "\"none\"");
    EXPECT_EQ(normal_flag(r.state, 51), 3);
    // Taking destination d sets map flag 400 + d, and only for the destination where the mouse was
    // released.
    EXPECT_EQ(map_flag(r.state, 403), 1);
    EXPECT_EQ(map_flag(r.state, 401), 0);
}

TEST(TakeDestination, FadeToBlackThenTheScriptGoesOnAtTheLabel) {
    const auto dir = make_map_game("exit", scenario("", kEight));
    // Press on tick 30, release on 31: the fade runs on ticks 31..56 and the script
    // continues at label 402 on tick 57.
    const std::vector<std::string> input = {at(30, "click", 2)};
    // Ticks 0..56 run, so the fade is on its last step and label 402 has not run yet.
    const auto fading = run_headless(dir, 57, input, new_game_shots("44"));
    ASSERT_EQ(fading.exit_code, 0) << fading.output;
    EXPECT_EQ(map_value(fading.state, "phase"), "\"exit\"");
    EXPECT_EQ(value_of(fading.state, "mode_id"), "44");
    // The map flag is already set while fading, even though flag 51 shows the label has not run.
    EXPECT_EQ(map_flag(fading.state, 402), 1);
    EXPECT_EQ(normal_flag(fading.state, 51), 0);
    EXPECT_EQ(menu_item(fading.state, lv::game::cmd::Save), "grayed");
    EXPECT_EQ(menu_item(fading.state, lv::game::cmd::HideWindow), "grayed");
    // Tick 44 is level 130: columns whose mask byte is below it are black.
    const Shot s = shot(dir, 44);
    ASSERT_TRUE(s.ok);
    // Column 100 has mask byte 39, below 130, so it is black; column 600 has byte 239 and still
    // shows the map.
    EXPECT_EQ(s.pixel(100, 240), kOpaqueBlack);
    EXPECT_EQ(s.pixel(600, 240), map_colour(600, 240));

    // Fifty-eight ticks include tick 57, when the fade has ended and the script runs label 402.
    const auto after = run_headless(dir, 58, input, new_game_shots("57"));
    EXPECT_EQ(map_value(after.state, "phase"), "\"none\"");
    EXPECT_EQ(normal_flag(after.state, 51), 2);
    EXPECT_EQ(normal_flag(after.state, 50), 0);
    EXPECT_EQ(map_flag(after.state, 402), 1);
    EXPECT_EQ(menu_item(after.state, lv::game::cmd::Save), "enabled");
    EXPECT_EQ(menu_item(after.state, lv::game::cmd::HideWindow), "enabled");
    EXPECT_EQ(menu_item(after.state, lv::game::cmd::SkipRead), "enabled");
    EXPECT_EQ(shot(dir, 57).pixel(600, 240), kOpaqueBlack);
}

TEST(TakeDestination, LabelJumpFadesOutAndContinuesAfterTheCall) {
    MapOptions o;
    o.label_jump = true;
    const auto dir = make_map_game("label_jump", scenario("", kEight), o);
    // With LABEL_JUMP, the click fades out, but the script carries on after the call instead of at
    // label 401.
    const auto r = run_headless(dir, 70, {at(30, "click", 1)}, {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(value_of(r.state, "label_jump"), "true");
    EXPECT_EQ(map_value(r.state, "phase"), "\"none\"");
    EXPECT_EQ(normal_flag(r.state, 50), 7);
    EXPECT_EQ(normal_flag(r.state, 51), 0);
    EXPECT_EQ(map_flag(r.state, 401), 0);
}

// --- faces and the caption -------------------------------------------------------------

TEST(MapFaces, CaptionOnlyForAHoveredDestinationWithNobodyThere) {
    // Caption and face colours are compared over the caption box, and one shot is also checked
    // against a golden image.
    const auto dir = make_map_game("caption", scenario("", kEight));
    // 31: nothing hovered; 33: ミナ at 1; 35: nobody at 4; 37: "誰か" at 5 is nobody
    // listed among the faces.
    const auto r = run_headless(
        dir, 38, {"30 move 630 470", at(32, "move", 1), at(34, "move", 4), at(36, "move", 5)},
        new_game_shots("31,33,35,37"));
    // At tick 31 the mouse rests in a corner away from every button, so only the empty face, face
    // 14, fills the box.
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const uint32_t empty = face_colour(14);
    EXPECT_TRUE(caption_box_is(shot(dir, 31), empty));
    const Shot mina = shot(dir, 33);
    EXPECT_TRUE(caption_box_is(mina, face_colour(1)));
    EXPECT_TRUE(lv::test::matches_golden(mina.image.pixels.data(), mina.image.width,
                                         mina.image.height, LV_TEST_DATA "/map/free_map_face.png"));
    const Shot nobody = shot(dir, 35);
    // At destination 4 the face area shows the empty face, but the caption box differs from it, so
    // the caption is drawn over it.
    EXPECT_EQ(nobody.pixel(300, 200), empty);
    EXPECT_FALSE(caption_box_is(nobody, empty));
    // "誰か" has no face of its own, so it is treated like an empty destination and its caption is
    // drawn.
    EXPECT_FALSE(caption_box_is(shot(dir, 37), empty));
}

// --- too few arguments -----------------------------------------------------------------

struct ShortCase {
    const char* name;
    const char* call;
    const char* text;
};

class ShortCall : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortCall, ReportsAndContinuesWithoutTheMap) {
    const ShortCase& c = GetParam();
    const auto dir = make_map_game(c.name, scenario("", c.call));
    const auto r = run_headless(dir, 3, {}, {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // The message text appears in the state as escaped JSON, so "\\n" in the expected text stands
    // for a newline in the message.
    EXPECT_NE(r.state.find(std::string("{\"text\":\"") + c.text + "\",\"caption\":\"確認\""),
              std::string::npos)
        << r.state;
    EXPECT_EQ(map_value(r.state, "phase"), "\"none\"");
    EXPECT_EQ(normal_flag(r.state, 50), 7);
}

// Sub 1 and sub 5 get fourteen strings, one short of the fifteen that seven pairs need, and sub 6
// gets thirty-one, one short of thirty-two.
INSTANTIATE_TEST_SUITE_P(
    Calls, ShortCall,
    ::testing::Values(
        ShortCase{"sub1",
                  "SYSTEM_CALL \"1\", \"a\", \"1\", \"b\", \"2\", \"c\", \"3\", \"d\", "
                  "\"4\", \"e\", \"5\", \"f\", \"6\", \"g\"",
                  "スクリプト異常\\nシステムコール１"},
        ShortCase{"sub5",
                  "SYSTEM_CALL \"5\", \"a\", \"1\", \"b\", \"2\", \"c\", \"3\", \"d\", "
                  "\"4\", \"e\", \"5\", \"f\", \"6\", \"g\"",
                  "スクリプト異常\\nシステムコール５"},
        ShortCase{"sub6",
                  "SYSTEM_CALL \"6\", \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\", "
                  "\"9\", \"10\", \"11\", \"12\", \"13\", \"14\", \"15\", \"16\", \"17\", \"18\", "
                  "\"19\", \"20\", \"21\", \"22\", \"23\", \"24\", \"25\", \"26\", \"27\", \"28\", "
                  "\"29\", \"30\", \"31\"",
                  "スクリプト異常\\nシステムコール６"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- saving -------------------------------------------------------------------------

// Taking a destination auto-saves before the jump: loading that save rebuilds the map and
// waits for a destination again, with the flags as they were before it was taken. A map
// with closed destinations comes back closed the same way.
TEST(MapSave, TheAutoSaveAtAMoveReturnsToTheMap) {
    // As in the closed-map tests, replacing the first "\"1\"" turns the call into sub 5.
    auto closed_call = kEight;
    closed_call.replace(closed_call.find("\"1\""), 3, "\"5\"");
    // destination is the one clicked, and phase, mode_id and closed are what the map must show
    // after the save is loaded.
    struct Case {
        const char* name;
        std::string setup, call;
        int destination;
        const char* phase;
        const char* mode_id;
        const char* closed;
    };
    const Case cases[] = {
        {"map_save", "", kEight, 2, "\"free\"", "44",
         "[false,false,false,false,false,false,false,false]"},
        {"map_save_closed", kCloseTwoAndFour, closed_call, 3, "\"closed\"", "45",
         "[false,true,false,true,false,false,false,false]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = make_map_game(c.name, scenario(c.setup, c.call));
        const auto line = [](int t, const std::string& what) {
            return std::to_string(t) + " " + what;
        };
        // The click is at tick 30; by tick 70 the fade and the label are done, then entry 99 of
        // the load dialog is loaded; the click at tick 110 lies beyond the first run's 105 ticks.
        const std::vector<std::string> input = {
            at(30, "click", c.destination), line(70, "menu load"),
            line(71, "dialog select 99"),   line(72, "answer yes"),
            line(72, "dialog press ok"),    at(110, "click", 5)};
        const auto r = run_headless(dir, 105, input, {"--new-game"});
        ASSERT_EQ(r.exit_code, 0) << r.output;
        EXPECT_EQ(map_value(r.state, "phase"), c.phase) << r.state;
        EXPECT_EQ(value_of(r.state, "mode_id"), c.mode_id);
        EXPECT_EQ(map_value(r.state, "closed"), c.closed);
        // Label 402 or 403 ran before the load, yet flag 51 is 0 again, so the save holds the
        // state from before the move.
        EXPECT_EQ(normal_flag(r.state, 51), 0) << "the flags of the moment before the move";
        EXPECT_EQ(map_flag(r.state, 400 + c.destination), 0);

        // The longer run reaches the tick-110 click, and flag 51 becomes 5, showing that the
        // restored map can take a new destination.
        const auto again = run_headless(dir, 150, input, {"--new-game"});
        EXPECT_EQ(normal_flag(again.state, 51), 5) << again.state;
    }
}

}  // namespace

// --- rollback -----------------------------------------------------------------------

// Back across a map and its jump: the map waits again with the flags from before the
// destination was taken, and another destination plays on from there.
TEST(MapRollback, BackAcrossAMapTakesAnotherDestination) {
    const auto dir = make_map_game("map_rollback", scenario("", kEight));
    const std::vector<std::string> input = {at(30, "click", 2), "62 back 1", at(70, "click", 1)};
    // --state-at 60,65 writes state-60.json and state-65.json into the folder given by --out.
    const auto r =
        run_headless(dir, 110, input, {"--new-game", "--out", dir, "--state-at", "60,65"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string first = lv::test::read_file(dir + "/state-60.json");
    // By tick 60, label 402 has run and its map flag is set; the back at tick 62 then undoes one
    // step.
    ASSERT_EQ(normal_flag(first, 51), 2) << first;
    EXPECT_EQ(map_flag(first, 402), 1);
    const std::string back = lv::test::read_file(dir + "/state-65.json");
    EXPECT_EQ(map_value(back, "phase"), "\"free\"") << back;
    EXPECT_EQ(normal_flag(back, 51), 0);
    EXPECT_EQ(map_flag(back, 402), 0) << "map flags are the save's: they go back";
    // After the rollback, the click at tick 70 takes destination 1, and its label and map flag
    // follow.
    EXPECT_EQ(normal_flag(r.state, 51), 1) << r.state;
    EXPECT_EQ(map_flag(r.state, 401), 1);
}
