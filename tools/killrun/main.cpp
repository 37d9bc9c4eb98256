// killrun: runs a program and ends it with SIGKILL at a chosen moment, for the kill-during-
// save script. Besides a plain delay it can aim at the writes: it watches a folder with
// inotify (set up before the program starts, so no event is missed) and kills a chosen
// number of microseconds after the N-th temporary file appears there, that is while the
// file is being written or just after its rename. Without a kill it can measure how long
// each temporary file lives, which is what the script spreads its delays over.
//
//   killrun --watch DIR [--delay-us N | --at-temp K --after-us N | --measure]
//           [--timeout-s S] -- PROGRAM ARGS...
//
// Prints one line: "killed", or "exited CODE" when the program ended first; --measure adds
// "temp NAME MICROSECONDS" per temporary file (creation to rename or removal). Exit code
// 0, or 2 for a usage error or a program that could not be started.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

int64_t now_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1000000 + ts.tv_nsec / 1000;
}

// The writers' temporary names: the runtime's "NAME.tmpPID_N", the updater's
// ".NAME.update-newPID".
bool is_temporary(const char* name) {
    return std::strstr(name, ".tmp") != nullptr || std::strstr(name, ".update-new") != nullptr;
}

int usage() {
    std::fprintf(stderr,
                 "usage: killrun --watch DIR [--delay-us N | --at-temp K --after-us N | "
                 "--measure] [--timeout-s S] -- PROGRAM ARGS...\n");
    return 2;
}

struct Options {
    std::string watch;
    int64_t delay_us = -1;
    int at_temp = 0;
    int64_t after_us = 0;
    bool measure = false;
    int64_t timeout_s = 120;
    std::vector<char*> program;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            for (int j = i + 1; j < argc; ++j) o.program.push_back(argv[j]);
            o.program.push_back(nullptr);
            break;
        }
        if (i + 1 >= argc && a != "--measure") return false;
        if (a == "--watch")
            o.watch = argv[++i];
        else if (a == "--delay-us")
            o.delay_us = std::atoll(argv[++i]);
        else if (a == "--at-temp")
            o.at_temp = std::atoi(argv[++i]);
        else if (a == "--after-us")
            o.after_us = std::atoll(argv[++i]);
        else if (a == "--timeout-s")
            o.timeout_s = std::atoll(argv[++i]);
        else if (a == "--measure")
            o.measure = true;
        else
            return false;
    }
    const int modes = (o.delay_us >= 0) + (o.at_temp > 0) + o.measure;
    return !o.watch.empty() && o.program.size() > 1 && modes == 1;
}

// Spins rather than sleeps: the write being aimed at lasts tens of microseconds, less
// than a sleep's wake-up.
void spin_until(int64_t t) {
    while (now_us() < t) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return usage();

    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0 ||
        inotify_add_watch(fd, o.watch.c_str(), IN_CREATE | IN_MOVED_FROM | IN_DELETE) < 0) {
        std::perror("killrun: inotify");
        return 2;
    }
    const int64_t start = now_us();
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        // stdout is killrun's answer; the program's own output goes with its errors.
        dup2(2, 1);
        execvp(o.program[0], o.program.data());
        std::perror("killrun: exec");
        _exit(127);
    }

    std::map<std::string, int64_t> born;  // temporary files alive, by name
    int temps_seen = 0;
    bool killed = false;
    alignas(inotify_event) char buffer[1 << 16];
    // Reads the events waiting; kills when the aimed-at temporary file appears.
    const auto take_events = [&] {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got && !killed;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            if (ev->len == 0 || !is_temporary(ev->name)) continue;
            if (ev->mask & IN_CREATE) {
                born[ev->name] = now_us();
                if (o.at_temp == ++temps_seen) {
                    spin_until(now_us() + o.after_us);
                    kill(child, SIGKILL);
                    killed = true;
                }
            } else if (auto it = born.find(ev->name); it != born.end()) {
                if (o.measure)
                    std::printf("temp %s %lld\n", ev->name,
                                static_cast<long long>(now_us() - it->second));
                born.erase(it);
            }
        }
    };
    int status = 0;
    while (!killed) {
        const int64_t now = now_us();
        if (o.delay_us >= 0 && now - start >= o.delay_us) {
            kill(child, SIGKILL);
            killed = true;
            break;
        }
        if (now - start > o.timeout_s * 1000000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            std::printf("timeout\n");
            return 1;
        }
        if (waitpid(child, &status, WNOHANG) == child) {
            take_events();
            std::printf("exited %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128);
            return 0;
        }
        // Waits at most a millisecond, less when a plain delay falls due sooner.
        const int wait_ms = o.delay_us >= 0 && o.delay_us - (now - start) < 1000 ? 0 : 1;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, wait_ms) > 0) take_events();
    }
    waitpid(child, &status, 0);
    std::printf("killed\n");
    return 0;
}
