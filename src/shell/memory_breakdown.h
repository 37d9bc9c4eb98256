#pragma once
// Where the resident memory of this process goes, by kind, from /proc/self/smaps: what
// the runtime's measurement prints so the next person sees what to shrink.
#include <string_view>

namespace lv::shell {

struct MemoryBreakdown {
    long heap_kib = 0;          // the brk heap
    long anonymous_kib = 0;     // other private memory: large allocations, thread stacks
    long fonts_kib = 0;         // mapped font files
    long shared_image_kib = 0;  // shared memory (the window's image under X)
    long code_kib = 0;          // the program and its libraries
    long other_files_kib = 0;   // every other mapped file
    long total_kib() const {
        return heap_kib + anonymous_kib + fonts_kib + shared_image_kib + code_kib + other_files_kib;
    }
};

// Sums the Rss lines of an smaps text under the mapping each belongs to.
MemoryBreakdown parse_smaps(std::string_view smaps);
// The breakdown of this process now (all zero when /proc cannot be read).
MemoryBreakdown current_memory_breakdown();

}  // namespace lv::shell
