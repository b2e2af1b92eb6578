#pragma once

// Packet building and field reading for the simulator's tests. The readers decode the frame
// by hand, apart from the simulator's own code, so that a byte-order mistake there shows.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "dryer/link/crc16.h"

namespace orvane::sim::test {

using Bytes = std::vector<std::uint8_t>;

// Default settings with a change; designated initialisers would have to name every field to
// pass the build's warnings.
template <typename T, typename Change>
T with(Change change) {
    T value{};
    change(value);
    return value;
}

inline const Bytes kIdle{0x07, 0x00, 0x00, 0x00, 0x00, 0x91, 0xC0};
inline const Bytes kResync{0x06, 0x00, 0x02, 0x10};

inline Bytes with_crc(Bytes body) {
    body.resize(body.size() + 2);
    crc16_append(body.data(), body.size() - 2);
    return body;
}

struct TestItem {
    std::uint16_t address;
    Bytes data;
};

// A command packet as the display builds it: length, count, items, CRC.
inline Bytes command(std::initializer_list<TestItem> items) {
    Bytes body{0, static_cast<std::uint8_t>(items.size())};
    for (const TestItem& item : items) {
        body.push_back(static_cast<std::uint8_t>(item.address >> 8));
        body.push_back(static_cast<std::uint8_t>(item.address & 0xFF));
        body.push_back(static_cast<std::uint8_t>(item.data.size()));
        body.insert(body.end(), item.data.begin(), item.data.end());
    }
    body[0] = static_cast<std::uint8_t>(body.size() + 2);
    return with_crc(body);
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline int s16le(std::span<const std::uint8_t> f, unsigned at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(f[at] | f[at + 1] << 8));
}
inline int s16be(std::span<const std::uint8_t> f, unsigned at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(f[at] << 8 | f[at + 1]));
}
inline unsigned u16be(std::span<const std::uint8_t> f, unsigned at) {
    return f[at] << 8 | f[at + 1];
}
inline std::uint32_t u32le(std::span<const std::uint8_t> f, unsigned at) {
    return static_cast<std::uint32_t>(f[at]) | static_cast<std::uint32_t>(f[at + 1]) << 8 |
           static_cast<std::uint32_t>(f[at + 2]) << 16 |
           static_cast<std::uint32_t>(f[at + 3]) << 24;
}
// An m:s time in seconds.
inline unsigned min_sec(std::span<const std::uint8_t> f, unsigned at) {
    return f[at] * 60u + f[at + 1];
}

}  // namespace orvane::sim::test
