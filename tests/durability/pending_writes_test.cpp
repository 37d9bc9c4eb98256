// The game's writes with their flushes and rename finished on later ticks: whoever reads a
// file back (a load, the end of the program) gets the newest bytes, and a step that fails
// on a later tick is shown in the box the writer shows when its write fails at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "persist/comfort_file.h"
#include "persist/pending_replacements.h"
#include "persist/save_file.h"
#include "played_game.h"
#include "support/game_folder.h"

namespace lv::test {
namespace {

namespace fs = std::filesystem;

int32_t first_flag(const std::string& save_bytes) {
    const auto parsed =
        persist::parse_save(std::vector<uint8_t>(save_bytes.begin(), save_bytes.end()));
    return parsed ? parsed.data->normal_flags[0] : -1;
}

TEST(PendingWrites, ReadersGetTheNewestBytes) {
    struct Case {
        const char* name;
        std::function<std::string(PlayedGame&, const std::string& path)> read_back;
    };
    const Case cases[] = {
        {"a load of the slot",
         [](PlayedGame& game, const std::string& path) {
             std::string why;
             EXPECT_TRUE(game.engine().load_game(path, &why)) << why;
             return read_file(path);
         }},
        {"the end of the program",
         [](PlayedGame& game, const std::string& path) {
             game.engine().destroy_window();
             EXPECT_EQ(persist::pending_replacements(), 0u);
             return read_file(path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = PlayedGame::make("pending_read");
        PlayedGame game(dir);
        Deferring deferring(true);
        Engine& e = game.engine();
        const std::string path = e.save_path("SAVE0dat");
        e.flags.normal_flags()[0] = 41;
        ASSERT_TRUE(e.save_game(path, 1));
        e.flags.normal_flags()[0] = 42;
        ASSERT_TRUE(e.save_game(path, 1));
        // Nothing has moved them on yet: the old save is still under the name.
        ASSERT_GT(persist::pending_replacements(), 0u);
        EXPECT_NE(first_flag(read_file(dir + "/SAVE0dat")), 42);
        EXPECT_EQ(first_flag(c.read_back(game, path)), 42);
    }
}

// Two shots in one second: the second does not take the name of the first, whose rename
// is still pending.
TEST(PendingWrites, ShotsInOneSecondKeepTheirOwnNames) {
    const std::string dir = PlayedGame::make("pending_shots");
    PlayedGame game(dir);
    Deferring deferring(true);
    Engine& e = game.engine();
    e.take_screenshot();
    const std::string first = e.last_screenshot();
    e.take_screenshot();
    const std::string second = e.last_screenshot();
    persist::finish_replacements();
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::is_regular_file(first));
    EXPECT_TRUE(fs::is_regular_file(second));
}

bool shown(const PlayedGame& game, const std::string& text) {
    const auto& boxes = const_cast<PlayedGame&>(game).platform().message_boxes();
    return std::count_if(boxes.begin(), boxes.end(),
                         [&](const auto& box) { return box.text.find(text) == 0; }) == 1;
}

TEST(PendingWrites, AStepThatFailsLaterIsShownAsTheWriterShowsIt) {
    struct Case {
        const char* name;
        std::function<std::string(Engine&)> write;  // the path written
        const char* box;
    };
    const Case cases[] = {
        {"a quick save",
         [](Engine& e) {
             e.quick_save();
             return e.save_path(persist::kQuickSaveFileName);
         },
         "クイックセーブできませんでした"},
        {"LantrnVo.ini",
         [](Engine& e) {
             persist::ComfortSettings next = e.comfort;
             next.auto_advance_speed = next.auto_advance_speed % 10 + 1;
             e.change_comfort_settings(next);
             return e.save_path(persist::kComfortFileName);
         },
         "LantrnVo.ini を保存できませんでした"},
        {"a screenshot",
         [](Engine& e) {
             e.take_screenshot();
             return e.last_screenshot();
         },
         "スクリーンショットを保存できませんでした"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = PlayedGame::make("pending_fail");
        PlayedGame game(dir);
        Deferring deferring(true);
        const std::string path = c.write(game.engine());
        ASSERT_FALSE(path.empty());
        ASSERT_GT(persist::pending_replacements(), 0u);
        // A folder where the file goes: its rename, on a later tick, fails.
        std::error_code ec;
        fs::remove(path, ec);
        write_file(path + "/in_the_way", "x");
        EXPECT_FALSE(shown(game, c.box));
        settle_writes(game.engine());
        EXPECT_TRUE(shown(game, c.box));
        EXPECT_TRUE(fs::exists(path + "/in_the_way"));
        for (const auto& entry : fs::directory_iterator(fs::absolute(path).parent_path()))
            EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace lv::test
