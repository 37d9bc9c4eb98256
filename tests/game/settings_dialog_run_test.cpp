// The settings dialog in a running game, opened from the menu: what OK changes for the next
// message, for music and in sys_.dat, what is heard at once, and cancel leaving everything
// as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "persist/settings.h"
#include "persist/shift_jis.h"
#include "persist/system_data.h"
#include "story_game.h"
#include "support/game_folder.h"

namespace lv::test::story {
namespace {

const char* kTwoMessages = R"(
label 0
    TEXT "一つ目の文です。"
    CLICK_WAIT
    TEXT "二つ目の文がここに出ますよ。"
    CLICK_WAIT
    END
)";

// The dialog opens at the first click wait and closes at kClose; the click at kClick
// starts the second message.
constexpr int kOpen = 40;
constexpr int kClose = 43;
constexpr int kClick = 50;

std::string at(int tick, const std::string& what) {
    return std::to_string(tick) + " " + what;
}

std::vector<std::string> dialog_lines(const std::string& close) {
    return {at(kOpen, "menu settings"),
            at(kOpen + 1, "dialog set 1002 5"),
            at(kOpen + 1, "dialog set 1007 IPA明朝"),
            at(kOpen + 1, "dialog press 1001"),
            at(kOpen + 1, "dialog set 1005 0"),
            at(kOpen + 2, "dialog tab 1"),
            at(kOpen + 2, "dialog set 1042 50"),
            at(kOpen + 2, "dialog press 1001"),
            at(kClose, "dialog tab 3"),
            at(kClose, "dialog set 1058 1"),
            at(kClose, "dialog set 1057 1"),
            at(kClose, "dialog press " + close),
            at(kClick, "click 300 200")};
}

// The settings block as sys_.dat holds it after the run.
persist::SettingsBlock written_block(const std::string& dir) {
    std::ifstream in(dir + "/" + persist::kSystemDataFileName, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    persist::SettingsBlock block{};
    EXPECT_GE(bytes.size(), 48 + block.size());
    if (bytes.size() >= 48 + block.size())
        std::copy(bytes.begin() + 48, bytes.begin() + 48 + block.size(), block.begin());
    return block;
}

std::string state_at(const std::string& dir, int tick) {
    return read_file(dir + "/state-" + std::to_string(tick) + ".json");
}

GameOptions options() {
    GameOptions o;
    o.voices = true;
    o.audible = true;
    o.content =
        std::string(kDefaultContent) + "\n[dialog]\nvoice_sample = \"V2\"\nse_sample = \"SE1\"\n";
    return o;
}

TEST(SettingsDialogRun, OkChangesTheNextMessageAndSysDat) {
    const auto dir = make_game("settings_ok", kTwoMessages, options());
    const int typing = kClick + 20;
    const auto r = run_headless(dir, kClick + 30, dialog_lines("ok"),
                                {"--new-game", "--out", dir, "--state-at",
                                 std::to_string(kOpen + 1) + "," + std::to_string(kOpen + 2) + "," +
                                     std::to_string(kClose) + "," + std::to_string(typing)});
    ASSERT_EQ(r.exit_code, 0) << r.output;

    const std::string open = state_at(dir, kOpen + 1);
    EXPECT_TRUE(contains(open, R"("title":"設定")")) << open;
    EXPECT_TRUE(contains(open, R"("tabs":["基本","サウンド","セーブロード","DirectX","拡張"])"))
        << open;
    // The voice sample is selected while the dialog is open, then played by its button.
    EXPECT_EQ(json_int(open, "voice_entry"), 2);
    const std::string sound_page = state_at(dir, kOpen + 2);
    EXPECT_TRUE(contains(sound_page, R"("voice_playing":true)")) << sound_page;
    // The WAVE line follows its up-down at once: 50 % is 50 x 655.
    EXPECT_EQ(json_int(sound_page, "wave", sound_page.find("\"mixer_lines\"")), 32750);

    // After OK: the next message comes at speed 5 (a character every 4 ticks) in the face
    // chosen, without shadow; the voice channel is back on its own entry.
    const std::string closed = state_at(dir, kClose);
    EXPECT_TRUE(contains(closed, R"("dialog":null)"));
    EXPECT_EQ(json_int(closed, "voice_entry"), 1);
    // No music from now on; the music path changes only at the next start.
    EXPECT_TRUE(contains(closed, R"("no_bgm":true)")) << closed;
    EXPECT_TRUE(contains(closed, R"("direct_music":false)")) << closed;
    EXPECT_EQ(json_int(closed, "use_directmusic"), 0);
    const std::string next = state_at(dir, typing);
    EXPECT_TRUE(contains(next, R"("message_text":"二つ目の文がここに出ますよ。")")) << next;
    EXPECT_LE(json_int(next, "text_position"), 6);
    EXPECT_GE(json_int(next, "text_position"), 4);
    EXPECT_TRUE(contains(next, R"("slot0_family":"IPA明朝")")) << next;
    EXPECT_TRUE(contains(next, R"("shadow":false)")) << next;

    const persist::Settings written = persist::deserialize_settings(written_block(dir));
    EXPECT_EQ(written.message_speed, 5);
    EXPECT_EQ(written.drop_shadow, 0);
    EXPECT_EQ(std::string(persist::text_of(written.font_face)),
              persist::utf8_to_sjis("IPA明朝").value());
    EXPECT_EQ(written.wave_volume, 32750);
    EXPECT_EQ(written.speaker_volume, 65535);
    EXPECT_EQ(written.no_music, 1);
    EXPECT_EQ(written.use_directmusic, 1);
}

// Values no control can show, written into the folder's sys_.dat.
void damage_settings(const std::string& dir) {
    const std::string path = dir + "/" + persist::kSystemDataFileName;
    persist::SystemData data;
    ASSERT_TRUE(persist::load_system_data(path, {}, data));
    persist::Settings& s = data.settings;
    s.message_speed = 9;
    s.antialias_level = 3;
    s.wave_volume = 70000;
    s.voice_volume = -150;
    s.auto_save_slot = 150;
    persist::set_text(s.font_face, persist::utf8_to_sjis("どこにもない書体").value());
    ASSERT_TRUE(persist::save_system_data(path, data, 1));
}

// With damaged settings as well: the dialog shows them as valid choices, and cancel
// writes nothing of what it showed.
TEST(SettingsDialogRun, CancelLeavesSysDatAndTheGameAsTheyWere) {
    const auto dir = make_game("settings_cancel", kTwoMessages, options());
    damage_settings(dir);
    const int typing = kClick + 20;
    const auto r = run_headless(dir, kClick + 30, dialog_lines("cancel"),
                                {"--new-game", "--out", dir, "--state-at",
                                 std::to_string(kOpen + 1) + "," + std::to_string(kOpen + 2) + "," +
                                     std::to_string(kClose) + "," + std::to_string(typing)});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string base = state_at(dir, kOpen + 1);
    const auto control = [](const std::string& state, int id) {
        return state.find("{\"id\":" + std::to_string(id) + ",");
    };
    EXPECT_EQ(json_int(base, "value", control(base, 1002)), 5);
    EXPECT_EQ(json_int(base, "value", control(base, 1006)), 3);
    // The face the renderer falls back to is the one the list shows.
    const std::string combo = base.substr(control(base, 1007), 200);
    EXPECT_TRUE(contains(combo, R"("text":"フォント")")) << combo;
    EXPECT_NE(json_int(base, "value", control(base, 1007)), -1) << base;
    const std::string sound = state_at(dir, kOpen + 2);
    EXPECT_EQ(json_int(sound, "value", control(sound, 1025)), 32750);  // 50 % after the up-down
    EXPECT_EQ(json_int(sound, "value", control(sound, 1031)), 0);
    const auto plain_dir = make_game("settings_none", kTwoMessages, options());
    damage_settings(plain_dir);
    const auto plain =
        run_headless(plain_dir, kClick + 30, {at(kClick, "click 300 200")},
                     {"--new-game", "--out", plain_dir, "--state-at", std::to_string(typing)});
    ASSERT_EQ(plain.exit_code, 0) << plain.output;

    EXPECT_EQ(written_block(dir), written_block(plain_dir));
    const std::string closed = state_at(dir, kClose);
    EXPECT_EQ(json_int(closed, "wave", closed.find("\"mixer_lines\"")), 65535);
    EXPECT_TRUE(contains(closed, R"("shadow":true)")) << closed;
    EXPECT_TRUE(contains(closed, R"("no_bgm":false)")) << closed;
    const std::string next = state_at(dir, typing);
    EXPECT_EQ(json_int(next, "text_position"),
              json_int(state_at(plain_dir, typing), "text_position"));
    EXPECT_EQ(json_value(next, "slot0_family"),
              json_value(state_at(plain_dir, typing), "slot0_family"));
}

}  // namespace
}  // namespace lv::test::story
