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

// Makes `path` hold exactly `bytes`, durably: they are written to a new temporary file in
// the same folder, forced to the device, renamed over `path`, and the folder's new entry
// is forced too. A killed process, a full disk, a failed write or a power cut at any
// moment leaves either the old file whole or the new one. Every writer of the player's
// files goes through it. Costs two device flushes (the README gives the figures); with
// deferring on (pending_replacements.h) the temporary is written now and the rest follows
// on later ticks, a failure there reported through take_replacement_failures.
// Returns false when the file could not be replaced or its new entry not made durable.
bool replace_file_contents(const std::string& path, std::span<const uint8_t> bytes);

// As replace_file_contents but nothing is forced to the device: for files that can be
// made again (caches), where two flushes would only cost time. Readers still see the old
// file or the new one whole (the rename); after a power cut the file may be missing or
// short, which such a reader must refuse anyway.
bool replace_file_contents_unsynced(const std::string& path, std::span<const uint8_t> bytes);

// The two halves of replace_file_contents, for a writer that names its own temporary files
// or replaces several files together (the updater). write_synced_file makes `path` a new
// file holding `bytes`, forced to the device (removed again on failure); rename_durably
// renames `from` over `to` and forces the folder's entries.
bool write_synced_file(const std::string& path, std::span<const uint8_t> bytes);
bool rename_durably(const std::string& from, const std::string& to);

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
