#pragma once
// Skipping every text while Ctrl is held. Ctrl also starts the accelerators (Ctrl+N,
// Ctrl+A, ...), so a held Ctrl skips only after it has been held alone for a moment, and
// any other key pressed with it cancels the skip until Ctrl is let go. Choices and maps
// cancel it the same way: the player lets go and holds Ctrl again to go on.

namespace lv::game {

class HeldSkip {
  public:
    // About a quarter of a second at 30 ticks a second: longer than the gap between
    // Ctrl and the letter of an accelerator, short enough not to feel late.
    static constexpr int kStartTicks = 8;

    // Once per tick with whether Ctrl is down; true while skipping.
    bool update(bool ctrl_down) {
        if (!ctrl_down) {
            held_ = 0;
            blocked_ = false;
            return false;
        }
        if (blocked_) return false;
        if (held_ < kStartTicks) ++held_;
        return held_ >= kStartTicks;
    }
    // No skipping until Ctrl has been let go.
    void block() {
        blocked_ = true;
        held_ = 0;
    }
    bool blocked() const { return blocked_; }

  private:
    int held_ = 0;
    bool blocked_ = false;
};

}  // namespace lv::game
