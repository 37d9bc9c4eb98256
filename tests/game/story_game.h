#pragma once
// Throw-away game folders for the story's end-to-end tests: a small system archive with
// the message window, name plate, text areas, choice boxes and click icon; a scene
// archive with two backgrounds, a character, an event picture and an eye-catch panel;
// optionally a voice archive of three entries; a content file; the settings; and the
// scenario assembled from the test's source.
#include <string>
#include <vector>

#include "support/state_json.h"

namespace lv::test::story {

// Scene picture names (UTF-8; the archive holds them in Shift-JIS with ".bmp").
inline constexpr const char* kSea = "海";                 // a gradient background
inline constexpr const char* kRoom = "部屋";              // a checked background
inline constexpr const char* kHana = "ハナ";              // the character, pose "笑顔"
inline constexpr const char* kEventPicture = "イベント";  // part "夕日"
inline constexpr const char* kPanelPart = "一日目";       // eye-catch panel "パネル"

// A horizontal shake over the room with one spoken line.
inline constexpr const char* kShakeScene = R"(
label 0
    LOAD_PICTURE 0, "部屋"
    TRANSITION_SPEED 0
    DRAW
    SPECIAL_EFFECT 0, "1"
    TEXT "ハナ「きゃっ！」"
    CLICK_WAIT
    END
)";

// Two lines over the sea with ハナ: one spoken, one narrated, each ending in a click wait.
inline constexpr const char* kTwoLinesScene = R"(
label 0
    LOAD_PICTURE 0, "海"
    LOAD_PICTURE 1, "ハナ", "笑顔", "NO NAME"
    TRANSITION_SPEED 0
    DRAW
    TEXT "ハナ「こんにちは、海がきれいだね」"
    CLICK_WAIT
    TEXT "波の音が聞こえる。"
    CLICK_WAIT
    END
)";

// Speakers: ハナ and ・ハナ・ (the character), 僕 (no voice).
extern const char* const kDefaultContent;

struct GameOptions {
    int message_speed = 2;
    int effect_speed = 2;
    bool voices = false;        // voice/sound_b.vbd with entries V1, V2, V3
    bool extra_voices = false;  // voice/up_b.vbd with entry X1
    bool audible = false;       // the mixer lines at full volume (0, silent, when not)
    std::string content = kDefaultContent;
};

// Makes a fresh game folder and returns its path.
std::string make_game(const std::string& name, const std::string& scenario,
                      const GameOptions& options = {});

using test::json_int;
using test::json_value;

}  // namespace lv::test::story
