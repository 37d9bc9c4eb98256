#pragma once
// The Shift-JIS bytes of texts written in UTF-8, so tests check byte constants and build
// game data from readable literals.
#include <string>
#include <string_view>

namespace lv::test {

// The CP932 bytes of `utf8`; fails the running test (and gives "") when it has none.
std::string sjis(std::string_view utf8);

}  // namespace lv::test
