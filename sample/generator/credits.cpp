/*
 * Holds the ending's fixed credit table and lays out each credit's words on the screen. Pictures
 * alternate sides by index, and the words go into the space beside the picture. credit_lines
 * measures every line with the given TextPainter, so the caller gets final positions and widths
 * without measuring again.
 */
#include "credits.h"

#include <algorithm>
#include <string_view>

namespace sample {

namespace {

// The words' area: beside the picture (400 wide, at 30 or 210), top at 60.
constexpr int kWordsTop = 60;
// Used to place the words just right of a picture that stands on the left.
constexpr int kPictureWidth = 400;

}  // namespace

// The table is a function-local static, built on the first call, so the returned reference stays
// valid for the whole run.
const std::vector<Credit>& credits() {
    static const std::vector<Credit> list = {
        {"00_c.pcd", "", "", ""},
        {"01_c.pcd", "背景:港", "出演", "ミナ"},
        {"02_c.pcd", "背景:灯台", "出演", "ソラ"},
        {"03_c.pcd", "背景:祖母の家", "出演", "祖母\nマスター"},
        {"04_c.pcd", "イベント:港の再会", "シナリオ", "サンプル\n制作班"},
        {"05_c.pcd", "背景:喫茶店", "背景", "すべて\nコードで描画"},
        {"06_c.pcd", "イベント:灯台の少女", "人物", "すべて\nコードで描画"},
        {"07_c.pcd", "背景:神社", "音楽", "自動作曲\n二十五曲"},
        {"09_c.pcd", "イベント:浜辺の貝殻", "効果音", "合成音"},
        {"10_c.pcd", "イベント:夜の縁側", "声", "フォルマント\n合成"},
        {"11_c.pcd", "背景:商店街", "スクリプト", "lvtool asm"},
        {"12_c.pcd", "背景:坂道", "画像", "lvtool\npack-image"},
        {"13_c.pcd", "背景:駅", "音声", "lvtool\npack-sound"},
        {"14_c.pcd", "イベント:神社の桜", "アニメーション", "lvtool\npack-anime"},
        {"14_2_c.pcd", "背景:夜の港", "協力", "港町の\nみなさん"},
        {"15_c.pcd", "イベント:灯台の灯", "そして", "遊んでくれた\nあなた"},
        {"20_c.pcd", "背景:港の夕暮れ", "制作", "サンプルゲーム\n制作班"},
        {"21_c.pcd", "イベント:二度目の約束", "", "また、\nこの町で。"},
        {"last_c.pcd", "", "", ""},
    };
    return list;
}

// An index past the end gives false, and so does a row whose picture text is empty, such as the
// first and last rows.
bool credit_has_picture(size_t index) {
    return index < credits().size() && *credits()[index].picture;
}

// Even indices put the picture at 210 and odd ones at 30. The index is not checked against the
// table.
int credit_picture_x(size_t index) {
    return index % 2 == 0 ? 210 : 30;
}

std::vector<CreditLine> credit_lines(size_t index, TextPainter& text) {
    const Credit& credit = credits()[index];
    // Left of the picture when it stands on the right, else right of it.
    const int picture_x = credit_picture_x(index);
    // Example: index 0 gives picture_x 210, which is above 120, so the words start at x 20. Index
    // 1 gives 30, so they start at 30 + 400 + 20 = 450.
    const int x =
        picture_x > kCreditMargin + 100 ? kCreditMargin : picture_x + kPictureWidth + kCreditMargin;
    const TextStyle role{18, Face::Gothic, rgb(0xBFD0E0)};
    const TextStyle name{24, Face::Mincho, rgb(0xFFFFFF)};
    std::vector<CreditLine> lines;
    auto add = [&](std::string_view words, const TextStyle& style, int y) {
        lines.push_back({std::string(words), style, x, y, text.measure(words, style)});
    };
    // The role sits at y 170 and the name's lines start at y 200, each 32 pixels lower than the
    // last.
    if (*credit.role) add(credit.role, role, kWordsTop + 110);
    const std::string_view who = credit.name;
    int y = kWordsTop + 140;
    // Looping while start <= size makes an empty name still give one empty line and a trailing
    // "\n" give a final empty line. Example: "祖母\nマスター" gives lines at y 200 and 232.
    for (size_t start = 0; start <= who.size();) {
        const size_t end = std::min(who.find('\n', start), who.size());
        add(who.substr(start, end - start), name, y);
        y += 32;
        start = end + 1;
    }
    return lines;
}

}  // namespace sample
