/*
 * The running copy binds a Unix stream socket and calls take_requests to accept pending
 * connections, answering each "front" line with "shown" plus its own display. A second start
 * connects, sends its display and waits for that line, then compares the listener's display with
 * its own. Both ends check the peer's uid through SO_PEERCRED and read lines byte by byte against
 * a deadline.
 */
#include "platform/front_request.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace lv::platform {

namespace {

// A request is one line, "front DISPLAY\n"; the answer "shown DISPLAY\n".
constexpr const char* kRequest = "front ";
constexpr const char* kAnswer = "shown ";
// Lines of up to 256 bytes before the newline are accepted; one more byte fails the read.
constexpr size_t kMaxLine = 256;

std::optional<sockaddr_un> address_of(const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // sun_path needs room for the terminating zero, so a path as long as the array is refused; the
    // copy includes that zero.
    if (path.empty() || path.size() >= sizeof a.sun_path) return std::nullopt;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    return a;
}

// Reads one line (without its '\n') until `deadline`; nothing on a timeout, an error or an
// overlong line.
std::optional<std::string> read_line(int fd, std::chrono::steady_clock::time_point deadline) {
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is recomputed before every byte, so the deadline covers the whole line,
        // not each byte.
        if (left.count() <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
        char c;
        if (::recv(fd, &c, 1, 0) != 1) return std::nullopt;
        if (c == '\n') return line;
        if (line.size() == kMaxLine) return std::nullopt;
        line.push_back(c);
    }
}

bool send_all(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE.
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool same_user(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // The peer's uid, as recorded when it connected, must equal this process's real uid.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::string current_display() {
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}

bool FrontRequestListener::listen(const std::string& path, const std::string& display) {
    close();
    const auto address = address_of(path);
    if (!address) return false;
    // Non-blocking, so accept4 in take_requests returns at once when nobody is waiting.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // What is there was left by a copy that ended without cleaning up: the lock says so.
    ::unlink(path.c_str());
    // Only the user may connect, even where the folder is shared (/tmp).
    const mode_t old_mask = ::umask(0077);
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    ::umask(old_mask);
    if (!bound || ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    display_ = display;
    return true;
}

void FrontRequestListener::close() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(path_.c_str());
    fd_ = -1;
}

bool FrontRequestListener::take_requests() {
    if (fd_ < 0) return false;
    bool asked = false;
    for (;;) {
        const Fd peer(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
        if (peer.get() < 0) return asked;
        // Peers of another user get no answer; the Fd closes them at the end of the iteration.
        if (!same_user(peer.get())) continue;
        // The asker has written its line already; a slow one is not waited for long, as the
        // game's frame is held meanwhile.
        const auto line = read_line(
            peer.get(), std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
        if (!line || !line->starts_with(kRequest)) continue;
        asked = true;
        // A failed send is ignored: the request still counts.
        send_all(peer.get(), kAnswer + display_ + "\n");
    }
}

FrontAnswer ask_running_copy_to_front(const std::string& path, const std::string& display,
                                      std::chrono::milliseconds patience) {
    const auto address = address_of(path);
    if (!address) return FrontAnswer::NoAnswer;
    const Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return FrontAnswer::NoAnswer;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        !same_user(fd.get()))
        return FrontAnswer::NoAnswer;
    if (!send_all(fd.get(), kRequest + display + "\n")) return FrontAnswer::NoAnswer;
    const auto answer = read_line(fd.get(), std::chrono::steady_clock::now() + patience);
    if (!answer || !answer->starts_with(kAnswer)) return FrontAnswer::NoAnswer;
    // Any line with the prefix counts as an answer; the text after it is compared exactly with our
    // display.
    return answer->substr(std::strlen(kAnswer)) == display ? FrontAnswer::Raised
                                                           : FrontAnswer::OtherDisplay;
}

}  // namespace lv::platform
