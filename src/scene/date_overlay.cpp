/*
 * Runs a tick-counted fade of a calendar icon and two calendar pictures. set_date loads them from
 * the system archive and starts counter_ at 1, and each draw call paints one tick and advances the
 * counter until it passes kLastTick.
 */
#include "scene/date_overlay.h"

#include <algorithm>

#include "graphics/image_archive.h"
#include "graphics/interface_names.h"

namespace lv::scene {

void DateOverlay::reset() {
    counter_ = 0;
    names_[0].clear();
    names_[1].clear();
}

void DateOverlay::set_date(graphics::ImageArchive& system, std::optional<std::string_view> a,
                           std::optional<std::string_view> b) {
    if (!a || !b) return;
    // A repeat of the date already showing is ignored, so its fade is not restarted.
    if (counter_ > 0 && *a == names_[0] && *b == names_[1]) return;
    if (!pictures_[0].loaded())
        pictures_[0].load_named(system, graphics::names::kCalendar, graphics::names::kCalendarIcon);
    pictures_[1].load_named(system, graphics::names::kCalendar, *a);
    pictures_[2].load_named(system, graphics::names::kCalendar, *b);
    names_[0] = std::string(*a);
    names_[1] = std::string(*b);
    // A date already showing continues its fade with the new pictures.
    if (counter_ == 0) counter_ = 1;
    if (a->empty() || b->empty()) {
        counter_ = 0;
        pictures_[0].free();
    }
}

platform::Rect DateOverlay::draw(graphics::Surface& screen, const graphics::Surface* restore_from) {
    if (counter_ <= 0 || !pictures_[0].loaded()) return {};
    const graphics::PixelRect& r = pictures_[0].rect();
    const platform::Rect area{r.left, r.top, r.width(), r.height()};
    if (restore_from)
        restore_from->copy_region_to(area.x, area.y, area.w, area.h, screen, area.x, area.y, false);
    const int c = counter_;
    // Tick 91 restores the icon's rectangle, draws nothing and stops.
    if (c > kLastTick) {
        counter_ = 0;
        return area;
    }
    for (const graphics::Picture& p : pictures_) {
        // Ticks 1 to 15 fade in at alpha c*17 (17 to 255), and ticks 16 to 75 are opaque. Ticks 76
        // to 90 fade out: 76 gives 238 and 90 gives 0.
        if (c <= 15)
            p.draw_faded(screen, c * 17);
        else if (c <= 75)
            p.draw(screen, true);
        else
            p.draw_faded(screen, 255 - std::min(c * 17 - 1275, 255));
    }
    ++counter_;
    return area;
}

}  // namespace lv::scene
