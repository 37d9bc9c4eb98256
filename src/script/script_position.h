#pragma once
// A place in the scenario as everything outside the reader names it: a label number and
// the byte offset counted from that label's first instruction. Raw addresses never leave
// the reader, so call stacks, save files and the read record survive a rebuilt scenario
// as long as its labels keep their contents.
#include <cstdint>

namespace lv::script {

struct ScriptPosition {
    int32_t label = 0;
    int32_t offset = 0;

    friend bool operator==(const ScriptPosition&, const ScriptPosition&) = default;
};

}  // namespace lv::script
