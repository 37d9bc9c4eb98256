/*
 * Checks parse_task_stat on lines in the format of the kernel's per-task stat. It reads the thread
 * id, the name between the first '(' and the last ')', and utime plus stime divided by the clock
 * tick rate. time_by_name subtracts a before snapshot from an after snapshot by thread id and sums
 * the differences by name. A live test runs a named busy thread and finds its work under the name
 * cut short by the kernel.
 */
#include "shell/thread_times.h"

#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <thread>

#include "platform/thread_name.h"

namespace lv::shell {
namespace {

TEST(ThreadTimes, ReadsNameAndUserPlusSystemTime) {
    struct Case {
        std::string_view line;
        bool ok;
        int tid;
        std::string name;
        double seconds;
    };
    // utime and stime are the 14th and 15th fields; the tick rate here is 100 a second.
    const Case cases[] = {
        {"4242 (LantrnVo) S 1 4242 4242 0 -1 4194560 9 0 0 0 120 30 0 0 20 0 4 0 7 1 2", true, 4242,
         "LantrnVo", 1.5},
        // Names may hold spaces and parentheses; the last ')' ends them.
        {"77 (a (b) c) R 1 2 3 4 5 6 7 8 9 10 7 3 0 0", true, 77, "a (b) c", 0.1},
        {"78 () S 1 2 3 4 5 6 7 8 9 10 0 0", true, 78, "", 0.0},
        {"79 (cut) S 1 2 3 4 5 6 7 8 9 10 11", false, 0, "", 0},
        {"x80 (bad) S 1 2 3 4 5 6 7 8 9 10 11 12", false, 0, "", 0},
        {"81 (bad) S 1 2 3 4 5 6 7 8 9 10 1x 12", false, 0, "", 0},
        {"82 no name", false, 0, "", 0},
        {"", false, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        const auto t = parse_task_stat(c.line, 100);
        ASSERT_EQ(t.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(t->tid, c.tid);
        EXPECT_EQ(t->name, c.name);
        EXPECT_DOUBLE_EQ(t->cpu_seconds, c.seconds);
    }
}

// Thread 4 is new and counts from zero, so lv-stream sums 0.25 + 0.5 = 0.75; thread 3 is missing
// afterwards and adds nothing.
TEST(ThreadTimes, SumsByNameAndCountsNewThreadsFromZero) {
    const std::vector<ThreadTime> before = {
        {1, "main", 2.0}, {2, "lv-stream", 1.0}, {3, "gone", 5.0}};
    const std::vector<ThreadTime> after = {
        {1, "main", 2.5}, {2, "lv-stream", 1.25}, {4, "lv-stream", 0.5}, {5, "new", 0.25}};
    const auto used = time_by_name(before, after);
    EXPECT_DOUBLE_EQ(used.at("main"), 0.5);
    EXPECT_DOUBLE_EQ(used.at("lv-stream"), 0.75);
    EXPECT_DOUBLE_EQ(used.at("new"), 0.25);
    EXPECT_EQ(used.count("gone"), 0u);
}

// This thread's own CPU time in seconds, from CLOCK_THREAD_CPUTIME_ID.
double thread_cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// A named thread that works is seen under its name, apart from the main thread.
TEST(ThreadTimes, TheLiveProcessShowsANamedThreadsWork) {
    const auto before = current_thread_times();
    ASSERT_FALSE(before.empty());
    std::atomic<bool> worked{false}, done{false};
    // The worker spins until it has used 0.08 s of its own CPU, then waits on done, so it is still
    // alive when the after snapshot is taken; a thread that had exited would be missing from that
    // snapshot.
    std::thread worker([&] {
        platform::name_this_thread("lv-test-busy-thread");  // longer than the kernel keeps
        const double start = thread_cpu_seconds();
        std::atomic<unsigned> spin{0};
        while (thread_cpu_seconds() - start < 0.08) spin.fetch_add(1, std::memory_order_relaxed);
        worked = true;
        while (!done) std::this_thread::yield();
    });
    while (!worked) std::this_thread::yield();
    const auto used = time_by_name(before, current_thread_times());
    done = true;
    worker.join();
    // Kernel thread names keep at most 15 bytes, so the longer name is cut to "lv-test-busy-th";
    // the bound is half of the 0.08 s spun.
    ASSERT_EQ(used.count("lv-test-busy-th"), 1u);  // the first 15 bytes
    EXPECT_GE(used.at("lv-test-busy-th"), 0.04);
    EXPECT_EQ(used.count("main"), 1u);
}

}  // namespace
}  // namespace lv::shell
