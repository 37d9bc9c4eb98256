#pragma once
// What the instruction handlers and the modes share: the end of the handler protocol,
// the debug status texts, the checks that turn bad script data into a stopped script
// instead of a wrong result, presenting rectangles of the screen surface, the date
// overlay, the speaker's name, the text renderer aimed at the screen.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/dispatcher.h"
#include "game/engine.h"
#include "platform/platform.h"
#include "script/flag_store.h"

namespace lv::game {

// --- handlers ---------------------------------------------------------------------
// Formats the instruction's debug text (printf-style, from the instruction table) into
// debug_status while the debug window is on. String arguments are Shift-JIS.
void write_debug_text(Engine& e, int opcode, ...);

// True when the operands just read ran past the end of the code; the script has then
// been stopped.
bool operands_overran(Engine& e);

// The last step of an immediate instruction: set the execute flag, fetch the next one.
inline bool continue_script(Engine& e) {
    e.execute_flag = true;
    dispatch_next(e);
    return false;
}

// A flag index from the script; outside 0..1999 the script is stopped.
bool check_flag_index(Engine& e, int64_t index, const char* what);

// "ラベル L : オフセット k" for fault messages.
std::string position_text(const script::ScriptPosition& p);

// --- modes ------------------------------------------------------------------------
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
std::string_view shown_name(std::string_view speaker, persist::TextEncoding encoding);
// The speaker's name spread over the name box in slot 0; the message font is selected
// again afterwards. Nothing for narration.
void draw_speaker_name(Engine& e);
// Text passes without waiting now: read text while read-text skipping is on, or any text
// while Ctrl is held.
inline bool skipping(const Engine& e) {
    return (e.skip_read && e.line_read) || e.skip_all;
}
// A choice or a map is reached: the comforts that go on by themselves stop there (held
// Ctrl skips again only once it has been let go).
void stop_at_decision(Engine& e);
// Writes a mode's debug text (UTF-8 here) while the debug window is on.
void mode_status(Engine& e, std::string_view utf8_text);

}  // namespace lv::game
