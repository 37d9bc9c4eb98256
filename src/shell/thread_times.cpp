#include "shell/thread_times.h"

#include <time.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lv::shell {

namespace {

// The kernel's clock of one thread's run time, in nanoseconds (the clock id
// pthread_getcpuclockid makes, built from a thread id of this process): the stat
// file's times are counted in 10 ms ticks, too coarse for a few seconds at 2 %.
std::optional<double> thread_run_seconds(int tid) {
    const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6u);
    timespec ts{};
    if (::clock_gettime(clock, &ts) != 0) return std::nullopt;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace

std::optional<ThreadTime> parse_task_stat(std::string_view stat, long ticks_per_second) {
    // The name may hold spaces and parentheses: it ends at the last ')'.
    const std::size_t open = stat.find(" (");
    const std::size_t close = stat.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open ||
        ticks_per_second <= 0)
        return std::nullopt;
    ThreadTime t;
    const auto [end, ec] = std::from_chars(stat.data(), stat.data() + open, t.tid);
    if (ec != std::errc{} || end != stat.data() + open) return std::nullopt;
    t.name = std::string(stat.substr(open + 2, close - open - 2));
    // After the name: state (field 3) ... utime (14), stime (15).
    std::istringstream rest{std::string(stat.substr(close + 1))};
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15; ++i) {
        if (!(rest >> field)) return std::nullopt;
        unsigned long long* into = i == 14 ? &utime : i == 15 ? &stime : nullptr;
        if (!into) continue;
        const auto r = std::from_chars(field.data(), field.data() + field.size(), *into);
        if (r.ec != std::errc{} || r.ptr != field.data() + field.size()) return std::nullopt;
    }
    t.cpu_seconds = static_cast<double>(utime + stime) / static_cast<double>(ticks_per_second);
    return t;
}

std::vector<ThreadTime> current_thread_times() {
    std::vector<ThreadTime> out;
    const long ticks = ::sysconf(_SC_CLK_TCK);
    const int main_tid = static_cast<int>(::getpid());
    std::error_code ec;
    // Threads end while the folder is read: step without exceptions.
    std::filesystem::directory_iterator it("/proc/self/task", ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::ifstream in(it->path() / "stat");
        std::string line;
        if (!std::getline(in, line)) continue;  // the thread has just ended
        if (auto t = parse_task_stat(line, ticks)) {
            if (t->tid == main_tid) t->name = "main";
            if (const auto run = thread_run_seconds(t->tid)) t->cpu_seconds = *run;
            out.push_back(std::move(*t));
        }
    }
    return out;
}

std::map<std::string, double> time_by_name(const std::vector<ThreadTime>& before,
                                           const std::vector<ThreadTime>& after) {
    std::map<std::string, double> used;
    for (const ThreadTime& a : after) {
        double start = 0;
        for (const ThreadTime& b : before)
            if (b.tid == a.tid && b.name == a.name) start = b.cpu_seconds;
        used[a.name] += a.cpu_seconds - start;
    }
    return used;
}

}  // namespace lv::shell
