#pragma once
// The window's measurement (--measure-ticks): the mean tick period, processor time by
// thread, the time to the first frame, from the first music asked for to its start, and the
// resident memory, printed as one JSON line.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/memory_breakdown.h"
#include "shell/message_loop.h"
#include "shell/program_options.h"
#include "shell/thread_times.h"

namespace lv {
namespace platform {
class Platform;
}

namespace shell {

class TickMeasurement : public TickObserver {
  public:
    // `started_us`: the program's start on the platform's clock. The figures' period
    // starts now, or after `options.measure_after` ticks.
    TickMeasurement(platform::Platform& platform, uint64_t started_us,
                    const WindowedOptions& options);

    // Ends the run after the last measured tick.
    bool after_tick(Engine& engine) override;

    // After the run: prints the figures and returns 0, or, when the window was closed
    // before the last tick, says so on standard error and returns 1.
    int report(const Engine& engine) const;

  private:
    void start_period();

    platform::Platform& platform_;
    const uint64_t started_us_;
    const uint64_t measure_ticks_;
    const uint64_t settle_ticks_;
    const uint64_t total_ticks_;
    uint64_t first_frame_us_ = 0;
    // The end of the tick that first asked for music (the title's, without --new-game),
    // and of the first tick after which it played; 0 until then.
    uint64_t music_asked_us_ = 0;
    uint64_t music_started_us_ = 0;
    // The period's start.
    uint64_t t0_ = 0;
    double cpu0_ = 0;
    std::vector<ThreadTime> threads0_;
    // Read at the end of the last tick, before the window and the music go.
    bool measured_ = false;
    double wall_ = 0, cpu_ = 0;
    std::map<std::string, double> by_thread_;
    long rss_ = 0;
    MemoryBreakdown memory_;
};

}  // namespace shell
}  // namespace lv
