#pragma once
// A headless engine running a scenario assembled from source, for the interpreter
// tests: the real dispatcher, handlers and tick, without the rest of start-up.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "authoring/scenario_assembler.h"
#include "game/dispatcher.h"
#include "game/engine.h"
#include "game/mode_table.h"
#include "platform/headless/headless_platform.h"

namespace lv::script::test {

class ScriptRun {
  public:
    explicit ScriptRun(std::string_view source, persist::DebugSettings debug = {}) {
        const auto assembled = authoring::assemble_scenario(source);
        EXPECT_TRUE(assembled.ok()) << assembled.error;
        EXPECT_TRUE(engine.script.load_decoded(assembled.data)) << engine.script.load_error();
        engine.debug = debug;
        engine.settings.auto_save_on = 0;
        game::reset_interpreter(engine);
        game::dispatch_next(engine);
    }

    // One engine tick; the scenario runs until an instruction ends the tick.
    ScriptRun& tick() {
        engine.tick();
        return *this;
    }

    std::vector<int32_t> stack() const { return engine.value_stack.items(); }
    ScriptPosition position() const { return engine.script.position_pair(); }
    bool stopped() const { return engine.current_mode() == game::instruction_mode(op::End).run; }
    std::vector<std::string> boxes() const {
        std::vector<std::string> texts;
        for (const auto& b : platform.message_boxes()) texts.push_back(b.text);
        return texts;
    }

    platform::HeadlessPlatform platform;
    Engine engine{platform, EngineOptions{.headless = true, .soundfont = {}, .save_folder = {}}};
};

}  // namespace lv::script::test
