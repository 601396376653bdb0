/*
 * Checks that forEachInBackground runs each piece exactly once, on threads of lower priority than
 * the caller's, and holds pieces back while an InteractiveWork object lives. The call returns
 * after its last piece, so the tests read the results without further waiting.
 */
#include "Indexing/BackgroundPriority.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vistrel;
using namespace std::chrono_literals;

namespace {

// On Linux a thread id passed with PRIO_PROCESS gives the niceness of that one thread. A larger
// number means a lower priority.
int threadNiceness() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

} // namespace

TEST(BackgroundPriority, EveryPieceRunsOnceOnLowerPriorityThreads) {
    const int callerNiceness = threadNiceness();
    for (size_t count : {size_t(0), size_t(1), size_t(500)}) {
        std::vector<int> calls(count, 0);
        std::mutex lock;
        std::set<std::thread::id> threads;
        bool allLower = true;
        forEachInBackground(count, [&](size_t i) {
            // Pieces may run at the same time, and the counters, the set and the flag are shared
            // between them.
            const std::lock_guard guard(lock);
            ++calls[i];
            threads.insert(std::this_thread::get_id());
            allLower = allLower && threadNiceness() > callerNiceness;
        });
        EXPECT_EQ(calls, std::vector<int>(count, 1)) << count << " pieces";
        EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
        EXPECT_TRUE(allLower) << count << " pieces";
    }
    EXPECT_EQ(threadNiceness(), callerNiceness);
}

TEST(BackgroundPriority, CallersFromSeveralThreadsEachGetAllTheirPieces) {
    constexpr size_t count = 300;
    std::vector<std::vector<int>> calls(4, std::vector<int>(count, 0));
    {
        // The inner scope joins the callers at its end, so the counts are complete before they are
        // compared.
        std::vector<std::jthread> callers;
        for (std::vector<int>& own : calls)
            callers.emplace_back([&own] {
                for (int round = 0; round < 20; ++round)
                    forEachInBackground(count, [&own](size_t i) { ++own[i]; });
            });
    }
    for (const std::vector<int>& own : calls)
        EXPECT_EQ(own, std::vector<int>(count, 20));
}

TEST(BackgroundPriority, PiecesWaitForInteractiveWorkToEnd) {
    using Clock = std::chrono::steady_clock;
    // An optional lets the test end the interactive work at a moment of its choosing, with
    // reset().
    std::optional<InteractiveWork> interactive;
    interactive.emplace();
    std::atomic<bool> ran = false;
    Clock::time_point ranAt;
    std::jthread background([&] {
        forEachInBackground(1, [&](size_t) {
            ranAt = Clock::now();
            ran = true;
        });
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(ran.load());
    // Taken before the reset, so a piece released at once still has a time no earlier than this.
    const Clock::time_point ended = Clock::now();
    interactive.reset();
    background.join();
    EXPECT_TRUE(ran.load());
    EXPECT_GE(ranAt, ended);
}
