/*
 * Creates throw-away game folders, writes and reads whole files, assembles a scenario into the
 * game's data file, and runs the built program headlessly through the shell, gathering its exit
 * code, its state file and its console output.
 */
#include "support/game_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "authoring/container_writer.h"
#include "authoring/scenario_assembler.h"

namespace lv::test {

namespace fs = std::filesystem;

// mkdtemp replaces the trailing XXXXXX in place, so the template is copied into a writable,
// NUL-terminated buffer; when it fails, the test fails and an empty path comes back.
std::string make_temp_dir(const std::string& prefix) {
    std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    char* made = mkdtemp(buf.data());
    EXPECT_NE(made, nullptr);
    return made ? std::string(made) : std::string();
}

// Parent folders are created first; an existing file is truncated and the bytes are written
// unchanged.
void write_file(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string.
std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The ASSERT returns early on an assembly error, so no data file is written.
void write_scenario(const std::string& dir, const std::string& source) {
    auto assembled = authoring::assemble_scenario(source);
    ASSERT_TRUE(assembled.ok()) << assembled.error;
    std::vector<uint8_t> block;
    compression::compress_stored(assembled.data, block);
    write_file(dir + "/system/text_data.wbc", std::string(block.begin(), block.end()));
}

// The old state.json is removed first, so a run that writes none reads back as "" rather than a
// stale result. Paths are single-quoted in the command, while options are appended as given; a run
// ended by a signal gives exit code −1.
HeadlessResult run_headless(const std::string& dir, int ticks,
                            const std::vector<std::string>& input,
                            const std::vector<std::string>& options) {
    HeadlessResult r;
    std::string input_path = dir + "/input.txt";
    std::string lines;
    for (const auto& l : input) lines += l + "\n";
    write_file(input_path, lines);
    std::string state = dir + "/state.json";
    std::remove(state.c_str());
    std::string cmd = std::string(LV_BIN_DIR) + "/LantrnVo --headless --ticks " +
                      std::to_string(ticks) + " --input '" + input_path + "' --state '" + state +
                      "' --out '" + dir + "'";
    for (const auto& o : options) cmd += " " + o;
    cmd += " '" + dir + "' > '" + dir + "/output.txt' 2>&1";
    int status = std::system(cmd.c_str());
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.state = read_file(state);
    r.output = read_file(dir + "/output.txt");
    return r;
}

}  // namespace lv::test
