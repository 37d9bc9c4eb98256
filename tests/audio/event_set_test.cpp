// The events a sound buffer signals: taken lowest first, and, for a set without a thread
// of its own, handed to its waiter when the mixer lets waiters catch up.
#include "audio/event_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace lv::audio {
namespace {

TEST(EventSet, TakeAnyGivesTheLowestSignalledEventOnce) {
    EventSet events(3);
    EXPECT_EQ(events.take_any(), -1);
    events.signal(2);
    events.signal(0);
    events.signal(0);  // signalled twice before a take: one event
    events.signal(7);  // outside the set: ignored
    EXPECT_EQ(events.take_any(), 0);
    EXPECT_EQ(events.take_any(), 2);
    EXPECT_EQ(events.take_any(), -1);
}

TEST(EventSet, WaitIdleRunsTheWaiterInsteadOfWaitingForAThread) {
    EventSet events(3);
    std::vector<int> taken;
    events.set_waiter([&] {
        for (int e = events.take_any(); e >= 0; e = events.take_any()) {
            taken.push_back(e);
            if (e == 2) events.set_waiter({});  // the stop: the waiter leaves
        }
    });
    events.signal(1);
    EXPECT_TRUE(events.wait_idle(std::chrono::milliseconds(0)));
    events.signal(0);
    events.signal(2);
    EXPECT_TRUE(events.wait_idle(std::chrono::milliseconds(0)));
    EXPECT_EQ(taken, (std::vector<int>{1, 0, 2}));
    // Without a waiter and without a thread blocked on the set nothing gets idle.
    events.signal(1);
    EXPECT_FALSE(events.wait_idle(std::chrono::milliseconds(5)));
    EXPECT_EQ(taken.size(), 3u);
}

}  // namespace
}  // namespace lv::audio
