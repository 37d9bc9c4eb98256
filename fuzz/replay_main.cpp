// Replays fuzz inputs without libFuzzer: every regular file of each folder (or each file)
// named on the command line goes once through LLVMFuzzerTestOneInput, in name order so a
// failure is reproducible. A fault shows as the sanitizer's report or a trap; no inputs at
// all is a failure, so a missing seed folder cannot pass unnoticed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Exactly the file's size, so a read one byte past the input is caught by the sanitizer.
bool run_file(const std::filesystem::path& path) {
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
    LLVMFuzzerTestOneInput(data.get(), size);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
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
        if (!run_file(path)) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 2;
        }
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
