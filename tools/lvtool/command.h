#pragma once
// lvtool sub-commands register themselves here; each lives in its own cmd_*.cpp.
#include <functional>
#include <string>
#include <vector>

namespace lv::tool {

using Args = std::vector<std::string>;
// Returns the process exit code; prints its own errors to stderr.
using CommandFn = std::function<int(const Args&)>;

struct Command {
    std::string name;
    std::string usage;  // one line: arguments after the command name
    std::string help;   // one line: what it does
    CommandFn run;
};

// Called from a static initialiser in each cmd_*.cpp.
bool register_command(Command cmd);
const std::vector<Command>& commands();

}  // namespace lv::tool

#define LV_TOOL_CONCAT2(a, b) a##b
#define LV_TOOL_CONCAT(a, b) LV_TOOL_CONCAT2(a, b)
#define LV_TOOL_COMMAND(...)                                             \
    static const bool LV_TOOL_CONCAT(lv_tool_registered_, __COUNTER__) = \
        ::lv::tool::register_command(__VA_ARGS__)
