// Replays fuzz inputs without libFuzzer: every regular file of each folder (or each file)
// named on the command line after the target's name goes once through that target's entry
// point, in name order so a failure is reproducible. A fault shows as the sanitizer's report
// or a trap; no inputs at all is a failure, so a missing seed folder cannot pass unnoticed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "replay_targets.h"

namespace {

// Exactly the file's size, so a read one byte past the input is caught by the sanitizer.
bool run_file(const ReplayTarget& target, const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = static_cast<size_t>(std::filesystem::file_size(path, ec));
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) return false;
    const auto data = std::make_unique<uint8_t[]>(size);
    if (!in.read(reinterpret_cast<char*>(data.get()), static_cast<std::streamsize>(size)))
        return false;
    // Printed before running, so the log names the input that brings a crash.
    std::printf("%s (%zu bytes)\n", path.c_str(), size);
    std::fflush(stdout);
    target.run(data.get(), size);
    return true;
}

const ReplayTarget* find_target(std::string_view name) {
    for (size_t i = 0; i < kReplayTargetCount; ++i)
        if (name == kReplayTargets[i].name) return &kReplayTargets[i];
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    const ReplayTarget* target = find_target(argv[1]);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        const fs::path arg = argv[i];
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            for (const auto& entry : fs::directory_iterator(arg, ec))
                if (entry.is_regular_file()) inputs.push_back(entry.path());
        } else if (fs::is_regular_file(arg, ec)) {
            inputs.push_back(arg);
        }
        if (ec) {
            std::fprintf(stderr, "%s: %s\n", argv[i], ec.message().c_str());
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs found\n");
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const auto& path : inputs) {
        if (!run_file(*target, path)) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 2;
        }
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
