/*
 * Runs the tick on a private thread that sleeps until the next deadline and ends once the
 * destructor has set the stop flag.
 */
#include "Indexing/RepeatingTimer.h"

namespace vistrel {

RepeatingTimer::RepeatingTimer(std::chrono::milliseconds interval, std::function<void()> tick)
    : interval_(interval), tick_(std::move(tick)), thread_([this] { run(); }) {}

RepeatingTimer::~RepeatingTimer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cancelled_.notify_one();
    thread_.join();
}

void RepeatingTimer::run() {
    auto deadline = std::chrono::steady_clock::now() + interval_;
    std::unique_lock lock(mutex_);
    while (!cancelled_.wait_until(lock, deadline, [this] { return stopping_; })) {
        lock.unlock();
        tick_();
        lock.lock();
        // Counted from the last deadline, not from now, so tick durations add no drift; after a
        // long tick the overdue ones follow at once.
        deadline += interval_;
    }
}

} // namespace vistrel
