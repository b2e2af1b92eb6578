#include "dryer/link/crc16.h"

#include <array>

namespace orvane {
namespace {

// The classic pair of byte-wide tables: one for the high and one for the low half of the
// register, so each input byte costs two lookups and no shifting loop.
struct CrcTables {
    std::array<std::uint8_t, 256> hi{};
    std::array<std::uint8_t, 256> lo{};
};

constexpr CrcTables make_tables() {
    CrcTables t;
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        t.lo[i] = static_cast<std::uint8_t>(crc & 0xFFu);
        t.hi[i] = static_cast<std::uint8_t>(crc >> 8);
    }
    return t;
}

constexpr CrcTables kTables = make_tables();

}  // namespace

std::uint16_t crc16(const std::uint8_t* data, std::size_t n) {
    std::uint8_t lo = 0xFF;
    std::uint8_t hi = 0xFF;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t index = lo ^ data[i];
        lo = hi ^ kTables.lo[index];
        hi = kTables.hi[index];
    }
    return static_cast<std::uint16_t>(hi << 8 | lo);
}

void crc16_append(std::uint8_t* buffer, std::size_t n) {
    const std::uint16_t crc = crc16(buffer, n);
    buffer[n] = static_cast<std::uint8_t>(crc & 0xFF);
    buffer[n + 1] = static_cast<std::uint8_t>(crc >> 8);
}

bool crc16_check(const std::uint8_t* buffer, std::size_t n) {
    const std::uint16_t crc = crc16(buffer, n);
    return buffer[n] == (crc & 0xFF) && buffer[n + 1] == (crc >> 8);
}

}  // namespace orvane
