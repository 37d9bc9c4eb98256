#pragma once
// What the backlog screen keeps while it is open (backlog.h runs it). Nothing here is
// saved.
#include <cstdint>
#include <vector>

#include "graphics/surface.h"
#include "platform/platform.h"

namespace lv::game {

struct BacklogState {
    bool open = false;
    int top = 0;       // the message_log entry shown first
    int last_top = 0;  // the largest top: the newest entry ends at the bottom
    int hovered = -1;  // the entry under the mouse, -1 for none
    // The screen as it was when the backlog opened; it comes back whole on closing.
    graphics::Surface saved;
    std::vector<int> heights;          // per message_log entry, in pixels
    std::vector<platform::Rect> rows;  // the entries drawn, from `top` on
    // A replay moved the voice channel: the voice selected before it, put back on closing.
    bool replayed = false;
    int voice_before = -1;
    // The entry last clicked and the tick of the click, to tell a double click.
    int clicked = -1;
    uint64_t clicked_at = 0;
};

}  // namespace lv::game
