#pragma once
// Makes throw-away game folders for end-to-end tests and runs the program on them.
#include <string>
#include <vector>

namespace lv::test {

// A fresh, empty folder under the system's temporary directory.
std::string make_temp_dir(const std::string& prefix);

// Assembles `source` (the scenario language) into DIR/system/text_data.wbc. Fails the
// current test on an assembly error.
void write_scenario(const std::string& dir, const std::string& source);

void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);

struct HeadlessResult {
    int exit_code = -1;
    std::string state;   // the state file's JSON text
    std::string output;  // stdout and stderr
};

// Runs LantrnVo --headless on `dir` for `ticks` ticks with the given input lines and
// extra options; the state file lands in the folder as state.json.
HeadlessResult run_headless(const std::string& dir, int ticks,
                            const std::vector<std::string>& input = {},
                            const std::vector<std::string>& options = {});

}  // namespace lv::test
