// The choice mode: up to three choices in the message window; the one the button is
// released over goes to normal flag 0 and the script continues.
#include <algorithm>

#include "game/dispatcher.h"
#include "game/game_support.h"
#include "game/place_cursor.h"
#include "game/rollback.h"
#include "game/story_modes.h"
#include "game/story_texts.h"

namespace lv::game {

namespace {
constexpr int kMaxShown = 3;
constexpr int kTextInset = 5;
}  // namespace

bool choice(Engine& e) {
    note_stop(e);
    const int mouse_x = e.keys.cursor_x();
    const int mouse_y = e.keys.cursor_y();
    const bool held = e.confirm_held() != kNoSource;
    use_font(e, kChoiceFont);
    e.font_slot = kChoiceFont;
    // At most three choices are drawn and can be hit, however long choice_list is.
    const int n = static_cast<int>(std::min<size_t>(e.choice_list.size(), kMaxShown));
    place_cursor(e, mouse_x, mouse_y, n);
    // hit is the 1-based number of the choice under the mouse, or 0 for none.
    const int hit = e.compositor.draw_choices(e.screen, mouse_x, mouse_y, n, held);

    use_font(e, kMessageFont);
    const platform::Rect& name_box = e.compositor.overlay().name_text_rect();
    // The caption fills the name box in the message font; the choice texts follow in the choice
    // font, 5 pixels inside each rectangle.
    e.text.draw_text_spread(name_box.x, name_box.y, name_box.w, name_box.h,
                            texts::kChoiceCaption.in(e.content.text.encoding));
    e.text.select_font(kChoiceFont);
    const auto& rects = e.compositor.overlay().choice_rects();
    for (int i = 0; i < n; ++i) {
        const platform::Rect& r = rects[static_cast<size_t>(i)];
        e.text.draw_text(r.x + kTextInset, r.y + kTextInset, r.w, r.h,
                         e.choice_list[static_cast<size_t>(i)].text);
    }

    // A choice is taken on release over it, and the value stored is that choice's own number, not
    // its position.
    if (e.confirm_released() && hit != 0) {
        e.flags.set_normal(0, e.choice_list[static_cast<size_t>(hit - 1)].number);
        game::dispatch_next(e);
        // Puts the message font back and redraws the layers before returning false. While no
        // choice is taken, only the window and the date are presented, and it returns true.
        use_font(e, kMessageFont);
        e.font_slot = kMessageFont;
        e.compositor.redraw_layers(e.screen);
        return false;
    }
    present_rect(e, e.compositor.overlay().window_rect());
    present_date(e, true);
    return true;
}

}  // namespace lv::game
