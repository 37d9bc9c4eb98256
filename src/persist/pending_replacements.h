#pragma once
// Replacements whose device flushes the kernel makes while the game goes on. The game's
// tick may not wait the 10-16 ms two flushes take, so with deferring on,
// replace_file_contents writes the temporary file on the caller's tick and hands its
// flush to the kernel; a later tick renames it over its target once the flush is done and
// hands the folder's flush on. The promise is the same as with every step done at once: a
// crash leaves the old file or the new one, whole, and a failure of any step is reported
// (a tick later). Readers of a file wait for its pending replacement, so they never see
// the bytes it replaces.
#include <cstddef>
#include <string>
#include <vector>

#include "persist/file_handle.h"

namespace lv::persist {

struct ReplacementFailure {
    std::string path;  // as the writer named it
    int error = 0;     // the errno of the step that failed
};

// Turns deferring on or off for the whole process; off is the default, and stays in
// force where the kernel offers no background flushes (then every step is done before
// replace_file_contents returns). Turning it off finishes what is pending.
void defer_replacements(bool on);
bool replacements_deferred();

// For replace_file_contents: takes over the open temporary `file`, named `temp`, which
// holds all the new bytes of `target` (named `given` by the writer), and submits its
// flush. False when the flush could not be submitted: the caller still owns the file
// and does every step itself.
bool start_replacement(FileHandle& file, const std::string& temp, const std::string& target,
                       const std::string& given);

// Moves the pending replacements on without waiting: a flushed temporary is renamed over
// its target (for one target, in the order they were started, so the newest lands last)
// and the folder's flush submitted.
void advance_replacements();

// Waits until no replacement of `path` is pending, or none at all when `path` is empty:
// afterwards a reader of the file sees its newest bytes.
void finish_replacements(const std::string& path = {});

size_t pending_replacements();

// The failures found since the last call, oldest first.
std::vector<ReplacementFailure> take_replacement_failures();

}  // namespace lv::persist
