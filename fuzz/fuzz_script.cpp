// libFuzzer target: decoded scenario bytes run through the reader and the interpreter.
// Whatever the bytes, loading either refuses them or the script runs until it stops or
// waits; it never reads outside the data. Seeds: `lvtool asm --raw` of tests/data/script.
#include <cstdint>
#include <vector>

#include "game/dispatcher.h"
#include "game/engine.h"
#include "platform/headless/headless_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lv::platform::HeadlessPlatform platform;
    lv::Engine engine(platform,
                      lv::EngineOptions{.headless = true, .soundfont = {}, .save_folder = {}});
    if (!engine.script.load_decoded(std::vector<uint8_t>(data, data + size))) return 0;
    engine.settings.auto_save_on = 0;
    // Jumps back into earlier labels can loop for ever: a bounded number of steps.
    lv::game::dispatch_next(engine);
    for (int step = 0; step < 10000 && engine.current_mode(); ++step)
        if (engine.run_mode()) break;
    for (const auto& label : engine.script.labels())
        engine.script.jump_to_position(label.label, label.offset);
    return 0;
}
