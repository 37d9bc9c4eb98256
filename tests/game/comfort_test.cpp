// The comforts the original lacks, played headless: the quick slot and its confirmation,
// screenshots with the title notice, the text hook on the clipboard and standard output,
// and the original's files unchanged by any of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "graphics/png_io.h"
#include "story_game.h"
#include "support/game_folder.h"
#include "support/state_json.h"

namespace lv::test::story {
namespace {

namespace fs = std::filesystem;

std::string at(int tick, const std::string& what) {
    return std::to_string(tick) + " " + what;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string state_at(const std::string& dir, int tick) {
    return read_file(dir + "/state-" + std::to_string(tick) + ".json");
}

// A string field of the state file without its quotes (no escapes in these).
std::string json_text(const std::string& state, const std::string& key) {
    const std::string v = json_value(state, key);
    return v.size() >= 2 && v.front() == '"' ? v.substr(1, v.size() - 2) : v;
}

constexpr int kQuickLoad = 80;

// F5 at the first click wait writes SAVEQdat, byte for byte what the save dialog writes at
// the same moment; the player goes on to the second line and F9 brings the first back,
// asking first as the load dialog does while its setting is on.
TEST(Comforts, QuickSaveAndQuickLoad) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;  // settings changed before, the load question's answer
        bool asked;
        bool loaded;
    };
    const std::vector<std::string> confirmation_off = {
        at(10, "menu settings"), at(11, "dialog tab 2"), at(11, "dialog set 1048 0"),
        at(11, "dialog press ok")};
    const Case cases[] = {
        {"asked, yes", {at(kQuickLoad, "answer yes")}, true, true},
        {"asked, no", {at(kQuickLoad, "answer no")}, true, false},
        {"not asked with the confirmation off", confirmation_off, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = make_game("quick", kTwoLinesScene);
        const std::vector<std::string> input =
            std::vector<std::string>{at(40, "menu save"),
                                     at(41, "dialog select 3"),
                                     at(41, "dialog set 1055 海辺にて"),
                                     at(41, "dialog press ok"),
                                     at(45, "key F5"),
                                     at(50, "click 300 200"),
                                     at(kQuickLoad, "key F9")} +
            c.extra;
        const auto r = run_headless(dir, kQuickLoad + 60, input,
                                    {"--new-game", "--out", dir, "--state-at", "44,46"});
        ASSERT_EQ(r.exit_code, 0) << r.output;
        ASSERT_TRUE(fs::exists(dir + "/SAVEQdat"));
        EXPECT_EQ(read_bytes(dir + "/SAVEQdat"), read_bytes(dir + "/SAVE3dat"));

        const std::string before = state_at(dir, 44), after = state_at(dir, 46);
        EXPECT_EQ(menu_item(before, 40203), "grayed");
        EXPECT_EQ(menu_item(after, 40203), "enabled");
        EXPECT_TRUE(contains(json_text(after, "window_title"), "クイックセーブしました")) << after;
        // Quick saves are not the dialog's: the slot it remembers is still 3.
        EXPECT_EQ(json_int(r.state, "last_saved_slot"), 4);

        EXPECT_EQ(contains(r.state, R"("text":"ロードしますか？")"), c.asked) << r.state;
        const char* shown = c.loaded ? R"("message_text":"こんにちは、海がきれいだね")"
                                     : R"("message_text":"波の音が聞こえる。")";
        EXPECT_TRUE(contains(r.state, shown)) << r.state;
        EXPECT_EQ(json_int(r.state, "mode_id"), 17);
    }
}

// Saving is not allowed on the title screen: F5 writes nothing there, and F9 has nothing
// to load.
TEST(Comforts, QuickSaveFollowsTheSaveRule) {
    const auto dir = make_game("quick_title", kTwoLinesScene);
    const auto r = run_headless(dir, 60, {at(40, "key F5"), at(45, "key F9")});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_FALSE(fs::exists(dir + "/SAVEQdat"));
    EXPECT_EQ(menu_item(r.state, 40202), "grayed");
    EXPECT_TRUE(contains(r.state, R"("message_boxes":[])")) << r.state;
}

// F11 writes what the window shows as a PNG named after the date and time; the title says
// so for two seconds.
TEST(Comforts, ScreenshotWritesTheWindowsPicture) {
    const auto dir = make_game("screenshot", kTwoLinesScene);
    const auto r =
        run_headless(dir, 110, {at(40, "key F11"), at(41, "menu screenshot")},
                     {"--new-game", "--out", dir, "--shot-at", "39", "--state-at", "42"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string path = json_text(r.state, "screenshot");
    EXPECT_TRUE(std::regex_match(path, std::regex(R"(screenshots/LantrnVo-\d{8}-\d{6}(-2)?\.png)")))
        << path;
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir + "/screenshots"))
        files += entry.path().extension() == ".png" ? 1 : 0;
    EXPECT_EQ(files, 2u);

    const std::string noticed = json_text(state_at(dir, 42), "window_title");
    EXPECT_EQ(noticed, "Lanterne ぷらす Voice — " + path + " を保存しました");
    EXPECT_EQ(json_text(r.state, "window_title"), "Lanterne ぷらす Voice");
    // The same notice over the picture, which full screen does not hide; not in the shot.
    EXPECT_EQ(json_text(state_at(dir, 42), "notice"), path + " を保存しました");
    EXPECT_EQ(json_text(r.state, "notice"), "");

    // The first one is the window as tick 39 left it, opaque.
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(dir + "/screenshots"))
        names.push_back(entry.path());
    std::sort(names.begin(), names.end());
    graphics::PngImage shot, window;
    ASSERT_TRUE(graphics::read_png(names.front().string(), shot));
    ASSERT_TRUE(graphics::read_png(dir + "/shot-39.png", window));
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    ASSERT_EQ(shot.pixels.size(), window.pixels.size());
    size_t differing = 0, transparent = 0;
    for (size_t i = 0; i < shot.pixels.size(); ++i) {
        differing += (shot.pixels[i] & 0xFFFFFFu) != (window.pixels[i] & 0xFFFFFFu) ? 1 : 0;
        transparent += (shot.pixels[i] >> 24) != 0xFF ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(transparent, 0u);
}

const char* kThreeLines = R"(
label 0
    LOAD_PICTURE 0, "海"
    TRANSITION_SPEED 0
    DRAW
    TEXT "ハナ「こんにちは、海がきれいだね」"
    CLICK_WAIT
    TEXT "波の音が聞こえる。"
    CLICK_WAIT
    TEXT "僕「うん」"
    CLICK_WAIT
    END
)";

// With both hooks on (from LantrnVo.ini), each message reaches the clipboard and standard
// output as it appears, in order; the menu turns standard output off, and that is written
// back to the file.
TEST(Comforts, TextHookReceivesEachMessageInOrder) {
    const auto dir = make_game("text_hook", kThreeLines);
    write_file(dir + "/LantrnVo.ini", "[Comfort]\nCopyTextToClipboard=1\nPrintText=1\n");
    const auto r = run_headless(
        dir, 130, {at(40, "click 300 200"), at(70, "menu stdout"), at(75, "click 300 200")},
        {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(contains(r.output, "ハナ「こんにちは、海がきれいだね」\n波の音が聞こえる。\n"))
        << r.output;
    EXPECT_FALSE(contains(r.output, "僕")) << r.output;
    EXPECT_TRUE(contains(
        r.state,
        R"("clipboard":["ハナ「こんにちは、海がきれいだね」","波の音が聞こえる。","僕「うん」"])"))
        << r.state;
    EXPECT_EQ(menu_item(r.state, 40205), "enabled checked");
    EXPECT_EQ(menu_item(r.state, 40206), "enabled");
    const std::string ini = read_file(dir + "/LantrnVo.ini");
    EXPECT_TRUE(contains(ini, "CopyTextToClipboard=1\n")) << ini;
    EXPECT_TRUE(contains(ini, "PrintText=0\n")) << ini;
}

const char* kJump = R"(
label 0
    LOAD_PICTURE 0, "海"
    TRANSITION_SPEED 0
    DRAW
    TEXT "ハナ「こんにちは、海がきれいだね」"
    CLICK_WAIT
    GOTO_LABEL 5
label 5
    TEXT "波の音が聞こえる。"
    CLICK_WAIT
    END
)";

// A play that used every comfort of this side leaves sys_.dat and the save files exactly as
// a play that used none: the options go to LantrnVo.ini, the quick save to its own file.
TEST(Comforts, OriginalFilesAreTheSameWithOrWithoutThem) {
    const std::vector<std::string> common = {at(10, "menu settings"), at(11, "dialog press ok"),
                                             at(40, "click 300 200"), at(120, "click 300 200")};
    const std::vector<std::string> comforts = {
        at(10, "menu settings"),     at(11, "dialog tab 4"),
        at(11, "dialog set 1201 3"), at(11, "dialog set 1202 1"),
        at(11, "dialog set 1203 1"), at(11, "dialog set 1204 1"),
        at(11, "dialog press ok"),   at(40, "click 300 200"),
        at(60, "key F11"),           at(62, "key F5"),
        at(64, "menu clipboard"),    at(66, "key F9"),
        at(66, "answer yes"),        at(120, "click 300 200")};
    const auto plain_dir = make_game("plain", kJump);
    const auto comfort_dir = make_game("comforts", kJump);
    const auto plain = run_headless(plain_dir, 160, common, {"--new-game"});
    const auto used = run_headless(comfort_dir, 160, comforts, {"--new-game"});
    ASSERT_EQ(plain.exit_code, 0) << plain.output;
    ASSERT_EQ(used.exit_code, 0) << used.output;

    // Every comfort really ran.
    EXPECT_TRUE(fs::exists(comfort_dir + "/SAVEQdat"));
    EXPECT_FALSE(json_text(used.state, "screenshot").empty());
    EXPECT_TRUE(contains(used.state, R"("text":"ロードしますか？")"));
    EXPECT_TRUE(contains(used.output, "波の音が聞こえる。")) << used.output;
    EXPECT_TRUE(contains(used.state, R"("line_breaking":true)")) << used.state;
    EXPECT_TRUE(contains(read_file(comfort_dir + "/LantrnVo.ini"), "AutoAdvanceSpeed=8\n"));
    EXPECT_FALSE(fs::exists(plain_dir + "/LantrnVo.ini"));

    // The original's files: the same names and the same bytes.
    std::vector<std::string> originals;
    for (const auto& entry : fs::directory_iterator(plain_dir)) {
        const std::string name = entry.path().filename().string();
        if (name == "sys_.dat" || (name.rfind("SAVE", 0) == 0 && name != "SAVEQdat"))
            originals.push_back(name);
    }
    std::sort(originals.begin(), originals.end());
    EXPECT_EQ(originals, (std::vector<std::string>{"SAVE99dat", "sys_.dat"}));
    for (const std::string& name : originals) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read_bytes(comfort_dir + "/" + name), read_bytes(plain_dir + "/" + name));
    }
    for (const auto& entry : fs::directory_iterator(comfort_dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("SAVE", 0) == 0 && name != "SAVEQdat") {
            EXPECT_TRUE(std::find(originals.begin(), originals.end(), name) != originals.end())
                << name;
        }
    }
}

}  // namespace
}  // namespace lv::test::story
