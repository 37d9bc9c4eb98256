/*
 * Hands the exit code back unchanged for main to return.
 */
#include "platform/program_end.h"

namespace lv::platform {

int end_program(int code) {
    return code;
}

}  // namespace lv::platform
