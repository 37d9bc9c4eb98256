#pragma once
// Shared pieces of the text tests: a renderer on the fixed installed gothic face, PNG
// files and ink detection.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "graphics/surface.h"
#include "text/text_renderer.h"

namespace lv::text::testing {

// The face every layout and picture test uses: IPAGothic, as "ＭＳ ゴシック" resolves.
inline constexpr const char* kGothicFamily = "IPAGothic";

// Defines the engine's slots 0-5 with "ＭＳ ゴシック" and selects slot 0.
void define_game_slots(TextRenderer& renderer);

// True when any pixel of the rectangle (cut to the surface) has a non-zero alpha.
bool has_ink(const graphics::Surface& surface, int x, int y, int width, int height);

// PNG files of a surface, alpha kept. Reading returns an empty surface on failure.
bool write_png(const graphics::Surface& surface, const std::string& path);
graphics::Surface read_png(const std::string& path);

// Compares with a golden PNG under tests/data/text/golden. With LV_UPDATE_GOLDEN=1
// in the environment the golden is (re)written instead. On a mismatch the actual
// picture is written beside the test binary and the message names the first
// differing pixel.
::testing::AssertionResult matches_golden(const graphics::Surface& surface,
                                          const std::string& name);

}  // namespace lv::text::testing
