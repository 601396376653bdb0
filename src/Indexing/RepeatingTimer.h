// Calls a function on its own thread at a fixed interval until the timer is destroyed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vistrel {

class RepeatingTimer {
public:
    // The first call comes one interval after construction.
    RepeatingTimer(std::chrono::milliseconds interval, std::function<void()> tick);
    // Waits for a running tick to return; no tick starts afterwards.
    ~RepeatingTimer();
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;

private:
    void run();

    std::chrono::milliseconds interval_;
    std::function<void()> tick_;
    std::mutex mutex_;
    std::condition_variable cancelled_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace vistrel
