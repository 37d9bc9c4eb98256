// How the sample's build names voice entries from the scenario: the archive order must be
// the order lines are spoken, so a scenario that would break it stops the build.
#include <gtest/gtest.h>

#include <stdexcept>

#include "content.h"
#include "support/game_folder.h"

namespace sample {
namespace {

// "僕" is listed as unvoiced, so its lines never take an entry. UP0001 is the extra entry, which
// may carry only one line.
Content tables() {
    Content c;
    c.speaker_names = {"ミナ", "ソラ", "・ソラ・", "僕"};
    c.unvoiced = {"僕"};
    c.extra_voice_entry = "UP0001";
    return c;
}

// Writes the source as story.lvs in a fresh temporary folder and returns only the voiced lines the
// reader collected.
std::vector<VoicedLine> voiced(const std::string& source) {
    const std::string dir = lv::test::make_temp_dir("lv_voice_order");
    lv::test::write_file(dir + "/story.lvs", source);
    return read_script(dir + "/story.lvs", tables()).voiced;
}

TEST(VoiceOrder, NamesEntriesInSpokenOrder) {
    const std::vector<VoicedLine> v = voiced(R"(label 0
    TEXT "僕「unvoiced」"          ; speaker without a voice
    VOICE 0, "A"
    TEXT "ミナ「はい」"
    TEXT "ミナは笑った。"         ; a name but no bracket: narration
    TEXT "・ソラ・「……」"
    SYSTEM_CALL "10"
    TEXT "『ラジオ』"             ; narration with a voice
    TEXT "ただの地の文"
label 1
    VOICE 0, "B"
    TEXT "ソラ「こんにちは」"
    VOICE 0, "UP0001"
    TEXT "ソラ「また会えたね」"
)");
    struct Row {
        const char* entry;
        bool extra;
        const char* speaker;
        const char* text;
    };
    // Lines after one VOICE take suffixes: "A", then "A.2", then "A.3". Narration without brackets
    // takes none, and neither does the unvoiced speaker. A SYSTEM_CALL between voiced lines does
    // not end the run of suffixes.
    const Row rows[] = {
        {"A", false, "ミナ", "はい"},
        {"A.2", false, "・ソラ・", "……"},
        {"A.3", false, "", "『ラジオ』"},
        {"B", false, "ソラ", "こんにちは"},
        {"UP0001", true, "ソラ", "また会えたね"},
    };
    ASSERT_EQ(v.size(), std::size(rows));
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].entry, rows[i].entry) << i;
        EXPECT_EQ(v[i].extra, rows[i].extra) << i;
        EXPECT_EQ(v[i].speaker, rows[i].speaker) << i;
        EXPECT_EQ(v[i].text, rows[i].text) << i;
    }
    EXPECT_EQ(v[3].line, 12);
}

TEST(VoiceOrder, RefusesScenariosWhoseOrderWouldDrift) {
    const struct {
        const char* what;
        const char* source;
        const char* message;
    } cases[] = {
        {"a voiced line with no VOICE in its label",
         "label 0\n VOICE 0, \"A\"\n TEXT \"ミナ「1」\"\nlabel 1\n TEXT \"ミナ「2」\"\n",
         ":5: a voiced line"},
        {"a VOICE that names nothing", "label 0\n VOICE 0, \"A\"\n TEXT \"僕「1」\"\nlabel 1\n",
         ":2: VOICE \"A\""},
        {"two lines on the extra voice",
         "label 0\n VOICE 0, \"UP0001\"\n TEXT \"ソラ「1」\"\n TEXT \"ソラ「2」\"\n",
         ":4: only one line"},
    };
    // read_script must throw runtime_error; reaching ADD_FAILURE means the scenario was accepted.
    for (const auto& c : cases) {
        try {
            voiced(c.source);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace sample
