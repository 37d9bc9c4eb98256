/*
 * Spawns xdg-open through the PATH and polls it every 20 ms. If it exits within `patience`, its
 * exit status decides the result; if it is still running, that counts as success.
 */
#include "platform/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace lv::platform {

bool open_in_browser(const std::string& url, std::chrono::milliseconds patience) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
        0)
        return false;
    constexpr auto kStep = std::chrono::milliseconds(20);
    // With the default 1500 ms this makes at most 75 polls. The waited time is counted, not
    // measured, so sleep_for oversleeping can stretch the real wait.
    for (auto waited = std::chrono::milliseconds(0); waited < patience; waited += kStep) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0) return false;
        std::this_thread::sleep_for(kStep);
    }
    // Reaped in the background so it leaves no zombie.
    std::thread([pid] {
        int status;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace lv::platform
