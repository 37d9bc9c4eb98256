#pragma once
// LantrnVo.ini: the comfort options in a small INI file of their own beside the game.
//
//   [Comfort]
//   AutoAdvanceSpeed=5        1..10
//   CopyTextToClipboard=0     0 or 1
//   PrintText=0               0 or 1
//   LineBreaking=0            0 or 1
//
// A missing or damaged file, key or value gives that option's default: the player's game
// never depends on this file. It is written whole and renamed over the old one.
#include <string>
#include <string_view>

#include "persist/comfort_settings.h"

namespace lv::persist {

inline constexpr const char* kComfortFileName = "LantrnVo.ini";

// The options held in INI text; defaults for whatever is missing or out of range.
ComfortSettings parse_comfort_settings(std::string_view ini_text);
// The file's text for `settings` (always within range).
std::string format_comfort_settings(const ComfortSettings& settings);

// The file at `path`; the defaults when it cannot be read.
ComfortSettings read_comfort_settings(const std::string& path = kComfortFileName);
// False when the file could not be replaced; the old one is then intact.
bool write_comfort_settings(const ComfortSettings& settings,
                            const std::string& path = kComfortFileName);

}  // namespace lv::persist
