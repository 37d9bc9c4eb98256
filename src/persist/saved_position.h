#pragma once
// A place in the scenario as everything outside the script reader names it: a label number
// and the byte offset counted from that label's first instruction. Raw addresses never
// leave the reader, so call stacks, save files and the read record survive a rebuilt
// scenario as long as its labels keep their contents. The save file stores both as 32 bits.
// The script library names this type script::ScriptPosition: one type, so a call stack
// goes into a save and back as it is.
#include <cstdint>

namespace lv::persist {

struct SavedPosition {
    int32_t label = 0;
    int32_t offset = 0;
    bool operator==(const SavedPosition&) const = default;
};

}  // namespace lv::persist
