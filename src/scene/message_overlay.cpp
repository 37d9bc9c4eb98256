/*
 * Draws the message window, its animated click icon and the choice buttons from system archive
 * pictures. load records the archive, looks up entry indices and precomputes rectangles from the
 * archive table alone. The pictures themselves are loaded lazily by load_pictures on the first
 * draw, which does nothing before load. draw_window picks and remembers the window kind, and
 * draw_click_icon uses that kind to repaint the window under the icon.
 */
#include "scene/message_overlay.h"

#include <algorithm>

#include "graphics/image_archive.h"
#include "graphics/interface_names.h"
#include "persist/spoken_line.h"

namespace lv::scene {
namespace {

// Union of the table rectangles of the entries (-1: none), as (x, y, width, height).
template <size_t N>
platform::Rect union_rect(const graphics::ImageArchive& system, const std::array<int, N>& entries) {
    // The first non-empty rectangle seeds the union; skipped entries and empty rectangles never
    // widen it. For example, (0,0)-(10,10) and (20,5)-(30,15) give left 0, top 0, right 30, bottom
    // 15.
    bool any = false;
    graphics::PixelRect u;
    for (const int i : entries) {
        if (i < 0) continue;
        const graphics::PixelRect& r = system.entries()[static_cast<size_t>(i)].rect;
        if (r.width() <= 0 || r.height() <= 0) continue;
        if (!any) {
            u = r;
            any = true;
            continue;
        }
        u.left = std::min(u.left, r.left);
        u.top = std::min(u.top, r.top);
        u.right = std::max(u.right, r.right);
        u.bottom = std::max(u.bottom, r.bottom);
    }
    return any ? platform::Rect{u.left, u.top, u.width(), u.height()} : platform::Rect{};
}

// Rectangle of a "TEXT" part, read from the table (the picture itself is not needed).
platform::Rect text_part_rect(const graphics::ImageArchive& system, std::string_view part) {
    const int i = system.find(graphics::names::kText, part);
    // A missing part yields an empty rectangle, so that text or choice area can never be hit.
    if (i < 0) return {};
    const graphics::PixelRect& r = system.entries()[static_cast<size_t>(i)].rect;
    return {r.left, r.top, r.width(), r.height()};
}

void restore(const graphics::Surface* frame, graphics::Surface& screen, const platform::Rect& r) {
    if (frame) frame->copy_region_to(r.x, r.y, r.w, r.h, screen, r.x, r.y, false);
}

}  // namespace

void MessageOverlay::load(graphics::ImageArchive& system) {
    system_ = &system;
    // Pictures from an earlier load are freed here and reloaded by load_pictures on the next draw.
    pictures_loaded_ = false;
    for (graphics::Picture& p : window_pictures_) p.free();
    for (graphics::Picture& p : choice_pictures_) p.free();
    for (graphics::Picture& p : click_frames_) p.free();
    window_entries_ = {system.find(graphics::names::kText, graphics::names::kWindowPlain),
                       system.find(graphics::names::kText, graphics::names::kWindowBalloon),
                       system.find(graphics::names::kText, graphics::names::kNamePlate)};
    for (int i = 0; i < kClickFrames; ++i)
        click_entries_[static_cast<size_t>(i)] =
            system.find(graphics::names::kClick, graphics::names::kClickFrames[i]);
    click_rect_ = union_rect(system, click_entries_);
    window_rect_ = union_rect(system, window_entries_);
    first_choice_point_ = {};
    // Checked against the entry count first; with too few entries the point keeps its default.
    if (kChoiceEntries[0] < system.entry_count()) {
        const graphics::PixelRect& r = system.entries()[kChoiceEntries[0]].rect;
        first_choice_point_ = {r.left, r.top};
    }
    name_text_rect_ = text_part_rect(system, graphics::names::kNameText);
    message_text_rect_ = text_part_rect(system, graphics::names::kMessageText);
    // Text areas are offset from the table values: the message text moves down 10 and each choice
    // moves right 23.
    message_text_rect_.y += 10;
    for (size_t i = 0; i < choice_rects_.size(); ++i) {
        choice_rects_[i] = text_part_rect(system, graphics::names::kChoice[i]);
        choice_rects_[i].x += 23;
    }
    // Also drops the window kind and turns the message window back on.
    reset();
}

void MessageOverlay::load_pictures() {
    if (pictures_loaded_ || !system_) return;
    // Set before loading, so entries that fail to load are not retried on every draw.
    pictures_loaded_ = true;
    for (size_t i = 0; i < window_pictures_.size(); ++i)
        if (window_entries_[i] >= 0)
            window_pictures_[i].load_index(*system_, static_cast<uint32_t>(window_entries_[i]));
    for (size_t i = 0; i < choice_pictures_.size(); ++i)
        choice_pictures_[i].load_index(*system_, kChoiceEntries[i]);
    for (size_t i = 0; i < click_frames_.size(); ++i)
        if (click_entries_[i] >= 0)
            click_frames_[i].load_index(*system_, static_cast<uint32_t>(click_entries_[i]));
}

void MessageOverlay::reset() {
    window_kind_ = WindowKind::None;
    message_window_enabled = true;
}

std::string MessageOverlay::match_name(std::string_view speaker) const {
    return persist::balloon_name(speaker, aliases_, encoding_);
}

WindowKind MessageOverlay::choose_kind(std::string_view speaker, const OnScreen& who) const {
    if (speaker.empty()) return WindowKind::Plain;
    // A balloon appears only when the character layer is shown without an event and its name
    // equals the alias-mapped speaker.
    if (who.character_shown && !who.event_shown && match_name(speaker) == who.character_name)
        return WindowKind::Balloon;
    return WindowKind::PlainNamed;
}

void MessageOverlay::draw_window_pictures(graphics::Surface& screen, WindowKind kind) const {
    switch (kind) {
        case WindowKind::Plain:
            window_pictures_[0].draw(screen, true);
            break;
        case WindowKind::Balloon:
            // In both named kinds the name plate goes down first and the window picture over it.
            window_pictures_[2].draw(screen, true);
            window_pictures_[1].draw(screen, true);
            break;
        case WindowKind::PlainNamed:
            window_pictures_[2].draw(screen, true);
            window_pictures_[0].draw(screen, true);
            break;
        case WindowKind::None:
            break;
    }
}

platform::Rect MessageOverlay::draw_window(graphics::Surface& screen, std::string_view speaker,
                                           const OnScreen& who) {
    load_pictures();
    window_kind_ = choose_kind(speaker, who);
    draw_window_pictures(screen, window_kind_);
    return window_rect_;
}

platform::Rect MessageOverlay::draw_click_icon(graphics::Surface& screen,
                                               const graphics::Surface* frame) {
    // The counter advances on every call, drawn or not; the frame shown is counter / 3.
    if (++click_counter_ >= kClickCycle) click_counter_ = 0;
    if (!frame || !message_window_enabled) return click_rect_;
    load_pictures();
    const platform::Rect& r = click_rect_;
    // Restoring from the frame and then redrawing the part of the window under the icon clears the
    // previous icon frame before the next is blended on.
    restore(frame, screen, r);
    const graphics::Picture* under = window_kind_ == WindowKind::Balloon ? &window_pictures_[1]
                                     : window_kind_ == WindowKind::None  ? nullptr
                                                                         : &window_pictures_[0];
    if (under) under->draw_region(r.x, r.y, r.w, r.h, screen, r.x, r.y, true);
    click_frames_[static_cast<size_t>(click_counter_ / 3)].draw(screen, true);
    return click_rect_;
}

int MessageOverlay::draw_choices(graphics::Surface& screen, const graphics::Surface* frame,
                                 int mouse_x, int mouse_y, int count, bool pressed) {
    // Only three choice areas exist, so a larger count is cut to 3 and a negative one to none.
    count = std::clamp(count, 0, 3);
    load_pictures();
    if (message_window_enabled) {
        // The window is redrawn as a plain window with a name plate, whatever kind was chosen
        // before.
        restore(frame, screen, window_rect_);
        window_pictures_[2].draw(screen, true);
        window_pictures_[0].draw(screen, true);
    }
    int hit = 0;
    for (int i = 0; i < count; ++i) {
        const platform::Rect& r = choice_rects_[static_cast<size_t>(i)];
        // Strict bounds, as in strictly_inside; if areas overlap, the last choice wins.
        if (mouse_x > r.x && mouse_x < r.x + r.w && mouse_y > r.y && mouse_y < r.y + r.h) {
            if (message_window_enabled)
                choice_pictures_[static_cast<size_t>(2 * i + (pressed ? 1 : 0))].draw_faded(screen,
                                                                                            128);
            // The hit is reported even when the window is disabled and nothing is drawn; 0 means
            // no choice.
            hit = i + 1;
        }
    }
    return hit;
}

graphics::PixelPoint MessageOverlay::first_choice_point() const {
    return first_choice_point_;
}

}  // namespace lv::scene
