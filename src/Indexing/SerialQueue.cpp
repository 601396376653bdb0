/*
 * One thread sleeps until the earliest task on a heap is due, then runs it with the lock released.
 * Submitting only pushes onto the heap and wakes the thread, so a running task may submit more.
 */
#include "Indexing/SerialQueue.h"

#include <algorithm>

namespace vistrel {

namespace {

// std::push_heap keeps the largest first; the earliest task must come first.
bool later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }

} // namespace

SerialQueue::SerialQueue() : thread_([this] { run(); }) {}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SerialQueue::async(Task task) { asyncAfter(std::chrono::milliseconds(0), std::move(task)); }

void SerialQueue::asyncAfter(std::chrono::milliseconds delay, Task task) {
    {
        std::lock_guard lock(mutex_);
        // Two tasks with the same due time and orders 4 and 5 run as 4, then 5.
        pending_.push_back(Pending{Clock::now() + delay, nextOrder_++, std::move(task)});
        std::push_heap(pending_.begin(), pending_.end(), later<Pending, Pending>);
    }
    wake_.notify_one();
}

void SerialQueue::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        if (pending_.empty()) {
            if (stopping_) return;
            wake_.wait(lock);
            continue;
        }
        const auto due = pending_.front().due;
        if (due > Clock::now()) {
            // Stopping is looked at only when nothing is due, which is why due tasks still run and
            // delayed ones are dropped.
            if (stopping_) return;
            // A new task also ends this wait; the loop then reads the front again, as the new one
            // may be due earlier.
            wake_.wait_until(lock, due);
            continue;
        }
        // Moves the earliest task to the back, where it can be taken out without disturbing the
        // heap.
        std::pop_heap(pending_.begin(), pending_.end(), later<Pending, Pending>);
        Task task = std::move(pending_.back().task);
        pending_.pop_back();
        lock.unlock();
        task();
        task = nullptr; // release what the task captured before taking the lock again
        lock.lock();
    }
}

} // namespace vistrel
