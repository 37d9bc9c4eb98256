#pragma once
// The modes of the story proper. Each is a GameMode: installed in the engine's mode slot
// by a script instruction, run once per tick, and back to the interpreter with
// dispatch_next when its work is done.
#include <cstdint>

#include "game/engine.h"

namespace lv::game {

// mode_id values of the story's modes.
inline constexpr uint8_t kTransitionMode = 39;
inline constexpr uint8_t kMessageMode = 40;
inline constexpr uint8_t kChoiceMode = 42;
inline constexpr uint8_t kEyeCatchMode = 48;

// The eye-catch runs its counter from this step to 10; the panel covers the screen at 0.
inline constexpr int kEyeCatchFirstStep = -10;

// mode_id 40: the message comes into view a character at a time at the player's
// message speed; a confirm press shows it whole, a cancel press hides the window.
bool message_display(Engine& e);
// The message window restored from the composed frame, the speaker's name and the text
// drawn at `speed` (0: whole at once). True once the whole text is on screen.
bool write_message(Engine& e, int speed);
// Instruction 17 is itself a mode: animates the click icon until the player continues.
bool click_wait(Engine& e);
// mode_id 42: up to three choices; the one released over goes to normal flag 0.
bool choice(Engine& e);
// mode_id 39: crossfade from the previous composed frame to the new one.
bool transition(Engine& e);
// mode_id 48: a panel slides across while the scene changes behind it.
bool eye_catch(Engine& e);
// Keeps mode_id 10: the screen with its message shakes for fifteen frames.
bool screen_shake(Engine& e);

// Level added per transition tick for step index k (0..6 and more).
int transition_step(int k);
// Pixel offset of shake frame n (1..15).
int shake_offset(int n);
// Whether the message mode adds a character on a tick, at speed s (>= 1) with
// `counter` ticks since the last one.
bool adds_character(int speed, int counter);

}  // namespace lv::game
