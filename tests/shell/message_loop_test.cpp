// The message loop tells its observer of every tick, and the window's measurement ends the
// run after its last tick.
#include "shell/message_loop.h"

#include <gtest/gtest.h>

#include "authoring/scenario_assembler.h"
#include "game/dispatcher.h"
#include "game/engine.h"
#include "platform/headless/headless_platform.h"
#include "shell/tick_measurement.h"

namespace {

// An engine whose scenario has ended: its ticks go on.
struct LoopRun {
    // Assembles a scenario that is only label 0 and END, turns auto-save off, resets the
    // interpreter and dispatches once, so the scenario has ended before any test ticks the engine.
    LoopRun() {
        const auto assembled = lv::authoring::assemble_scenario("label 0\nEND\n");
        EXPECT_TRUE(assembled.ok()) << assembled.error;
        EXPECT_TRUE(engine.script.load_decoded(assembled.data)) << engine.script.load_error();
        engine.settings.auto_save_on = 0;
        lv::game::reset_interpreter(engine);
        lv::game::dispatch_next(engine);
    }
    // The destructor body runs before the members are destroyed, so the platform's waiters are
    // released while the engine still exists.
    ~LoopRun() { platform.release_waiters(); }

    // The platform is declared first so it is built before the engine, which takes it at
    // construction.
    lv::platform::HeadlessPlatform platform;
    lv::Engine engine{platform, headless()};

    static lv::EngineOptions headless() {
        lv::EngineOptions o;
        o.headless = true;
        return o;
    }
};

struct StopAt : lv::TickObserver {
    explicit StopAt(uint64_t last) : last(last) {}
    // Records the tick count after each tick; returning false once ticks reach last ends the loop,
    // so last = 3 gives ticks 1, 2 and 3.
    bool after_tick(lv::Engine& engine) override {
        seen.push_back(engine.ticks);
        return engine.ticks < last;
    }
    uint64_t last;
    std::vector<uint64_t> seen;
};

TEST(MessageLoop, TellsTheObserverOfEveryTickAndEndsWhenItSays) {
    LoopRun run;
    StopAt observer(3);
    // The loop returns 0 and leaves the engine asking to quit after the observer says stop.
    EXPECT_EQ(lv::run_message_loop(run.engine, &observer), 0);
    EXPECT_EQ(observer.seen, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(run.engine.ticks, 3u);
    EXPECT_TRUE(run.engine.quit_requested());
}

TEST(TickMeasurement, EndsTheRunAfterItsTicksAndPrintsTheFigures) {
    LoopRun run;
    lv::shell::WindowedOptions options;
    options.measure_after = 2;
    options.measure_ticks = 3;
    // With measure_after 2 and measure_ticks 3, the run stops after 2 + 3 = 5 ticks, and the
    // report counts only the 3 measured ticks.
    lv::shell::TickMeasurement measurement(run.platform, run.platform.now_us(), options);
    lv::run_message_loop(run.engine, &measurement);
    EXPECT_EQ(run.engine.ticks, 5u);
    testing::internal::CaptureStdout();
    EXPECT_EQ(measurement.report(run.engine), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // The report is one JSON object on stdout, starting with the measured tick count and ending
    // with a closing brace and a newline.
    EXPECT_EQ(out.rfind("{\"ticks\":3,\"mean_tick_ms\":", 0), 0u) << out;
    for (const char* field :
         {"\"cpu_percent\":", "\"cpu_percent_by_thread\":{\"main\":", "\"first_frame_ms\":",
          "\"rss_kib\":", "\"heap_kib\":", "\"code_kib\":", "\"other_files_kib\":"})
        EXPECT_NE(out.find(field), std::string::npos) << field << " in " << out;
    EXPECT_EQ(out.substr(out.size() - 2), "}\n");
}

TEST(TickMeasurement, AWindowClosedBeforeTheLastTickGivesNoFigures) {
    LoopRun run;
    lv::shell::WindowedOptions options;
    options.measure_after = 1;
    options.measure_ticks = 3;
    // Four ticks are needed (1 + 3), but only one is run; after_tick returns true to keep going,
    // so the report finds the measurement unfinished.
    lv::shell::TickMeasurement measurement(run.platform, 0, options);
    run.engine.tick();
    EXPECT_TRUE(measurement.after_tick(run.engine));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // An unfinished measurement returns 1, prints nothing to stdout, and writes the count of ticks
    // reached against the count needed to stderr.
    EXPECT_EQ(measurement.report(run.engine), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "LantrnVo: the measurement ended after 1 of 4 ticks\n");
}

}  // namespace
