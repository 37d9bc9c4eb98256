// libFuzzer target: the animation archive reader and player (table, part tables, picture
// blocks, drawing every frame). Seeds: the sample game's anime/*.pcd files.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "graphics/animation_player.h"
#include "graphics/anime_archive.h"
#include "graphics/surface.h"

// Copies the input into a temporary file, named once per process from its id, because the archive
// opens by path; the file is removed before returning. Numbered entries 1 to at most 16 each load
// into a fresh player, which draws frames 0 through min(frame count, 256) inclusive on a 64x48
// surface: a 3-frame entry draws k = 0..3. Then the entry "LOGO" is loaded by name and frame 0 is
// drawn, whether or not that load succeeded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_anime_archive_" + std::to_string(getpid()) + ".pcd";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    lv::graphics::AnimeArchive archive;
    if (archive.open(path)) {
        const uint32_t n = archive.entry_count() < 16 ? archive.entry_count() : 16;
        lv::graphics::Surface screen(64, 48);
        for (uint32_t i = 1; i <= n; ++i) {
            lv::graphics::AnimationPlayer player;
            if (!player.load_numbered(archive, i)) continue;
            const uint32_t frames = player.frame_count() < 256 ? player.frame_count() : 256;
            for (uint32_t k = 0; k <= frames; ++k) player.draw_frame(screen, k);
        }
        lv::graphics::AnimationPlayer player;
        player.load_named(archive, "LOGO");
        player.draw_frame(screen, 0);
    }
    std::remove(path.c_str());
    return 0;
}
