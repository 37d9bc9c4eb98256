#pragma once
// Whole-file reading and crash-safe whole-file replacement, both through FileHandle.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lv::persist {

// The file's bytes, at most `max_bytes` of them (the rest is ignored); nullopt when the
// file cannot be opened. Reads to the real end, not to the 32-bit size.
std::optional<std::vector<uint8_t>> read_file_contents(const std::string& path,
                                                       size_t max_bytes = SIZE_MAX);

// Makes `path` hold exactly `bytes`: they are written to a new temporary file in the same
// folder and renamed over `path`, so a killed process, a full disk or a failed write
// leaves the old file as it was. Nothing is forced to the device: the auto-save runs at
// every jump and a flush costs about a frame; the rename-over-an-existing-file order is
// what the file systems keep across a power loss. Returns false when the file could not
// be replaced.
bool replace_file_contents(const std::string& path, std::span<const uint8_t> bytes);

// Removes from `folder` the temporary files replace_file_contents leaves behind when its
// process is killed between creating and renaming one: those whose target name `is_target`
// accepts and whose process no longer runs (a live writer's file is left alone). Returns
// how many were removed.
int remove_abandoned_temporaries(const std::string& folder,
                                 const std::function<bool(std::string_view)>& is_target);

}  // namespace lv::persist
