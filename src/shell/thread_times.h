#pragma once
// Processor time of each thread of this process, from /proc/self/task: the runtime's
// measurement prints it by thread, so the next person sees whether the game's own loop,
// the sound device (which runs the synthesizer) or the music timer takes the time.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lv::shell {

struct ThreadTime {
    int tid = 0;
    std::string name;
    double cpu_seconds = 0;  // user and system time
};

// One task's "stat" line ("tid (name) state ppid ... utime stime ..."); nullopt when it is
// not one. `ticks_per_second` is the kernel's clock-tick rate (sysconf(_SC_CLK_TCK)).
std::optional<ThreadTime> parse_task_stat(std::string_view stat, long ticks_per_second);

// Every thread of this process now, the one that runs main named "main" (empty when
// /proc cannot be read).
std::vector<ThreadTime> current_thread_times();

// Seconds each thread name used between two readings: threads of one name are summed, a
// thread begun in between counts from zero, one that ended in between is not seen.
std::map<std::string, double> time_by_name(const std::vector<ThreadTime>& before,
                                           const std::vector<ThreadTime>& after);

}  // namespace lv::shell
