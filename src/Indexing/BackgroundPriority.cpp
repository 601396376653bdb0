#include "Indexing/BackgroundPriority.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace vistrel {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int backgroundNiceness = 5;
// How long after a keystroke's search the window takes to show its results: publishing, the
// table's reload and its paint.
constexpr Clock::duration outcomeShownWithin = std::chrono::milliseconds(10);

std::atomic<int> interactiveRunning{0};
std::atomic<Clock::rep> interactiveEnded{0}; // Clock ticks of the last end

// Returns when no interactive work runs and the last one ended long enough ago.
void waitForInteractiveWork() {
    constexpr auto poll = std::chrono::milliseconds(1);
    while (true) {
        if (interactiveRunning.load() > 0) {
            std::this_thread::sleep_for(poll);
            continue;
        }
        const Clock::duration since =
            Clock::now().time_since_epoch() - Clock::duration(interactiveEnded.load());
        if (since >= outcomeShownWithin) return;
        std::this_thread::sleep_for(std::min<Clock::duration>(outcomeShownWithin - since, poll));
    }
}

// One background thread per processor, started with the first job and kept for the process's
// life, blocked between jobs: starting a thread costs up to a millisecond here, as much as reading
// a few files. One job at a time; every thread takes part in every job, so a job is over when all
// of them have left it. Never destroyed, so that no thread outlives what it waits on at exit.
class BackgroundThreads {
  public:
    static BackgroundThreads& shared() {
        static auto* threads = new BackgroundThreads;
        return *threads;
    }

    void run(size_t count, const std::function<void(size_t)>& work) {
        const std::lock_guard oneJob(jobMutex_);
        std::unique_lock lock(mutex_);
        work_ = &work;
        count_ = count;
        next_ = 0;
        busy_ = threadCount_;
        ++generation_;
        wake_.notify_all();
        done_.wait(lock, [this] { return busy_ == 0; });
        work_ = nullptr;
    }

  private:
    BackgroundThreads() : threadCount_(std::max(1U, std::thread::hardware_concurrency())) {
        for (size_t t = 0; t < threadCount_; ++t)
            std::thread([this] { serve(); }).detach();
    }

    void serve() {
        yieldToInteractiveWork();
        uint64_t served = 0;
        while (true) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return generation_ != served; });
            served = generation_;
            const std::function<void(size_t)>& work = *work_;
            const size_t count = count_;
            lock.unlock();
            for (size_t i = next_++; i < count; i = next_++) {
                waitForInteractiveWork();
                work(i);
            }
            lock.lock();
            if (--busy_ == 0) done_.notify_one();
        }
    }

    const size_t threadCount_;
    std::mutex jobMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(size_t)>* work_ = nullptr;
    size_t count_ = 0;
    std::atomic<size_t> next_ = 0;
    size_t busy_ = 0;
    uint64_t generation_ = 0;
};

} // namespace

void yieldToInteractiveWork() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), backgroundNiceness);
}

InteractiveWork::InteractiveWork() {
    ++interactiveRunning;
}

InteractiveWork::~InteractiveWork() {
    interactiveEnded = Clock::now().time_since_epoch().count();
    --interactiveRunning;
}

void forEachInBackground(size_t count, const std::function<void(size_t)>& work) {
    if (count > 0) BackgroundThreads::shared().run(count, work);
}

} // namespace vistrel
