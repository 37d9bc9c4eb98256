#include "persist/file_contents.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "persist/file_handle.h"
#include "persist/path_case.h"

namespace lv::persist {

namespace {

// A name no other writer in this or another process uses at the same moment.
std::string temporary_name(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    return target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

}  // namespace

std::optional<std::vector<uint8_t>> read_file_contents(const std::string& path, size_t max_bytes) {
    FileHandle file;
    file.open_read(path);
    if (!file.is_open()) return std::nullopt;
    std::vector<uint8_t> bytes;
    constexpr size_t kChunk = 1 << 16;
    while (bytes.size() < max_bytes) {
        const size_t want = std::min(kChunk, max_bytes - bytes.size());
        const size_t old = bytes.size();
        bytes.resize(old + want);
        const uint32_t got = file.read(bytes.data() + old, static_cast<uint32_t>(want));
        bytes.resize(old + got);
        if (got == 0) break;
    }
    return bytes;
}

bool replace_file_contents(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string target = resolve_path_ignoring_case(path);
    const std::string temp = temporary_name(target);
    FileHandle file;
    ::unlink(temp.c_str());
    if (!file.open_write(temp)) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const auto part = static_cast<uint32_t>(std::min<size_t>(bytes.size() - done, 1u << 30));
        ok = file.write(bytes.data() + done, part) == part;
        done += part;
    }
    ok = file.close() && ok;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace lv::persist
