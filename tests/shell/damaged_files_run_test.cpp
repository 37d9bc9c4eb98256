// The program run headless on copies of the sample game folder with one of the files it
// reads damaged in turn (cut in half, zeroed, random bytes): each damage gives a message
// box and an orderly end, or the game goes on without that piece; the player's save is
// untouched and sys_.dat keeps everything it held.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "persist/save_file.h"
#include "persist/settings.h"
#include "persist/system_data.h"
#include "support/game_folder.h"
#include "support/state_json.h"

namespace lv::test {
namespace {

namespace fs = std::filesystem;

#ifdef LV_GAME_DIR

std::string at(int tick, const std::string& what) {
    return std::to_string(tick) + " " + what;
}

// The title (its logo, jingle and menu), a new game moved on a few lines (music, a voice, an
// effect, a background through the mask, the calendar), then the save of slot 0 loaded.
std::vector<std::string> play_input() {
    std::vector<std::string> lines = {at(60, "key DOWN"), at(64, "key RETURN")};
    for (int t = 80; t < 200; t += 10) lines.push_back(at(t, "key RETURN"));
    for (const std::string& l :
         {at(200, "menu load"), at(201, "dialog select 0"), at(202, "answer yes"),
          at(202, "dialog press ok"), at(230, "key RETURN")})
        lines.push_back(l);
    return lines;
}
constexpr int kTicks = 250;

void copy_folder(const std::string& from, const std::string& to) {
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void remove_run_outputs(const std::string& dir) {
    for (const char* f : {"state.json", "input.txt", "output.txt"}) fs::remove(dir + "/" + f);
}

// A folder a player has used: the sample game with a DEBUG.INI, a save in slot 0 and the
// sys_.dat the saving run wrote; beside it, the sys_.dat an undamaged play_input run
// writes. Every case runs in a process of its own: the first makes the folder, under a
// lock, for the program and game folder of this build.
struct PlayedFolder {
    std::string dir;
    std::string reference_system_data;
};

void make_played_folder(const std::string& dir, const std::string& reference_file) {
    copy_folder(LV_GAME_DIR, dir);
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name == "sys_.dat" || name.rfind("SAVE", 0) == 0) fs::remove(e.path());
    }
    write_file(dir + "/DEBUG.INI", "[DEBUG]\nCG_ALL=1\n");
    const auto saved = run_headless(
        dir, 130,
        {at(60, "key DOWN"), at(64, "key RETURN"), at(80, "key RETURN"), at(90, "key RETURN"),
         at(100, "key RETURN"), at(120, "menu save"), at(121, "dialog select 0"),
         at(121, "dialog set 1055 before the damage"), at(121, "dialog press ok")});
    ASSERT_EQ(saved.exit_code, 0) << saved.output;
    ASSERT_TRUE(fs::exists(dir + "/SAVE0dat"));
    remove_run_outputs(dir);

    const std::string reference = dir + "-reference";
    fs::remove_all(reference);
    copy_folder(dir, reference);
    const auto r = run_headless(reference, kTicks, play_input());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // The load question is the only box of an undamaged run.
    ASSERT_TRUE(contains(r.state, R"("message_boxes":[{"text":"ロードしますか？")")) << r.state;
    ASSERT_EQ(r.state.find("\"text\":", r.state.find("ロードしますか？") + 1), std::string::npos)
        << r.state;
    fs::copy_file(reference + "/sys_.dat", reference_file);
    fs::remove_all(reference);
}

const PlayedFolder& played_folder() {
    static const PlayedFolder folder = [] {
        const std::string program = std::string(LV_BIN_DIR) + "/LantrnVo";
        const std::string key =
            program + std::to_string(fs::last_write_time(program).time_since_epoch().count()) +
            std::to_string(fs::last_write_time(std::string(LV_GAME_DIR) + "/system/text_data.wbc")
                               .time_since_epoch()
                               .count());
        const std::string stem = (fs::temp_directory_path() /
                                  ("lv-damage-" + std::to_string(std::hash<std::string>{}(key))))
                                     .string();
        PlayedFolder f{stem + "-game", {}};
        const std::string reference_file = stem + "-reference-sys_.dat";
        const int lock = ::open((stem + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
        ::flock(lock, LOCK_EX);
        if (!fs::exists(reference_file)) {
            fs::remove_all(f.dir);
            make_played_folder(f.dir, reference_file);
        }
        ::flock(lock, LOCK_UN);
        ::close(lock);
        f.reference_system_data = read_file(reference_file);
        return f;
    }();
    return folder;
}

enum class Damage { Cut, Zeroed, Random };

std::string damage(const std::string& bytes, Damage how) {
    switch (how) {
        case Damage::Cut:
            return bytes.substr(0, bytes.size() / 2);
        case Damage::Zeroed:
            return std::string(bytes.size(), '\0');
        case Damage::Random: {
            std::mt19937 rng(static_cast<unsigned>(bytes.size()));
            std::string out(bytes.size(), '\0');
            for (char& c : out) c = static_cast<char>(rng());
            return out;
        }
    }
    return bytes;
}

const char* damage_name(Damage how) {
    return how == Damage::Cut ? "Cut" : how == Damage::Zeroed ? "Zeroed" : "Random";
}

struct DamageCase {
    const char* name;
    const char* file;
    Damage how;
    int exit_code;
    const char* message;  // a part of the box the damage shows; nullptr: it shows none
};

persist::SystemData parse_system_data(const std::string& bytes, bool& readable) {
    persist::SystemData d;
    readable = persist::parse_system_data(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
        persist::MixerVolumes{}, d);
    return d;
}

// What a run that went on wrote keeps everything the file it started from held: the
// settings and persistent flags as an undamaged run leaves them (the run writes sys_.dat
// at the title and at its end), every read position at
// least as far, every seen picture and the ending.
void expect_nothing_lost(const std::string& before_bytes, const std::string& after_bytes,
                         const std::string& reference_bytes) {
    bool readable = false;
    const persist::SystemData after = parse_system_data(after_bytes, readable);
    ASSERT_TRUE(readable) << "sys_.dat is not whole after the run";
    const persist::SystemData before = parse_system_data(before_bytes, readable);
    // A file that could not be read held nothing the game could keep: it started with
    // defaults, as with no file, and wrote a new one.
    if (!readable) return;
    const persist::SystemData reference = parse_system_data(reference_bytes, readable);
    // The slot saved last follows the auto-saves of the run, which a damage may prevent.
    persist::Settings expected = reference.settings;
    expected.last_any_saved_slot = after.settings.last_any_saved_slot;
    EXPECT_TRUE(after.settings == expected);
    EXPECT_EQ(after.persistent_flags, reference.persistent_flags);
    for (const auto& [label, offset] : before.read_map) {
        const bool kept =
            std::any_of(after.read_map.begin(), after.read_map.end(),
                        [&](const auto& e) { return e.first == label && e.second >= offset; });
        EXPECT_TRUE(kept) << "label " << label << " read to " << offset;
    }
    for (const auto& seen : before.seen_pictures)
        EXPECT_NE(std::find(after.seen_pictures.begin(), after.seen_pictures.end(), seen),
                  after.seen_pictures.end());
    EXPECT_GE(after.ending_seen, before.ending_seen);
}

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, IsReportedOrDoneWithoutAndThePlayersFilesStay) {
    const DamageCase& c = GetParam();
    const PlayedFolder& base = played_folder();
    ASSERT_FALSE(base.reference_system_data.empty()) << "the played folder could not be made";
    const std::string dir = make_temp_dir("lv-damage");
    copy_folder(base.dir, dir);
    const std::string original = read_file(dir + "/" + c.file);
    ASSERT_FALSE(original.empty()) << c.file;
    const std::string damaged = damage(original, c.how);
    write_file(dir + "/" + c.file, damaged);
    const std::string save_before = read_file(dir + "/SAVE0dat");
    const std::string system_before = read_file(dir + "/sys_.dat");

    const auto r = run_headless(dir, kTicks, play_input());
    EXPECT_EQ(r.exit_code, c.exit_code) << r.output << r.state;
    // An orderly end writes the state file; a run that went on ran to its end.
    ASSERT_TRUE(contains(r.state, "\"message_boxes\":")) << r.output;
    if (c.exit_code == 0) {
        EXPECT_TRUE(contains(r.state, "\"ticks\":248")) << r.state;  // 2 in the load dialog
    }
    // The undamaged run shows the load question alone; anything more is the damage's.
    const size_t first_box = r.state.find("\"message_boxes\":[");
    const size_t load_box = r.state.find("ロードしますか？");
    size_t boxes = 0;
    for (size_t at = r.state.find("\"caption\":", first_box); at != std::string::npos;
         at = r.state.find("\"caption\":", at + 1))
        ++boxes;
    const size_t expected_boxes = (c.message ? 1 : 0) + (load_box != std::string::npos);
    EXPECT_EQ(boxes, expected_boxes) << r.state;
    if (c.message) {
        EXPECT_TRUE(contains(r.state, c.message)) << r.state;
    }
    EXPECT_FALSE(contains(r.state, "予想外のエラー")) << r.state;

    EXPECT_EQ(read_file(dir + "/SAVE0dat"),
              std::string(c.file) == "SAVE0dat" ? damaged : save_before);
    // The other saves are the auto-saves the run made at its jumps: whole.
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (!persist::is_save_file_name(name) || name == "SAVE0dat") continue;
        EXPECT_TRUE(persist::read_save_file(e.path().string())) << name;
    }
    const std::string system_after = read_file(dir + "/sys_.dat");
    if (c.exit_code == 1)
        EXPECT_EQ(system_after, system_before) << "a run that could not start writes nothing";
    else
        expect_nothing_lost(system_before, system_after, base.reference_system_data);
    fs::remove_all(dir);
}

std::vector<DamageCase> cases() {
    struct FileRow {
        const char* name;
        const char* file;
        int exit_code;
        const char* message[3];  // cut, zeroed, random
    };
    constexpr const char* kScenario =
        "シナリオファイル system/text_data.wbc を読み込めませんでした";
    constexpr const char* kContent = "content.toml を読み込めませんでした";
    // The story pictures are not found: the save that shows them cannot be loaded.
    constexpr const char* kNoPicture = "画像が見つかりません";
    constexpr const char* kNoEffects = "SEファイルが開けませんでした";
    // Archives that open but whose pictures and sounds cannot be read, and a damaged
    // mask, tune or DEBUG.INI, are done without: the missing piece is not shown or heard.
    const FileRow rows[] = {
        {"Scenario", "system/text_data.wbc", 1, {kScenario, kScenario, kScenario}},
        {"Content", "content.toml", 0, {kContent, kContent, kContent}},
        {"StoryPictures", "Image/image_c.pcd", 0, {kNoPicture, kNoPicture, kNoPicture}},
        {"InterfacePictures", "Image/sys_c.pcd", 0, {}},
        {"Mask", "Image/mask.mst", 0, {}},
        {"LogoAnimation", "anime/anime_c.pcd", 0, {"animation archive anime/anime_c.pcd"}},
        {"Voices", "voice/sound_b.vbd", 0, {}},
        {"Effects", "SE/SE_b.vbd", 0, {nullptr, kNoEffects, kNoEffects}},
        {"Music", "midi/M00.mid", 0, {}},
        {"SystemData", "sys_.dat", 0, {}},
        {"Save",
         "SAVE0dat",
         0,
         {"ファイルが途中で切れています", "セーブデータではありません",
          "セーブデータではありません"}},
        {"DebugIni", "DEBUG.INI", 0, {}},
    };
    std::vector<DamageCase> out;
    for (const FileRow& row : rows)
        for (Damage how : {Damage::Cut, Damage::Zeroed, Damage::Random})
            out.push_back(
                {row.name, row.file, how, row.exit_code, row.message[static_cast<int>(how)]});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFile, ::testing::ValuesIn(cases()), [](const auto& info) {
    return std::string(info.param.name) + damage_name(info.param.how);
});

#else
TEST(DamagedFile, NeedsTheSampleGameFolder) {
    GTEST_SKIP() << "built without the sample game folder";
}
#endif

}  // namespace
}  // namespace lv::test
