/*
 * Measures a windowed run: the message loop calls after_tick at the end of each tick, which notes
 * the first frame and the delay before music starts. It restarts the measured period once the
 * settle ticks have passed, and after the last tick it records wall, processor, per-thread and
 * memory figures and returns false. report then prints those figures as one JSON line, or fails
 * when the loop ended before they were taken.
 */
#include "shell/tick_measurement.h"

#include <sys/resource.h>

#include <cstdio>
#include <fstream>

#include "game/engine.h"
#include "persist/json_writer.h"
#include "platform/platform.h"

namespace lv::shell {

namespace {

// Processor time of the whole process, user plus system. The seconds and microsecond parts are
// summed separately.
double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Returns VmRSS in KiB as the kernel lists it, or 0 when the file cannot be read or has no such
// line. Each other line is skipped, up to 4096 characters.
long resident_kib() {
    std::ifstream f("/proc/self/status");
    std::string key;
    long value = 0;
    while (f >> key) {
        if (key == "VmRSS:") {
            f >> value;
            return value;
        }
        f.ignore(4096, '\n');
    }
    return 0;
}

}  // namespace

// total_ticks_ is the settle ticks plus the measured ticks. For example, measure_after 100 and
// measure_ticks 500 end the run after tick 600.
TickMeasurement::TickMeasurement(platform::Platform& platform, uint64_t started_us,
                                 const WindowedOptions& options)
    : platform_(platform),
      started_us_(started_us),
      measure_ticks_(options.measure_ticks),
      settle_ticks_(options.measure_after),
      total_ticks_(options.measure_after + options.measure_ticks) {
    start_period();
}

void TickMeasurement::start_period() {
    t0_ = platform_.now_us();
    cpu0_ = cpu_seconds();
    threads0_ = current_thread_times();
}

bool TickMeasurement::after_tick(Engine& engine) {
    const uint64_t now = platform_.now_us();
    if (first_frame_us_ == 0) first_frame_us_ = now;
    const audio::SoundSystem& sound = engine.sound;
    // Music counts as asked for on the first tick with a music index of 0 or more. It counts as
    // started on the first such tick on which it is playing and not waiting. Both times stay fixed
    // once set.
    if (music_asked_us_ == 0 && sound.music_index() >= 0) music_asked_us_ = now;
    if (music_asked_us_ != 0 && music_started_us_ == 0 && !sound.music_waiting() &&
        sound.music_playing())
        music_started_us_ = now;
    // Resets all three period readings, so the settle ticks count in none of the figures.
    if (engine.ticks == settle_ticks_) start_period();
    if (engine.ticks < total_ticks_) return true;
    measured_ = true;
    wall_ = (platform_.now_us() - t0_) / 1e6;
    cpu_ = cpu_seconds() - cpu0_;
    // A thread that ended during the period is not seen.
    by_thread_ = time_by_name(threads0_, current_thread_times());
    rss_ = resident_kib();
    memory_ = current_memory_breakdown();
    return false;
}

int TickMeasurement::report(const Engine& engine) const {
    if (!measured_) {
        std::fprintf(stderr, "LantrnVo: the measurement ended after %llu of %llu ticks\n",
                     static_cast<unsigned long long>(engine.ticks),
                     static_cast<unsigned long long>(total_ticks_));
        return 1;
    }
    // Measured from the program's start (started_us_), not from the period's start.
    const double first_frame_ms = (static_cast<double>(first_frame_us_) - started_us_) / 1000.0;
    // null when no music was asked for or it did not start during the run.
    std::string first_music_ms = "null";
    if (music_started_us_ != 0) {
        char ms[32];
        // Asked at 1 000 000 us and started at 1 250 000 us gives "250.0".
        std::snprintf(ms, sizeof ms, "%.1f", (music_started_us_ - music_asked_us_) / 1000.0);
        first_music_ms = ms;
    }
    std::string threads;
    for (const auto& [name, seconds] : by_thread_) {
        char share[32];
        // The share is of wall time, so a thread busy for the whole period shows 100.00. The sum
        // over threads can exceed 100 when several cores are in use.
        std::snprintf(share, sizeof share, "%.2f", 100.0 * seconds / wall_);
        if (!threads.empty()) threads += ',';
        threads += persist::JsonWriter::escape(name);
        threads += ':';
        threads += share;
    }
    const MemoryBreakdown& m = memory_;
    // mean_tick_ms is the wall time over the measured ticks only. For example, 500 ticks in 8.35 s
    // give 16.7000.
    std::printf(
        "{\"ticks\":%llu,\"mean_tick_ms\":%.4f,\"cpu_percent\":%.2f,"
        "\"cpu_percent_by_thread\":{%s},"
        "\"first_frame_ms\":%.1f,\"first_music_ms\":%s,\"rss_kib\":%ld,\"heap_kib\":%ld,"
        "\"anonymous_kib\":%ld,\"fonts_kib\":%ld,\"shared_image_kib\":%ld,"
        "\"code_kib\":%ld,\"other_files_kib\":%ld}\n",
        static_cast<unsigned long long>(measure_ticks_), wall_ * 1000.0 / measure_ticks_,
        100.0 * cpu_ / wall_, threads.c_str(), first_frame_ms, first_music_ms.c_str(), rss_,
        m.heap_kib, m.anonymous_kib, m.fonts_kib, m.shared_image_kib, m.code_kib,
        m.other_files_kib);
    return 0;
}

}  // namespace lv::shell
