#include "Indexing/BackgroundPriority.h"

#include <algorithm>
#include <atomic>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vistrel {

namespace {

constexpr int backgroundNiceness = 5; // above the process's own

} // namespace

void yieldToInteractiveWork() {
    // Relative to the process, whose main thread holds the nice value it was started with: a
    // process started with `nice` keeps its background threads below its own.
    const int processNiceness = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), std::min(processNiceness + backgroundNiceness, 19));
}

void forEachInBackground(size_t count, const std::function<void(size_t)>& work) {
    if (count == 0) return;
    const size_t threadCount = std::min<size_t>(count, std::max(1U, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::vector<std::jthread> threads;
    threads.reserve(threadCount);
    for (size_t t = 0; t < threadCount; ++t)
        threads.emplace_back([&] {
            yieldToInteractiveWork();
            for (size_t i = next++; i < count; i = next++)
                work(i);
        });
}

} // namespace vistrel
