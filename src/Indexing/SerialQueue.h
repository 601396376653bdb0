// One thread that runs tasks one at a time, in the order they become due.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vistrel {

class SerialQueue {
public:
    using Task = std::function<void()>;
    using Clock = std::chrono::steady_clock;

    SerialQueue();
    // Finishes the running task and every task already due; tasks still waiting for their delay
    // are dropped.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(Task task);
    // Runs the task once the delay has passed (after the tasks due before it).
    void asyncAfter(std::chrono::milliseconds delay, Task task);

private:
    struct Pending {
        Clock::time_point due;
        uint64_t order; // keeps tasks with the same due time in submission order
        Task task;
    };

    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Pending> pending_; // a heap by (due, order)
    uint64_t nextOrder_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace vistrel
