#include "platform/core/auto_reset_event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace orvane {
namespace {

using std::chrono::milliseconds;

// Only for outcomes that should not happen; a correct event never waits this out.
constexpr milliseconds kShort{20};
// Bounds a wait that should succeed, so a broken event fails instead of hanging.
constexpr auto kPatience = std::chrono::seconds(5);

TEST(AutoResetEvent, SetBeforeWaitIsKeptForTheWaiter) {
    AutoResetEvent event;
    event.set();
    event.wait();
    EXPECT_FALSE(event.wait_for(kShort));
}

TEST(AutoResetEvent, WaitForTimesOutWithoutASet) {
    AutoResetEvent event;
    EXPECT_FALSE(event.wait_for(kShort));
    event.set();
    EXPECT_TRUE(event.wait_for(kShort));
}

TEST(AutoResetEvent, SetsBeforeAWaitMergeIntoOneWake) {
    AutoResetEvent event;
    event.set();
    event.set();
    event.set();
    EXPECT_TRUE(event.wait_for(kShort));
    EXPECT_FALSE(event.wait_for(kShort));
}

TEST(AutoResetEvent, SetReleasesAThreadBlockedInWait) {
    AutoResetEvent event;
    std::promise<void> woke;
    std::future<void> woken = woke.get_future();
    std::thread waiter([&] {
        event.wait();
        woke.set_value();
    });
    // Give the waiter time to block; the outcome is checked either way.
    std::this_thread::sleep_for(kShort);
    event.set();
    const bool released = woken.wait_for(kPatience) == std::future_status::ready;
    EXPECT_TRUE(released);
    if (!released) event.set();  // let the thread finish so join() returns
    waiter.join();
    EXPECT_FALSE(event.wait_for(kShort)) << "the wake was consumed by the waiter";
}

TEST(AutoResetEvent, OneSetWakesOnlyOneOfTwoWaiters) {
    AutoResetEvent event;
    std::atomic<int> released{0};
    auto wait_once = [&] {
        event.wait();
        released.fetch_add(1);
    };
    auto released_reaches = [&](int n) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (released.load() < n && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(1));
        }
        return released.load() >= n;
    };
    std::thread a(wait_once);
    std::thread b(wait_once);
    std::this_thread::sleep_for(kShort);

    event.set();
    EXPECT_TRUE(released_reaches(1));
    std::this_thread::sleep_for(kShort);
    EXPECT_EQ(released.load(), 1);

    event.set();
    EXPECT_TRUE(released_reaches(2));
    // After a failure a waiter may still be blocked; release it so the joins return.
    while (released.load() < 2) {
        event.set();
        std::this_thread::sleep_for(milliseconds(1));
    }
    a.join();
    b.join();
}

}  // namespace
}  // namespace orvane
