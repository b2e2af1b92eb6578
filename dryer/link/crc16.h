#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane {

// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final XOR.
// Both link protocols append it low byte first.
std::uint16_t crc16(const std::uint8_t* data, std::size_t n);

// Computes the CRC over the first n bytes and stores it at n (low) and n + 1 (high).
void crc16_append(std::uint8_t* buffer, std::size_t n);

// True when bytes n (low) and n + 1 (high) hold the CRC of the first n bytes.
bool crc16_check(const std::uint8_t* buffer, std::size_t n);

}  // namespace orvane
