// libFuzzer target: transition mask files, loaded by the compositor and used by the
// masked steps. Seeds: files made by `lvtool make-mask --size 16x12`.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "scene/compositor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_mask_" + std::to_string(getpid()) + ".mst";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    lv::scene::Compositor c;
    c.load_interface(16, 12, "", "");
    c.reset();
    c.set_background_colour(2);
    c.compose_next();
    c.set_background_colour(1);
    c.compose_next();
    lv::graphics::Surface screen(16, 12);
    if (c.load_mask(path)) {
        for (int level : {0, 100, 255, 256}) {
            c.mask_wipe_step(screen, level);
            c.mask_fade_step(screen, 0x123456, level);
        }
    }
    // Loading again over a mask that is already there.
    c.load_mask(path);
    c.mask_wipe_step(screen, 128);
    std::remove(path.c_str());
    return 0;
}
