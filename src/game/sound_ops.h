#pragma once
// The four sound instructions: music, music stop, sound effect, voice selection.
#include "game/engine.h"

namespace lv::game {

bool op_bgm(Engine& e);
bool op_bgm_stop(Engine& e);
bool op_se(Engine& e);
bool op_voice(Engine& e);

}  // namespace lv::game
