/*
 * Checks that the queue runs immediate tasks in submission order ahead of a delayed one, and that
 * destroying a queue or a timer settles its work before the scope's end.
 */
#include "Indexing/RepeatingTimer.h"
#include "Indexing/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

using namespace vistrel;
using namespace std::chrono_literals;

TEST(SerialQueue, RunsTasksInOrderOfSubmissionAndDelay) {
    std::vector<int> order;
    std::promise<void> done;
    {
        SerialQueue queue;
        queue.asyncAfter(30ms, [&] {
            order.push_back(3);
            done.set_value();
        });
        queue.async([&] { order.push_back(1); });
        queue.async([&] { order.push_back(2); });
        // The delayed task keeps the promise, so this wait covers all three; 60s is only a
        // ceiling.
        ASSERT_EQ(done.get_future().wait_for(60s), std::future_status::ready);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(SerialQueue, DestructionFinishesDueTasksAndDropsDelayedOnes) {
    std::atomic<int> ran = 0;
    {
        SerialQueue queue;
        queue.async([&] {
            std::this_thread::sleep_for(20ms);
            ++ran;
        });
        queue.async([&] { ++ran; });
        queue.asyncAfter(1h, [&] { ran += 100; });
    }
    // Two increments give 2; had the one-hour task run as well, the sum would be 102.
    EXPECT_EQ(ran, 2);
}

TEST(RepeatingTimer, TicksUntilDestroyed) {
    std::atomic<int> ticks = 0;
    {
        RepeatingTimer timer(1ms, [&] { ++ticks; });
        while (ticks < 3)
            std::this_thread::sleep_for(1ms);
    }
    const int afterwards = ticks;
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(ticks, afterwards);
}
