#pragma once

#include <atomic>
#include <cstdint>

namespace orvane {

// A one-byte flag shared between threads. Setting it publishes every store made before it
// (the requested value's bytes); a reader that sees it set also sees those bytes.
class Flag {
public:
    void set() { value_.store(1, std::memory_order_release); }
    void clear() { value_.store(0, std::memory_order_release); }
    void assign(bool on) { on ? set() : clear(); }
    bool is_set() const { return value_.load(std::memory_order_acquire) != 0; }
    // Clears the flag and tells whether it was set, in one step.
    bool take() { return value_.exchange(0, std::memory_order_acq_rel) != 0; }

private:
    std::atomic<std::uint8_t> value_{0};
};

// Lowers a counter shared with another thread by one while it is above 0, without losing a
// reload that the other thread stores meanwhile.
inline void decrement_to_zero(std::atomic<std::uint32_t>& counter) {
    std::uint32_t v = counter.load(std::memory_order_relaxed);
    while (v > 0 && !counter.compare_exchange_weak(v, v - 1, std::memory_order_relaxed)) {
    }
}

}  // namespace orvane
