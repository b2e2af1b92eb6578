#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace orvane::fuzz {

// Takes a fuzzer's input apart: bytes, numbers and runs; past the end everything reads as 0.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    std::size_t left() const { return size_ - at_; }

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t u16() { return static_cast<std::uint16_t>(byte() | byte() << 8); }

    // Up to n bytes copied into out, the rest of out zero; how many came from the input.
    std::size_t copy(std::uint8_t* out, std::size_t n) {
        std::size_t got = 0;
        for (; got < n && at_ < size_; ++got) out[got] = data_[at_++];
        for (std::size_t i = got; i < n; ++i) out[i] = 0;
        return got;
    }

    std::string_view rest() {
        const std::string_view r(reinterpret_cast<const char*>(data_ + at_), left());
        at_ = size_;
        return r;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A broken promise of the code under test: says which, and the fuzzer keeps the input.
[[noreturn]] inline void finding(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, what);
    std::abort();
}

}  // namespace orvane::fuzz

#define FUZZ_REQUIRE(holds) \
    ((holds) ? void(0) : ::orvane::fuzz::finding(#holds, __FILE__, __LINE__))
