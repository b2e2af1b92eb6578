/*
 * Checks packet recovery at two levels. Tables of named cases feed whole packets to check_packet
 * and timed chunks to a PacketFramer, and separate tests look at the decoded items and at the
 * quiet gap. Each bad packet in the first table passes the checks that come before the one it
 * targets, so the expected errors depend on the order of those checks. Time is passed in as a
 * value, so no test has to wait.
 */
#include "sim/packet.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sim/test_support.h"

namespace orvane::sim {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
using test::command;
using test::with_crc;

// The name becomes part of the test's name, so it must be unique in its table and use only
// letters, digits and underscores.
struct CheckCase {
    std::string name;
    Bytes bytes;
    PacketError error;
    PacketKind kind = PacketKind::idle;  // for good packets
};
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

Bytes flip_last(Bytes b) {
    // Only the last CRC byte changes, so length and contents stay good and the CRC check alone can
    // refuse the packet.
    b.back() ^= 0x01;
    return b;
}

// A packet of n bytes whose first byte says n, zeros in between.
Bytes sized(std::size_t n) {
    // with_crc adds the last two bytes. For n = 111 the first byte fits its type but is over the
    // limit, so the length check refuses the packet before its CRC is looked at.
    Bytes body(n - 2, 0);
    body[0] = static_cast<std::uint8_t>(n);
    return with_crc(body);
}

// A packet of the greatest size: 20 two-byte items and one three-byte item fill 106 bytes.
Bytes largest_packet() {
    // 2 bytes of length and count, 20 times 5, 6 for the last item and 2 of CRC make 110; the last
    // item lies at address 256.
    Bytes body{110, 21};
    for (std::uint8_t i = 0; i < 20; ++i) body.insert(body.end(), {0x00, i, 2, i, i});
    body.insert(body.end(), {0x01, 0x00, 3, 1, 2, 3});
    return with_crc(body);
}

// The address limits meet at 300: 295 + 5 just fits, while 297 + 4 and 300 + 1 both give 301. With
// a count of 2 in an 8-byte packet, the first item ends at 6 where the CRC begins, so the second
// header already overruns.
std::vector<CheckCase> check_cases() {
    return {
        {"idle", test::kIdle, PacketError::none, PacketKind::idle},
        {"resync", test::kResync, PacketError::none, PacketKind::resync},
        {"drying_mode_command", command({{8, {1}}}), PacketError::none, PacketKind::command},
        {"largest_command", largest_packet(), PacketError::none, PacketKind::command},
        {"item_ending_at_byte_299", command({{295, {1, 2, 3, 4, 5}}}), PacketError::none,
         PacketKind::command},
        {"length_below_idle", with_crc({5, 0, 0}), PacketError::bad_length},
        {"length_above_110", sized(111), PacketError::bad_length},
        {"idle_crc_swapped", {0x07, 0, 0, 0, 0, 0xC0, 0x91}, PacketError::bad_crc},
        {"command_bad_crc", flip_last(command({{8, {1}}})), PacketError::bad_crc},
        {"resync_with_data", with_crc({0x06, 0x01}), PacketError::malformed},
        {"idle_with_data", with_crc({0x07, 0, 0, 1, 0}), PacketError::malformed},
        {"no_items", with_crc({8, 0, 0, 8, 1, 1}), PacketError::item_count},
        {"bytes_after_counted_items", with_crc({12, 1, 0, 8, 1, 1, 0, 3, 1, 0}),
         PacketError::item_count},
        {"count_beyond_items", with_crc({8, 2, 0, 8, 1, 1}), PacketError::item_overrun},
        {"item_into_crc", with_crc({10, 1, 0, 8, 5, 1, 2, 3}), PacketError::item_overrun},
        {"item_of_zero_bytes", with_crc({8, 1, 0, 8, 0, 0}), PacketError::item_size},
        {"item_of_six_bytes", command({{8, {1, 2, 3, 4, 5, 6}}}), PacketError::item_size},
        {"address_300", command({{300, {5}}}), PacketError::item_address},
        {"item_past_byte_299", command({{297, {1, 2, 3, 4}}}), PacketError::item_address},
    };
}

class CheckPacket : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckPacket, AcceptsOnlyWellFormedPackets) {
    const CheckCase& c = GetParam();
    const CheckedPacket checked = check_packet(c.bytes);
    EXPECT_EQ(checked.error, c.error);
    if (c.error == PacketError::none) {
        EXPECT_EQ(checked.packet.kind, c.kind);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CheckPacket, ::testing::ValuesIn(check_cases()),
                         [](const auto& p) { return p.param.name; });

TEST(CheckPacket, CommandItemsCarryAddressAndData) {
    // 0x101 needs both address bytes, and the addresses are not sorted, so the checks below also
    // hold the items to the order they were sent in.
    const CheckedPacket checked =
        check_packet(command({{8, {1}}, {0x101, {0x12}}, {53, {1, 2, 3, 4, 5}}}));
    ASSERT_TRUE(checked.ok());
    const auto items = checked.packet.item_list();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].address, 8);
    EXPECT_EQ(Bytes(items[0].bytes().begin(), items[0].bytes().end()), Bytes{1});
    EXPECT_EQ(items[1].address, 257);
    EXPECT_EQ(Bytes(items[1].bytes().begin(), items[1].bytes().end()), Bytes{0x12});
    EXPECT_EQ(items[2].address, 53);
    EXPECT_EQ(Bytes(items[2].bytes().begin(), items[2].bytes().end()), (Bytes{1, 2, 3, 4, 5}));
}

// What arrives, when: chunks with their arrival time from the start.
struct Chunk {
    std::chrono::milliseconds at;
    Bytes bytes;
};

struct FramingCase {
    std::string name;
    std::vector<Chunk> chunks;
    std::vector<PacketKind> expected;
};
void PrintTo(const FramingCase& c, std::ostream* os) {
    *os << c.name;
}

// Nine more bytes are needed to complete it; the seven of an idle packet bring it to 10 of 12, so
// the framer goes on waiting.
const Bytes kPartialClock{0x0C, 0x01, 0x00};  // the first bytes of a 12-byte clock packet

// Cases with no expected packets may still leave bytes held: after the packet for address 300 is
// refused, its low address byte 0x2C reads as a length of 44 and the framer waits for more.
std::vector<FramingCase> framing_cases() {
    const Bytes mode = command({{8, {1}}});
    return {
        {"idle_in_one_read", {{0ms, test::kIdle}}, {PacketKind::idle}},
        {"idle_in_two_reads",
         {{0ms, {0x07, 0x00, 0x00}}, {5ms, {0x00, 0x00, 0x91, 0xC0}}},
         {PacketKind::idle}},
        {"two_packets_back_to_back",
         {{0ms, test::concat({test::kIdle, mode})}},
         {PacketKind::idle, PacketKind::command}},
        {"resync_then_command_in_two_reads",
         {{0ms, test::kResync}, {1ms, mode}},
         {PacketKind::resync, PacketKind::command}},
        {"partial_dropped_after_quiet_gap",
         {{0ms, kPartialClock}, {25ms, test::kIdle}},
         {PacketKind::idle}},
        // Without the pause the idle bytes are taken as the rest of the clock packet.
        {"partial_kept_without_gap", {{0ms, kPartialClock}, {5ms, test::kIdle}}, {}},
        {"garbage_before_packet",
         {{0ms, test::concat({{0xFF, 0x01, 0x02}, test::kIdle})}},
         {PacketKind::idle}},
        {"bad_crc_then_good_packet",
         {{0ms, test::concat({{0x07, 0, 0, 0, 0, 0x91, 0xC1}, test::kResync})}},
         {PacketKind::resync}},
        {"bad_address_alone", {{0ms, command({{300, {5}}})}}, {}},
        {"bad_length_alone", {{0ms, {0x05, 0x00, 0x00, 0x00, 0x00}}}, {}},
    };
}

class Framing : public ::testing::TestWithParam<FramingCase> {};

TEST_P(Framing, YieldsTheGoodPacketsInOrder) {
    const FramingCase& c = GetParam();
    PacketFramer framer;
    const auto start = PacketFramer::Clock::time_point{} + 1h;
    std::vector<PacketKind> got;
    for (const Chunk& chunk : c.chunks) {
        for (const Packet& p : framer.push(chunk.bytes, start + chunk.at)) got.push_back(p.kind);
    }
    EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Framing, ::testing::ValuesIn(framing_cases()),
                         [](const auto& p) { return p.param.name; });

TEST(Framing, QuietGapEmptiesTheBufferWithoutNewBytes) {
    PacketFramer framer;
    const auto start = PacketFramer::Clock::time_point{} + 1h;
    framer.push(kPartialClock, start);
    ASSERT_TRUE(framer.deadline().has_value());
    // Half the gap, 10 ms, leaves the three bytes alone; at exactly the deadline they go, because
    // expire counts a pause equal to kQuietGap as long enough.
    framer.expire(start + PacketFramer::kQuietGap / 2);
    EXPECT_EQ(framer.buffered(), kPartialClock.size());
    framer.expire(*framer.deadline());
    EXPECT_EQ(framer.buffered(), 0u);
    EXPECT_FALSE(framer.deadline().has_value());
}

}  // namespace
}  // namespace orvane::sim
