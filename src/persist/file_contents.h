#pragma once
// Whole-file reading and crash-safe whole-file replacement, both through FileHandle.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lv::persist {

// The file's bytes, at most `max_bytes` of them (the rest is ignored); nullopt when the
// file cannot be opened. Reads to the real end, not to the 32-bit size.
std::optional<std::vector<uint8_t>> read_file_contents(const std::string& path,
                                                       size_t max_bytes = SIZE_MAX);

// Makes `path` hold exactly `bytes`: they are written to a new temporary file in the same
// folder, flushed to the device and renamed over `path`. A crash or a failed write leaves
// the old file as it was. Returns false when the file could not be replaced.
bool replace_file_contents(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace lv::persist
