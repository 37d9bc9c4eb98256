// The page's program ends through the runtime's exit, which tells the page (its onExit).
#include "platform/program_end.h"

#include <emscripten.h>

namespace lv::platform {

int end_program(int code) {
    emscripten_force_exit(code);
    return code;
}

}  // namespace lv::platform
