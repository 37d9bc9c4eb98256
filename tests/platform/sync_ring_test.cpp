// Flushes made by the kernel in the background: each comes back with its token, a failed
// one with its error.
#include "platform/sync_ring.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "support/temp_dir.h"

namespace lv::test {
namespace {

TEST(SyncRing, EachFlushComesBackWithItsTokenAndError) {
    platform::SyncRing ring;
    if (!ring.available()) GTEST_SKIP() << "no io_uring here: the writers flush at once";
    TempDir dir;
    const int fd = ::open(dir.file("f").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "bytes", 5), 5);
    // A descriptor no file is open under.
    const int closed = ::dup(fd);
    ::close(closed);
    ASSERT_TRUE(ring.submit(fd, 7));
    ASSERT_TRUE(ring.submit(closed, 8));
    EXPECT_EQ(ring.in_flight(), 2u);
    std::map<uint64_t, int> errors;
    while (ring.in_flight() > 0)
        for (const auto& done : ring.collect(true)) errors[done.token] = done.error;
    ::close(fd);
    EXPECT_EQ(errors, (std::map<uint64_t, int>{{7, 0}, {8, EBADF}}));
    EXPECT_TRUE(ring.collect(true).empty());
}

}  // namespace
}  // namespace lv::test
