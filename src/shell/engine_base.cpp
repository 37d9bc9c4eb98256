/*
 * Shows message boxes through the platform with a fixed title. Each unavailable operation is
 * reported to stderr once per name.
 */
#include "shell/engine_base.h"

#include <cstdio>

namespace lv {

platform::MessageBoxResult EngineBase::message_box(const std::string& text,
                                                   platform::MessageBoxKind kind) {
    return platform.message_box(text, "確認", kind);
}

void EngineBase::not_available(const std::string& operation) {
    // insert returns false in .second for a name already reported, which suppresses the repeat.
    if (unavailable_.insert(operation).second)
        std::fprintf(stderr, "LantrnVo: %s: not available\n", operation.c_str());
}

}  // namespace lv
