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

// Keeps the bytes of `path` under a new name before the file is replaced by something
// that does not come from them (a file the game could not read is about to be written
// with defaults): `path` + `suffix`, or with "-2", "-3"... when that name is taken, so an
// earlier copy is never overwritten. The copy is a hard link where the file system allows
// (the replacement renames a new file over `path`, so the old bytes stay in the link),
// else a copy. Returns the new name; nullopt when there was nothing to keep (no file, an
// empty one) or it could not be kept.
std::optional<std::string> keep_aside(const std::string& path, const std::string& suffix);

}  // namespace lv::persist
