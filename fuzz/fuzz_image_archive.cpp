// libFuzzer target: image archive tables and blocks. Seeds: archives made by
// `lvtool pack-image` (for example the graphics tests' fixture archives).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "graphics/image_archive.h"
#include "graphics/picture.h"

// Copies the input into a temporary file, named once per process from its id, for the archive to
// open by path; the file is removed before returning. Each of entries 0 to at most 63 that loads
// is drawn plainly and faded at 100 onto a 64x48 surface. Then a lookup of "TEXT" with "NO NAME"
// runs, and so does a load at index entry_count, one past the last entry.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_image_archive_" + std::to_string(getpid()) + ".pcd";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    lv::graphics::ImageArchive archive;
    if (archive.open(path)) {
        const uint32_t n = archive.entry_count() < 64 ? archive.entry_count() : 64;
        for (uint32_t i = 0; i < n; ++i) {
            lv::graphics::Picture p;
            if (archive.load(i, p)) {
                lv::graphics::Surface s(64, 48);
                p.draw(s, true);
                p.draw_faded(s, 100);
            }
        }
        lv::graphics::Picture p;
        archive.find_and_load("TEXT", std::string_view("NO NAME"), p);
        archive.load(archive.entry_count(), p);
    }
    std::remove(path.c_str());
    return 0;
}
