/*
 * Draws every system picture (map, message window, choices, click icon, calendar, panels, title,
 * gallery and music room) and every scene picture, and collects them as ImageArchiveEntry values
 * in the order they are added. The Archive wrapper converts names to Shift-JIS, records each
 * picture's screen rectangle and returns its index. The order of add calls is itself data, because
 * the runtime finds some pictures by index. expect() and the per-screen count checks therefore
 * throw when a section would land in the wrong slot. build_system_pictures calls the sections in a
 * fixed order; build_scene_pictures draws from the scenery module.
 */
#include "interface.h"

#include <cmath>
#include <stdexcept>

#include "music.h"
#include "random.h"
#include "scenery.h"
#include "sjis_name.h"

namespace sample {
namespace {

using lv::authoring::ImageArchiveEntry;

constexpr int W = 640, H = 480;

// Adds a picture under (name, part) whose top-left lies at (left, top) on the canvas.
// Pictures are zlib containers: they decode fast and keep the folder small.
class Archive {
  public:
    // The entry's rectangle is the top-left corner plus the canvas size. An empty part is stored
    // as "NO NAME". The returned value is the new entry's index.
    size_t add(const std::string& name, const std::string& part, const Canvas& c, int left,
               int top) {
        ImageArchiveEntry e;
        e.name = archive_name(name);
        e.part_name = part.empty() ? "NO NAME" : sjis(part);
        e.rect = {left, top, left + c.width(), top + c.height()};
        e.pixels = c.pixels();
        e.format_id = 1;
        e.level = 6;
        entries.push_back(std::move(e));
        return entries.size() - 1;
    }
    size_t size() const { return entries.size(); }
    // The next entry must land at `index`; the runtime finds some pictures by index.
    void expect(size_t index, const char* what) const {
        if (entries.size() != index)
            throw std::runtime_error(std::string(what) + " would be entry " +
                                     std::to_string(entries.size()) + ", not " +
                                     std::to_string(index));
    }
    std::vector<ImageArchiveEntry> entries;
};

// A fully transparent canvas. Many of these only reserve a slot or mark a rectangle and are never
// meant to show.
Canvas blank(int w, int h) {
    return Canvas(w, h, {0, 0, 0, 0});
}

// A rounded button with a centred label.
Canvas button(int w, int h, const std::string& label, Colour fill, Colour border, Colour ink,
              TextPainter& text, int size = 20) {
    Canvas c = blank(w, h);
    c.rounded_rect(1, 1, w - 1, h - 1, h / 2.5, fill);
    c.rounded_frame(2, 2, w - 2, h - 2, h / 2.5 - 1, 2, border);
    TextStyle s{size, Face::Gothic, ink};
    text.draw_centred(c, label, w / 2.0, (h - size) / 2.0, s);
    return c;
}

struct ButtonLook {
    Colour fill, border, ink;
};
const ButtonLook kNormal{rgb(0x1E3350, 0.85), rgb(0xC9D8E8), rgb(0xFFFFFF)};
const ButtonLook kHover{rgb(0x2F6DA8, 0.95), rgb(0xFFFFFF), rgb(0xFFFFFF)};
const ButtonLook kPress{rgb(0xB8473C, 0.95), rgb(0xFFE0C0), rgb(0xFFFFFF)};
const ButtonLook kOff{rgb(0x555555, 0.7), rgb(0x888888), rgb(0xAAAAAA)};

Canvas button(int w, int h, const std::string& label, const ButtonLook& look, TextPainter& text,
              int size = 20) {
    return button(w, h, label, look.fill, look.border, look.ink, text, size);
}

// Fills the full screen with a gradient, nine faint circles along the bottom whose offsets cycle
// with i % 3 and i % 4, an inset frame, and the title at (40, 14).
Canvas screen_backdrop(Colour top, Colour bottom, const std::string& title, TextPainter& text) {
    Canvas c(W, H);
    c.vertical_gradient({top, bottom}, 0, H);
    for (int i = 0; i < 9; ++i)
        c.circle({40.0 + i * 75, 470.0 - (i % 3) * 12}, 30 + (i % 4) * 8, rgb(0xFFFFFF, 0.04));
    c.rounded_frame(12, 12, W - 12, H - 12, 14, 2, rgb(0xFFFFFF, 0.5));
    TextStyle s{24, Face::Mincho, rgb(0xFFFFFF)};
    s.shadow = 2;
    text.draw(c, title, 40, 14, s);
    return c;
}

// ---- The message window, choices, click icon and calendar -----------------------------

const Colour kWindowFill = rgb(0x101C33, 0.78);
const Colour kWindowEdge = rgb(0xE8EEF6, 0.9);

// Adds eight entries, which build_system_pictures expects at 42..49: plain window, balloon, name
// plate, the name text rectangle, the message text rectangle and three choice rectangles.
void add_text_parts(Archive& a, TextPainter& text) {
    // Plain window (20, 330)-(620, 470).
    Canvas plain = blank(600, 140);
    plain.rounded_rect(2, 2, 598, 138, 14, kWindowFill);
    plain.rounded_frame(5, 5, 595, 135, 11, 2, kWindowEdge);
    a.add("TEXT", "吹き出しなし", plain, 20, 330);
    // Balloon window: the same with a tail toward the character, (20, 298)-(620, 470).
    Canvas balloon = blank(600, 172);
    // The plain window is drawn 32 pixels lower so the tail fits above it. Placing the balloon at
    // y 298 puts its window at 298 + 32 = 330, the same place as the plain one.
    balloon.draw(plain, 0, 32);
    balloon.polygon({{286, 36}, {334, 36}, {310, 2}}, kWindowFill);
    balloon.line({286, 37}, {310, 4}, 2, kWindowEdge);
    balloon.line({334, 37}, {310, 4}, 2, kWindowEdge);
    a.add("TEXT", "吹き出しあり", balloon, 20, 298);
    // Name plate (30, 294)-(190, 334).
    Canvas plate = blank(160, 40);
    plate.rounded_rect(1, 1, 159, 39, 10, rgb(0x6A3E2A, 0.9));
    plate.rounded_frame(3, 3, 157, 37, 8, 2, rgb(0xF4D9A8));
    a.add("TEXT", "名前", plate, 30, 294);
    // Rectangles the text goes into; their pixels are never drawn.
    a.add("TEXT", "名前文字", blank(140, 28), 40, 300);
    a.add("TEXT", "メッセージ文字", blank(544, 120), 48, 342);
    const char* choices[3] = {"選択肢１", "選択肢２", "選択肢３"};
    // The choice rectangles are at y 340, 380 and 420, 40 pixels apart.
    for (int i = 0; i < 3; ++i) a.add("TEXT", choices[i], blank(540, 36), 40, 340 + 40 * i);
    (void)text;
}

void add_choice_pictures(Archive& a) {
    // Per choice: its frame (never drawn), then the highlight, normal and pressed, drawn
    // at half opacity over the choice's area (x + 23 of its "TEXT" part).
    const char* digits[3] = {"１", "２", "３"};
    // Each choice adds three entries (frame, then 光, then 押), nine in all at 50..58. Choice i
    // therefore has its highlights at 51 + 3i and 52 + 3i.
    for (int i = 0; i < 3; ++i) {
        const int top = 340 + 40 * i;
        Canvas frame = blank(540, 36);
        frame.rounded_frame(2, 2, 538, 34, 8, 1.5, rgb(0xFFFFFF, 0.4));
        a.add("選択", std::string("枠") + digits[i], frame, 40, top);
        for (int pressed = 0; pressed < 2; ++pressed) {
            Canvas bar = blank(536, 32);
            bar.rounded_rect(0, 0, 536, 32, 10, pressed ? rgb(0xFF9A4A) : rgb(0xFFE08A));
            bar.rounded_frame(2, 2, 534, 30, 8, 2, rgb(0xFFFFFF));
            a.add("選択", std::string(pressed ? "押" : "光") + digits[i], bar, 65, top + 2);
        }
    }
}

// Adds 13 frames whose brightness level goes 0..7 and back down to 2, so playing them in order
// rises and falls. k = level / 7 sets the glow opacity from 0.3 to 0.9 and blends the body colour.
void add_click_frames(Archive& a) {
    static const char* parts[13] = {
        "0", "1",          "2",          "3",          "4",          "5",         "6",
        "7", "6 のコピー", "5 のコピー", "4 のコピー", "3 のコピー", "2 のコピー"};
    static const int level[13] = {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2};
    for (int i = 0; i < 13; ++i) {
        const double k = level[i] / 7.0;
        Canvas c = blank(24, 24);
        c.glow({12, 13}, 12, rgb(0xFFD070, 0.3 + 0.6 * k));
        c.rounded_rect(7, 6, 17, 20, 4, mix(rgb(0xC07A30), rgb(0xFFE9A0), k));
        c.rect(8, 4, 16, 6, rgb(0x3A2A20));
        c.rect(8, 20, 16, 22, rgb(0x3A2A20));
        a.add("CLICK", parts[i], c, 588, 438);
    }
}

// Adds 44 entries: the icon, 12 months and 31 days. All months share one position and all days
// another.
void add_calendar(Archive& a, TextPainter& text) {
    Canvas icon = blank(140, 90);
    icon.rounded_rect(2, 6, 138, 88, 8, rgb(0xFFFDF6, 0.95));
    icon.rounded_rect(2, 6, 138, 34, 8, rgb(0xC8473F));
    icon.rect(2, 24, 138, 34, rgb(0xC8473F));
    icon.rounded_frame(3, 7, 137, 87, 7, 2, rgb(0x6A3E2A, 0.8));
    for (int x : {30, 110}) icon.rounded_rect(x - 4, 0, x + 4, 14, 3, rgb(0x555555));
    a.add("CALENDAR", "アイコン", icon, 488, 14);
    TextStyle month{20, Face::Gothic, rgb(0xFFFFFF)};
    for (int m = 1; m <= 12; ++m) {
        Canvas c = blank(120, 24);
        text.draw_centred(c, std::to_string(m) + "月", 60, 2, month);
        a.add("CALENDAR", std::to_string(m) + "月", c, 498, 22);
    }
    TextStyle day{40, Face::Mincho, rgb(0x2A2A3A)};
    for (int d = 1; d <= 31; ++d) {
        Canvas c = blank(120, 50);
        text.draw_centred(c, std::to_string(d) + "日", 60, 4, day);
        a.add("CALENDAR", std::to_string(d) + "日", c, 498, 50);
    }
}

// ---- The map ----------------------------------------------------------------------------

struct Destination {
    const char* label;
    int x, y;  // top-left of its button (128 x 40)
};
// Destinations 1..8, the order of the map system calls.
const Destination kDestinations[8] = {
    {"港", 40, 400},  {"灯台", 490, 290}, {"喫茶店", 110, 240}, {"商店街", 280, 110},
    {"神社", 60, 70}, {"浜辺", 470, 410}, {"坂道", 490, 180},   {"駅", 470, 50},
};
// Archive slots 18..41 in threes (normal, highlighted, name tag); which destination
// each three belongs to, by the runtime's fixed entries.
const int kSlotDestination[8] = {3, 7, 6, 5, 2, 4, 8, 1};

// The rectangle 250..490 by 180..360 is kept free of houses and shaded, since add_map places the
// face pictures at (260, 190) inside it.
Canvas draw_map_picture(TextPainter& text) {
    Canvas c(W, H);
    c.fill(rgb(0x9CCBE0));
    // Land: the town on a hillside with the cape to the east; the sea to the south.
    c.polygon({{0, 0},
               {640, 0},
               {640, 330},
               {600, 360},
               {560, 380},
               {470, 390},
               {420, 440},
               {330, 420},
               {250, 450},
               {160, 440},
               {0, 460}},
              rgb(0xE9E2C8));
    c.polygon({{0, 0}, {380, 0}, {300, 60}, {180, 90}, {0, 140}}, rgb(0xB9D3A0));
    c.polygon({{520, 230}, {640, 200}, {640, 330}, {600, 360}, {540, 340}}, rgb(0xC9DDB0));
    Random r(301);
    for (int i = 0; i < 140; ++i) {
        const double x = r.range(20, 620), y = r.range(20, 420);
        if (x > 250 && x < 490 && y > 180 && y < 360) continue;  // the face panel
        c.rect(x, y, x + 8, y + 6, rgb(0xD2C7A8, 0.7));
    }
    // Streets.
    const Colour street = rgb(0xFFFFFF, 0.8);
    c.line({100, 420}, {170, 260}, 8, street);
    c.line({170, 260}, {340, 130}, 8, street);
    c.line({340, 130}, {530, 70}, 8, street);
    c.line({340, 130}, {110, 90}, 8, street);
    c.line({170, 260}, {550, 200}, 8, street);
    c.line({550, 200}, {560, 300}, 6, street);
    c.line({560, 300}, {530, 420}, 6, street);
    // Waves and the compass.
    for (int i = 0; i < 18; ++i) {
        const double x = r.range(0, 600), y = r.range(440, 476);
        c.line({x, y}, {x + 14, y}, 1.5, rgb(0xFFFFFF, 0.7));
    }
    c.circle({600, 40}, 16, rgb(0xFFFFFF, 0.7));
    c.polygon({{600, 22}, {606, 40}, {600, 36}, {594, 40}}, rgb(0xC8473F));
    c.rounded_rect(250, 180, 490, 360, 16, rgb(0x000000, 0.12));
    TextStyle s{20, Face::Mincho, rgb(0x4A3A2A)};
    text.draw(c, "港町の地図", 22, 445, s);
    return c;
}

// Entry 0 is the map, 1..14 are the faces, 15..17 are decorations and 18..41 are eight threes of
// destination pictures. expect(18) holds only because read_content requires exactly 14 faces.
void add_map(Archive& a, const Content& content, TextPainter& text) {
    a.expect(0, "the map");
    a.add("マップ", "地図", draw_map_picture(text), 0, 0);
    // Entries 1..14: the faces of the content table (1..8 also serve the choice overlay).
    for (size_t i = 0; i < content.faces.size(); ++i)
        a.add(content.faces[i].name, content.faces[i].part, draw_face(content.faces[i].part, text),
              260, 190);
    // 15..17: decorations of the map kept with it.
    Canvas compass = blank(40, 40);
    compass.circle({20, 20}, 16, rgb(0xFFFFFF, 0.7));
    a.add("マップ", "方位", compass, 580, 20);
    Canvas title = blank(160, 30);
    TextStyle ts{20, Face::Mincho, rgb(0x4A3A2A)};
    text.draw(title, "港町の地図", 0, 4, ts);
    a.add("マップ", "題字", title, 22, 441);
    a.add("マップ", "凡例", blank(8, 8), 0, 0);
    a.expect(18, "the map's destinations");
    for (int slot = 0; slot < 8; ++slot) {
        // The names and the caption index follow the destination number, not the slot, so
        // map.captions is listed in destination order 1..8.
        const Destination& d = kDestinations[kSlotDestination[slot] - 1];
        const std::string n = std::to_string(kSlotDestination[slot]);
        auto marker = [&](bool lit) {
            Canvas c = blank(128, 40);
            c.rounded_rect(1, 1, 127, 39, 12, lit ? rgb(0xFFB347) : rgb(0xFFFFFF, 0.9));
            c.rounded_frame(2, 2, 126, 38, 11, 2, lit ? rgb(0xFFFFFF) : rgb(0x8A6A4A));
            c.circle({18, 20}, 8, rgb(0xC8473F));
            TextStyle s{20, Face::Gothic, lit ? rgb(0xFFFFFF) : rgb(0x4A3A2A)};
            // The comma operator sets both the outline width and its colour only for the lit
            // marker.
            if (lit) s.outline = 1.5, s.outline_colour = rgb(0x8A4A20);
            text.draw_centred(c, d.label, 72, 10, s);
            return c;
        };
        a.add("マップ", "行き先" + n, marker(false), d.x, d.y);
        a.add("マップ", "行き先" + n + "(光)", marker(true), d.x, d.y);
        Canvas tag = blank(128, 20);
        TextStyle s{14, Face::Gothic, rgb(0x4A3A2A)};
        text.draw_centred(tag, content.captions[static_cast<size_t>(kSlotDestination[slot] - 1)],
                          64, 2, s);
        a.add("マップ", "行き先" + n + "(名)", tag, d.x, d.y + 40);
    }
}

// ---- Title screen --------------------------------------------------------------------------

void add_title(Archive& a, TextPainter& text) {
    // Darkens the background with a tint whose opacity is 0.35 at the top and fades to 0 at y 480.
    Canvas bg;
    draw_background("港の夕暮れ", bg);
    bg.paint(0, 0, W, H, [](int, int y) { return rgb(0x1A1030, 0.35 * (1.0 - y / 480.0)); });
    TextStyle title{60, Face::Mincho, rgb(0xFFF6E0)};
    title.outline = 2;
    title.outline_colour = rgb(0x5A2A3A);
    title.shadow = 3;
    text.draw(bg, "港のランテルヌ", 40, 60, title);
    TextStyle sub{20, Face::Gothic, rgb(0xFFEBD0)};
    sub.shadow = 2;
    text.draw(bg, "―― 春の灯台と、三日間の物語 ――", 48, 140, sub);
    a.add("スタート画面", "レイヤー8", bg, 0, 0);
    // Part names come from labels, while the drawn words come from shown; the two differ only in
    // how the ＣＧ entry is written. Each button adds four entries (label, normal, blue, red) after
    // the single background.
    const char* labels[5] = {"はじめから", "つづきから", "ｃｇモード", "サウンドモード", "終了"};
    const char* shown[5] = {"はじめから", "つづきから", "ＣＧモード", "サウンドモード", "終了"};
    for (int i = 0; i < 5; ++i) {
        const int x = 410, y = 236 + i * 46, w = 190, h = 38;
        Canvas label = blank(w, h);
        TextStyle s{20, Face::Gothic, rgb(0xFFFFFF)};
        text.draw_centred(label, shown[i], w / 2.0, (h - 20) / 2.0, s);
        a.add("スタート画面", labels[i], label, x, y);
        a.add("スタート画面", std::string(labels[i]) + "(通常)",
              button(w, h, shown[i], kNormal, text), x, y);
        a.add("スタート画面", std::string(labels[i]) + "(青)", button(w, h, shown[i], kHover, text),
              x, y);
        a.add("スタート画面", std::string(labels[i]) + "(赤)", button(w, h, shown[i], kPress, text),
              x, y);
    }
}

// ---- Picture gallery -------------------------------------------------------------------------

Canvas event_thumbnail(const std::string& part, int w, int h) {
    Canvas full;
    if (!draw_event(part, full)) throw std::runtime_error("no event picture " + part);
    return full.scaled(w, h);
}

// Adds three blocks: the menu, checked at exactly 80 entries; a group's screen, checked at 22;
// then one locked picture and one thumbnail per gallery row.
void add_gallery(Archive& a, const Content& content, TextPainter& text) {
    const size_t first = a.size();
    a.add("cgメニュー", "背景", screen_backdrop(rgb(0x2A2340), rgb(0x5A4A78), "ＣＧモード", text),
          0, 0);
    // The page's own tab is drawn last, over the other: both tabs are alike and overlap, and
    // the one in front, its shadow falling on the other, is the page shown (a tab of its own
    // colour would look chosen on either page).
    auto tab = [&](const std::string& label, bool shadow_right) {
        Canvas c = blank(160, 40);
        // Eight one-pixel shadow strips fade from 0.30 opacity. Example: with shadow_right, the
        // tab spans 0..150 and the strips span 150..157.
        const double left = shadow_right ? 0 : 10, right = shadow_right ? 150 : 160;
        for (int i = 0; i < 8; ++i) {
            const double x = shadow_right ? right + i : left - 1 - i;
            c.rect(x, 6, x + 1, 40, rgb(0x000000, 0.30 * (1.0 - i / 8.0)));
        }
        c.rounded_rect(left, 0, right, 52, 12, rgb(0xF4E7C8));
        c.rounded_frame(left + 2, 2, right - 2, 52, 10, 2, rgb(0x6A4A2A));
        TextStyle s{20, Face::Mincho, rgb(0x4A3A2A)};
        text.draw_centred(c, label, (left + right) / 2, 10, s);
        return c;
    };
    a.add("cgメニュー", "タブ二", tab("その二", false), 160, 48);  // 1: leads to page 1
    a.add("cgメニュー", "タブ一", tab("その一", true), 40, 48);    // 2: leads to page 0
    a.add("cgメニュー", "予備1", blank(4, 4), 0, 0);               // 3
    a.add("cgメニュー", "戻る(通常)", button(130, 40, "もどる", kNormal, text), 480, 420);
    a.add("cgメニュー", "戻る(光)", button(130, 40, "もどる", kHover, text), 480, 420);
    a.add("cgメニュー", "戻る(押)", button(130, 40, "もどる", kPress, text), 480, 420);
    for (int i = 7; i <= 10; ++i)
        a.add("cgメニュー", "予備" + std::to_string(i), blank(4, 4), 0, 0);
    // Slots: page 1 (groups 6..10) at 11..35, page 0 (groups 0..4) at 36..60.
    for (int page : {1, 0}) {
        for (int i = 0; i < 5; ++i) {
            const int group = page == 0 ? i : i + 6;
            const int x = 40, y = 100 + 62 * i, w = 260, h = 52;
            const std::string name = content.groups[static_cast<size_t>(group)];
            const std::string id = "頁" + std::to_string(page) + "枠" + std::to_string(i);
            a.add("cgメニュー", id + "(範囲)", blank(w, h), x, y);
            a.add("cgメニュー", id + "(通常)", button(w, h, name, kNormal, text), x, y);
            a.add("cgメニュー", id + "(光)", button(w, h, name, kHover, text), x, y);
            a.add("cgメニュー", id + "(押)", button(w, h, name, kPress, text), x, y);
            a.add("cgメニュー", id + "(鍵)", button(w, h, "？？？", kOff, text), x, y);
        }
    }
    for (int i = 61; i <= 65; ++i)
        a.add("cgメニュー", "予備" + std::to_string(i), blank(4, 4), 0, 0);
    Canvas frame = blank(290, 230);
    frame.rounded_frame(4, 4, 286, 226, 10, 5, rgb(0xF4E7C8));
    a.add("cgメニュー", "額縁", frame, 320, 94);  // 66
    a.add("cgメニュー", "予備67", blank(4, 4), 0, 0);
    // Previews: the first picture of each group, page 1 at 68..72 and page 0 at 74..78.
    auto preview = [&](int group) {
        for (const GalleryRow& row : content.gallery)
            for (int g : row.groups)
                if (g == group) return event_thumbnail(row.full.part, 264, 198);
        return Canvas(264, 198, rgb(0x333344));
    };
    for (int i = 0; i < 5; ++i)
        a.add("cgメニュー", "見本二" + std::to_string(i), preview(i + 6), 333, 110);
    a.add("cgメニュー", "予備73", blank(4, 4), 0, 0);
    for (int i = 0; i < 5; ++i)
        a.add("cgメニュー", "見本一" + std::to_string(i), preview(i), 333, 110);
    a.add("cgメニュー", "予備79", blank(4, 4), 0, 0);
    if (a.size() - first != 80) throw std::runtime_error("the gallery needs 80 pictures");

    // A group's screen.
    const size_t group_first = a.size();
    a.add("cg選択メニュー", "背景",
          screen_backdrop(rgb(0x2A2340), rgb(0x4A3A68), "ＣＧモード", text), 0, 0);
    struct Btn {
        const char* id;
        const char* label;
        int x, y;
    };
    const Btn buttons[4] = {{"次", "つぎ →", 500, 340},
                            {"前", "← まえ", 40, 340},
                            {"戻", "もどる", 500, 420},
                            {"見", "みる", 270, 420}};
    // Each button adds range, normal, 光 and 押 entries plus a spare; the last button adds a
    // disabled look instead. With the background and 見本 that makes 22.
    for (int b = 0; b < 4; ++b) {
        const Btn& btn = buttons[b];
        a.add("cg選択メニュー", std::string(btn.id) + "(範囲)", blank(100, 40), btn.x, btn.y);
        a.add("cg選択メニュー", std::string(btn.id) + "(通常)",
              button(100, 40, btn.label, kNormal, text), btn.x, btn.y);
        a.add("cg選択メニュー", std::string(btn.id) + "(光)",
              button(100, 40, btn.label, kHover, text), btn.x, btn.y);
        a.add("cg選択メニュー", std::string(btn.id) + "(押)",
              button(100, 40, btn.label, kPress, text), btn.x, btn.y);
        if (b < 3)
            a.add("cg選択メニュー", "予備" + std::to_string(b), blank(4, 4), 0, 0);
        else
            a.add("cg選択メニュー", "見(不可)", button(100, 40, btn.label, kOff, text), btn.x,
                  btn.y);
    }
    Canvas area = blank(320, 240);
    area.rounded_frame(-2, -2, 322, 242, 4, 4, rgb(0xF4E7C8));
    a.add("cg選択メニュー", "見本", area, 160, 70);
    if (a.size() - group_first != 22) throw std::runtime_error("a group screen needs 22 pictures");

    // Thumbnails at the preview area.
    Canvas locked(320, 240, rgb(0x3A3450));
    TextStyle s{48, Face::Mincho, rgb(0x8A80A8)};
    text.draw_centred(locked, "？", 160, 90, s);
    a.add("サムネイル", "未見", locked, 160, 70);
    // Each row's thumbnail is drawn from its full picture's part but stored under the thumbnail's
    // name and part.
    for (const GalleryRow& row : content.gallery)
        a.add(row.thumbnail.name, row.thumbnail.part, event_thumbnail(row.full.part, 320, 240), 160,
              70);
}

// ---- Music room ------------------------------------------------------------------------------

void add_music_room(Archive& a, TextPainter& text) {
    // The check at the end needs 1 + kPieceCount + 4 + 24 × 4 entries to equal 126, which holds
    // only when kPieceCount is 25.
    const size_t first = a.size();
    a.add("サウンドメニュー", "背景",
          screen_backdrop(rgb(0x13304A), rgb(0x2F6A80), "サウンドモード", text), 0, 0);
    for (int i = 0; i < kPieceCount; ++i) {
        Canvas c = blank(560, 40);
        c.rounded_rect(0, 0, 560, 40, 10, rgb(0x000000, 0.35));
        TextStyle s{22, Face::Mincho, rgb(0xFFF6E0)};
        char number[16];  // fits "M" and any int
        // "M%02d" pads to two digits: piece 0 gives "M00" and piece 24 gives "M24".
        std::snprintf(number, sizeof number, "M%02d", i);
        text.draw(c, std::string(number) + "　" + piece_title(i), 16, 9, s);
        a.add("サウンドメニュー", std::string("曲名") + number, c, 40, 56);
    }
    // Item 0: back to the title; items 1..24: the pieces in two columns of twelve.
    a.add("サウンドボタン", "タイトルに戻る", blank(130, 34), 470, 432);
    a.add("サウンドボタン", "タイトルに戻る(通常)",
          button(130, 34, "タイトルへ", kNormal, text, 18), 470, 432);
    a.add("サウンドボタン", "タイトルに戻る(光)", button(130, 34, "タイトルへ", kHover, text, 18),
          470, 432);
    a.add("サウンドボタン", "タイトルに戻る(押)", button(130, 34, "タイトルへ", kPress, text, 18),
          470, 432);
    for (int i = 1; i <= 24; ++i) {
        // Items 1..12 fill the left column and 13..24 the right. Example: item 1 is at (50, 110),
        // item 12 at (50, 396) and item 13 at (330, 110).
        const int x = 50 + ((i - 1) / 12) * 280, y = 110 + ((i - 1) % 12) * 26, w = 260, h = 24;
        char label[64];
        std::snprintf(label, sizeof label, "%02d", i);
        const std::string text_label = std::string(label) + "　" + piece_title(i);
        auto item = [&](const ButtonLook& look) {
            Canvas c = blank(w, h);
            c.rounded_rect(0, 0, w, h, 6, look.fill);
            TextStyle s{16, Face::Gothic, look.ink};
            text.draw(c, text_label, 10, 4, s);
            return c;
        };
        a.add("サウンドボタン", std::string(label) + "(範囲)", blank(w, h), x, y);
        a.add("サウンドボタン", std::string(label) + "(通常)", item(kNormal), x, y);
        a.add("サウンドボタン", std::string(label) + "(光)", item(kHover), x, y);
        a.add("サウンドボタン", std::string(label) + "(押)", item(kPress), x, y);
    }
    if (a.size() - first != 126) throw std::runtime_error("the music room needs 126 pictures");
}

}  // namespace

// Archive names are the Shift-JIS form of the UTF-8 name with ".png" appended.
std::string archive_name(const std::string& utf8_name) {
    return sjis(utf8_name) + ".png";
}

// add_map must come first, since it expects index 0. Each later section's starting index depends
// on every section added before it.
std::vector<ImageArchiveEntry> build_system_pictures(const Content& content, TextPainter& text) {
    Archive a;
    add_map(a, content, text);  // 0..41
    a.expect(42, "the message window");
    add_text_parts(a, text);  // 42..49
    a.expect(50, "the choice pictures");
    add_choice_pictures(a);  // 50..58 (highlights at 51, 52, 54, 55, 57, 58)
    add_click_frames(a);
    add_calendar(a, text);
    for (const char* day : {"一日目", "二日目", "三日目"})
        a.add("パネル", day, draw_panel(day, text), 0, 0);
    add_title(a, text);
    add_gallery(a, content, text);
    add_music_room(a, text);
    return std::move(a.entries);
}

// Backgrounds and events are stored under 背景 and イベント with their part names. Characters are stored
// as "who・outfit" with the mood as the part, at the figure's own offset. That naming matches the
// four-operand LOAD_PICTURE form that read_script records.
std::vector<ImageArchiveEntry> build_scene_pictures(TextPainter& text) {
    Archive a;
    for (const std::string& part : background_parts()) {
        Canvas c;
        draw_background(part, c);
        a.add("背景", part, c, 0, 0);
    }
    const char* moods[5] = {"通常", "笑顔", "困り", "驚き", "寂しげ"};
    const std::pair<const char*, const char*> people[3] = {
        {"ミナ", "普段着"}, {"ソラ", "ワンピース"}, {"祖母", "着物"}};
    for (const auto& [who, outfit] : people)
        for (const char* mood : moods) {
            Figure f;
            draw_character(who, mood, f);
            a.add(std::string(who) + "・" + outfit, mood, f.picture, f.left, f.top);
        }
    for (const std::string& part : event_parts()) {
        Canvas c;
        draw_event(part, c);
        a.add("イベント", part, c, 0, 0);
    }
    // The eye-catch panels, here as well as in the system archive.
    for (const char* day : {"一日目", "二日目", "三日目"})
        a.add("パネル", day, draw_panel(day, text), 0, 0);
    return std::move(a.entries);
}

}  // namespace sample
