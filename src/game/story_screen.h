#pragma once
// What the story's modes share: presenting rectangles of the screen surface, the date
// overlay, the speaker's name in the name box, the text renderer aimed at the screen,
// turning read-text skipping off and the modes' debug status texts.
#include <string_view>

#include "game/engine.h"
#include "platform/platform.h"

namespace lv::game {

// Font slots the story uses.
inline constexpr int kMessageFont = 0;
inline constexpr int kChoiceFont = 1;

void present_rect(Engine& e, const platform::Rect& r);
// Draws the date overlay (restoring its rectangle from the composed frame first when
// `restore`) and presents its rectangle while it shows.
void present_date(Engine& e, bool restore);
// The text renderer draws into the screen surface in font `slot`.
void use_font(Engine& e, int slot);
// "・・・" for a name that starts with "・", else the name itself.
std::string_view shown_name(std::string_view speaker);
// The speaker's name spread over the name box in slot 0; the message font is selected
// again afterwards. Nothing for narration.
void draw_speaker_name(Engine& e);
// Skipping stops because unread text was reached: the key latches stay as they are.
void stop_skipping(Engine& e);
// Writes a mode's debug text (UTF-8 here) while the debug window is on.
void mode_status(Engine& e, std::string_view utf8_text);

}  // namespace lv::game
