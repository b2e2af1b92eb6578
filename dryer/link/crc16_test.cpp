/*
 * Checks the CRC code against the standard check value, the two fixed packets and a bit-by-bit
 * calculation. Frames completed by crc16_append are then altered to see that crc16_check refuses
 * them. The random data comes from a fixed seed, so a failure repeats.
 */
#include "dryer/link/crc16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "dryer/link/command_packet.h"

namespace orvane {
namespace {

// Bit by bit, the way the polynomial is defined, to cross-check the table-driven code.
std::uint16_t crc16_bitwise(const std::uint8_t* data, std::size_t n) {
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        // The register shifts right, so the input byte enters at its low end.
        crc ^= data[i];
        for (int b = 0; b < 8; ++b) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

TEST(Crc16, CheckValueOfTheNineDigits) {
    const char* digits = "123456789";
    // Nine digits plus two CRC bytes; the string's closing zero is not copied.
    std::uint8_t buf[11];
    std::memcpy(buf, digits, 9);
    EXPECT_EQ(crc16(buf, 9), 0x4B37);
    crc16_append(buf, 9);
    EXPECT_EQ(buf[9], 0x37);
    EXPECT_EQ(buf[10], 0x4B);
    EXPECT_TRUE(crc16_check(buf, 9));
}

TEST(Crc16, FixedPacketsCarryTheirKnownCrc) {
    // The length byte 7 counts the two CRC bytes that follow the five given here.
    std::uint8_t idle[7] = {0x07, 0, 0, 0, 0};
    crc16_append(idle, 5);
    EXPECT_EQ(idle[5], 0x91);
    EXPECT_EQ(idle[6], 0xC0);
    EXPECT_EQ(0, std::memcmp(idle, kIdlePacket, 7));

    std::uint8_t resync[4] = {0x06, 0x00};
    crc16_append(resync, 2);
    EXPECT_EQ(resync[2], 0x02);
    EXPECT_EQ(resync[3], 0x10);
    EXPECT_EQ(0, std::memcmp(resync, kResyncPacket, 4));
}

TEST(Crc16, TablesAgreeWithThePolynomialOnRandomData) {
    std::mt19937 rng(7);
    std::vector<std::uint8_t> data(302);
    for (int round = 0; round < 50; ++round) {
        for (auto& b : data) b = static_cast<std::uint8_t>(rng());
        // n can be 0; both functions then return the initial 0xFFFF.
        const std::size_t n = rng() % 300;
        ASSERT_EQ(crc16(data.data(), n), crc16_bitwise(data.data(), n));
    }
}

TEST(Crc16, CheckRejectsSwappedAndDamagedBytes) {
    std::vector<std::uint8_t> frame(302, 0);
    for (std::size_t i = 0; i < 300; ++i) frame[i] = static_cast<std::uint8_t>(i * 7);
    crc16_append(frame.data(), 300);
    ASSERT_TRUE(crc16_check(frame.data(), 300));

    auto swapped = frame;
    std::swap(swapped[300], swapped[301]);  // high byte first
    EXPECT_FALSE(crc16_check(swapped.data(), 300));

    auto damaged = frame;
    // A CRC detects every single-bit error, so one flipped bit is enough to fail the check.
    damaged[150] ^= 0x01;
    EXPECT_FALSE(crc16_check(damaged.data(), 300));
}

}  // namespace
}  // namespace orvane
