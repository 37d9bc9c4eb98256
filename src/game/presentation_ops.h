#pragma once
// The presentation instructions: choices, layers and pictures, transitions and special
// effects, fonts, messages and waits (opcodes 1-10 and 16; 17, the click wait, is itself
// a mode: game::click_wait). Also the rules they follow, for the tests.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/content_tables.h"
#include "game/engine.h"
#include "persist/spoken_line.h"

namespace lv::game {

bool op_clear_choices(Engine& e);
bool op_add_choice(Engine& e);
bool op_wait_choice(Engine& e);
bool op_preset(Engine& e);
bool op_load_picture(Engine& e);
bool op_draw(Engine& e);
bool op_special_effect(Engine& e);
bool op_transition_speed(Engine& e);
bool op_set_font(Engine& e);
bool op_text(Engine& e);
bool op_wait(Engine& e);

using persist::SpokenLine;
// The message split as persist::split_spoken_line does, with the game's speaker names.
SpokenLine split_speaker(const game::ContentTables& content, std::string_view text);
// The message log's entry: "name\n「message」" ("・・・" for a name starting with "・",
// no brackets for an empty message), or the narration itself.
std::string log_entry(const SpokenLine& line, persist::TextEncoding encoding);
// The font slot the font instruction chooses for its operand, if any.
std::optional<int> font_slot_for(int value);
// next_transition for the operand of the transition speed instruction.
int32_t next_transition_for(uint8_t value);

}  // namespace lv::game
