#pragma once
// The headless run's answers to its message boxes: one "answer yes|no|ok" line per box,
// in order; blank lines and lines starting with "#" are skipped.
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace lv::updater {

// The answers in `text`; nothing, with the line's number and fault in `error`, when a line
// is not an answer.
std::optional<std::vector<platform::MessageBoxResult>> parse_answers(const std::string& text,
                                                                     std::string& error);

}  // namespace lv::updater
