/*
 * Builds the pictures for two small test image archives and writes them once into a temporary
 * folder. system_entries fills 60 archive slots: the choice highlights and map destinations go to
 * fixed indices, the named interface pictures fill the free slots in ascending order, and
 * one-pixel filler pictures take whatever is left. scene_entries paints full-screen backgrounds,
 * an event picture and a soft-edged character from formulas of the pixel position. archives()
 * hands both lists to the archive writer on its first call, returns the same paths on every later
 * call, and removes the folder when the program ends.
 */
#include "support/fixture_archives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "graphics/interface_names.h"
#include "scene/message_overlay.h"

namespace lv::graphics::fixture {

using authoring::ImageArchiveEntry;

// The generator is seeded once per program and shared by all calls, so two folders with the same
// `name` are unlikely to clash; create_directories does not fail when the folder already exists.
std::string temp_dir(const std::string& name) {
    static std::mt19937 rng(std::random_device{}());
    auto dir = std::filesystem::temp_directory_path() /
               ("lv-graphics-" + name + "-" + std::to_string(rng()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

ImageArchiveEntry picture(std::string name, std::string part, PixelRect rect, uint32_t colour) {
    return authoring::plain_picture(std::move(name), std::move(part), rect, colour);
}

namespace {

template <typename F>
void paint(ImageArchiveEntry& e, F colour_at) {
    const int w = e.rect.width();
    for (int y = 0; y < e.rect.height(); ++y)
        for (int x = 0; x < w; ++x) e.pixels[static_cast<size_t>(y) * w + x] = colour_at(x, y);
}

// A translucent panel with an opaque one-pixel frame.
ImageArchiveEntry panel(std::string name, std::string part, PixelRect rect, uint32_t fill,
                        uint32_t frame) {
    // The picture starts as a plain fill and is then repainted; for a 600-pixel-wide rectangle,
    // columns 0 and 599 and the first and last rows take `frame`.
    ImageArchiveEntry e = picture(std::move(name), std::move(part), rect, fill);
    const int w = rect.width(), h = rect.height();
    paint(e, [&](int x, int y) {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? frame : fill;
    });
    return e;
}

}  // namespace

// `fixed` marks the slots filled by put, so the fill pass below leaves them alone.
std::vector<ImageArchiveEntry> system_entries() {
    const std::string text(names::kText);
    std::vector<ImageArchiveEntry> slots(60);
    std::vector<bool> fixed(60, false);
    auto put = [&](size_t index, ImageArchiveEntry e) {
        slots[index] = std::move(e);
        fixed[index] = true;
    };
    // Choice highlights: (normal, pressed) for choices 1..3.
    const uint32_t highlight[2] = {0xFFFFE080u, 0xFFFF4020u};
    const int choice_top[3] = {345, 380, 415};
    const size_t highlight_entries[6] = {51, 52, 54, 55, 57, 58};
    // Even i takes the normal colour and odd i the pressed one, for choice i / 2: i = 3 puts the
    // pressed highlight of choice 2 at entry 55 with rectangle {63, 380, 600, 410}.
    for (int i = 0; i < 6; ++i)
        put(highlight_entries[i],
            picture("HILI.bmp", std::to_string(i),
                    {63, choice_top[i / 2], 600, choice_top[i / 2] + 30}, highlight[i % 2]));
    // The map's eight destinations.
    const size_t map_entries[8] = {40, 31, 19, 34, 28, 25, 22, 37};
    // Each destination is 40 pixels wide and one pixel taller than the one before: i = 2 goes to
    // entry 19 with rectangle {130, 100, 170, 132}.
    for (int i = 0; i < 8; ++i)
        put(map_entries[i], picture("MAPS.bmp", std::to_string(i),
                                    {60 * i + 10, 100, 60 * i + 50, 130 + i}, 0xFF00FF00u));

    std::vector<ImageArchiveEntry> named;
    named.push_back(panel(text + "0001", std::string(names::kWindowPlain), {20, 330, 620, 470},
                          0xC0203060u, 0xFFFFFFFFu));
    ImageArchiveEntry balloon = panel(text + "0002", std::string(names::kWindowBalloon),
                                      {20, 300, 620, 470}, 0xC0203060u, 0xFFFFFFFFu);
    // The repaint replaces the panel's frame. Below row 30 only rows 30 and 169 and the outer
    // columns are opaque; above it, row y is filled where |x − 120| ≤ y / 2, so row 10 is filled
    // from x = 110 to 130 and transparent elsewhere.
    paint(balloon, [](int x, int y) -> uint32_t {
        if (y >= 30) return y == 30 || y == 169 || x == 0 || x == 599 ? 0xFFFFFFFFu : 0xC0203060u;
        // The tail: a triangle pointing up at x = 120.
        const int half = y / 2;
        return std::abs(x - 120) <= half ? 0xC0203060u : 0u;
    });
    named.push_back(std::move(balloon));
    named.push_back(panel(text + "0003", std::string(names::kNamePlate), {30, 290, 190, 326},
                          0xE0604020u, 0xFFFFD0A0u));
    named.push_back(
        picture(text + "0004", std::string(names::kNameText), {40, 296, 180, 320}, 0xFF010101u));
    named.push_back(
        picture(text + "0005", std::string(names::kMessageText), {40, 340, 600, 460}, 0xFF020202u));
    for (int i = 0; i < 3; ++i)
        named.push_back(picture(text + "000" + std::to_string(6 + i),
                                std::string(names::kChoice[i]),
                                {40, choice_top[i], 600, choice_top[i] + 30}, 0xFF030303u));
    // Each frame draws a 4×4 square on a 4-column grid stepped by 3 pixels, darker by 0x101010 per
    // frame: i = 5 gives the square at (5, 5) in 0xFFAFAFAF, and i = 12 starts it at (2, 11).
    for (int i = 0; i < lv::scene::MessageOverlay::kClickFrames; ++i) {
        // Twelve frames share a place; the unused thirteenth sits further left.
        const int left = i == 12 ? 580 : 592;
        ImageArchiveEntry f =
            picture(std::string(names::kClick) + ".bmp", std::string(names::kClickFrames[i]),
                    {left, 444, left + 16, 460}, 0);
        paint(f, [i](int x, int y) -> uint32_t {
            const int cx = 2 + (i % 4) * 3, cy = 2 + (i / 4) * 3;
            if (x >= cx && x < cx + 4 && y >= cy && y < cy + 4)
                return 0xFFFFFFFFu - i * 0x00101010u;
            return x == 0 || y == 15 ? 0x80FFFF00u : 0u;
        });
        named.push_back(std::move(f));
    }
    const std::string calendar(names::kCalendar);
    named.push_back(panel(calendar + ".bmp", std::string(names::kCalendarIcon), {470, 10, 630, 70},
                          0xC8FFFFFFu, 0xFF000000u));
    // The calendar pictures share one name and differ by part; D01 and D02 cover the same
    // rectangle in different colours.
    named.push_back(picture(calendar + ".bmp", "APR", {480, 20, 540, 60}, 0xFFE02020u));
    named.push_back(picture(calendar + ".bmp", "D01", {550, 20, 620, 60}, 0xFF2020E0u));
    named.push_back(picture(calendar + ".bmp", "D02", {550, 20, 620, 60}, 0xFF20A020u));

    // Named pictures keep their push order and land in the unfixed slots from index 0 up.
    size_t next = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (fixed[i]) continue;
        if (next < named.size())
            slots[i] = std::move(named[next++]);
        else
            slots[i] = picture("FILL.bmp", std::to_string(i), {0, 0, 1, 1}, 0xFF808080u);
    }
    // Any named pictures still left here were never placed in the archive.
    EXPECT_EQ(next, named.size()) << "the fixture needs more slots";
    return slots;
}

std::vector<ImageArchiveEntry> scene_entries() {
    std::vector<ImageArchiveEntry> out;
    // Red rises with x and green with y from 0 to 255 over the screen, with blue fixed: x = 320
    // gives red 320·255/639 = 127.
    ImageArchiveEntry bg1 = picture(kBg1 + ".bmp", kNoName, {0, 0, 640, 480}, 0);
    paint(bg1, [](int x, int y) {
        return 0xFF000040u | static_cast<uint32_t>(x * 255 / 639) << 16 |
               static_cast<uint32_t>(y * 255 / 479) << 8;
    });
    out.push_back(std::move(bg1));
    ImageArchiveEntry bg2 = picture(kBg2 + ".bmp", kNoName, {0, 0, 640, 480}, 0);
    // A checkerboard of 32-pixel squares; the top-left square has an even sum and takes the light
    // colour.
    paint(bg2, [](int x, int y) { return ((x / 32 + y / 32) % 2) ? 0xFF304050u : 0xFFD0C0B0u; });
    out.push_back(std::move(bg2));
    ImageArchiveEntry bg3 = picture(kBgSeeThrough + ".bmp", kNoName, {0, 0, 640, 480}, 0);
    // The left half is white at alpha 0x80 and the right half fully transparent.
    paint(bg3, [](int x, int) { return x < 320 ? 0x80FFFFFFu : 0x00000000u; });
    out.push_back(std::move(bg3));
    ImageArchiveEntry ev = picture(kEvent + ".bmp", kNoName, {0, 0, 640, 480}, 0);
    // Diagonal stripes 40 pixels wide along x + y.
    paint(ev, [](int x, int y) { return ((x + y) / 40) % 2 ? 0xFF800000u : 0xFF008080u; });
    out.push_back(std::move(ev));
    // The character: an ellipse with a soft edge, on a transparent ground.
    ImageArchiveEntry ch = picture(kCharacter + std::string(names::kNameMark) + kPose + ".bmp",
                                   kNoName, {220, 60, 420, 480}, 0);
    // The ellipse is centred at (100, 210) in the 200×420 picture with radii 95 and 205. Alpha
    // rises from 0 at the rim to 255 once d ≤ 11/12: at d = 0.95, edge = 0.6 and alpha = 153.
    paint(ch, [](int x, int y) -> uint32_t {
        const double dx = (x - 100) / 95.0, dy = (y - 210) / 205.0;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d >= 1.0) return 0;
        const double edge = (1.0 - d) * 12.0;
        const uint32_t a = edge >= 1.0 ? 255u : static_cast<uint32_t>(edge * 255);
        return a << 24 | 0x00F0A0B0u;
    });
    out.push_back(std::move(ch));
    return out;
}

const Paths& archives() {
    // Removed when the test program ends.
    struct Owned {
        Paths paths;
        ~Owned() {
            std::error_code ec;
            std::filesystem::remove_all(paths.dir, ec);
        }
    };
    // Function-local statics: `owned` is destroyed at program exit, removing the folder, and the
    // lambda for `made` runs only on the first call, so every later call returns the same paths
    // without writing again. A failed write is reported in whichever test called first.
    static Owned owned;
    static const bool made = [] {
        Paths& p = owned.paths;
        p.dir = temp_dir("fixture");
        p.system_archive = p.dir + "/sys_c.pcd";
        p.scene_archive = p.dir + "/image_c.pcd";
        std::string error;
        EXPECT_TRUE(authoring::write_image_archive(p.system_archive, system_entries(), error))
            << error;
        EXPECT_TRUE(authoring::write_image_archive(p.scene_archive, scene_entries(), error))
            << error;
        return true;
    }();
    (void)made;
    return owned.paths;
}

}  // namespace lv::graphics::fixture
