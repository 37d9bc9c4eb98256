#pragma once
// A headless run's shot as pixels, for comparing two moments of the sample game.
#include <cstdint>
#include <string>
#include <vector>

namespace lv::test {

// The pixels of `dir`/shot-`tick`.png with the click icon's box of the sample's message
// window blanked: the icon blinks on a cycle of its own, which a load or going back does
// not (and need not) put back in step. Empty, with a test failure, when the shot is missing.
std::vector<uint32_t> shot_without_click_icon(const std::string& dir, int tick);

}  // namespace lv::test
