#include "Indexing/BackgroundPriority.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vistrel;

namespace {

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
