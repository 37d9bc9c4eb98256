// A second start asks the running copy to come to the front through a local socket: the
// answer on the same display and on another, and the ways no answer comes.
#include "platform/front_request.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>

namespace lv::platform {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class FrontRequest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lv-front-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        path_ = (dir_ / "game.sock").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Asks in the background while the listener is served here, as the game's loop does.
    FrontAnswer ask_served_by(FrontRequestListener& listener, const std::string& display,
                              bool& heard) {
        auto answer = std::async(std::launch::async, [&] {
            return ask_running_copy_to_front(path_, display, milliseconds(3000));
        });
        heard = false;
        while (answer.wait_for(milliseconds(5)) != std::future_status::ready)
            heard = listener.take_requests() || heard;
        return answer.get();
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(FrontRequest, TheRunningCopyAnswersWithItsDisplay) {
    FrontRequestListener listener;
    ASSERT_TRUE(listener.listen(path_, ":0"));
    // Only the user can reach it.
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    bool heard = false;
    EXPECT_EQ(ask_served_by(listener, ":0", heard), FrontAnswer::Raised);
    EXPECT_TRUE(heard);
    EXPECT_EQ(ask_served_by(listener, ":1", heard), FrontAnswer::OtherDisplay);
    EXPECT_TRUE(heard);
    EXPECT_FALSE(listener.take_requests());  // nothing waits now
    listener.close();
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(FrontRequest, NoAnswerWithoutARunningCopy) {
    // Nothing there.
    EXPECT_EQ(ask_running_copy_to_front(path_, ":0", milliseconds(200)), FrontAnswer::NoAnswer);
    // A socket left behind by a copy that was killed: nobody listens at it, and the next
    // copy takes its place.
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strcpy(a.sun_path, path_.c_str());
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        close(fd);
    }
    EXPECT_EQ(ask_running_copy_to_front(path_, ":0", milliseconds(200)), FrontAnswer::NoAnswer);
    FrontRequestListener listener;
    ASSERT_TRUE(listener.listen(path_, ":0"));
    bool heard = false;
    EXPECT_EQ(ask_served_by(listener, ":0", heard), FrontAnswer::Raised);
    // A copy that is held up and never looks: the asker gives up after its patience.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ask_running_copy_to_front(path_, ":0", milliseconds(300)), FrontAnswer::NoAnswer);
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(250));
    // An address too long for a socket is refused, not cut short.
    EXPECT_FALSE(FrontRequestListener().listen(dir_.string() + "/" + std::string(200, 'x'), ""));
}

}  // namespace
}  // namespace lv::platform
