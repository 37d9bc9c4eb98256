/*
 * Tests for the menu model: the three menus with their titles and item order, the quick save and
 * quick load items that follow Save, Load and the quick file, and commands that have no item. Each
 * test builds a fresh MenuModel, so each one checks the model's starting state before changing it
 * through enable, check and set_quick_file_exists. allowed and checked are read back after every
 * change.
 */
#include "game/menu_model.h"

#include <gtest/gtest.h>

namespace {

using namespace lv::game;

// The first menu is checked with raw command numbers. A 0 between them is a separator, so its 14
// entries hold 10 commands.
TEST(MenuModel, ItemsInDisplayOrderWithTheirTextsAndSeparators) {
    MenuModel m;
    ASSERT_EQ(m.view().size(), 3u);
    std::vector<int> order;  // 0: a separator
    for (const auto& i : m.view()[0].items) order.push_back(i.command);
    EXPECT_EQ(order, (std::vector<int>{40002, 40003, 0, 40007, 0, 40010, 0, 40004, 40005, 0, 40012,
                                       40001, 0, 40006}));
    EXPECT_EQ(m.view()[0].title, "ファイル(F)");
    EXPECT_EQ(m.view()[2].title, "ヘルプ(&H)");
    EXPECT_EQ(m.view()[2].items[0].text, "バージョン情報(&A)");
    // The comforts' menu between them.
    EXPECT_EQ(m.view()[1].title, "表示(&V)");
    order.clear();
    for (const auto& i : m.view()[1].items) order.push_back(i.command);
    EXPECT_EQ(order,
              (std::vector<int>{cmd::AutoAdvance, cmd::RollBack, 0, cmd::QuickSave, cmd::QuickLoad,
                                0, cmd::Screenshot, 0, cmd::TextToClipboard, cmd::TextToStdout}));
}

// Quick save and quick load work exactly when the original's save and load do; quick load
// also needs the quick file. Nothing enables them on their own.
TEST(MenuModel, QuickItemsFollowSaveAndLoad) {
    // A command of -1 matches neither branch of the loop, so the first row only checks the
    // starting state.
    struct Step {
        const char* what;
        int command;  // 0: the quick file's presence changes
        bool on;
        bool quick_save, quick_load;
    };
    // Rows run in order on one model, so each one depends on the state left by the rows before it.
    // Quick save follows allowed(Save). Quick load needs both allowed(Load) and the quick file: in
    // the "load grayed" row the file is present, but Load is off, so quick load is false.
    const Step steps[] = {
        {"start: no quick file", -1, false, true, false},
        {"quick file written", 0, true, true, true},
        {"save grayed (skipping, title)", cmd::Save, false, false, true},
        {"enabling quick save itself does nothing", cmd::QuickSave, true, false, true},
        {"load grayed", cmd::Load, false, false, false},
        {"save enabled again", cmd::Save, true, true, false},
        {"load enabled again", cmd::Load, true, true, true},
        {"quick file gone", 0, false, true, false},
        {"enabling quick load itself does nothing", cmd::QuickLoad, true, true, false},
    };
    MenuModel m;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.command == 0) m.set_quick_file_exists(s.on);
        // Enabling QuickSave or QuickLoad directly goes through this same call, and the rows
        // expect it to leave both values unchanged.
        if (s.command > 0) m.enable(s.command, s.on);
        EXPECT_EQ(m.allowed(cmd::QuickSave), s.quick_save);
        EXPECT_EQ(m.allowed(cmd::QuickLoad), s.quick_load);
    }
    // After every step, items that have nothing to do with saving are still allowed.
    EXPECT_TRUE(m.allowed(cmd::AutoAdvance));
    EXPECT_TRUE(m.allowed(cmd::Screenshot));
}

// SkipRead has an item and starts allowed until it is disabled. CtrlH and command 0 have no item,
// so they stay not allowed. A check call on CtrlH also leaves checked false, while the same call
// on HideWindow sticks.
TEST(MenuModel, CommandsWithoutAnItemAreNeverAllowed) {
    MenuModel m;
    EXPECT_TRUE(m.allowed(cmd::SkipRead));
    EXPECT_FALSE(m.allowed(cmd::CtrlH));
    EXPECT_FALSE(m.allowed(0));
    m.enable(cmd::SkipRead, false);
    EXPECT_FALSE(m.allowed(cmd::SkipRead));
    m.check(cmd::CtrlH, true);  // no item: nothing happens
    EXPECT_FALSE(m.checked(cmd::CtrlH));
    m.check(cmd::HideWindow, true);
    EXPECT_TRUE(m.checked(cmd::HideWindow));
}

}  // namespace
