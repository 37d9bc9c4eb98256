/*
 * Covers three shell pieces. MenuModel's two menus are checked for item order, titles, and for
 * enabled and checked state, which change only for commands that have an item. JsonWriter's
 * chained calls are checked for nesting and string escapes. SingleInstanceGuard's lock is checked:
 * it refuses a second holder on the same name and folder until the first releases it.
 */
#include "game/menu_model.h"

#include <gtest/gtest.h>

#include "shell/json_writer.h"
#include "shell/single_instance_guard.h"
#include "support/game_folder.h"

namespace {

using namespace lv::shell;
using namespace lv::game;

TEST(MenuModel, ItemsInDisplayOrderWithTheirTexts) {
    MenuModel m;
    ASSERT_EQ(m.view().size(), 2u);
    std::vector<int> order;
    // Items whose command is 0 are left out, so the order lists only the items that carry a
    // command.
    for (const auto& i : m.view()[0].items)
        if (i.command) order.push_back(i.command);
    EXPECT_EQ(order,
              (std::vector<int>{40002, 40003, 40007, 40010, 40004, 40005, 40012, 40001, 40006}));
    EXPECT_EQ(m.view()[0].title, "ファイル(F)");
    EXPECT_EQ(m.view()[1].title, "ヘルプ(&H)");
    EXPECT_EQ(m.view()[1].items[0].text, "バージョン情報(&A)");
}

TEST(MenuModel, CommandsWithoutAnItemAreNeverAllowed) {
    MenuModel m;
    // SkipRead has an item and starts allowed; CtrlH and 0 have none, so they are refused, and
    // check on CtrlH leaves it unchecked.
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

TEST(JsonWriter, NestingAndEscapes) {
    JsonWriter j;
    j.begin_object()
        .field("a", 1)
        .key("b")
        .begin_array()
        .value("x\"y\n")
        .value(true)
        .null()
        .end_array();
    j.field("c", std::string_view("é\x01")).end_object();
    EXPECT_EQ(j.str(), "{\"a\":1,\"b\":[\"x\\\"y\\n\",true,null],\"c\":\"é\\u0001\"}");
}

TEST(SingleInstanceGuard, SecondHolderIsRefusedUntilTheFirstReleases) {
    auto dir = lv::test::make_temp_dir("lv-guard");
    SingleInstanceGuard a, b;
    // Both guards use the same name and folder, so the second acquire is refused until the first
    // guard releases.
    EXPECT_TRUE(a.acquire("LanterneWithVoice", dir));
    EXPECT_FALSE(b.acquire("LanterneWithVoice", dir));
    a.release();
    EXPECT_TRUE(b.acquire("LanterneWithVoice", dir));
}

}  // namespace
