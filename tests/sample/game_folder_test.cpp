// The game folder the build makes: every file the runtime reads is there, and every
// archive holds the names and indices the runtime looks up, read back with the runtime's
// own readers.
#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>

#include "audio/sound_archive.h"
#include "graphics/anime_archive.h"
#include "graphics/image_archive.h"
#include "graphics/interface_names.h"
#include "graphics/picture.h"
#include "graphics/transition_mask.h"
#include "persist/byte_reader.h"
#include "persist/compression.h"
#include "persist/file_contents.h"
#include "persist/shift_jis.h"
#include "support/sjis.h"

#ifdef LV_GAME_DIR

namespace lv {
namespace {

namespace fs = std::filesystem;
namespace names = graphics::names;

const std::string kGame = LV_GAME_DIR;

using test::sjis;

std::vector<uint8_t> bytes_of(const std::string& relative) {
    return persist::read_file_contents(kGame + "/" + relative).value_or(std::vector<uint8_t>{});
}

std::string text_of(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> ending_files() {
    return {"00", "01", "02", "03", "04",   "05", "06", "07", "09",  "10",
            "11", "12", "13", "14", "14_2", "15", "20", "21", "last"};
}

// Reads one track as a sequencer would (running status included) and checks that every
// note that starts also stops and that the track ends with its end-of-track event.
// Returns the number of notes.
int walk_track(std::span<const uint8_t> t, const std::string& file) {
    // Reads a variable-length number: seven bits per byte, most significant first, a set high bit
    // meaning another byte follows, at most four bytes and never past the span's end; for example
    // 0x81 0x00 gives 1 << 7 | 0 = 128.
    size_t i = 0;
    auto number = [&] {
        uint32_t v = 0;
        for (int k = 0; k < 4 && i < t.size(); ++k) {
            const uint8_t b = t[i++];
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) break;
        }
        return v;
    };
    // Zero stands for "no status yet", so a data byte before any status byte, or right after a
    // meta event, fails the check below.
    uint8_t running = 0;
    std::map<int, int> sounding;  // channel * 128 + key -> notes on
    int notes = 0;
    bool ended = false;
    while (i < t.size() && !ended) {
        number();  // delta time
        if (i >= t.size()) break;
        // A byte with its high bit set is a new status and is consumed; otherwise it is already
        // the first data byte, so i stays put and the previous status repeats.
        uint8_t status = t[i];
        if (status & 0x80)
            ++i;
        else
            status = running;
        EXPECT_NE(status, 0) << file << ": data without a status";
        if (status == 0 || (status == 0xFF && i >= t.size())) break;
        // A meta event is a type byte, a length and that many bytes, which are skipped; type 0x2F
        // ends the loop, and i may then run past the end, which the size check below reports.
        if (status == 0xFF) {
            const uint8_t type = t[i++];
            const uint32_t n = number();
            ended = type == 0x2F;
            i += n;
            running = 0;
            continue;
        }
        // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
        // messages two; a message cut off by the track's end stops the walk.
        const int kind = status & 0xF0, channel = status & 0x0F;
        const size_t data = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
        if (i + data > t.size()) break;
        // A note-on with a velocity above zero starts a note; a note-off, or a note-on with
        // velocity zero, stops one, keyed as channel * 128 + key, so channel 2, key 60 is 316.
        if (kind == 0x90 && t[i + 1] > 0) {
            ++sounding[channel * 128 + t[i]];
            ++notes;
        } else if (kind == 0x80 || kind == 0x90) {
            // The post-decrement tests the count before it drops, so a stop with no matching start
            // shows as zero here.
            EXPECT_GT(sounding[channel * 128 + t[i]]--, 0)
                << file << ": a note stops that never started";
        }
        i += data;
        running = status;
    }
    EXPECT_TRUE(ended) << file;
    // Equality means the end-of-track event was the last thing in the chunk.
    EXPECT_EQ(i, t.size()) << file << ": bytes after the end-of-track event";
    for (const auto& [key, count] : sounding)
        EXPECT_EQ(count, 0) << file << ": note " << key << " never stops";
    return notes;
}

// Opens the system and scene image archives once for the whole suite into static members that
// every test reads; each test's SetUp stops it at once when either archive failed to open.
class GameFolder : public testing::Test {
  protected:
    // Runs once before the first test of the suite; the results are kept so that every test, not
    // just the first, reports the missing archive.
    static void SetUpTestSuite() {
        system_ok_ = system_.open(kGame + "/Image/sys_c.pcd");
        scene_ok_ = scene_.open(kGame + "/Image/image_c.pcd");
    }
    void SetUp() override {
        ASSERT_TRUE(system_ok_) << "no readable Image/sys_c.pcd in " << kGame;
        ASSERT_TRUE(scene_ok_) << "no readable Image/image_c.pcd in " << kGame;
    }
    // The index of (name, part) in the system archive, loaded to prove it decodes.
    static int find_system(const std::string& name, const std::string& part) {
        graphics::Picture p;
        return p.load_named(system_, sjis(name), sjis(part));
    }
    // at() throws on an index past the last entry, which gtest reports as a failure of the test
    // rather than a read out of range.
    static graphics::PixelRect rect_of(uint32_t index) { return system_.entries().at(index).rect; }

    static graphics::ImageArchive system_, scene_;
    static bool system_ok_, scene_ok_;
};
graphics::ImageArchive GameFolder::system_, GameFolder::scene_;
bool GameFolder::system_ok_ = false, GameFolder::scene_ok_ = false;

TEST_F(GameFolder, HoldsEveryFileTheRuntimeReads) {
    std::vector<std::string> files = {
        "system/text_data.wbc", "Image/image_c.pcd", "Image/sys_c.pcd",
        "Image/mask.mst",       "anime/anime_c.pcd", "voice/sound_b.vbd",
        "voice/up_b.vbd",       "SE/SE_b.vbd",       "content.toml"};
    for (const std::string& f : ending_files()) files.push_back("anime/" + f + "_c.pcd");
    // Names run from midi/M00.mid to midi/M24.mid, zero-padded below ten: 3 gives "midi/M03.mid",
    // 12 gives "midi/M12.mid".
    for (int i = 0; i < 25; ++i)
        files.push_back((i < 10 ? "midi/M0" : "midi/M") + std::to_string(i) + ".mid");
    uintmax_t total = 0;
    for (const std::string& f : files) {
        EXPECT_TRUE(fs::is_regular_file(kGame + "/" + f)) << f;
        // Sizes are summed only for files that exist, since file_size throws on a missing one.
        if (fs::is_regular_file(kGame + "/" + f)) total += fs::file_size(kGame + "/" + f);
    }
    // 20u << 20 is 20 × 1,048,576 = 20,971,520 bytes.
    EXPECT_LT(total, 20u << 20) << "the game folder should stay under 20 MB";

    // The scenario decodes, and the mask covers the canvas.
    std::vector<uint8_t> decoded;
    EXPECT_NO_THROW(compression::uncompress(bytes_of("system/text_data.wbc"), decoded));
    EXPECT_GT(decoded.size(), 1000u);
    // 20 bytes beyond 640 × 480 = 307,200, that is 307,220 bytes, while the loaded mask itself
    // reports 307,200.
    EXPECT_EQ(fs::file_size(kGame + "/Image/mask.mst"), 20u + 640 * 480);
    graphics::TransitionMask mask;
    ASSERT_TRUE(mask.load(kGame + "/Image/mask.mst"));
    EXPECT_EQ(mask.size(), 640u * 480u);
}

TEST_F(GameFolder, SystemArchiveHoldsTheMessageWindowAndItsRectangles) {
    for (std::string_view part : {names::kWindowPlain, names::kWindowBalloon, names::kNamePlate})
        EXPECT_GE(system_.find(names::kText, part), 0) << persist::sjis_to_utf8_lossy(part);
    // The window, name and message lookups go by part name under the same text picture.
    const int name_text = system_.find(names::kText, names::kNameText);
    const int message = system_.find(names::kText, names::kMessageText);
    const int plain = system_.find(names::kText, names::kWindowPlain);
    ASSERT_GE(name_text, 0);
    ASSERT_GE(message, 0);
    // The message area (moved down by 10) keeps three lines of the 23-pixel font inside
    // the window; the name box holds a four-character name with gaps.
    const graphics::PixelRect w = rect_of(static_cast<uint32_t>(plain));
    const graphics::PixelRect m = rect_of(static_cast<uint32_t>(message));
    EXPECT_GE(m.left, w.left);
    EXPECT_LE(m.right, w.right);
    EXPECT_GE(m.top + 10, w.top);
    // Three 23-pixel lines with two 10-pixel gaps need 3 × 23 + 2 × 10 = 89 pixels.
    EXPECT_GE(m.height(), 3 * 23 + 2 * 10);
    EXPECT_LE(m.top + 10 + 3 * 23 + 2 * 10, w.bottom);
    // Four 23-pixel characters plus 5 pixels of gaps give the 97 pixels the name box must exceed.
    EXPECT_GT(rect_of(static_cast<uint32_t>(name_text)).width(), 4 * 23 + 5);
    // Choices: inside the window; the cursor put one pixel above and left of the first
    // highlight lands strictly inside the first choice (x + 23), as the choice mode needs.
    for (int i = 0; i < 3; ++i) {
        const int c = system_.find(names::kText, names::kChoice[i]);
        ASSERT_GE(c, 0) << "choice " << i;
        const graphics::PixelRect r = rect_of(static_cast<uint32_t>(c));
        EXPECT_GE(r.left, w.left);
        // A choice is drawn 23 pixels to the right, which may overshoot the window's right edge by
        // at most 2 pixels.
        EXPECT_LE(r.right + 23, w.right + 2);
        EXPECT_LE(r.bottom, w.bottom);
        // The highlights sit at entries 51, 54 and 57, three apart, one for each choice.
        const graphics::PixelRect hl = rect_of(51 + 3 * static_cast<uint32_t>(i));
        // For a choice whose left edge is 100, the highlight's left edge must be at least 125, so
        // that 1 pixel left of it is past 123.
        EXPECT_GT(hl.left - 1, r.left + 23) << "choice " << i;
        EXPECT_GT(hl.top - 1, r.top) << "choice " << i;
        EXPECT_LT(hl.right, r.right + 23 + 1) << "choice " << i;
    }
}

TEST_F(GameFolder, SystemArchiveHoldsPicturesByIndex) {
    // 59 entries, because the highest index loaded below is 58.
    ASSERT_GE(system_.entry_count(), 59u);
    graphics::Picture p;
    for (uint32_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 51u, 52u, 54u, 55u, 57u, 58u})
        EXPECT_TRUE(p.load_index(system_, i)) << "entry " << i;
    EXPECT_EQ(rect_of(0), (graphics::PixelRect{0, 0, 640, 480})) << "the map fills the canvas";
    // The eight destinations: (normal, highlighted) pairs at the same place, inside the
    // canvas, not over each other and clear of the face panel.
    const uint32_t pairs[8][2] = {{39, 40}, {30, 31}, {18, 19}, {33, 34},
                                  {27, 28}, {24, 25}, {21, 22}, {36, 37}};
    std::vector<graphics::PixelRect> areas;
    for (const auto& pair : pairs) {
        EXPECT_TRUE(p.load_index(system_, pair[0]));
        EXPECT_TRUE(p.load_index(system_, pair[1]));
        const graphics::PixelRect r = rect_of(pair[1]);
        // The normal and highlighted pictures of a destination share one rectangle, so one can
        // replace the other in place.
        EXPECT_EQ(rect_of(pair[0]), r);
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, 640);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.bottom, 480);
        // Two rectangles are apart when one lies wholly left of, right of, above or below the
        // other; shared edges count as apart.
        for (const graphics::PixelRect& o : areas)
            EXPECT_TRUE(r.right <= o.left || o.right <= r.left || r.bottom <= o.top ||
                        o.bottom <= r.top);
        areas.push_back(r);
    }
    // The face panel and the caption box lie inside the union of the destinations,
    // which is what the map redraws every tick.
    graphics::PixelRect u = areas[0];
    for (const auto& r : areas) {
        u.left = std::min(u.left, r.left);
        u.top = std::min(u.top, r.top);
        u.right = std::max(u.right, r.right);
        u.bottom = std::max(u.bottom, r.bottom);
    }
    // The union has to reach at least from (270, 320) to (470, 350).
    EXPECT_LE(u.left, 270);
    EXPECT_LE(u.top, 320);
    EXPECT_GE(u.right, 470);
    EXPECT_GE(u.bottom, 350);
}

TEST_F(GameFolder, SystemArchiveHoldsNamedInterfacePictures) {
    for (std::string_view part : names::kClickFrames)
        EXPECT_GE(system_.find(names::kClick, part), 0);
    EXPECT_GE(system_.find(names::kCalendar, names::kCalendarIcon), 0);
    for (int m = 1; m <= 12; ++m)
        EXPECT_GE(find_system("CALENDAR", std::to_string(m) + "月"), 0) << m;
    for (int d = 1; d <= 31; ++d)
        EXPECT_GE(find_system("CALENDAR", std::to_string(d) + "日"), 0) << d;

    // Title screen: the background and four parts per button.
    const std::string buttons[5] = {"はじめから", "つづきから", "ｃｇモード", "サウンドモード",
                                    "終了"};
    EXPECT_GE(find_system("スタート画面", "レイヤー8"), 0);
    // Five buttons times four suffixes make twenty named lookups, the empty suffix being the
    // button's plain name.
    for (const std::string& b : buttons)
        for (const char* suffix : {"", "(通常)", "(青)", "(赤)"})
            EXPECT_GE(find_system("スタート画面", b + suffix), 0) << b << suffix;

    // Screens whose pictures follow their first one in archive order.
    struct Block {
        const char* name;
        const char* part;
        int followers;
    };
    // Each block's last follower, the first picture's index plus the count, must exist and decode;
    // for the gallery background that is its index plus 79.
    for (const Block& b :
         {Block{"cgメニュー", "背景", 79}, Block{"cg選択メニュー", "背景", 21},
          Block{"サウンドメニュー", "背景", 25}, Block{"サウンドボタン", "タイトルに戻る", 99}}) {
        const int first = find_system(b.name, b.part);
        ASSERT_GE(first, 0) << b.name;
        // Checked first, so the load below never receives an index past the archive's end.
        ASSERT_LT(static_cast<uint32_t>(first + b.followers), system_.entry_count()) << b.name;
        graphics::Picture p;
        EXPECT_TRUE(p.load_index(system_, static_cast<uint32_t>(first + b.followers))) << b.name;
    }
    // Roles that need a real area: the back buttons, the slots, the music items.
    const int gallery = find_system("cgメニュー", "背景");
    // Offsets count from the gallery background's index.
    for (int i : {5, 36, 41, 46, 51, 56, 11, 16, 21, 26, 31})
        EXPECT_GT(rect_of(static_cast<uint32_t>(gallery + i)).width(), 20)
            << "gallery picture " << i;
    const int music = find_system("サウンドボタン", "タイトルに戻る");
    // Music items are every fourth entry after the button: item 1 is at +4 and item 24 at +96,
    // inside the 99 followers checked above.
    for (int i = 1; i <= 24; ++i)
        EXPECT_GT(rect_of(static_cast<uint32_t>(music + 4 * i)).width(), 100) << "music item " << i;

    // The eye-catch panels in both archives.
    for (const char* day : {"一日目", "二日目", "三日目"}) {
        EXPECT_GE(find_system("パネル", day), 0) << day;
        graphics::Picture p;
        // The same day panels must also load from the scene archive.
        EXPECT_GE(p.load_named(scene_, sjis("パネル"), sjis(day)), 0) << day;
    }
}

TEST_F(GameFolder, NamesCompareAsTheirShiftJisBytes) {
    const struct {
        const char* utf8;
        const char* sjis;
    } rows[] = {
        {"スタート画面", "\x83\x58\x83\x5e\x81\x5b\x83\x67\x89\xe6\x96\xca"},
        {"cgメニュー", "cg\x83\x81\x83\x6a\x83\x85\x81\x5b"},
        {"サウンドボタン", "\x83\x54\x83\x45\x83\x93\x83\x68\x83\x7b\x83\x5e\x83\x93"},
        {"パネル", "\x83\x70\x83\x6c\x83\x8b"},
    };
    for (const auto& r : rows) {
        // The helper must produce exactly these bytes, and a lookup by those bytes with no part
        // must find an entry.
        EXPECT_EQ(sjis(r.utf8), r.sjis) << r.utf8;
        EXPECT_GE(system_.find(r.sjis, std::nullopt), 0) << r.utf8;
    }
}

TEST_F(GameFolder, ContentTablesNamePicturesAndSoundsThatExist) {
    toml::table content;
    ASSERT_NO_THROW(content = toml::parse_file(kGame + "/content.toml"));
    const toml::array* faces = content["map"]["face"].as_array();
    ASSERT_NE(faces, nullptr);
    // Exactly 14 face rows, each naming a picture and part in the system archive.
    EXPECT_EQ(faces->size(), 14u);
    for (const toml::node& f : *faces) {
        const std::string picture = f.as_table()->get("picture")->value_or(std::string());
        const std::string part = f.as_table()->get("part")->value_or(std::string());
        const int i = find_system(picture, part);
        ASSERT_GE(i, 0) << picture << " / " << part;
        // Every face fills the same panel, which holds the caption box.
        EXPECT_EQ(rect_of(static_cast<uint32_t>(i)), (graphics::PixelRect{260, 190, 480, 350}))
            << part;
    }
    EXPECT_EQ(content["map"]["captions"].as_array()->size(), 8u);
    EXPECT_EQ(content["gallery"]["groups"].as_array()->size(), 11u);
    // One flag per gallery group; a group number of 11 or more throws from at() and fails the
    // test.
    std::vector<bool> group_used(11);
    for (const toml::node& n : *content["gallery"]["picture"].as_array()) {
        const toml::table& row = *n.as_table();
        auto ref = [&](const char* key) {
            return std::pair{row[key]["name"].value_or(std::string()),
                             row[key]["part"].value_or(std::string())};
        };
        const auto [full_name, full_part] = ref("full");
        graphics::Picture p;
        EXPECT_GE(p.load_named(scene_, sjis(full_name), sjis(full_part)), 0) << full_part;
        EXPECT_GE(find_system(ref("thumbnail").first, ref("thumbnail").second), 0) << full_part;
        EXPECT_GE(find_system(ref("locked").first, ref("locked").second), 0) << full_part;
        for (const toml::node& g : *row["groups"].as_array())
            group_used.at(static_cast<size_t>(*g.value<int64_t>())) = true;
    }
    // Group 5 is not required to be used by any picture.
    for (int g : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10})
        EXPECT_TRUE(group_used[static_cast<size_t>(g)]) << "group " << g;

    audio::SoundArchive se, voice, extra;
    ASSERT_TRUE(se.open(kGame + "/SE/SE_b.vbd", 1));
    ASSERT_TRUE(voice.open(kGame + "/voice/sound_b.vbd", 1));
    ASSERT_TRUE(extra.open(kGame + "/voice/up_b.vbd", 1));
    EXPECT_TRUE(se.select_by_name(sjis(content["jingle"]["se"].value_or(std::string()))));
    EXPECT_TRUE(se.select_by_name(sjis(content["dialog"]["se_sample"].value_or(std::string()))));
    EXPECT_TRUE(
        voice.select_by_name(sjis(content["dialog"]["voice_sample"].value_or(std::string()))));
    // The first extra-voice row must point at the up_b archive and name an entry inside it.
    const toml::table& row = *content["voice"]["extra"].as_array()->get(0)->as_table();
    EXPECT_EQ(row["archive"].value_or(std::string()), "voice/up_b.vbd");
    EXPECT_TRUE(extra.select_by_name(sjis(row["entry"].value_or(std::string()))));
}

// The statements of the scenario source: the mnemonic and its operands, strings without
// their quotes (no escapes are needed by what these tests look at).
struct Statement {
    // The first token of the line.
    std::string mnemonic;
    std::vector<std::string> operands;
};

// Reads the sample's scenario source, one statement per line: for example `SE 0, "name"` gives
// mnemonic SE and operands "0" and "name".
std::vector<Statement> statements() {
    std::vector<Statement> out;
    std::istringstream in(text_of(std::string(LV_SAMPLE_DIR) + "/scenario/story.lvs"));
    std::string line;
    while (std::getline(in, line)) {
        Statement st;
        size_t i = 0;
        // A semicolon outside quotes ends the statement and the rest of the line is ignored; one
        // inside quotes is skipped with the string.
        while (i < line.size() && line[i] != ';') {
            if (line[i] == ' ' || line[i] == ',' || line[i] == '\t') {
                ++i;
                continue;
            }
            std::string token;
            if (line[i] == '"') {
                // An unclosed quote takes the rest of the line as the token and ends the line.
                const size_t close = line.find('"', i + 1);
                token = line.substr(i + 1, close - i - 1);
                i = close == std::string::npos ? line.size() : close + 1;
            } else {
                // An unquoted token runs up to a space, comma or semicolon.
                while (i < line.size() && line[i] != ' ' && line[i] != ',' && line[i] != ';')
                    token += line[i++];
            }
            if (st.mnemonic.empty())
                st.mnemonic = token;
            else
                st.operands.push_back(token);
        }
        // Blank and comment-only lines give no statement.
        if (!st.mnemonic.empty()) out.push_back(st);
    }
    return out;
}

TEST_F(GameFolder, ScenarioNamesOnlyWhatTheArchivesHold) {
    const std::vector<Statement> script = statements();
    ASSERT_GT(script.size(), 100u);
    audio::SoundArchive se, voice, extra;
    ASSERT_TRUE(se.open(kGame + "/SE/SE_b.vbd", 1));
    ASSERT_TRUE(voice.open(kGame + "/voice/sound_b.vbd", 1));
    ASSERT_TRUE(extra.open(kGame + "/voice/up_b.vbd", 1));
    int effects = 0, voices = 0, pictures = 0;
    for (const Statement& st : script) {
        const auto& op = st.operands;
        // Only the two-operand form is checked, its second operand being the effect's name.
        if (st.mnemonic == "SE" && op.size() == 2) {
            ++effects;
            EXPECT_TRUE(se.select_by_name(sjis(op[1]))) << op[1];
        } else if (st.mnemonic == "VOICE" && op.size() == 2) {
            // Each VOICE lands on the entry of exactly that name (no earlier entry shares
            // the prefix).
            ++voices;
            const std::string name = sjis(op[1]);
            // The main voice archive is tried first; a name it lacks must be in the extra archive.
            audio::SoundArchive& a = voice.select_by_name(name) ? voice : extra;
            ASSERT_TRUE(a.select_by_name(name)) << op[1];
            // current() - 1 indexes the entry just selected, whose name must equal the requested
            // one and not merely begin with it.
            EXPECT_EQ(a.entries()[static_cast<size_t>(a.current() - 1)].name, name);
        } else if (st.mnemonic == "LOAD_PICTURE" && op.size() >= 3) {
            ++pictures;
            // With four or more operands the name joins the first two strings with "・" and the
            // part is the third; `LOAD_PICTURE 0, "A", "B", "C"` loads name "A・B", part "C".
            const std::string name = op.size() >= 4 ? op[1] + "・" + op[2] : op[1];
            const std::string& part = op.size() >= 4 ? op[3] : op[2];
            graphics::Picture p;
            EXPECT_GE(p.load_named(scene_, sjis(name), sjis(part)), 0) << name << " / " << part;
        }
    }
    EXPECT_GT(effects, 5);
    EXPECT_GT(voices, 10);
    EXPECT_GT(pictures, 20);
}

// The sample is also the runtime's whole-game check, so its story uses every
// instruction, every system call and every special effect, font size and speed.
TEST(SampleStory, UsesEveryInstructionAndMode) {
    // Records each mnemonic, the mnemonic with its first operand, and for SPECIAL_EFFECT also the
    // second; `SPECIAL_EFFECT 2, 1` adds "SPECIAL_EFFECT", "SPECIAL_EFFECT 2" and "SPECIAL_EFFECT
    // 2 1".
    std::set<std::string> used;
    for (const Statement& st : statements()) {
        used.insert(st.mnemonic);
        if (!st.operands.empty()) used.insert(st.mnemonic + " " + st.operands[0]);
        if (st.mnemonic == "SPECIAL_EFFECT" && st.operands.size() >= 2)
            used.insert(st.mnemonic + " " + st.operands[0] + " " + st.operands[1]);
    }
    for (const char* mnemonic : {"NOP",
                                 "CLEAR_CHOICES",
                                 "ADD_CHOICE",
                                 "WAIT_CHOICE",
                                 "PRESET",
                                 "LOAD_PICTURE",
                                 "DRAW",
                                 "SPECIAL_EFFECT",
                                 "TRANSITION_SPEED",
                                 "SET_FONT",
                                 "TEXT",
                                 "BGM",
                                 "BGM_STOP",
                                 "SE",
                                 "VOICE",
                                 "WAIT",
                                 "CLICK_WAIT",
                                 "PUSH",
                                 "DROP",
                                 "PUSH_FLAG",
                                 "POP_FLAG",
                                 "PUSH_PERSISTENT",
                                 "POP_PERSISTENT",
                                 "ADD",
                                 "SUB",
                                 "EQUAL",
                                 "GREATER",
                                 "LESS",
                                 "AND",
                                 "OR",
                                 "NOT",
                                 "IF_TRUE",
                                 "IF_FALSE",
                                 "GOTO_LABEL",
                                 "CALL_LABEL",
                                 "RETURN_LABEL",
                                 "SYSTEM_CALL",
                                 "END"})
        EXPECT_TRUE(used.count(mnemonic)) << mnemonic;
    // System calls 0 to 10 must each appear at least once.
    for (int sub = 0; sub <= 10; ++sub)
        EXPECT_TRUE(used.count("SYSTEM_CALL " + std::to_string(sub))) << "system call " << sub;
    for (int kind = 0; kind <= 3; ++kind)
        EXPECT_TRUE(used.count("SPECIAL_EFFECT " + std::to_string(kind)))
            << "special effect " << kind;
    EXPECT_TRUE(used.count("SPECIAL_EFFECT 2 0")) << "fade to black";
    EXPECT_TRUE(used.count("SPECIAL_EFFECT 2 1")) << "fade to white";
    // Font settings 0, 1, 2, -1 and -2 must each appear at least once.
    for (int size : {0, 1, 2, -1, -2})
        EXPECT_TRUE(used.count("SET_FONT " + std::to_string(size))) << size;
    // Transition speeds 0 to 5 must each appear at least once.
    for (int speed = 0; speed <= 5; ++speed)
        EXPECT_TRUE(used.count("TRANSITION_SPEED " + std::to_string(speed))) << speed;
}

TEST_F(GameFolder, AnimationsAndMusicAreWhereTheRuntimePlaysThem) {
    std::vector<std::string> archives = {"anime_c"};
    for (const std::string& f : ending_files()) archives.push_back(f + "_c");
    for (const std::string& a : archives) {
        graphics::AnimeArchive archive;
        ASSERT_TRUE(archive.open(kGame + "/anime/" + a + ".pcd"))
            << a << ": " << archive.error_text();
        // Only the first animation of each archive is checked.
        const graphics::AnimeHeader& e = archive.entries().at(0);
        if (a == "anime_c") {
            EXPECT_EQ(e.name, "LOGO");
        }
        ASSERT_GT(e.frame_count, 0u) << a;
        for (uint32_t t : e.frame_times)
            EXPECT_GT(t, 0u) << a << ": a zero time would end it early";
        // Each part must load with one frame entry for each of the animation's frames.
        for (uint32_t p = 0; p < e.part_count; ++p) {
            graphics::Picture picture;
            std::vector<graphics::AnimeFrameEntry> frames;
            EXPECT_TRUE(archive.load_part(0, static_cast<int>(p), picture, frames))
                << a << " part " << p << ": " << archive.error_text();
            EXPECT_EQ(frames.size(), e.frame_count) << a;
        }
    }
    for (int i = 0; i < 25; ++i) {
        const std::string file = (i < 10 ? "midi/M0" : "midi/M") + std::to_string(i) + ".mid";
        const std::vector<uint8_t> d = bytes_of(file);
        // More than 22 bytes covers the 14-byte file header and the first 8-byte track header that
        // are read below.
        ASSERT_GT(d.size(), 22u) << file;
        EXPECT_EQ(std::string(d.begin(), d.begin() + 4), "MThd") << file;
        // Format and track count are big-endian 16-bit values at offsets 8 and 10.
        const int format = persist::load_u16_be(&d[8]), tracks = persist::load_u16_be(&d[10]);
        EXPECT_TRUE(format == 0 || format == 1) << file;
        // The first track states the tempo at tick 0 (the player starts from 1000000 us).
        EXPECT_EQ(std::string(d.begin() + 14, d.begin() + 18), "MTrk") << file;
        // Bytes 22 to 60, or to the file's end, are the start of the first track's events, where
        // the tempo event must appear.
        const std::string first(d.begin() + 22, d.begin() + std::min<size_t>(d.size(), 60));
        EXPECT_NE(first.find("\xFF\x51\x03"), std::string::npos) << file;
        // Chunks follow the file header from offset 14, each a 4-byte tag, a 4-byte big-endian
        // length and that many bytes; only the first tag is compared.
        size_t at = 14;
        int chunks = 0, notes = 0;
        while (at + 8 <= d.size()) {
            const uint32_t n = persist::load_u32_be(&d[at + 4]);
            // A chunk whose length runs past the file stops the check for this file before the
            // track is walked.
            ASSERT_LE(at + 8 + n, d.size()) << file;
            notes += walk_track(std::span<const uint8_t>(d.data() + at + 8, n), file);
            at += 8 + n;
            ++chunks;
        }
        // No stray bytes shorter than a chunk header may follow the last chunk.
        EXPECT_EQ(at, d.size()) << file;
        EXPECT_EQ(chunks, tracks) << file;
        EXPECT_GT(notes, 50) << file;
    }
}

}  // namespace
}  // namespace lv

#endif  // LV_GAME_DIR
