/*
 * Checks how parse_smaps adds each mapping's Rss to one kind, chosen from the mapping's header
 * line: heap, anonymous (the stack included), fonts, shared image, code or other files. The Size,
 * Pss and VmFlags lines add nothing. A second test reads the running process through
 * current_memory_breakdown, and a third checks that a field line containing a dash does not start
 * a new mapping.
 */
#include "shell/memory_breakdown.h"

#include <gtest/gtest.h>

namespace lv::shell {
namespace {

// One mapping of each kind, as the kernel writes them; only Rss counts.
constexpr std::string_view kSmaps =
    "55c044d0f000-55c045471000 rw-p 00000000 00:00 0                          [heap]\n"
    "Size:               7560 kB\n"
    "Rss:                6632 kB\n"
    "Pss:                6632 kB\n"
    "7f15ece57000-7f15ed577000 rw-p 00000000 00:00 0 \n"
    "Rss:                7296 kB\n"
    "7ffd1c000000-7ffd1c021000 rw-p 00000000 00:00 0                          [stack]\n"
    "Rss:                  40 kB\n"
    "7f15edc00000-7f15ee1f3000 r--p 00000000 fe:00 1057125                    "
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf\n"
    "Rss:                 448 kB\n"
    "7f15f0ac8000-7f15f0c00000 rw-s 00000000 00:01 32773                      "
    "/SYSV00000000 (deleted)\n"
    "Rss:                1248 kB\n"
    "7f15f2844000-7f15f299a000 r-xp 00026000 fe:00 332835                     "
    "/usr/lib/x86_64-linux-gnu/libc.so.6\n"
    "Rss:                1136 kB\n"
    "55c041af3000-55c041c5e000 r-xp 0000f000 fe:00 5309023                    "
    "/opt/lantrnvo/bin/LantrnVo\n"
    "Rss:                1452 kB\n"
    "7f15f3000000-7f15f3010000 r--p 00000000 fe:00 42                         "
    "/usr/share/sounds/sf2/TimGM6mb.sf2\n"
    "Rss:                  12 kB\n"
    "VmFlags: rd mr mw me sd\n";

// The two executable mappings, libc and the program, both count as code (1136 + 1452 = 2588). The
// sf2 file also lies under /usr/share but counts as other files, so fonts are not chosen by that
// prefix alone.
TEST(MemoryBreakdown, SortsEachMappingsResidentPagesByKind) {
    const MemoryBreakdown b = parse_smaps(kSmaps);
    EXPECT_EQ(b.heap_kib, 6632);
    EXPECT_EQ(b.anonymous_kib, 7296 + 40);
    EXPECT_EQ(b.fonts_kib, 448);
    EXPECT_EQ(b.shared_image_kib, 1248);
    EXPECT_EQ(b.code_kib, 1136 + 1452);
    EXPECT_EQ(b.other_files_kib, 12);
    // Every kind counts toward the total, 18264 kB here, and no Rss is counted twice.
    EXPECT_EQ(b.total_kib(), 6632 + 7296 + 40 + 448 + 1248 + 1136 + 1452 + 12);
}

// The test binary's own code is resident, so code is positive, and the other kinds make the total
// strictly larger.
TEST(MemoryBreakdown, TheLiveProcessAddsUpToSomething) {
    const MemoryBreakdown b = current_memory_breakdown();
    EXPECT_GT(b.code_kib, 0);
    EXPECT_GT(b.total_kib(), b.code_kib);
}

TEST(MemoryBreakdown, AFieldLineIsNeverTakenForAMapping) {
    // "Odd-Field:" has a dash in its first word but is no address range.
    const MemoryBreakdown b = parse_smaps(
        "7f00-7f10 r--p 0 fe:00 1 /usr/share/fonts/a.ttf\nOdd-Field: 3 kB\nRss: 8 kB\n");
    // The 8 kB that follows the odd field still goes to the font mapping, which shows the field
    // line did not open a new mapping.
    EXPECT_EQ(b.fonts_kib, 8);
}

}  // namespace
}  // namespace lv::shell
