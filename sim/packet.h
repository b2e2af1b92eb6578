#pragma once

// Packets from the display to the Display I/O board: the idle packet, the resync packet and
// command packets, and their recovery from a raw byte stream.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvane::sim {

inline constexpr std::size_t kResyncSize = 4;
inline constexpr std::size_t kIdleSize = 7;
inline constexpr std::size_t kMaxPacketSize = 110;
inline constexpr std::size_t kItemHeaderSize = 3;  // address high, address low, n
inline constexpr std::size_t kMaxItemData = 5;
// Length, count and CRC take 4 bytes; the smallest item takes 4 more.
inline constexpr std::size_t kMaxItems = (kMaxPacketSize - 4) / 4;

enum class PacketKind : std::uint8_t { idle, resync, command };

enum class PacketError : std::uint8_t {
    none,
    bad_length,    // the first byte is neither a packet length nor the resync mark
    bad_crc,       // the CRC does not match
    malformed,     // an idle or resync packet whose fixed bytes differ
    item_count,    // no items, or bytes left over after the counted items
    item_overrun,  // the counted items run into the CRC
    item_size,     // an item with n outside 1..5
    item_address,  // an item reaching beyond byte 299
};

struct Item {
    std::uint16_t address = 0;
    std::uint8_t size = 0;
    std::array<std::uint8_t, kMaxItemData> data{};

    std::span<const std::uint8_t> bytes() const { return {data.data(), size}; }
};

struct Packet {
    PacketKind kind = PacketKind::idle;
    std::uint8_t item_count = 0;
    std::array<Item, kMaxItems> items{};

    std::span<const Item> item_list() const { return {items.data(), item_count}; }
};

struct CheckedPacket {
    PacketError error = PacketError::none;
    Packet packet;

    bool ok() const { return error == PacketError::none; }
};

// Total size of the packet whose first byte is `first`; 0 when no packet can start with it.
std::size_t packet_size(std::uint8_t first);

// Checks one whole packet; `bytes` holds exactly packet_size(bytes[0]) bytes.
CheckedPacket check_packet(std::span<const std::uint8_t> bytes);

// Recovers the good packets from the bytes the display sends.
class PacketFramer {
public:
    using Clock = std::chrono::steady_clock;

    // The display writes each packet in one go, so a pause this long inside a packet means the
    // rest of it is not coming.
    static constexpr std::chrono::milliseconds kQuietGap{20};

    // Takes bytes that arrived at `now`; returns the good packets they complete, in order.
    std::vector<Packet> push(std::span<const std::uint8_t> bytes, Clock::time_point now);

    // Drops a partial packet once the line has been quiet for kQuietGap.
    void expire(Clock::time_point now);

    // When expire() next has work to do; empty while no partial packet is held.
    std::optional<Clock::time_point> deadline() const;

    std::size_t buffered() const { return size_; }

private:
    void drain(std::vector<Packet>& out);
    void drop_front(std::size_t n);

    // Every byte is examined as it arrives, so no more than one packet is ever held.
    std::array<std::uint8_t, kMaxPacketSize> buffer_{};
    std::size_t size_ = 0;
    Clock::time_point last_byte_{};
};

}  // namespace orvane::sim
