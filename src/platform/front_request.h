#pragma once
// A second start of the program hands over to the copy already running: through a local
// socket beside the single-instance lock, it asks that copy to bring its window to the
// front. Only the same user's processes are heard.
#include <chrono>
#include <string>

namespace lv::platform {

// The running copy's end.
class FrontRequestListener {
  public:
    FrontRequestListener() = default;
    ~FrontRequestListener() { close(); }
    FrontRequestListener(const FrontRequestListener&) = delete;
    FrontRequestListener& operator=(const FrontRequestListener&) = delete;

    // Listens at `path`, replacing what is there: call it only while holding the lock that
    // makes this the one running copy. `display` is told to whoever asks. False when the
    // socket cannot be made (the game then runs without it).
    bool listen(const std::string& path, const std::string& display);
    void close();
    bool listening() const { return fd_ >= 0; }

    // Answers every request waiting now, without blocking; true when at least one came
    // from this user (the window should come to the front).
    bool take_requests();

  private:
    int fd_ = -1;
    std::string path_;
    std::string display_;
};

enum class FrontAnswer {
    Raised,        // the running copy brought its window to the front on our display
    OtherDisplay,  // it did, on a display other than ours
    NoAnswer,      // nobody listens, or no answer came in time
};

// The second start's end: asks the copy listening at `path`, telling it `display`.
FrontAnswer ask_running_copy_to_front(
    const std::string& path, const std::string& display,
    std::chrono::milliseconds patience = std::chrono::milliseconds(3000));

// The display this process shows on ($WAYLAND_DISPLAY or $DISPLAY; empty when neither).
std::string current_display();

}  // namespace lv::platform
