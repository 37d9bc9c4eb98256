// The sample's messages as the message window lays them out: no line that the window's
// width broke may start with a closing mark or a small kana. The layout has no rule that
// keeps them off the start of a line, so the scenario's text has to.
#ifdef LV_GAME_DIR
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "credits.h"
#include "graphics/image_archive.h"
#include "graphics/surface.h"
#include "persist/settings.h"
#include "persist/shift_jis.h"
#include "scene/message_overlay.h"
#include "text/text_renderer.h"
#include "text_painter.h"

namespace {

// Cell height of the message font for each SET_FONT value; a setting holds for the next
// message only.
const std::map<int, int> kHeightForSetFont = {{0, 23}, {1, 32}, {2, 48}, {-1, 17}, {-2, 14}};

// Marks that must not begin a line the width broke (Shift-JIS is compared as UTF-8 here).
const std::vector<std::string> kNoLineStart = {"。", "、", "」", "』", "）", "！", "？",
                                               "ゃ", "ゅ", "ょ", "っ", "ぁ", "ぃ", "ぅ",
                                               "ぇ", "ぉ", "ャ", "ュ", "ョ", "ッ"};

// The message the window shows: a speaker's line loses the name and its quotes.
std::string shown_message(const std::string& text) {
    const std::string open = "「", close = "」";
    const size_t at = text.find(open, 1);
    if (at == std::string::npos || at > 36 || text.find('\n') < at || !text.ends_with(close) ||
        at + open.size() > text.size() - close.size())
        return text;
    return text.substr(at + open.size(), text.size() - close.size() - at - open.size());
}

std::string_view trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The operand of a `SET_FONT N` line.
std::optional<int> set_font_operand(std::string_view line) {
    line = trimmed(line);
    if (!line.starts_with("SET_FONT ")) return std::nullopt;
    line.remove_prefix(9);
    int value = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec != std::errc() || end != line.data() + line.size()) return std::nullopt;
    return value;
}

// The quoted text of a `TEXT "..."` line, its "\n" escapes made line feeds.
std::optional<std::string> text_operand(std::string_view line) {
    line = trimmed(line);
    if (!line.starts_with("TEXT \"") || line.size() < 7 || !line.ends_with('"'))
        return std::nullopt;
    const std::string_view quoted = line.substr(6, line.size() - 7);
    std::string out;
    for (size_t i = 0; i < quoted.size(); ++i) {
        if (quoted.substr(i, 2) == "\\n") {
            out += '\n';
            ++i;
        } else {
            out += quoted[i];
        }
    }
    return out;
}

TEST(SampleText, NoLineBrokenByTheWidthStartsWithAClosingMarkOrASmallKana) {
    lv::graphics::ImageArchive system;
    ASSERT_TRUE(system.open(std::string(LV_GAME_DIR) + "/Image/sys_c.pcd"));
    lv::scene::MessageOverlay overlay;
    overlay.load(system);
    const lv::platform::Rect area = overlay.message_text_rect();
    ASSERT_GT(area.w, 0);

    lv::graphics::Surface screen(640, 480);
    lv::text::TextRenderer text;
    text.set_target(&screen);
    const std::string face(lv::persist::kDefaultFontFace);
    for (const auto& [value, height] : kHeightForSetFont)
        ASSERT_TRUE(text.define_font(height, face, 0, value + 10));

    std::ifstream in(std::string(LV_SAMPLE_DIR) + "/scenario/story.lvs");
    ASSERT_TRUE(in);
    int font = 0, checked = 0;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const auto size = set_font_operand(line)) {
            font = *size;
            continue;
        }
        const auto quoted = text_operand(line);
        if (!quoted) continue;
        const std::string utf8 = shown_message(*quoted);
        const auto sjis = lv::persist::utf8_to_sjis(utf8);
        ASSERT_TRUE(sjis) << "line " << number;
        text.select_font(font + 10);
        const int height = kHeightForSetFont.at(font);
        font = 0;
        ++checked;
        // Each call lays out one line; it stops at the first character that did not fit
        // (a break made by the width) or behind a line feed.
        size_t start = 0;
        while (start < sjis->size()) {
            const std::string rest = sjis->substr(start);
            const uint32_t end = text.draw_text(area.x, area.y, area.w, height, rest);
            if (end == 0 || end > rest.size()) break;
            start += end;
            if ((*sjis)[start - 1] == '\n') continue;
            const std::string next = lv::persist::sjis_to_utf8_lossy(sjis->substr(start));
            for (const auto& mark : kNoLineStart)
                EXPECT_NE(next.rfind(mark, 0), 0u)
                    << "story.lvs line " << number << ": a line starts with " << mark << ": "
                    << utf8;
        }
    }
    EXPECT_GT(checked, 50);
}

// The ending's credits are laid out by hand: no line may start with what may not begin a
// line (the long vowel mark included, which a message may carry over), and every line
// keeps its margin from the screen's edges and from the picture beside it.
TEST(SampleText, CreditLinesKeepTheirMarginsAndStartWell) {
    std::vector<std::string> no_start = kNoLineStart;
    for (const char* mark : {"ー", "ァ", "ィ", "ゥ", "ェ", "ォ", "・", "…"})
        no_start.push_back(mark);
    sample::TextPainter text;
    int lines = 0;
    for (size_t i = 0; i < sample::credits().size(); ++i) {
        if (!sample::credit_has_picture(i)) continue;
        const int picture_left = sample::credit_picture_x(i), picture_right = picture_left + 400;
        for (const sample::CreditLine& line : sample::credit_lines(i, text)) {
            ++lines;
            const std::string where = sample::credits()[i].file + std::string(": ") + line.text;
            ASSERT_FALSE(line.text.empty()) << where;
            for (const auto& mark : no_start) EXPECT_NE(line.text.rfind(mark, 0), 0u) << where;
            EXPECT_GT(line.width, 0) << where;
            EXPECT_GE(line.x, sample::kCreditMargin) << where;
            EXPECT_LE(line.x + line.width, 640 - sample::kCreditMargin) << where;
            EXPECT_TRUE(line.x + line.width + sample::kCreditMargin <= picture_left ||
                        line.x >= picture_right + sample::kCreditMargin)
                << where;
        }
    }
    EXPECT_GT(lines, 30);
}

}  // namespace
#endif  // LV_GAME_DIR
