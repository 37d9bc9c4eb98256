#pragma once
// Throw-away game folders for the map tests: a system archive with a striped map
// picture (entry 0), the sixteen destination buttons at their fixed entries (grey,
// orange when highlighted), fourteen plain-coloured faces over the caption box, a
// left-to-right transition mask, the content tables and the scenario of the test.
#include <array>
#include <cstdint>
#include <string>

#include "support/state_json.h"

namespace lv::test::map {

// Destination d (1..8): its button's area.
struct Area {
    int left, top, right, bottom;
    int centre_x() const { return (left + right) / 2; }
    int centre_y() const { return (top + bottom) / 2; }
};
Area destination_area(int d);
inline constexpr uint32_t kButton = 0xFF808080u;
inline constexpr uint32_t kButtonLit = 0xFFFF9020u;
// The face of face number f (1..14): a plain colour over (260, 190)-(480, 360).
uint32_t face_colour(int f);
// The colour of the map picture at (x, y).
uint32_t map_colour(int x, int y);

struct MapOptions {
    bool mask = true;
    bool label_jump = false;  // DEBUG.INI with LABEL_JUMP
};

// Faces 1..14 belong to "ミナ", "ソラ", "P3" ... "P13", "なし"; captions "行き先1" ...
std::string make_map_game(const std::string& name, const std::string& scenario,
                          const MapOptions& options = {});

// "SYSTEM_CALL "<sub>", then the pairs" for a map call with the given (name, label)
// texts; an empty name is written as "\x00".
std::string map_call(int sub, std::initializer_list<std::pair<const char*, int>> pairs);

// Reading the state file.
// The value (JSON text) of `key` inside the "map" section.
std::string map_value(const std::string& state, const std::string& key);
// The first value of `key` anywhere.
std::string value_of(const std::string& state, const std::string& key);
int normal_flag(const std::string& state, int index);
int map_flag(const std::string& state, int index);
using lv::test::menu_item;

}  // namespace lv::test::map
