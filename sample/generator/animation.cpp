/*
 * Builds the logo and ending animations as AnimeEntry values from pictures drawn on Canvas. Each
 * part is one canvas placed at a top-left, with sparse keys (frame, alpha, optional position) that
 * frames_from_keys spreads over every frame of the entry. Parts are pushed back to front, so a
 * later part is drawn over earlier ones, as the closing black veil of the logo relies on. The
 * ending gives one entry per credit: a title card over a glow when the credit has no picture,
 * otherwise a scaled picture drifting in beside its text lines.
 */
#include "animation.h"

#include <algorithm>

#include "authoring/anime_frame_keys.h"
#include "canvas.h"
#include "credits.h"
#include "scenery.h"

namespace sample {
namespace {

using lv::authoring::AnimeEntry;
using lv::authoring::AnimeKey;
using lv::authoring::AnimePart;

constexpr int W = 640, H = 480;

// The part's rect is exactly the canvas size at (left, top), and every key left at INT32_MIN takes
// that same corner, so key(0, 255) on a part at (200, 60) becomes x 200, y 60.
AnimePart part(const Canvas& c, int left, int top, std::vector<AnimeKey> keys, uint32_t frames) {
    AnimePart p;
    p.rect = {left, top, left + c.width(), top + c.height()};
    p.pixels = c.pixels();
    for (AnimeKey& k : keys) {
        if (k.x == INT32_MIN) k.x = left;
        if (k.y == INT32_MIN) k.y = top;
    }
    p.frames = lv::authoring::frames_from_keys(keys, frames);
    p.level = 6;
    return p;
}

AnimeKey key(uint32_t frame, uint32_t alpha, int32_t x = INT32_MIN, int32_t y = INT32_MIN) {
    return {frame, x, y, alpha, true};
}

// A spec of the form "背景:name" draws that background and any other prefix draws an event. Without
// a colon, find gives npos and npos + 1 wraps to 0, so the whole spec is the event name.
Canvas source_picture(const std::string& spec) {
    const size_t colon = spec.find(':');
    Canvas c;
    if (spec.substr(0, colon) == "背景")
        draw_background(spec.substr(colon + 1), c);
    else
        draw_event(spec.substr(colon + 1), c);
    return c;
}

}  // namespace

std::vector<AnimeEntry> build_logo(TextPainter& text) {
    constexpr uint32_t kFrames = 50;
    AnimeEntry e;
    e.name = "LOGO";
    // Forty-nine frames at 50 ms and a last one of 200 ms give 2650 ms in all.
    e.frame_times.assign(kFrames, 5);  // 50 ms
    e.frame_times.back() = 20;
    const Canvas black(W, H, rgb(0x000000));
    e.parts.push_back(part(black, 0, 0, {key(0, 255)}, kFrames));
    Canvas glow(240, 240);
    glow.glow({120, 120}, 120, rgb(0xFFC860, 0.9));
    // The glow fades in over frames 4 to 16, dims to 150 at 24 and returns to full at 32.
    e.parts.push_back(
        part(glow, 200, 60, {key(4, 0), key(16, 255), key(24, 150), key(32, 255)}, kFrames));
    Canvas lamp(80, 110);
    lamp.rounded_rect(14, 20, 66, 96, 18, rgb(0xFFE9A0));
    lamp.rounded_frame(14, 20, 66, 96, 18, 3, rgb(0x8A4A20));
    lamp.rect(22, 8, 58, 20, rgb(0x3A2A20));
    lamp.rect(22, 96, 58, 106, rgb(0x3A2A20));
    lamp.line({40, 0}, {40, 8}, 3, rgb(0x3A2A20));
    e.parts.push_back(part(lamp, 280, 125, {key(2, 0), key(12, 255)}, kFrames));
    Canvas name(400, 80);
    TextStyle big{40, Face::Mincho, rgb(0xFFF3D8)};
    text.draw_centred(name, "ともしび工房", 200, 4, big);
    TextStyle small{16, Face::Gothic, rgb(0xBFAF90)};
    text.draw_centred(name, "sample game works", 200, 56, small);
    // The name fades in while rising 10 pixels, from y 310 to 300 over frames 12 to 22.
    e.parts.push_back(
        part(name, 120, 300, {key(12, 0, 120, 310), key(22, 255, 120, 300)}, kFrames));
    // A black veil over everything fades the logo out at the end.
    e.parts.push_back(part(black, 0, 0, {key(38, 0), key(48, 255)}, kFrames));
    return {e};
}

const std::vector<std::string>& ending_files() {
    // Built once from credits(), so the file list and credits() share one order and index.
    static const std::vector<std::string> files = [] {
        std::vector<std::string> v;
        for (const Credit& c : credits()) v.emplace_back(c.file);
        return v;
    }();
    return files;
}

AnimeEntry build_ending_part(size_t index, TextPainter& text) {
    const Credit& credit = credits()[index];
    const bool last = index + 1 == credits().size();
    // The last credit has 30 frames and holds its final frame 3 s (300 at 10 ms); the others run
    // 36 frames at 80 ms, 2880 ms each.
    const uint32_t frames = last ? 30 : 36;
    AnimeEntry e;
    e.name = "ED" + std::to_string(index);
    e.frame_times.assign(frames, 8);  // 80 ms a frame
    if (last) e.frame_times.back() = 300;
    const Canvas black(W, H, rgb(0x000000));
    e.parts.push_back(part(black, 0, 0, {key(0, 255)}, frames));
    if (!credit_has_picture(index)) {
        // Title at the start, the last words at the end, over a lighthouse glow.
        Canvas glow(360, 360);
        glow.glow({180, 180}, 180, rgb(0xFFD890, 0.7));
        e.parts.push_back(part(glow, 140, 40, {key(0, 0), key(14, 255), key(30, 200)}, frames));
        Canvas title(640, 120);
        TextStyle s{index == 0 ? 56 : 44, Face::Mincho, rgb(0xFFF6E0)};
        s.shadow = 3;
        text.draw_centred(title, index == 0 ? "港のランテルヌ" : "おしまい", 320, 20, s);
        if (index == 0) {
            TextStyle sub{20, Face::Gothic, rgb(0xE8D8B8)};
            text.draw_centred(title, "スタッフ", 320, 90, sub);
        }
        // The last title fades in and stays; any other fades in over frames 4 to 14 and out over
        // 26 to 34.
        const std::vector<AnimeKey> keys =
            last ? std::vector<AnimeKey>{key(4, 0), key(20, 255)}
                 : std::vector<AnimeKey>{key(4, 0), key(14, 255), key(26, 255), key(34, 0)};
        e.parts.push_back(part(title, 0, 180, keys, frames));
        return e;
    }
    const Canvas picture = source_picture(credit.picture).scaled(400, 300);
    const int px = credit_picture_x(index);
    // Pictures right of x 100 drift in from the right, others from the left. For px 200 the x goes
    // 212, 208, 200 and then 196 as it fades out.
    const bool right = px > 100;
    e.parts.push_back(
        part(picture, px, 90,
             {key(0, 0, px + (right ? 12 : -12), 90), key(8, 255, px + (right ? 8 : -8), 90),
              key(27, 255, px, 90), key(34, 0, px - (right ? 4 : -4), 90)},
             frames));
    // The words as they stand once settled; they rise 10 pixels into place.
    const std::vector<CreditLine> lines = credit_lines(index, text);
    // The words canvas has its top at y 60, so each line is drawn at line.y - 60; its width is the
    // widest line plus 8.
    const int wx = lines.front().x, wy = 60;
    int width = 0;
    for (const CreditLine& line : lines) width = std::max(width, line.width);
    Canvas words(width + 8, 300);
    for (const CreditLine& line : lines) text.draw(words, line.text, 0, line.y - wy, line.style);
    e.parts.push_back(part(words, wx, wy,
                           {key(6, 0, wx, wy + 10), key(14, 255, wx, wy), key(26, 255), key(32, 0)},
                           frames));
    return e;
}

}  // namespace sample
