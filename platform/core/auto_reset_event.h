#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace orvane {

// Wakes one waiter per set(); sets that come before anyone waits merge into a single wake, so a
// slow link thread runs one exchange per wake however many ticks it missed.
class AutoResetEvent {
public:
    void set();
    void wait();
    // False when the time ran out without a set.
    bool wait_for(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

}  // namespace orvane
