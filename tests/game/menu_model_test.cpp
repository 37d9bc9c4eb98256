#include "game/menu_model.h"

#include <gtest/gtest.h>

namespace {

using namespace lv::game;

TEST(MenuModel, ItemsInDisplayOrderWithTheirTextsAndSeparators) {
    MenuModel m;
    ASSERT_EQ(m.view().size(), 2u);
    std::vector<int> order;  // 0: a separator
    for (const auto& i : m.view()[0].items) order.push_back(i.command);
    EXPECT_EQ(order, (std::vector<int>{40002, 40003, 0, 40007, 0, 40010, 0, 40004, 40005, 0, 40012,
                                       40001, 0, 40006}));
    EXPECT_EQ(m.view()[0].title, "ファイル(F)");
    EXPECT_EQ(m.view()[1].title, "ヘルプ(&H)");
    EXPECT_EQ(m.view()[1].items[0].text, "バージョン情報(&A)");
}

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
