/*
 * Dispatches the first argument to a sub-command that registered itself during static
 * initialisation, and passes it the remaining arguments. Exit code 2 means no command or an
 * unknown one. Help exits with 0, an escaped exception gives 1, and otherwise the command's own
 * code is returned.
 */
#include <algorithm>
#include <cstdio>
#include <exception>

#include "command.h"

namespace lv::tool {

// A function-local static is built on first use, so registrations from other files' static
// initialisers never touch an unconstructed vector.
static std::vector<Command>& registry() {
    static std::vector<Command> list;
    return list;
}

// It always returns true so the registration macro can initialise a static bool with the call.
bool register_command(Command cmd) {
    registry().push_back(std::move(cmd));
    return true;
}

const std::vector<Command>& commands() {
    return registry();
}

}  // namespace lv::tool

static void usage() {
    std::fprintf(stderr, "usage: lvtool COMMAND [ARGS...]\n\ncommands:\n");
    // The list is copied so sorting by name leaves the registry order unchanged.
    auto list = lv::tool::commands();
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.name < b.name; });
    for (const auto& c : list)
        std::fprintf(stderr, "  %-14s %s\n      %s\n", c.name.c_str(), c.usage.c_str(),
                     c.help.c_str());
}

int main(int argc, char** argv) {
    if (argc < 2) {
        usage();
        return 2;
    }
    std::string name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") {
        usage();
        return 0;
    }
    // The first command registered under a matching name runs, and any later duplicate is never
    // reached.
    for (const auto& c : lv::tool::commands()) {
        if (c.name != name) continue;
        lv::tool::Args args(argv + 2, argv + argc);
        try {
            return c.run(args);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lvtool %s: %s\n", name.c_str(), e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "lvtool: unknown command '%s'\n", name.c_str());
    usage();
    return 2;
}
