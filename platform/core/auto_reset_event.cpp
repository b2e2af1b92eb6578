/*
 * Keeps one flag under a mutex, which set() raises and the waiter that wakes lowers again before
 * releasing the lock. The predicate covers spurious wakes and sets made before the wait.
 */
#include "platform/core/auto_reset_event.h"

namespace orvane {

void AutoResetEvent::set() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    cv_.notify_one();
}

void AutoResetEvent::wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return signalled_; });
    signalled_ = false;
}

bool AutoResetEvent::wait_for(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!cv_.wait_for(lock, timeout, [this] { return signalled_; })) return false;
    signalled_ = false;
    return true;
}

}  // namespace orvane
