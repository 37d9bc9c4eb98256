#pragma once
// The four sound instructions: music, music stop, sound effect, voice selection.
#include "shell/engine.h"

namespace lv::script {

bool op_bgm(Engine& e);
bool op_bgm_stop(Engine& e);
bool op_se(Engine& e);
bool op_voice(Engine& e);

}  // namespace lv::script
