/*
 * Checks that work posted from another thread runs in order on the GUI thread, and that timers can
 * be stopped or replaced, even by their own tasks. The tests drive the event loop themselves with
 * qWaitFor, qWait or processEvents, so nothing queued or timed runs between those calls.
 */
#include "platform/ui/gui_thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <chrono>
#include <thread>
#include <vector>

namespace orvane::ui {
namespace {

using namespace std::chrono_literals;

TEST(GuiPosterTest, RunsWorkFromAnotherThreadOnTheGuiThreadInOrder) {
    GuiPoster poster;
    std::vector<int> order;  // touched only on the GUI thread
    std::vector<QThread*> threads;
    std::thread link([&poster, &order, &threads] {
        for (int i = 0; i < 5; ++i) {
            poster.post([i, &order, &threads] {
                order.push_back(i);
                threads.push_back(QThread::currentThread());
            });
        }
    });
    // After the join the five calls are posted, yet no event loop has run on this thread since, so
    // the list must still be empty.
    link.join();
    EXPECT_TRUE(order.empty()) << "queued, not run on the posting thread";
    ASSERT_TRUE(QTest::qWaitFor([&order] { return order.size() == 5; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    for (QThread* t : threads) EXPECT_EQ(t, QCoreApplication::instance()->thread());
}

TEST(GuiPosterTest, WorkStillQueuedWhenThePosterIsDestroyedIsDropped) {
    bool ran = false;
    {
        GuiPoster poster;
        poster.post([&ran] { ran = true; });
    }
    // The poster is gone by now, and the queued call went with its context object.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST(WindowTimersTest, FireUntilStoppedAndStartReplacesATimerOfTheSameId) {
    WindowTimers timers;
    int first = 0;
    int second = 0;
    EXPECT_FALSE(timers.running(36865));
    timers.start(36865, 1ms, [&first] { ++first; });
    EXPECT_TRUE(timers.running(36865));
    ASSERT_TRUE(QTest::qWaitFor([&first] { return first >= 2; }));

    timers.start(36865, 1ms, [&second] { ++second; });
    // No events run between the replacement and this copy, so a later rise of first could come
    // only from the old timer.
    const int first_when_replaced = first;
    ASSERT_TRUE(QTest::qWaitFor([&second] { return second >= 2; }));
    EXPECT_EQ(first, first_when_replaced);

    timers.stop(36865);
    EXPECT_FALSE(timers.running(36865));
    const int second_when_stopped = second;
    QTest::qWait(20);
    EXPECT_EQ(second, second_when_stopped);
    timers.stop(36865);  // stopping twice is harmless
}

TEST(WindowTimersTest, ATaskMayStopOrRestartItsOwnTimer) {
    WindowTimers timers;
    int stopped_ticks = 0;
    int restarted_ticks = 0;
    int after_restart = 0;
    timers.start(1, 1ms, [&] {
        ++stopped_ticks;
        timers.stop(1);
    });
    timers.start(2, 1ms, [&] {
        ++restarted_ticks;
        // The new task replaces this one, so restarted_ticks stays at 1 while after_restart goes
        // on counting.
        timers.start(2, 1ms, [&after_restart] { ++after_restart; });
    });
    ASSERT_TRUE(QTest::qWaitFor([&after_restart] { return after_restart >= 2; }));
    EXPECT_EQ(stopped_ticks, 1);
    EXPECT_EQ(restarted_ticks, 1);
    EXPECT_FALSE(timers.running(1));
    EXPECT_TRUE(timers.running(2));
}

}  // namespace
}  // namespace orvane::ui
