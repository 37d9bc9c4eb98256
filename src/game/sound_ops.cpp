// Music, effects and voice selection from the script. Each is immediate: it reads its
// operands, acts when the execute flag is set and dispatches the next instruction.
#include "game/sound_ops.h"

#include <string>

#include "game/game_support.h"
#include "script/decimal_value.h"

namespace lv::game {

namespace {
// The byte operand that precedes the text is read and ignored.
bool read_byte_and_text(Engine& e, std::string& text) {
    e.script.read_byte();
    e.script.read_string(text);
    return !operands_overran(e);
}
}  // namespace

bool op_bgm(Engine& e) {
    std::string number;
    if (!read_byte_and_text(e, number)) return true;
    if (e.execute_flag) e.sound.play_music(script::decimal_value(number));
    continue_script(e);
    write_debug_text(e, script::op::Bgm, number.c_str());
    return false;
}

bool op_bgm_stop(Engine& e) {
    if (e.execute_flag) e.sound.stop_music();
    continue_script(e);
    write_debug_text(e, script::op::BgmStop);
    return false;
}

bool op_se(Engine& e) {
    std::string name;
    if (!read_byte_and_text(e, name)) return true;
    // Effects of text that is being skipped are not heard.
    if (e.execute_flag && !skipping(e)) e.sound.play_se(name);
    continue_script(e);
    write_debug_text(e, script::op::Se);
    return false;
}

bool op_voice(Engine& e) {
    std::string name;
    if (!read_byte_and_text(e, name)) return true;
    if (e.execute_flag) e.sound.select_voice_by_name(name);
    continue_script(e);
    write_debug_text(e, script::op::Voice);
    return false;
}

}  // namespace lv::game
