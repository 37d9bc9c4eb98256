// The mode table: the number each mode runs under, which numbers a save may hold and how
// each resumes after a load, and which modes pace themselves.
#include "game/mode_table.h"

#include <gtest/gtest.h>

#include <set>

#include "game/ending_modes.h"
#include "game/gallery_modes.h"
#include "game/instruction_handlers.h"
#include "game/load_modes.h"
#include "game/map_modes.h"
#include "game/presentation_ops.h"
#include "game/story_modes.h"
#include "game/title_modes.h"
#include "script/instruction_set.h"

namespace lv::game {
namespace {

namespace op = script::op;

// find_mode maps a mode function to its row. kKeepsNumber marks modes that have no number of their
// own and leave the previous mode number in place. Looking up null gives null.
TEST(ModeTable, EachModeRunsUnderItsNumberOrKeepsTheOneBefore) {
    const struct {
        GameMode run;
        int id;
    } cases[] = {
        {click_wait, op::ClickWait},
        {op_end, op::End},
        {transition, kTransitionMode},
        {message_display, kMessageMode},
        {choice, kChoiceMode},
        {eye_catch, kEyeCatchMode},
        {screen_shake, kKeepsNumber},
        {map_entry, kMapMode},
        {free_map, kMapMode},
        {closed_map, kClosedMapMode},
        {map_exit, kMapMode},
        {after_load, kKeepsNumber},
        {text_redraw_after_load, kKeepsNumber},
        {jingle_playing, kJinglePlayingMode},
        {title_screen, kTitleScreenMode},
        {ending_playing, kEndingPlayingMode},
        {group_opening, kKeepsNumber},
        {group_view, kGroupViewMode},
        {group_return, kKeepsNumber},
    };
    for (const auto& c : cases) {
        const ModeRow* row = find_mode(c.run);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->id, c.id);
    }
    EXPECT_EQ(find_mode(nullptr), nullptr);
}

// Every byte below instruction_count maps to a row whose id is that opcode. Its status is null
// because the handler writes its own debug text.
TEST(ModeTable, EveryOpcodeHasItsRowAndBytesBeyondStopTheScript) {
    for (int opcode = 0; opcode < script::instruction_count; ++opcode) {
        const ModeRow& row = instruction_mode(static_cast<uint8_t>(opcode));
        EXPECT_EQ(row.id, opcode);
        EXPECT_NE(row.run, nullptr);
        EXPECT_EQ(row.status, nullptr) << "instructions write their own debug text";
    }
    // Unassigned is below instruction_count, so it gets its own handler rather than the one for
    // bytes past the end.
    EXPECT_EQ(instruction_mode(op::Unassigned).run, op_unassigned);
    // Sampled bytes past the instruction set run op_invalid and keep the previous mode number.
    for (int opcode : {39, 40, 255}) {
        const ModeRow& row = instruction_mode(static_cast<uint8_t>(opcode));
        EXPECT_EQ(row.run, op_invalid);
        EXPECT_EQ(row.id, kKeepsNumber);
    }
}

// All 256 byte values are scanned, so the saveable set must match exactly. It holds every
// instruction number plus the five screen modes, and any other number, such as the title or ending
// mode, must be rejected.
TEST(ModeTable, ASaveMayHoldTheInstructionsAndTheScreensThatResume) {
    std::set<int> saveable;
    for (int id = 0; id < 256; ++id)
        if (saveable_mode(static_cast<uint8_t>(id))) saveable.insert(id);
    std::set<int> expected;
    for (int id = 0; id < script::instruction_count; ++id) expected.insert(id);
    expected.insert({kTransitionMode, kMessageMode, kChoiceMode, kMapMode, kClosedMapMode});
    EXPECT_EQ(saveable, expected);
}

// Each saved number's row gives an OnLoad kind, which is how the game resumes after a load.
TEST(ModeTable, EachSavedNumberResumesItsOwnWay) {
    const struct {
        int id;
        OnLoad on_load;
        GameMode resumed;  // the mode installed; null when the script goes on
    } cases[] = {
        {op::ClickWait, OnLoad::Message, text_redraw_after_load},
        {kMessageMode, OnLoad::Message, message_display},
        {op::Text, OnLoad::Rerun, op_text},
        {op::GotoLabel, OnLoad::NextInstruction, nullptr},
        {kTransitionMode, OnLoad::NextInstruction, nullptr},
        {kChoiceMode, OnLoad::Rerun, choice},
        {kMapMode, OnLoad::MapScreen, free_map},
        {kClosedMapMode, OnLoad::MapScreen, closed_map},
    };
    for (const auto& c : cases) {
        const ModeRow* row = resume_mode(static_cast<uint8_t>(c.id));
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->on_load, c.on_load) << c.id;
        // A row's resume_with is installed when it is set, otherwise its own run is. A null
        // expectation skips this check for rows where the script just goes on.
        if (c.resumed) {
            EXPECT_EQ(row->resume_with ? row->resume_with : row->run, c.resumed) << c.id;
        }
    }
    // These numbers, including the title, ending and group view modes, have no resume row.
    for (int id :
         {41, 43, 48, 49, int{kTitleScreenMode}, int{kEndingPlayingMode}, int{kGroupViewMode}})
        EXPECT_EQ(resume_mode(static_cast<uint8_t>(id)), nullptr) << id;
}

// The loop covers all 256 values, so any third mode that paces itself fails here.
TEST(ModeTable, OnlyTheEyeCatchAndThePlayingJinglePaceThemselves) {
    for (int id = 0; id < 256; ++id)
        EXPECT_EQ(paces_itself(static_cast<uint8_t>(id)),
                  id == kEyeCatchMode || id == kJinglePlayingMode)
            << id;
}

}  // namespace
}  // namespace lv::game
