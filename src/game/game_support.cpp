/*
 * Implements the helpers that instruction handlers and modes share. Each instruction's debug text
 * is converted to Shift-JIS once and formatted into the debug status, and only while the debug
 * window is on. Bad operands or flag indices stop the script with a Japanese message. Screen
 * rectangles are presented from the screen surface. The speaker's name is drawn. Auto-advance and
 * both kinds of skipping stop at a decision.
 */
#include "game/game_support.h"

#include <cstdarg>
#include <cstdio>

#include "game/story_texts.h"
#include "persist/shift_jis.h"

namespace lv::game {

namespace {

// The debug texts in the code page that debug_status holds, converted once.
const std::array<std::string, script::instruction_count>& debug_formats() {
    // The lambda runs once, on the first call. An opcode with no row in the instruction set, or
    // whose text fails to convert, keeps an empty string, and write_debug_text then writes
    // nothing.
    static const std::array<std::string, script::instruction_count> formats = [] {
        std::array<std::string, script::instruction_count> f;
        for (const auto& info : script::instruction_set())
            f[info.opcode] = persist::utf8_to_sjis(info.debug_text).value_or(std::string());
        return f;
    }();
    return formats;
}

}  // namespace

void write_debug_text(Engine& e, int opcode, ...) {
    if (!e.debug.debug_window || opcode < 0 || opcode >= script::instruction_count) return;
    const std::string& format = debug_formats()[opcode];
    if (format.empty()) return;
    // vsnprintf truncates the formatted text to 255 bytes plus the terminator, so a longer debug
    // line is cut short.
    char text[256];
    va_list args;
    va_start(args, opcode);
    std::vsnprintf(text, sizeof text, format.c_str(), args);
    va_end(args);
    e.set_debug_status(text);
}

bool operands_overran(Engine& e) {
    if (!e.script.overrun()) return false;
    // If the last opcode has no row in the table, "?" stands for the mnemonic in the stop message.
    const script::InstructionInfo* info = script::find_instruction(e.script.last_opcode());
    const std::string name = info ? std::string(info->mnemonic) : "?";
    stop_script(e, name + " の引数がスクリプトの終わりを越えています");
    return true;
}

bool check_flag_index(Engine& e, int64_t index, const char* what) {
    // Range checking is left to FlagStore::valid_index; this function only turns a failure into a
    // stopped script and returns false, so the caller must stop using the index.
    if (script::FlagStore::valid_index(index)) return true;
    stop_script(e, std::string(what) + " のフラグ番号 " + std::to_string(index) +
                       " は範囲外です (0～1999)");
    return false;
}

std::string position_text(const script::ScriptPosition& p) {
    return "ラベル " + std::to_string(p.label) + " : オフセット " + std::to_string(p.offset);
}

void present_rect(Engine& e, const platform::Rect& r) {
    // A zero or negative width or height presents nothing, so callers may pass an empty rectangle.
    if (r.w <= 0 || r.h <= 0) return;
    e.display.present_rect(r.x, r.y, r.w, r.h, e.screen, r.x, r.y);
}

void present_date(Engine& e, bool restore) {
    present_rect(e, e.compositor.draw_date(e.screen, restore));
}

void use_font(Engine& e, int slot) {
    e.text.set_target(&e.screen);
    e.text.select_font(slot);
}

std::string_view shown_name(std::string_view speaker, persist::TextEncoding encoding) {
    return speaker.starts_with(texts::kMiddleDot.in(encoding)) ? texts::kHiddenName.in(encoding)
                                                               : speaker;
}

void draw_speaker_name(Engine& e) {
    if (e.speaker_name.empty()) return;
    use_font(e, kMessageFont);
    const platform::Rect& r = e.compositor.overlay().name_text_rect();
    e.text.draw_text_spread(r.x, r.y, r.w, r.h,
                            shown_name(e.speaker_name, e.content.text.encoding));
    // This restores the engine's current font_slot rather than a fixed slot.
    e.text.select_font(e.font_slot);
}

void stop_at_decision(Engine& e) {
    e.set_auto_advance(false);
    // This blocks held-Ctrl skipping until Ctrl is released, and clearing skip_all ends the skip
    // already under way.
    e.held_skip.block();
    e.skip_all = false;
}

void mode_status(Engine& e, std::string_view utf8_text) {
    if (!e.debug.debug_window) return;
    e.set_debug_status(persist::utf8_to_sjis(utf8_text).value_or(std::string()));
}

}  // namespace lv::game
