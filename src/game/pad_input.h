#pragma once
// The pad the game uses: which attached pad is selected (the stored one first), its
// button and stick latches, the queries by pad function through the assignment table,
// and its vibration. Pads plugged in or out while the game runs are picked up or let go.
#include <cstdint>
#include <string>

#include "input/pad_state.h"
#include "persist/settings.h"
#include "platform/platform.h"

namespace lv::game {

// The game functions, numbered as the assignment table is indexed.
enum PadFunction : int {
    kPadDecide = 0,
    kPadCancel = 1,
    kPadSave = 2,
    kPadLoad = 3,
    kPadSettings = 4,
    kPadSkipRead = 5,
    kPadScreenToggle = 6,
    kPadForceClick = 7,
};
inline constexpr int kPadFunctions = 8;

class PadInput {
  public:
    // Start-up: selects the stored pad when attached, else the first one; a selected pad
    // is in use and its identity goes into `settings`. None attached: not in use.
    void choose(platform::Platform& platform, persist::Settings& settings);
    // Pad events from the platform. A connect while none is selected selects a pad (and
    // writes its identity into both blocks); a disconnect of the selected pad lets it go.
    void on_event(const platform::InputEvent& ev, platform::Platform& platform,
                  persist::Settings& settings, persist::Settings& saved);

    // The player chose `pad` (the settings dialog): it is used from now on.
    void use(const platform::PadInfo& pad, persist::Settings& settings, persist::Settings& saved);

    bool in_use() const { return selected_ != 0; }
    int selected_id() const { return selected_; }
    const std::string& name() const { return name_; }

    void update() { state_.update(); }
    // A code below 32 is a function number, replaced by its assignment; an assignment that
    // is neither a button nor a direction leaves the function unassigned.
    bool pressed(int code, const persist::Settings& settings);
    bool down(int code, const persist::Settings& settings) const;
    bool released(int code, const persist::Settings& settings);
    void reset_edges() { state_.reset_edges(); }
    input::PadState& state() { return state_; }

    // False when no pad is in use or it cannot vibrate.
    bool start_vibration(platform::Platform& platform);
    bool stop_vibration(platform::Platform& platform);
    bool vibrating() const { return vibrating_; }
    int vibrations_started() const { return vibrations_; }

  private:
    void select(const platform::PadInfo& pad, persist::Settings& settings);
    static int resolve(int code, const persist::Settings& settings);

    input::PadState state_;
    int selected_ = 0;  // platform id of the pad in use, 0 = none
    std::string name_;
    bool vibrating_ = false;
    int vibrations_ = 0;
};

}  // namespace lv::game
