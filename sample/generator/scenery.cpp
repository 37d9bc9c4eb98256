/*
 * Paints the scene pictures in code on 640 by 480 canvases. The background painters layer small
 * scenery pieces such as sky, sea, hills, houses and lanterns. The event painters start from one
 * of those backgrounds and add figures and props over it, and figure draws a person from a Look
 * and a mood word. draw_background and draw_event paint each part once and keep it in a static
 * map, assigning the stored canvas to later callers. Every scattered detail takes its positions
 * from a Random with a fixed seed, so a part comes out identical on each run; draw_character,
 * draw_face and draw_panel build the sprites, face cards and title panels.
 */
#include "scenery.h"

#include <cmath>
#include <map>

#include "random.h"

namespace sample {
namespace {

// Size of backgrounds, events and panels; the scene painters all draw in these pixel coordinates.
constexpr int W = 640, H = 480;
constexpr double kPi = 3.14159265358979323846;

// ---- Pieces of scenery -------------------------------------------------------------

void sky(Canvas& c, const std::vector<Colour>& stops, double bottom) {
    // The gradient runs from the top down to bottom. Painters pass their horizon here, and the sea
    // or ground they draw next covers the rest.
    c.vertical_gradient(stops, 0, bottom);
}

void sea(Canvas& c, double horizon, Colour far, Colour near, Colour sparkle, uint64_t seed) {
    // From the horizon down, each row mixes far into near by the square root of its depth, so the
    // colour changes fastest near the horizon. Halfway down, t = 0.5 gives 0.71 of the way to
    // near.
    c.paint(0, static_cast<int>(horizon), W, H, [&](int, int y) {
        const double t = std::clamp((y - horizon) / (H - horizon), 0.0, 1.0);
        return mix(far, near, std::sqrt(t));
    });
    Random r(seed);
    for (int i = 0; i < 70; ++i) {
        // pow(unit, 1.6) crowds the 70 glints towards the horizon, and their length and width grow
        // with depth for perspective. x starts as far left as -20, so strokes can enter from the
        // edge.
        const double y = horizon + 4 + std::pow(r.unit(), 1.6) * (H - horizon - 4);
        const double len = 6 + (y - horizon) * 0.25 * r.unit();
        const double x = r.range(-20, W);
        Colour s = sparkle;
        s.a *= 0.25 + 0.5 * r.unit();
        c.line({x, y}, {x + len, y}, 1.0 + (y - horizon) / 120.0, s);
    }
}

void sun_disc(Canvas& c, Point p, double r, Colour core, Colour halo) {
    // The halo reaches four times the disc's radius and is drawn first, so the disc sits on top of
    // it.
    c.glow(p, r * 4, halo);
    c.circle(p, r, core);
}

void stars(Canvas& c, double bottom, uint64_t seed, int count) {
    Random r(seed);
    for (int i = 0; i < count; ++i) {
        // pow 1.3 thins the stars out towards bottom. The product of two uniforms keeps most of
        // them near the 0.6 minimum size.
        const Point p{r.range(0, W), std::pow(r.unit(), 1.3) * bottom};
        const double size = 0.6 + 1.2 * r.unit() * r.unit();
        c.circle(p, size, rgb(0xFFFFF0, 0.5 + 0.5 * r.unit()));
    }
}

// Three overlapping ellipses whose sizes and offsets all scale with s.
void cloud(Canvas& c, double x, double y, double s, Colour col) {
    c.ellipse({x, y}, 60 * s, 16 * s, col);
    c.ellipse({x - 28 * s, y - 8 * s}, 30 * s, 18 * s, col);
    c.ellipse({x + 18 * s, y - 14 * s}, 36 * s, 22 * s, col);
}

void hills(Canvas& c, double base, double amp, Colour col, uint64_t seed) {
    Random r(seed);
    // Two sine waves with random phases make the ridge, which stays within base ± amp.
    const double p1 = r.range(0, 6), p2 = r.range(0, 6);
    // The outline starts and ends at the bottom corners, so the polygon fills everything under the
    // ridge. The ridge is sampled every 16 px from 0 to 640 inclusive.
    std::vector<Point> pts{{0, H}};
    for (int x = 0; x <= W; x += 16)
        pts.push_back({double(x), base - amp * (0.6 * std::sin(x / 97.0 + p1) +
                                                0.4 * std::sin(x / 41.0 + p2))});
    pts.push_back({W, H});
    c.polygon(pts, col);
}

void lighthouse(Canvas& c, double x, double base, double h, bool lit, Colour wall = rgb(0xF4F1EA)) {
    // The tower tapers from a half-width of 0.16h at the base to 0.11h at the top.
    const double w0 = h * 0.16, w1 = h * 0.11;
    c.polygon({{x - w0, base}, {x + w0, base}, {x + w1, base - h}, {x - w1, base - h}}, wall);
    for (int band = 1; band <= 2; ++band) {
        const double y0 = base - h * (0.28 * band), y1 = y0 - h * 0.1;
        // Each band's half-widths follow the taper at its own heights. With h = 110, the lower
        // band starts 30.8 px up, where the half-width is 17.6 - 5.5 * 0.28 = 16.06.
        const double a0 = w0 - (w0 - w1) * (base - y0) / h, a1 = w0 - (w0 - w1) * (base - y1) / h;
        c.polygon({{x - a0, y0}, {x + a0, y0}, {x + a1, y1}, {x - a1, y1}}, rgb(0xC8473F));
    }
    // Gallery, lamp house and cap are stacked above the tower top. The lamp house is pale yellow
    // only when lit, and only a lit lamp gets the glow.
    c.rect(x - w1 * 1.3, base - h - h * 0.03, x + w1 * 1.3, base - h, rgb(0x333A44));
    const double lamp_top = base - h - h * 0.2;
    c.rect(x - w1 * 0.85, lamp_top, x + w1 * 0.85, base - h - h * 0.03,
           lit ? rgb(0xFFF3B0) : rgb(0x6C7A89));
    c.polygon({{x - w1, lamp_top}, {x + w1, lamp_top}, {x, lamp_top - h * 0.1}}, rgb(0x333A44));
    if (lit) c.glow({x, lamp_top + h * 0.08}, h * 0.6, rgb(0xFFF0A0, 0.8));
    c.rect(x - w0 * 0.25, base - h * 0.18, x + w0 * 0.25, base, rgb(0x5A4636));
}

void house(Canvas& c, double x, double base, double w, double h, Colour wall, Colour roof,
           bool lit_window) {
    c.rect(x, base - h, x + w, base, wall);
    // The roof overhangs the walls by 6 px on each side and rises 0.55 of the wall height.
    c.polygon({{x - 6, base - h}, {x + w + 6, base - h}, {x + w / 2, base - h - h * 0.55}}, roof);
    const Colour win = lit_window ? rgb(0xFFD77A) : rgb(0x7FA8C9);
    c.rect(x + w * 0.2, base - h * 0.7, x + w * 0.42, base - h * 0.4, win);
    c.rect(x + w * 0.58, base - h * 0.7, x + w * 0.8, base - h * 0.4, win);
}

void town(Canvas& c, double base, uint64_t seed, bool night) {
    Random r(seed);
    const Colour walls[] = {rgb(0xF2E6D0), rgb(0xE8D5C4), rgb(0xD9E4EC), rgb(0xF5F0E6)};
    const Colour roofs[] = {rgb(0x3E5C76), rgb(0x9C4A3C), rgb(0x5B6E4E), rgb(0x6B4F7A)};
    // The step to the next house (46..70) is drawn apart from its width (38..56), so houses can
    // overlap or leave gaps. Each base is lifted by up to 14 px, and the house count depends on
    // the seed.
    for (double x = -10; x < W; x += r.range(46, 70)) {
        const double w = r.range(38, 56), h = r.range(30, 52);
        Colour wall = walls[r.below(4)], roof = roofs[r.below(4)];
        // At night, walls and roofs are pulled towards navy and every window is lit.
        if (night) {
            wall = mix(wall, rgb(0x1B2440), 0.7);
            roof = mix(roof, rgb(0x1B2440), 0.6);
        }
        house(c, x, base - r.range(0, 14), w, h, wall, roof, night);
    }
}

void boat(Canvas& c, double x, double y, double s, Colour hull) {
    c.polygon(
        {{x - 40 * s, y}, {x + 40 * s, y}, {x + 30 * s, y + 14 * s}, {x - 30 * s, y + 14 * s}},
        hull);
    c.rect(x - 14 * s, y - 16 * s, x + 10 * s, y, rgb(0xF0F0F0));
    c.line({x + 18 * s, y}, {x + 18 * s, y - 40 * s}, 2 * s, rgb(0x5A4636));
}

void lantern(Canvas& c, Point p, double s, Colour col) {
    // The glow uses the lantern's colour lightened 30% towards white.
    c.glow(p, 26 * s, mix(col, rgb(0xFFFFFF), 0.3));
    c.rounded_rect(p.x - 9 * s, p.y - 12 * s, p.x + 9 * s, p.y + 12 * s, 6 * s, col);
    c.rect(p.x - 6 * s, p.y - 14 * s, p.x + 6 * s, p.y - 11 * s, rgb(0x3A2A20));
    c.rect(p.x - 6 * s, p.y + 11 * s, p.x + 6 * s, p.y + 14 * s, rgb(0x3A2A20));
}

void lantern_string(Canvas& c, double y, double sag, uint64_t seed) {
    Random r(seed);
    const Colour cols[] = {rgb(0xFF8A5C), rgb(0xFFC94D), rgb(0xFF6B8B), rgb(0xFFE3A0)};
    std::vector<Point> rope;
    // The rope sags along half a sine, which is zero at both edges and deepest, by sag, at x =
    // 320.
    for (int x = 0; x <= W; x += 8) rope.push_back({double(x), y + sag * std::sin(kPi * x / W)});
    for (size_t i = 1; i < rope.size(); ++i) c.line(rope[i - 1], rope[i], 1.2, rgb(0x2A2020, 0.8));
    // Lanterns hang 16 px below the rope every 62 px from x = 30, ten of them, at x = 30 through
    // 588.
    for (int x = 30; x < W; x += 62)
        lantern(c, {double(x), y + sag * std::sin(kPi * x / W) + 16}, 0.9, cols[r.below(4)]);
}

void sakura(Canvas& c, double x, double base, double s, uint64_t seed) {
    c.line({x, base}, {x - 8 * s, base - 120 * s}, 14 * s, rgb(0x5B4034));
    c.line({x - 6 * s, base - 90 * s}, {x + 50 * s, base - 150 * s}, 7 * s, rgb(0x5B4034));
    c.line({x - 6 * s, base - 100 * s}, {x - 60 * s, base - 160 * s}, 7 * s, rgb(0x5B4034));
    Random r(seed);
    // 45 blossom clusters are scattered over a crown 220 * s wide above the branches, each a
    // random mix of two pinks.
    for (int i = 0; i < 45; ++i) {
        const Point p{x + r.range(-110, 110) * s, base - r.range(110, 230) * s};
        c.circle(p, r.range(18, 34) * s, mix(rgb(0xF7C6D4, 0.85), rgb(0xFFE8EF, 0.85), r.unit()));
    }
}

void petals(Canvas& c, uint64_t seed, int count) {
    Random r(seed);
    for (int i = 0; i < count; ++i)
        c.ellipse({r.range(0, W), r.range(0, H)}, 3.5, 2.2, rgb(0xFFD6E2, 0.9));
}

void window_frame(Canvas& c, double x0, double y0, double x1, double y1,
                  const std::vector<Colour>& view) {
    // The view is painted on its own canvas the size of the window, so the gradient spans the
    // glass rather than the whole wall. The int casts drop any fractions.
    Canvas inner(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
    inner.vertical_gradient(view, 0, inner.height());
    c.draw(inner, static_cast<int>(x0), static_cast<int>(y0));
    c.rounded_frame(x0, y0, x1, y1, 2, 8, rgb(0x6B4A32));
    c.line({(x0 + x1) / 2, y0}, {(x0 + x1) / 2, y1}, 5, rgb(0x6B4A32));
    c.line({x0, (y0 + y1) / 2}, {x1, (y0 + y1) / 2}, 5, rgb(0x6B4A32));
}

void wood_floor(Canvas& c, double top, Colour a, Colour b) {
    c.paint(0, static_cast<int>(top), W, H, [&](int x, int y) {
        // Planks are 22 px tall and alternate between the two colours, and the first row of each
        // plank is darkened as its seam.
        const int plank = (y - static_cast<int>(top)) / 22;
        Colour col = (plank % 2) ? a : b;
        if ((y - static_cast<int>(top)) % 22 == 0) col = mix(col, rgb(0x000000), 0.3);
        // Joints fall every 160 px, shifted 97 px per plank so they stagger; plank 1 has joints at
        // x = 63, 223, 383 and 543.
        if ((x + plank * 97) % 160 == 0) col = mix(col, rgb(0x000000), 0.2);
        return col;
    });
}

// ---- People ---------------------------------------------------------------------------

struct Look {
    // skin defaults to one tone that only some looks override. The flags choose the hair shape and
    // extras that figure draws.
    Colour hair, hair_shade, dress, dress_shade, skin = rgb(0xFBE3D2), eyes;
    bool long_hair = false, bun = false, apron = false, clip = false;
};

// Each known name gets its own look, and any other name gets the plain one. Both are built once,
// so the returned reference stays valid for the whole run.
const Look& look_of(const std::string& who) {
    static const std::map<std::string, Look> looks = [] {
        std::map<std::string, Look> m;
        Look mina;
        mina.hair = rgb(0x8A5234);
        mina.hair_shade = rgb(0x6B3C25);
        mina.dress = rgb(0xF29A4A);
        mina.dress_shade = rgb(0xD47E34);
        mina.eyes = rgb(0x6A3A1C);
        mina.apron = true;
        mina.clip = true;
        m["ミナ"] = mina;
        Look sora;
        sora.hair = rgb(0x2C3550);
        sora.hair_shade = rgb(0x1D2338);
        sora.dress = rgb(0xF7F7F2);
        sora.dress_shade = rgb(0xD9DDE3);
        sora.skin = rgb(0xFCEBE0);
        sora.eyes = rgb(0x3B6FA8);
        sora.long_hair = true;
        m["ソラ"] = sora;
        Look grandma;
        grandma.hair = rgb(0xC9C6C1);
        grandma.hair_shade = rgb(0xA9A59F);
        grandma.dress = rgb(0x6E5A8A);
        grandma.dress_shade = rgb(0x574770);
        grandma.skin = rgb(0xF3D9C6);
        grandma.eyes = rgb(0x4A3A30);
        grandma.bun = true;
        m["祖母"] = grandma;
        return m;
    }();
    static const Look plain = [] {
        Look l;
        l.hair = rgb(0x3A3028);
        l.hair_shade = rgb(0x2A221C);
        l.dress = rgb(0x5C7A99);
        l.dress_shade = rgb(0x4A6580);
        l.eyes = rgb(0x2A221C);
        return l;
    }();
    const auto it = looks.find(who);
    return it == looks.end() ? plain : it->second;
}

// Draws an elliptical arc from a0 to a1 as 12 straight segments. Because y grows downward, angles
// between π and 2π trace the upper half and 0 to π the lower.
void arc(Canvas& c, Point centre, double rx, double ry, double a0, double a1, double width,
         const Colour& col) {
    Point prev{centre.x + rx * std::cos(a0), centre.y + ry * std::sin(a0)};
    for (int i = 1; i <= 12; ++i) {
        const double a = a0 + (a1 - a0) * i / 12;
        const Point p{centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)};
        c.line(prev, p, width, col);
        prev = p;
    }
}

// A standing figure whose feet are at (x, feet) and whose height is h.
void figure(Canvas& c, double x, double feet, double h, const Look& L, const std::string& mood) {
    // All proportions are keyed to the head radius. For h = 430 it is 45.15, and the top of the
    // head lands 0.1r below feet - h.
    const double r = h * 0.105;  // head radius
    const double head_y = feet - h + r * 1.1;
    const double neck_y = head_y + r * 0.95;
    const double shoulder_y = neck_y + r * 0.35;
    const double shoulder = r * 1.05;
    // The skirt ends 0.22h above the feet, and the legs fill the gap.
    const double hem_y = feet - h * 0.22;
    // The long back hair is drawn first, so the body drawn after covers its lower part.
    if (L.long_hair)
        c.rounded_rect(x - r * 1.15, head_y, x + r * 1.15, shoulder_y + r * 2.6, r * 0.9,
                       L.hair_shade);
    // Legs and shoes.
    c.line({x - r * 0.35, hem_y}, {x - r * 0.38, feet - r * 0.2}, r * 0.34, L.skin);
    c.line({x + r * 0.35, hem_y}, {x + r * 0.38, feet - r * 0.2}, r * 0.34, L.skin);
    c.ellipse({x - r * 0.42, feet - r * 0.12}, r * 0.3, r * 0.16, rgb(0x5A3E2E));
    c.ellipse({x + r * 0.42, feet - r * 0.12}, r * 0.3, r * 0.16, rgb(0x5A3E2E));
    // Dress: a bodice and a flared skirt.
    c.polygon({{x - shoulder, shoulder_y},
               {x + shoulder, shoulder_y},
               {x + r * 0.75, shoulder_y + r * 1.7},
               {x + r * 1.45, hem_y},
               {x - r * 1.45, hem_y},
               {x - r * 0.75, shoulder_y + r * 1.7}},
              L.dress);
    c.polygon({{x + r * 0.2, shoulder_y + r * 1.7},
               {x + r * 0.75, shoulder_y + r * 1.7},
               {x + r * 1.45, hem_y},
               {x + r * 0.5, hem_y}},
              L.dress_shade);
    if (L.apron)
        c.rounded_rect(x - r * 0.65, shoulder_y + r * 1.2, x + r * 0.65, hem_y - r * 0.2, r * 0.2,
                       rgb(0xFFF8EC));
    // Looks with bun also get a gold band across the dress at the waist.
    if (L.bun)
        c.rect(x - r * 1.2, shoulder_y + r * 1.5, x + r * 1.2, shoulder_y + r * 1.85,
               rgb(0xE8C872));
    // Arms.
    c.line({x - shoulder * 0.95, shoulder_y + r * 0.2}, {x - r * 1.3, shoulder_y + r * 2.2},
           r * 0.32, L.dress);
    c.line({x + shoulder * 0.95, shoulder_y + r * 0.2}, {x + r * 1.3, shoulder_y + r * 2.2},
           r * 0.32, L.dress);
    c.circle({x - r * 1.32, shoulder_y + r * 2.35}, r * 0.2, L.skin);
    c.circle({x + r * 1.32, shoulder_y + r * 2.35}, r * 0.2, L.skin);
    // Neck and head.
    c.rect(x - r * 0.22, head_y + r * 0.7, x + r * 0.22, shoulder_y + r * 0.1, L.skin);
    c.ellipse({x, head_y}, r * 0.95, r, L.skin);
    // Hair: a cap over the top of the head and a fringe.
    c.shape(
        x - r * 1.2, head_y - r * 1.2, x + r * 1.2, head_y + r * 0.2,
        [=](double px, double py) {
            const double nx = (px - x) / (r * 1.08), ny = (py - (head_y - r * 0.05)) / (r * 1.1);
            const double outer = (std::sqrt(nx * nx + ny * ny) - 1.0) * r;
            const double fringe =
                (py - (head_y - r * 0.35 + r * 0.12 * std::cos((px - x) / r * 7.0)));
            return std::max(outer, fringe);
        },
        L.hair);
    // Short hair gets side locks reaching 0.75r below the head's centre, long hair gets locks to
    // 1.6r, and a bun look gets a ball on top.
    if (!L.long_hair && !L.bun) {
        c.rounded_rect(x - r * 1.08, head_y - r * 0.3, x - r * 0.72, head_y + r * 0.75, r * 0.18,
                       L.hair);
        c.rounded_rect(x + r * 0.72, head_y - r * 0.3, x + r * 1.08, head_y + r * 0.75, r * 0.18,
                       L.hair);
    }
    if (L.long_hair) {
        c.rounded_rect(x - r * 1.1, head_y - r * 0.3, x - r * 0.75, head_y + r * 1.6, r * 0.18,
                       L.hair);
        c.rounded_rect(x + r * 0.75, head_y - r * 0.3, x + r * 1.1, head_y + r * 1.6, r * 0.18,
                       L.hair);
    }
    if (L.bun) c.circle({x, head_y - r * 1.05}, r * 0.42, L.hair);
    if (L.clip)
        c.rounded_rect(x + r * 0.3, head_y - r * 0.62, x + r * 0.75, head_y - r * 0.48, r * 0.05,
                       rgb(0xFFD34D));
    // Face.
    const double ey = head_y + r * 0.18, ex = r * 0.38;
    const Colour line_col = rgb(0x3A2A22);
    // Any mood word other than these four gives the neutral face.
    const bool happy = mood == "笑顔";
    const bool surprised = mood == "驚き";
    const bool troubled = mood == "困り" || mood == "寂しげ";
    for (int side : {-1, 1}) {
        const Point e{x + side * ex, ey};
        if (happy) {
            // Happy eyes are closed upward arcs from 1.05π to 1.95π. Other moods draw iris, pupil
            // and highlight, scaled by 1.25 when surprised.
            arc(c, {e.x, e.y + r * 0.08}, r * 0.17, r * 0.16, kPi * 1.05, kPi * 1.95, r * 0.07,
                line_col);
        } else {
            const double open = surprised ? 1.25 : 1.0;
            c.ellipse(e, r * 0.14 * open, r * 0.2 * open, L.eyes);
            c.ellipse({e.x, e.y + r * 0.04}, r * 0.08 * open, r * 0.11 * open, rgb(0x1A1410));
            c.circle({e.x - r * 0.05, e.y - r * 0.08}, r * 0.05, rgb(0xFFFFFF));
        }
        // Troubled brows tilt by 0.08r with opposite slants on the two sides, so their inner ends
        // drop; the offset is added at one end and subtracted at the other.
        const double brow_tilt = troubled ? side * r * 0.08 : (surprised ? -r * 0.04 : 0);
        c.line({e.x - r * 0.15, ey - r * 0.36 + brow_tilt},
               {e.x + r * 0.15, ey - r * 0.36 - brow_tilt}, r * 0.05, L.hair_shade);
        // A translucent blush under each eye.
        c.ellipse({x + side * r * 0.58, ey + r * 0.32}, r * 0.16, r * 0.08, rgb(0xFF8FA0, 0.35));
    }
    const Point m{x, head_y + r * 0.62};
    // The mouth is an open oval when surprised, a lower smile arc from 0.1π to 0.9π when happy,
    // and a downturned upper arc when troubled; otherwise it is a short line.
    if (surprised)
        c.ellipse(m, r * 0.09, r * 0.12, rgb(0xA8504A));
    else if (happy)
        arc(c, {m.x, m.y - r * 0.08}, r * 0.17, r * 0.13, kPi * 0.1, kPi * 0.9, r * 0.06, line_col);
    else if (troubled)
        arc(c, {m.x, m.y + r * 0.1}, r * 0.12, r * 0.08, kPi * 1.15, kPi * 1.85, r * 0.05,
            line_col);
    else
        c.line({m.x - r * 0.1, m.y}, {m.x + r * 0.1, m.y}, r * 0.05, line_col);
}

// ---- Backgrounds ----------------------------------------------------------------------

void harbour(Canvas& c, int mode) {  // 0 day, 1 dusk, 2 night
    // The horizon at y = 250 is shared by the sky, the shore and the sea.
    const double horizon = 250;
    // The far shore first: the sea covers everything below the horizon.
    auto shore = [&] {
        // Far shore colour by mode: green by day, plum at dusk, navy at night.
        hills(c, horizon - 4, 12,
              mode == 2 ? rgb(0x151B35) : (mode == 1 ? rgb(0x6A3E55) : rgb(0x7FA37A)), 15);
    };
    if (mode == 0) {
        sky(c, {rgb(0x6FB7E8), rgb(0xBFE3F5), rgb(0xEAF6FA)}, horizon);
        sun_disc(c, {520, 70}, 22, rgb(0xFFFBE8), rgb(0xFFF6C8, 0.5));
        cloud(c, 140, 80, 1.0, rgb(0xFFFFFF, 0.9));
        cloud(c, 380, 130, 0.7, rgb(0xFFFFFF, 0.8));
        shore();
        sea(c, horizon, rgb(0x5DA5C9), rgb(0x1F6B96), rgb(0xFFFFFF, 0.8), 11);
    } else if (mode == 1) {
        sky(c, {rgb(0x40325E), rgb(0xD9606A), rgb(0xF7B05B), rgb(0xFBD589)}, horizon);
        // At dusk the sun sits on the horizon and is drawn before the sea, which covers its lower
        // part.
        sun_disc(c, {330, horizon - 6}, 30, rgb(0xFFE7A8), rgb(0xFF9E5E, 0.6));
        shore();
        sea(c, horizon, rgb(0xE48B5C), rgb(0x5A3552), rgb(0xFFD08A, 0.9), 12);
    } else {
        sky(c, {rgb(0x0B1026), rgb(0x1C2450), rgb(0x3B3A6B)}, horizon);
        stars(c, horizon, 13, 160);
        c.circle({110, 70}, 20, rgb(0xFFF6D8));
        c.glow({110, 70}, 80, rgb(0xFFF6D8, 0.3));
        shore();
        sea(c, horizon, rgb(0x1F2A55), rgb(0x070B1E), rgb(0xFFE7A0, 0.7), 14);
    }
    // Only the night harbour's lamp is lit.
    lighthouse(c, 560, horizon - 6, 110, mode == 2);
    // The quay along the bottom.
    c.rect(0, 395, W, H, mode == 2 ? rgb(0x2B2B3A) : (mode == 1 ? rgb(0x7A5A58) : rgb(0xB9B2A5)));
    c.rect(0, 392, W, 400, mode == 2 ? rgb(0x3E3E52) : rgb(0x8E877B));
    // Bollards every 150 px from x = 40, four in all.
    for (int x = 40; x < W; x += 150) c.rect(x, 372, x + 14, 398, rgb(0x4A3A30));
    boat(c, 180, 330, 1.2, mode == 2 ? rgb(0x2A3A5A) : rgb(0xC8473F));
    boat(c, 420, 300, 0.7, mode == 2 ? rgb(0x223048) : rgb(0x3E5C76));
    if (mode == 2) {
        lantern_string(c, 40, 30, 16);
        // Fourteen town lights are scattered over the water and quay, each a glow with a bright
        // centre.
        Random r(17);
        for (int i = 0; i < 14; ++i) {
            const Point p{r.range(20, 620), r.range(270, 380)};
            c.glow(p, 22, rgb(0xFFB55A, 0.6));
            c.circle(p, 4, rgb(0xFFE0A0));
        }
    }
}

void cape(Canvas& c) {
    sky(c, {rgb(0x4F9FDB), rgb(0xA9D8F2), rgb(0xE6F5FA)}, 300);
    cloud(c, 120, 100, 1.2, rgb(0xFFFFFF, 0.9));
    cloud(c, 470, 60, 0.8, rgb(0xFFFFFF, 0.85));
    sea(c, 300, rgb(0x4E9CC4), rgb(0x205E88), rgb(0xFFFFFF, 0.7), 21);
    c.polygon({{0, H}, {0, 340}, {120, 320}, {300, 290}, {460, 300}, {640, 330}, {640, H}},
              rgb(0x6E9E5E));
    c.polygon({{0, H}, {0, 400}, {200, 380}, {640, 420}, {640, H}}, rgb(0x5A8A4E));
    // A 250 px tower with its base at y 310. The path runs from the bottom-left corner towards its
    // foot.
    lighthouse(c, 380, 310, 250, false);
    c.line({0, 470}, {330, 320}, 18, rgb(0xD8C9A6));
}

void lamp_room(Canvas& c) {
    sky(c, {rgb(0x223556), rgb(0x4A6A96), rgb(0x8FB2D6)}, H);
    for (int x = 60; x < W; x += 130) c.rect(x, 0, x + 10, 330, rgb(0x2E3440));
    c.rect(0, 320, W, H, rgb(0x5E5A55));
    c.rect(0, 316, W, 326, rgb(0x3A3632));
    // The great lens: a stack of glass rings.
    for (int i = 0; i < 7; ++i) {
        const double y = 120 + i * 26;
        // Seven glass rings 26 px apart, each a little more opaque than the one above, from 0.55
        // up to 0.85.
        c.rounded_rect(240, y, 400, y + 22, 8, rgb(0xCFE8F0, 0.55 + 0.05 * i));
        c.line({250, y + 4}, {390, y + 4}, 2, rgb(0xFFFFFF, 0.7));
    }
    c.rect(220, 300, 420, 330, rgb(0x8A6A3A));
    c.circle({320, 210}, 30, rgb(0xFFF6D0, 0.6));
}

void cafe(Canvas& c) {
    c.fill(rgb(0xE9D2B0));
    // Wallpaper in 40 px vertical stripes, above the wainscot at y 300.
    c.paint(0, 0, W, 300, [](int x, int) { return (x / 40) % 2 ? rgb(0xE3C9A3) : rgb(0xEAD5B5); });
    window_frame(c, 60, 60, 260, 220, {rgb(0x7EC0EA), rgb(0xD8EEF8)});
    window_frame(c, 380, 60, 580, 220, {rgb(0x7EC0EA), rgb(0xD8EEF8)});
    c.rect(0, 300, W, 312, rgb(0x8A5A3A));
    wood_floor(c, 312, rgb(0xA87248), rgb(0x9A6840));
    for (int i = 0; i < 3; ++i) {
        const double x = 120 + i * 200;
        c.ellipse({x, 380}, 70, 18, rgb(0x6B4226));
        c.rect(x - 6, 380, x + 6, 450, rgb(0x4A2E1A));
        c.ellipse({x - 20, 370}, 9, 5, rgb(0xFFFFFF));
    }
    for (int i = 0; i < 4; ++i) {
        const Point p{80.0 + i * 160, 26};
        c.line({p.x, 0}, {p.x, p.y}, 2, rgb(0x3A2A20));
        c.glow({p.x, p.y + 16}, 60, rgb(0xFFE2A0, 0.5));
        c.ellipse({p.x, p.y + 14}, 18, 12, rgb(0xFFE8B0));
    }
}

void grandma_room(Canvas& c) {
    c.fill(rgb(0x3B3346));
    // Shoji screens open onto the night.
    c.rect(80, 40, 560, 330, rgb(0x0E1430));
    // The night view is its own 480 by 290 canvas, exactly the opening from (80, 40) to (560,
    // 330), so its stars and the lit town at its foot stay inside the screens.
    Canvas night(480, 290);
    night.vertical_gradient({rgb(0x0B1026), rgb(0x23305E)}, 0, 290);
    stars(night, 200, 31, 60);
    night.circle({380, 60}, 16, rgb(0xFFF6D8));
    Random r(32);
    for (int i = 0; i < 40; ++i)
        night.circle({r.range(0, 480), r.range(220, 290)}, 2, rgb(0xFFD27A, 0.9));
    c.draw(night, 80, 40);
    // Five screen posts 120 px apart, the outer two on the opening's edges.
    for (int x = 80; x <= 560; x += 120) c.rect(x - 5, 36, x + 5, 334, rgb(0x6B4A32));
    c.rect(70, 30, 570, 42, rgb(0x6B4A32));
    wood_floor(c, 330, rgb(0x7A5A3E), rgb(0x6E5036));
    c.rect(0, 0, 70, 330, rgb(0x4A3F52));
    c.rect(570, 0, W, 330, rgb(0x4A3F52));
    c.glow({560, 300}, 120, rgb(0xFFC870, 0.35));
}

void shopping_street(Canvas& c) {
    sky(c, {rgb(0x8CC8F0), rgb(0xE2F2FA)}, 200);
    for (int side : {0, 1}) {
        for (int i = 0; i < 4; ++i) {
            // Four buildings on each side, the left row from x 0 and the right from x 400. In each
            // row, every building's top is 25 px lower than its left neighbour's.
            const double x0 = side ? 400 + i * 60 : 0 + i * 60, w = 60;
            const double top = 90 + i * 25;
            const Colour wall = i % 2 ? rgb(0xE8D5C4) : rgb(0xF2E6D0);
            c.rect(x0, top, x0 + w, 400, wall);
            c.rect(x0 + 4, top + 30, x0 + w - 4, top + 50, i % 2 ? rgb(0xC8473F) : rgb(0x3E5C76));
            c.rect(x0 + 10, 300, x0 + w - 10, 400, rgb(0x6B5040));
        }
    }
    // The road narrows from 480 px wide at the bottom to 160 px at y 400, between the pavements.
    c.polygon({{240, 400}, {400, 400}, {560, H}, {80, H}}, rgb(0xC9BFAF));
    c.rect(0, 400, 240, H, rgb(0xB3A994));
    c.rect(400, 400, W, H, rgb(0xB3A994));
    lantern_string(c, 120, 24, 33);
}

void shrine(Canvas& c) {
    sky(c, {rgb(0x9BD0F0), rgb(0xF2F8FB)}, 300);
    hills(c, 300, 20, rgb(0x8DB58A), 41);
    c.polygon({{200, H}, {270, 300}, {370, 300}, {440, H}}, rgb(0xD9CFBF));
    // Six stone steps, each 14 px lower and 12 px wider than the one above.
    for (int i = 0; i < 6; ++i)
        c.rect(200 - i * 6, 400 + i * 14, 440 + i * 6, 406 + i * 14, rgb(0xBEB2A0));
    // The torii.
    c.rect(250, 150, 268, 330, rgb(0xD2452F));
    c.rect(372, 150, 390, 330, rgb(0xD2452F));
    c.rounded_rect(225, 130, 415, 146, 4, rgb(0x2A2222));
    c.rect(240, 146, 400, 158, rgb(0xD2452F));
    c.rect(236, 172, 404, 182, rgb(0xD2452F));
    sakura(c, 90, 360, 1.1, 42);
    sakura(c, 560, 380, 1.0, 43);
    petals(c, 44, 40);
}

void beach(Canvas& c) {
    sky(c, {rgb(0x62B4E8), rgb(0xCBE9F7)}, 220);
    cloud(c, 470, 90, 1.1, rgb(0xFFFFFF, 0.9));
    sea(c, 220, rgb(0x57B3D6), rgb(0x2F87B0), rgb(0xFFFFFF, 0.8), 51);
    c.paint(0, 330, W, H, [](int x, int y) {
        return mix(rgb(0xF2E3C2), rgb(0xE6CFA0),
                   std::clamp((y - 330) / 150.0 + 0.05 * std::sin(x / 30.0), 0.0, 1.0));
    });
    // The foam band follows a sine along y 330 and closes back along y 345.
    std::vector<Point> foam{{0, 340}};
    for (int x = 0; x <= W; x += 10) foam.push_back({double(x), 330 + 8 * std::sin(x / 50.0)});
    foam.push_back({W, 345});
    foam.push_back({0, 345});
    c.polygon(foam, rgb(0xFFFFFF, 0.85));
    Random r(52);
    for (int i = 0; i < 8; ++i)
        c.ellipse({r.range(20, 620), r.range(380, 470)}, 5, 3.5, rgb(0xF6B7C8));
}

void slope(Canvas& c) {
    sky(c, {rgb(0x5EAEE6), rgb(0xD4EEF9)}, 260);
    sea(c, 260, rgb(0x4E9CC4), rgb(0x2A6F9A), rgb(0xFFFFFF, 0.7), 61);
    c.polygon({{0, 300}, {640, 285}, {640, H}, {0, H}}, rgb(0x9DB88A));
    town(c, 305, 62, false);
    c.polygon({{0, H}, {0, 340}, {640, 400}, {640, H}}, rgb(0xB8AEA0));
    for (int i = 0; i < 8; ++i) {
        // Step marks follow the road's slope of 60 px over 640, 10 px below its upper edge.
        const double x = i * 90.0;
        c.line({x, 340 + x * 60 / 640 + 10}, {x + 40, 340 + (x + 40) * 60 / 640 + 10}, 2,
               rgb(0x9A9080));
    }
    c.rect(520, 250, 528, 392, rgb(0x555555));
    c.circle({524, 250}, 10, rgb(0xF0F0E0));
}

void station(Canvas& c) {
    sky(c, {rgb(0x7CC0EC), rgb(0xE3F3FA)}, 240);
    sea(c, 240, rgb(0x5AA8CF), rgb(0x2F7AA6), rgb(0xFFFFFF, 0.7), 71);
    c.rect(0, 330, W, 360, rgb(0x8E8E8E));
    c.rect(0, 360, W, H, rgb(0xA89E8C));
    for (int x = 0; x < W; x += 24) c.rect(x, 344, x + 12, 350, rgb(0x5A4A3A));
    c.line({0, 340}, {W, 340}, 3, rgb(0x444444));
    c.line({0, 354}, {W, 354}, 3, rgb(0x444444));
    c.rect(380, 180, 620, 360, rgb(0xF2EAD8));
    c.polygon({{360, 180}, {640, 180}, {600, 140}, {400, 140}}, rgb(0x3E5C76));
    c.rect(420, 240, 470, 330, rgb(0x7FA8C9));
    c.rect(520, 240, 570, 330, rgb(0x7FA8C9));
    c.rect(440, 196, 560, 222, rgb(0xFFFFFF));
    c.rect(60, 250, 68, 360, rgb(0x555555));
    c.rounded_rect(30, 230, 98, 256, 4, rgb(0x2E5E3A));
}

void panel_background(Canvas& c, Colour a, Colour b) {
    c.vertical_gradient({a, b}, 0, H);
    // Twelve faint diagonal stripes, 70 px apart.
    for (int i = 0; i < 12; ++i)
        c.line({-50.0 + i * 70, H}, {150.0 + i * 70, 0}, 22, rgb(0xFFFFFF, 0.06));
}

}  // namespace

// paint_background handles every name in this list.
const std::vector<std::string>& background_parts() {
    static const std::vector<std::string> parts = {"港",       "港の夕暮れ", "夜の港",   "灯台",
                                                   "灯台の中", "喫茶店",     "祖母の家", "商店街",
                                                   "神社",     "浜辺",       "坂道",     "駅"};
    return parts;
}

namespace {

// Each picture starts from a black 640 by 480 canvas; an unknown part returns false.
bool paint_background(const std::string& part, Canvas& c) {
    c = Canvas(W, H, rgb(0x000000));
    if (part == "港")
        harbour(c, 0);
    else if (part == "港の夕暮れ")
        harbour(c, 1);
    else if (part == "夜の港")
        harbour(c, 2);
    else if (part == "灯台")
        cape(c);
    else if (part == "灯台の中")
        lamp_room(c);
    else if (part == "喫茶店")
        cafe(c);
    else if (part == "祖母の家")
        grandma_room(c);
    else if (part == "商店街")
        shopping_street(c);
    else if (part == "神社")
        shrine(c);
    else if (part == "浜辺")
        beach(c);
    else if (part == "坂道")
        slope(c);
    else if (part == "駅")
        station(c);
    else
        return false;
    return true;
}

// Declared here because draw_event hands it to cached before its definition below.
bool paint_event(const std::string& part, Canvas& c);

// Each picture is drawn once; the thumbnails, previews and the ending reuse it.
bool cached(std::map<std::string, Canvas>& cache, const std::string& part, Canvas& out,
            bool (*paint)(const std::string&, Canvas&)) {
    // A failed paint is not stored and leaves out untouched, so an unknown part is painted again
    // on every call.
    auto it = cache.find(part);
    if (it == cache.end()) {
        Canvas c;
        if (!paint(part, c)) return false;
        it = cache.emplace(part, std::move(c)).first;
    }
    out = it->second;
    return true;
}

}  // namespace

bool draw_background(const std::string& part, Canvas& c) {
    // Each kind has its own cache, so a background and an event with the same name never collide.
    static std::map<std::string, Canvas> cache;
    return cached(cache, part, c, paint_background);
}

bool draw_event(const std::string& part, Canvas& c) {
    static std::map<std::string, Canvas> cache;
    return cached(cache, part, c, paint_event);
}

// paint_event handles every name in this list.
const std::vector<std::string>& event_parts() {
    static const std::vector<std::string> parts = {"港の再会", "喫茶店の午後", "灯台の少女",
                                                   "夜の縁側", "浜辺の貝殻",   "神社の桜",
                                                   "灯台の灯", "二度目の約束"};
    return parts;
}

namespace {

// Each event starts from a background painter, then adds figures, props and tints over it. An
// unknown part returns false.
bool paint_event(const std::string& part, Canvas& c) {
    c = Canvas(W, H, rgb(0x000000));
    if (part == "港の再会") {
        harbour(c, 0);
        // Feet far below the canvas make a close-up. With h = 900, r is 94.5 and the head's centre
        // falls near y 214, while the hem at 812 is off the bottom.
        figure(c, 330, 1010, 900, look_of("ミナ"), "笑顔");
        // The crate of paper lanterns held between the two of them.
        c.rounded_rect(170, 380, 490, 480, 6, rgb(0xA0703A));
        c.rect(170, 400, 490, 408, rgb(0x7A5028));
        const Colour cols[] = {rgb(0xFF8A5C), rgb(0xFFC94D), rgb(0xFF6B8B), rgb(0xFFE3A0)};
        for (int i = 0; i < 6; ++i) lantern(c, {200.0 + i * 52, 372}, 1.3, cols[i % 4]);
    } else if (part == "喫茶店の午後") {
        cafe(c);
        // A translucent wash over the whole scene warms it.
        c.paint(0, 0, W, H, [](int, int) { return rgb(0xFFC070, 0.12); });
        figure(c, 420, 720, 640, look_of("ミナ"), "笑顔");
        c.rounded_rect(60, 380, 600, 480, 10, rgb(0x7A4A2A));
        const Colour cols[] = {rgb(0xFFF4E0), rgb(0xFFD9A0), rgb(0xFFE8F0)};
        for (int i = 0; i < 5; ++i) lantern(c, {110.0 + i * 60, 420}, 1.6, cols[i % 3]);
    } else if (part == "灯台の少女") {
        cape(c);
        c.paint(0, 0, W, H, [](int, int) { return rgb(0xFFFFFF, 0.08); });
        figure(c, 250, 700, 620, look_of("ソラ"), "通常");
        Random r(81);
        for (int i = 0; i < 20; ++i) {
            const double y = r.range(40, 440), x = r.range(0, W);
            c.line({x, y}, {x + 60, y - 8}, 1.5, rgb(0xFFFFFF, 0.35));
        }
    } else if (part == "夜の縁側") {
        grandma_room(c);
        c.ellipse({330, 420}, 90, 20, rgb(0x2A2030, 0.5));
        figure(c, 220, 560, 330, look_of("祖母"), "笑顔");
        c.rounded_rect(300, 400, 360, 430, 6, rgb(0x4E7A5A));  // tea tray
        c.circle({318, 405}, 8, rgb(0xE8E0D0));
        c.circle({342, 405}, 8, rgb(0xE8E0D0));
    } else if (part == "浜辺の貝殻") {
        beach(c);
        c.paint(0, 0, W, H, [](int, int) { return rgb(0xFFF0E0, 0.15); });
        c.ellipse({330, 380}, 170, 110, rgb(0xFCEBE0));  // a palm
        for (int i = 0; i < 4; ++i)
            c.rounded_rect(190.0 + i * 70, 220, 240.0 + i * 70, 330, 24, rgb(0xFCEBE0));
        c.shape(
            250, 300, 410, 440,
            [](double x, double y) {
                const double dx = x - 330, dy = y - 420;
                const double rr = std::hypot(dx, dy);
                const double ang = std::atan2(dy, dx);
                return std::max(rr - 100, std::abs(ang + kPi / 2) * 100 - 90);
            },
            rgb(0xF6A9BD));
        // Seven ribs every 0.25 radians either side of vertical, all inside the fan's 0.9 radian
        // half-width.
        for (int i = -3; i <= 3; ++i)
            c.line({330, 420}, {330 + 90 * std::sin(i * 0.25), 420 - 90 * std::cos(i * 0.25)}, 3,
                   rgb(0xE07A98, 0.8));
    } else if (part == "神社の桜") {
        shrine(c);
        sakura(c, 320, 520, 1.6, 91);
        petals(c, 92, 120);
    } else if (part == "灯台の灯") {
        harbour(c, 2);
        // The beam sweeping out over the sea.
        c.polygon({{560, 150}, {0, 60}, {0, 200}}, rgb(0xFFF3B0, 0.35));
        c.polygon({{560, 150}, {0, 100}, {0, 160}}, rgb(0xFFFFE0, 0.35));
        c.glow({560, 150}, 160, rgb(0xFFF6C0, 0.8));
        Random r(93);
        for (int i = 0; i < 24; ++i) {
            const Point p{r.range(20, 620), r.range(260, 470)};
            // Lanterns grow with depth, from scale 0.5 at y 260 up to 1.2 at y 470.
            lantern(c, p, 0.5 + (p.y - 260) / 300, i % 2 ? rgb(0xFFC94D) : rgb(0xFF8A5C));
        }
    } else if (part == "二度目の約束") {
        lamp_room(c);
        c.glow({320, 210}, 360, rgb(0xFFF3C0, 0.55));
        figure(c, 320, 960, 860, look_of("ソラ"), "笑顔");
        c.circle({320, 372}, 12, rgb(0xF6A9BD));  // the shell she keeps
        petals(c, 94, 30);
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool draw_character(const std::string& who, const std::string& expression, Figure& out) {
    // Only the three named characters have sprites. Any other name returns false and leaves out
    // untouched.
    if (who != "ミナ" && who != "ソラ" && who != "祖母") return false;
    const double height = who == "祖母" ? 380 : 430;
    // The feet sit at y 458 of a 300 by 460 sprite. left 170 and top 20 then put the figure's
    // centre at x 320 and the sprite's bottom at y 480 of the screen.
    out.picture = Canvas(300, 460);
    figure(out.picture, 150, 458, height, look_of(who), expression);
    out.left = 170;
    out.top = H - 460;
    return true;
}

Canvas draw_face(const std::string& who, TextPainter& text) {
    // A transparent 220 by 160 card with a rounded cream face and a brown frame.
    Canvas face(220, 160, rgb(0xFFFFFF, 0));
    face.rounded_rect(0, 0, 220, 160, 12, rgb(0xFFF9EE, 0.95));
    face.rounded_frame(3, 3, 217, 157, 10, 3, rgb(0x8A6A4A));
    if (who == "空き") {
        // The map writes the place's caption in white into the foot of this panel.
        face.circle({110, 52}, 30, rgb(0xE4DACB));
        face.rounded_rect(80, 80, 140, 112, 14, rgb(0xE4DACB));
        // Leaves a dark band over y 124..156 for that caption.
        face.rounded_rect(8, 124, 212, 156, 8, rgb(0x4A3A2A, 0.9));
        return face;
    }
    Canvas portrait(208, 120, rgb(0xCFE6F2));
    // For a name without its own look this is the plain look. The children's card draws one child
    // in it and one in the look for ミナ.
    const Look& look = look_of(who);
    if (who == "猫") {
        portrait.ellipse({100, 90}, 50, 36, rgb(0xE8A85A));
        portrait.circle({100, 60}, 30, rgb(0xE8A85A));
        portrait.polygon({{76, 44}, {84, 18}, {96, 38}}, rgb(0xE8A85A));
        portrait.polygon({{104, 38}, {116, 18}, {124, 44}}, rgb(0xE8A85A));
        portrait.circle({90, 58}, 4, rgb(0x2A2A2A));
        portrait.circle({110, 58}, 4, rgb(0x2A2A2A));
    } else if (who == "子供たち") {
        // Feet are set below the 120 px portrait, so only heads and shoulders show.
        figure(portrait, 74, 230, 220, look, "笑顔");
        figure(portrait, 134, 236, 210, look_of("ミナ"), "笑顔");
    } else {
        // ソラ keeps the neutral mood, and every other name smiles.
        figure(portrait, 104, 250, 260, look, who == "ソラ" ? "通常" : "笑顔");
    }
    // The portrait is cropped to 208 by 118 and set 6 px in, inside the frame.
    face.draw(portrait.crop(0, 0, 208, 118), 6, 6);
    TextStyle s{18, Face::Gothic, rgb(0x4A3A2A)};
    // The name is centred under the portrait at x 110, the middle of the card.
    text.draw_centred(face, who, 110, 132, s);
    return face;
}

Canvas draw_panel(const std::string& title, TextPainter& text) {
    Canvas c(W, H);
    panel_background(c, rgb(0x1E3A5F), rgb(0x4A7FB0));
    // A lit lighthouse on the right, its base on the dark band that fills the bottom from y 420.
    lighthouse(c, 520, 420, 260, true, rgb(0xE8EEF4));
    c.rect(0, 420, W, H, rgb(0x10243C));
    TextStyle big{64, Face::Mincho, rgb(0xFFFFFF)};
    big.shadow = 3;
    // The title goes in large Mincho type with shadow set to 3, and the fixed subtitle in small
    // Gothic type below it.
    text.draw(c, title, 70, 180, big);
    TextStyle small{20, Face::Gothic, rgb(0xDDE8F2)};
    text.draw(c, "港のランテルヌ", 74, 270, small);
    return c;
}

}  // namespace sample
