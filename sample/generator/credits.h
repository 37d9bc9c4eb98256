#pragma once
// The ending's credits: which archive shows which picture, role and name, and where their
// words stand on the screen.
#include <cstddef>
#include <string>
#include <vector>

#include "text_painter.h"

namespace sample {

struct Credit {
    const char* file;
    const char* picture;  // "背景:..." or "イベント:..." or empty
    const char* role;
    const char* name;  // lines broken by hand at "\n", where the words allow it
};

const std::vector<Credit>& credits();

// The words stand beside the picture: at least this far from the screen's edges.
inline constexpr int kCreditMargin = 20;

// One line of a credit's words as the ending shows it once it has settled, in screen
// pixels: its cell's top-left corner and width.
struct CreditLine {
    std::string text;
    TextStyle style;
    int x = 0, y = 0, width = 0;
};

// Whether credit `index` shows a picture (the first and last show a title instead).
bool credit_has_picture(size_t index);
// The picture's left edge on the screen, and the lines of its words.
int credit_picture_x(size_t index);
std::vector<CreditLine> credit_lines(size_t index, TextPainter& text);

}  // namespace sample
