#pragma once
// The date overlay: a calendar icon and two calendar pictures named by the script that
// fade in over 15 ticks, stay 60 and fade out over 15.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/picture.h"
#include "platform/platform.h"

namespace lv::scene {

class DateOverlay {
  public:
    static constexpr int kLastTick = 90;

    void reset();
    // Shows the date (a, b) from the system archive. A missing text does nothing, and so
    // does the date already showing; an empty text stops the overlay.
    void set_date(graphics::ImageArchive& system, std::optional<std::string_view> a,
                  std::optional<std::string_view> b);
    // Draws the overlay for the current tick and advances it; with a frame, the icon's
    // rectangle is first restored from it. Gives back the icon's rectangle, or an empty
    // one while nothing is showing.
    platform::Rect draw(graphics::Surface& screen, const graphics::Surface* restore_from);
    // Stops the overlay at once (the eye-catch does this).
    void stop() { counter_ = 0; }

    int counter() const { return counter_; }
    const std::string& first() const { return names_[0]; }
    const std::string& second() const { return names_[1]; }

  private:
    std::array<graphics::Picture, 3> pictures_;  // icon, first, second
    std::array<std::string, 2> names_;
    int counter_ = 0;
};

}  // namespace lv::scene
