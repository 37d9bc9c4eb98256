// The save and load dialogs as models: slot lines, preselection, the confirmations and
// what the settings remember.
#include "dialogs/save_load_dialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

#include "persist/shift_jis.h"
#include "support/sjis.h"

namespace lv::dialogs {
namespace {

using platform::kIdCancel;
using platform::kIdOk;
using platform::Notification;

// Converts a UTF-8 literal to the Shift_JIS bytes the dialog works with; only for texts that
// convert.
std::string sjis(const std::string& utf8) {
    return persist::utf8_to_sjis(utf8).value();
}

// Builds a slot's info from calendar values; std::tm counts years from 1900 and months from 0, so
// 2002-05 is stored as 102 and 4.
SlotInfo info_at(int year, int mon, int day, int h, int m, int s, const std::string& comment) {
    SlotInfo i;
    i.written.tm_year = year - 1900;
    i.written.tm_mon = mon - 1;
    i.written.tm_mday = day;
    i.written.tm_hour = h;
    i.written.tm_min = m;
    i.written.tm_sec = s;
    i.comment = comment;
    return i;
}

// A slot line is the two-digit slot number, then either dashes for an empty slot or the date, time
// and comment, all as Shift_JIS bytes.
TEST(SlotLine, NumbersDashesDateAndComment) {
    struct Case {
        int slot;
        std::optional<SlotInfo> info;
        std::string expected_utf8;
    };
    const std::vector<Case> cases = {
        {0, std::nullopt, "00.  --------------  ------------  ----------------"},
        {7, std::nullopt, "07.  --------------  ------------  ----------------"},
        {99, std::nullopt, "99.  --------------  ------------  ----------------"},
        {3, info_at(2002, 5, 1, 12, 34, 56, sjis("海辺にて")),
         "03.  2002年05月01日  12時34分56秒  海辺にて"},
        {12, info_at(2026, 12, 9, 0, 5, 7, ""), "12.  2026年12月09日  00時05分07秒  "},
    };
    for (const auto& c : cases) {
        const std::string line = slot_line(c.slot, c.info);
        EXPECT_EQ(line, sjis(c.expected_utf8)) << c.slot;
        if (c.info) {
            // The comment starts at a fixed byte offset and is appended unchanged.
            EXPECT_EQ(line.substr(kSlotCommentColumn), c.info->comment);
        }
    }
}

TEST(CutComment, KeepsAtMost255BytesAndWholeCharacters) {
    EXPECT_EQ(cut_comment(std::string(300, 'a')).size(), 255u);
    // 127 two-byte characters and one ASCII byte fit; a 128th two-byte one would not.
    const std::string kana = sjis("あ");
    // A leading ASCII byte makes the limit reachable exactly: 1 + 127 × 2 = 255 bytes.
    std::string text = "x";
    for (int i = 0; i < 200; ++i) text += kana;
    EXPECT_EQ(cut_comment(text).size(), 255u);
    // With only two-byte characters, 127 fit in 254 bytes and a 128th would need 256, so the cut
    // stops a byte short rather than splitting a character.
    std::string even;
    for (int i = 0; i < 200; ++i) even += kana;
    EXPECT_EQ(cut_comment(even).size(), 254u);
    EXPECT_EQ(cut_comment("short"), "short");
}

// A game folder in memory: which slots hold saves, and every call the dialog makes.
struct FakeGame {
    // Slot number to its info; read_slot and slot_exists both look here, and a successful save
    // adds an entry with a fixed date and the comment "new".
    std::map<int, SlotInfo> saves;
    // Queued answers for ask; an empty queue answers no, and every question asked is recorded in
    // order.
    std::deque<bool> answers;
    std::vector<std::string> questions;
    std::vector<int> saved, loaded;
    // Counts calls to consume_click_edges, which a double-click save is expected to make once.
    int consumed = 0;
    // Setting these false makes save or load report failure without touching the records.
    bool save_works = true;
    bool load_works = true;

    // The hooks capture `this`, so the FakeGame must outlive any dialog built with them; each test
    // declares the game before its dialog.
    SaveLoadHooks hooks() {
        SaveLoadHooks h;
        h.read_slot = [this](int slot) -> std::optional<SlotInfo> {
            auto it = saves.find(slot);
            if (it == saves.end()) return std::nullopt;
            return it->second;
        };
        h.slot_exists = [this](int slot) { return saves.count(slot) > 0; };
        h.ask = [this](const std::string& q) {
            questions.push_back(q);
            bool a = !answers.empty() && answers.front();
            if (!answers.empty()) answers.pop_front();
            return a;
        };
        h.consume_click_edges = [this] { ++consumed; };
        h.save = [this](int slot) {
            if (!save_works) return false;
            saved.push_back(slot);
            saves[slot] = info_at(2026, 1, 2, 3, 4, 5, "new");
            return true;
        };
        h.load = [this](int slot) {
            if (!load_works) return false;
            loaded.push_back(slot);
            return true;
        };
        // The dialog's view shows UTF-8 while slot lines and stored comments are Shift_JIS; a
        // failed conversion to Shift_JIS gives an empty string.
        h.to_utf8 = [](const std::string& s) { return persist::sjis_to_utf8_lossy(s); };
        h.to_sjis = [](const std::string& s) { return persist::utf8_to_sjis(s).value_or(""); };
        return h;
    }
};

using Kind = SaveLoadDialog::Kind;

// The save dialog lists slots 00 to 99, with each line shown in UTF-8; a load dialog over the same
// game only differs in its title.
TEST(SaveLoadDialog, ListsHundredSlotsWithTitles) {
    FakeGame game;
    game.saves[4] = info_at(2002, 5, 1, 12, 34, 56, sjis("ここまで"));
    persist::Settings live, saved;
    SaveLoadDialog save(Kind::Save, live, saved, game.hooks());
    EXPECT_EQ(save.view().title, "セーブダイアログ");
    const auto& items = save.view().controls.front().items;
    ASSERT_EQ(items.size(), 100u);
    EXPECT_EQ(items[4], "04.  2002年05月01日  12時34分56秒  ここまで");
    SaveLoadDialog load(Kind::Load, live, saved, game.hooks());
    EXPECT_EQ(load.view().title, "ロードダイアログ");
}

// last_saved and last_any hold a slot number plus one, with 0 meaning none: 6 preselects slot 5
// and 100 preselects 99, while 101 would be slot 100, past the last slot, so nothing is
// preselected.
TEST(SaveLoadDialog, Preselection) {
    struct Case {
        Kind kind;
        uint8_t select_last, skip_auto;
        int32_t last_saved, last_any;
        int expected;
    };
    const std::vector<Case> cases = {
        {Kind::Save, 1, 1, 6, 6, 5},     // after saving slot 5
        {Kind::Save, 1, 0, 6, 100, 99},  // auto-save into 99, exclusion off
        {Kind::Save, 1, 1, 6, 100, 5},   // exclusion on
        {Kind::Load, 1, 0, 6, 100, 99}, {Kind::Load, 1, 1, 6, 100, 5},
        {Kind::Save, 1, 0, 6, 0, 5},     // nothing of any kind: the player's own
        {Kind::Save, 0, 1, 6, 6, -1},    // preselection off
        {Kind::Load, 1, 1, 0, 100, -1},  // no player's save, exclusion on
        {Kind::Save, 1, 1, 101, 0, -1},  // out of range from a damaged sys_.dat
    };
    for (const auto& c : cases) {
        FakeGame game;
        // Only the settings for this dialog's kind are set; the other kind's stay at their
        // defaults.
        persist::Settings live, saved;
        (c.kind == Kind::Save ? live.save_select_last : live.load_select_last) = c.select_last;
        (c.kind == Kind::Save ? live.save_select_skip_auto : live.load_select_skip_auto) =
            c.skip_auto;
        live.last_saved_slot = c.last_saved;
        live.last_any_saved_slot = c.last_any;
        SaveLoadDialog d(c.kind, live, saved, game.hooks());
        EXPECT_EQ(d.selected(), c.expected) << c.last_saved << "/" << c.last_any;
    }
}

// Pressing OK with no slot selected still ends the dialog, but nothing is saved and the settings
// keep their defaults.
TEST(SaveLoadDialog, OkWithoutSelectionChangesNothing) {
    FakeGame game;
    persist::Settings live, saved;
    live.save_select_last = 0;
    SaveLoadDialog d(Kind::Save, live, saved, game.hooks());
    d.notify(kIdOk, Notification::Pressed, 0, "");
    EXPECT_EQ(d.result(), kIdOk);
    EXPECT_TRUE(game.saved.empty());
    EXPECT_EQ(live.last_saved_slot, 0);
}

// Saving slot 5 records 6 in both the live and the saved settings, and keeps the comment there as
// Shift_JIS.
TEST(SaveLoadDialog, SaveRemembersSlotAndCommentInBothCopies) {
    FakeGame game;
    persist::Settings live, saved;
    SaveLoadDialog d(Kind::Save, live, saved, game.hooks());
    d.notify(kIdSlotList, Notification::Selected, 5, "");
    d.notify(dialogs::kIdComment, Notification::Changed, 0, "灯台の前");
    d.notify(kIdOk, Notification::Pressed, 0, "");
    EXPECT_EQ(d.result(), kIdOk);
    EXPECT_EQ(game.saved, std::vector<int>{5});
    for (const persist::Settings* s : {&live, &saved}) {
        EXPECT_EQ(s->last_saved_slot, 6);
        EXPECT_EQ(s->last_any_saved_slot, 6);
        // save_comment is a character array read as a C string, so the stored comment must be
        // null-terminated.
        EXPECT_EQ(std::string(s->save_comment.data()), sjis("灯台の前"));
    }
    EXPECT_TRUE(game.questions.empty());  // the slot was empty: nothing to overwrite
}

// An occupied slot asks before overwriting: no keeps the dialog open with nothing saved, and yes
// saves and records slot 2 as 3.
TEST(SaveLoadDialog, OverwriteQuestionAnsweredBothWays) {
    for (bool yes : {false, true}) {
        FakeGame game;
        game.saves[2] = info_at(2002, 5, 1, 1, 2, 3, "old");
        game.answers = {yes};
        persist::Settings live, saved;
        SaveLoadDialog d(Kind::Save, live, saved, game.hooks());
        d.notify(kIdSlotList, Notification::Selected, 2, "");
        d.notify(kIdOk, Notification::Pressed, 0, "");
        EXPECT_EQ(game.questions, std::vector<std::string>{"上書きしますか？"});
        EXPECT_EQ(d.result().has_value(), yes);
        EXPECT_EQ(game.saved.size(), yes ? 1u : 0u);
        EXPECT_EQ(live.last_saved_slot, yes ? 3 : 0);
    }
}

// A failed save leaves the dialog open and both copies of the settings unchanged.
TEST(SaveLoadDialog, FailedSaveIsNotRememberedAndDialogStays) {
    FakeGame game;
    game.save_works = false;
    persist::Settings live, saved;
    live.last_saved_slot = saved.last_saved_slot = 4;
    SaveLoadDialog d(Kind::Save, live, saved, game.hooks());
    d.notify(kIdSlotList, Notification::Selected, 7, "");
    d.notify(kIdOk, Notification::Pressed, 0, "");
    EXPECT_FALSE(d.result());
    EXPECT_EQ(live.last_saved_slot, 4);
    EXPECT_EQ(saved.last_saved_slot, 4);
}

// A double-click saves at once without OK, consumes the click once, selects the slot and refreshes
// its line with the new info; the dialog only closes when save_close_on_double_click is 1.
TEST(SaveLoadDialog, DoubleClickSaveConsumesClickAndClosesOnlyWhenSet) {
    for (uint8_t close : {0, 1}) {
        FakeGame game;
        persist::Settings live, saved;
        live.save_close_on_double_click = close;
        SaveLoadDialog d(Kind::Save, live, saved, game.hooks());
        d.notify(kIdSlotList, Notification::DoubleClicked, 8, "");
        EXPECT_EQ(game.consumed, 1);
        EXPECT_EQ(game.saved, std::vector<int>{8});
        EXPECT_EQ(d.selected(), 8);
        EXPECT_EQ(d.view().controls.front().items[8], "08.  2026年01月02日  03時04分05秒  new");
        EXPECT_EQ(d.result().has_value(), close == 1);
    }
}

// In the load dialog the comment control is disabled and shows the selected slot's comment in
// UTF-8; OK asks first, no loads nothing and keeps the dialog open, and yes loads and ends it with
// OK.
TEST(SaveLoadDialog, LoadShowsCommentAndAsks) {
    FakeGame game;
    game.saves[1] = info_at(2002, 5, 1, 1, 2, 3, sjis("駅"));
    persist::Settings live, saved;
    live.load_select_last = 0;
    SaveLoadDialog d(Kind::Load, live, saved, game.hooks());
    const auto comment = [&] {
        for (const auto& c : d.view().controls)
            if (c.id == kIdComment) return c;
        return platform::ControlView{};
    };
    EXPECT_FALSE(comment().enabled);
    d.notify(kIdSlotList, Notification::Selected, 1, "");
    EXPECT_EQ(comment().text, "駅");

    game.answers = {false};
    d.notify(kIdOk, Notification::Pressed, 0, "");
    EXPECT_EQ(game.questions, std::vector<std::string>{"ロードしますか？"});
    EXPECT_FALSE(d.result());
    EXPECT_TRUE(game.loaded.empty());

    game.answers = {true};
    d.notify(kIdOk, Notification::Pressed, 0, "");
    EXPECT_EQ(game.loaded, std::vector<int>{1});
    EXPECT_EQ(d.result(), kIdOk);
    EXPECT_TRUE(d.loaded());
}

// load_confirm is 0, so no question is asked: a good load closes only when set to, a failed load
// ends the dialog anyway, and an empty slot does nothing.
TEST(SaveLoadDialog, LoadDoubleClickRules) {
    struct Case {
        bool file, works;
        uint8_t close;
        bool closes, loads;
    };
    const std::vector<Case> cases = {
        {true, true, 0, false, true},  // stays open after a good load
        {true, true, 1, true, true},
        {true, false, 0, true, false},   // a refused file ends the dialog
        {false, true, 1, false, false},  // an empty slot does nothing
    };
    for (const auto& c : cases) {
        FakeGame game;
        if (c.file) game.saves[3] = info_at(2002, 5, 1, 1, 2, 3, "x");
        game.load_works = c.works;
        persist::Settings live, saved;
        live.load_confirm = 0;
        live.load_close_on_double_click = c.close;
        SaveLoadDialog d(Kind::Load, live, saved, game.hooks());
        d.notify(kIdSlotList, Notification::DoubleClicked, 3, "");
        EXPECT_EQ(d.result().has_value(), c.closes) << c.file << c.works << int(c.close);
        EXPECT_EQ(d.loaded(), c.loads);
    }
}

// A comment typed before Cancel is dropped: nothing is saved and the last saved slot stays 0.
TEST(SaveLoadDialog, CancelEndsWithoutChanges) {
    FakeGame game;
    persist::Settings live, saved;
    SaveLoadDialog d(Kind::Save, live, saved, game.hooks());
    d.notify(dialogs::kIdComment, Notification::Changed, 0, "zzz");
    d.notify(kIdCancel, Notification::Pressed, 0, "");
    EXPECT_EQ(d.result(), kIdCancel);
    EXPECT_TRUE(game.saved.empty());
    EXPECT_EQ(live.last_saved_slot, 0);
}

}  // namespace
}  // namespace lv::dialogs
