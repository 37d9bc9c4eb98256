/*
 * ReadMap keeps the furthest offset recorded for each label, listed in order of first visit.
 * record reports whether the offset was already covered before it raised the mark. FlagStore keeps
 * normal, persistent and map flags over indexes 0 to 1999.
 */
#include "script/read_map.h"

#include <gtest/gtest.h>

#include "script/flag_store.h"

namespace lv::script {
namespace {

// Trace: (5,100) is new. (5,40) and (5,100) lie within 100, so they count as read. (5,101) lies
// past the mark, so it is unread and raises the mark to 101.
TEST(ReadMap, RecordsTheFurthestOffsetPerLabelInOrderOfFirstVisit) {
    ReadMap map;
    const struct {
        int32_t label;
        uint32_t offset;
        bool read_before;
    } steps[] = {
        {5, 100, false}, {5, 40, true},  {5, 100, true}, {5, 101, false},
        {9, 1, false},   {5, 101, true}, {9, 0, true},   {2, 7, false},
    };
    for (const auto& s : steps)
        EXPECT_EQ(map.record(s.label, s.offset), s.read_before) << s.label << "," << s.offset;
    EXPECT_EQ(map.entries(), (std::vector<ReadEntry>{{5, 101}, {9, 1}, {2, 7}}));
    EXPECT_EQ(map.furthest(9), 1u);
    EXPECT_FALSE(map.furthest(3).has_value());
}

// After assign, a label is looked up through its first entry. (7,51) lies past 50, so it raises
// that entry while {7,500} stays as it is. The label 1 record from before assign is gone, so (1,0)
// is new and is appended.
TEST(ReadMap, AssignedListsKeepTheirOrderAndTheFirstDuplicateCounts) {
    ReadMap map;
    map.record(1, 1);  // replaced below
    map.assign({{7, 50}, {3, 10}, {7, 500}});
    EXPECT_TRUE(map.record(7, 50));
    EXPECT_FALSE(map.record(7, 51));
    EXPECT_FALSE(map.record(1, 0));
    EXPECT_EQ(map.entries(), (std::vector<ReadEntry>{{7, 51}, {3, 10}, {7, 500}, {1, 0}}));
}

TEST(FlagStore, IgnoresIndexesOutsideTheArraysAndResetKeepsPersistentFlags) {
    FlagStore flags;
    for (FlagKind kind : {FlagKind::Normal, FlagKind::Persistent, FlagKind::Map}) {
        flags.set(kind, 1999, 7);
        flags.set(kind, 2000, 7);
        flags.set(kind, -1, 7);
        EXPECT_EQ(flags.get(kind, 1999), 7);
        EXPECT_EQ(flags.get(kind, 2000), 0);
        EXPECT_EQ(flags.get(kind, -1), 0);
    }
    // Map flags keep only the low byte, so 0x1FF reads back as 0xFF. reset_game clears normal and
    // map flags but leaves persistent ones.
    flags.set(FlagKind::Map, 3, 0x1FF);
    EXPECT_EQ(flags.map(3), 0xFF);
    flags.reset_game();
    EXPECT_EQ(flags.normal(1999), 0);
    EXPECT_EQ(flags.map(1999), 0);
    EXPECT_EQ(flags.persistent(1999), 7);
}

}  // namespace
}  // namespace lv::script
