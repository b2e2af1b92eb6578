#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "dryer/model/frame_layout.h"

namespace orvane {

struct MinSec {
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;

    constexpr std::uint32_t total_seconds() const { return minutes * 60u + seconds; }
    friend constexpr bool operator==(MinSec, MinSec) = default;
};

// 300 bytes laid out as the status frame, shared between the GUI and the link thread.
// Each byte is atomic so the two threads never race; a multi-byte value is read byte by byte,
// and the pending flag that guards a requested value carries the ordering.
class ByteArea {
public:
    static constexpr std::size_t kSize = frame::kDataSize;

    std::uint8_t get(std::size_t k) const { return bytes_[k].load(std::memory_order_relaxed); }
    void set(std::size_t k, std::uint8_t v) { bytes_[k].store(v, std::memory_order_relaxed); }
    bool bit(std::size_t k, unsigned n) const { return (get(k) >> n) & 1u; }

    std::int16_t s16le(std::size_t k) const {
        return static_cast<std::int16_t>(get(k) | get(k + 1) << 8);
    }
    std::uint16_t u16be(std::size_t k) const {
        return static_cast<std::uint16_t>(get(k) << 8 | get(k + 1));
    }
    std::int16_t s16be(std::size_t k) const { return static_cast<std::int16_t>(u16be(k)); }
    std::uint32_t u32le(std::size_t k) const {
        return std::uint32_t{get(k)} | std::uint32_t{get(k + 1)} << 8 |
               std::uint32_t{get(k + 2)} << 16 | std::uint32_t{get(k + 3)} << 24;
    }
    MinSec min_sec(std::size_t k) const { return {get(k), get(k + 1)}; }

    // The value of element `index` of a field, assembled in the field's own byte order.
    std::int32_t value(const frame::Field& f, unsigned index = 0) const;

    void set_s16le(std::size_t k, std::int16_t v);
    void set_u16be(std::size_t k, std::uint16_t v);
    void set_min_sec(std::size_t k, MinSec t) {
        set(k, t.minutes);
        set(k + 1, t.seconds);
    }

    void store(std::size_t k, const std::uint8_t* src, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) set(k + i, src[i]);
    }
    void load(std::size_t k, std::uint8_t* dst, std::size_t n) const {
        for (std::size_t i = 0; i < n; ++i) dst[i] = get(k + i);
    }
    bool equals(std::size_t k, const std::uint8_t* src, std::size_t n) const {
        for (std::size_t i = 0; i < n; ++i)
            if (get(k + i) != src[i]) return false;
        return true;
    }
    bool equals(std::size_t k, const ByteArea& other, std::size_t other_k, std::size_t n) const {
        for (std::size_t i = 0; i < n; ++i)
            if (get(k + i) != other.get(other_k + i)) return false;
        return true;
    }

private:
    std::array<std::atomic<std::uint8_t>, kSize> bytes_{};
};

}  // namespace orvane
