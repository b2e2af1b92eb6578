/*
 * Turns the raw bytes from the display into packets and rejects what breaks the format. Bytes
 * enter through push, which stores them one at a time and has drain judge the front of the buffer;
 * drain asks packet_size how many bytes to wait for and check_packet whether they are good. A
 * rejected front costs one byte, a good packet its whole length, and a long enough pause empties
 * the buffer.
 */
#include "sim/packet.h"

#include <algorithm>

#include "dryer/link/crc16.h"
#include "dryer/model/frame_layout.h"

namespace orvane::sim {
namespace {

constexpr std::uint8_t kResyncMark = 0x06;

CheckedPacket fail(PacketError error) {
    return CheckedPacket{error, {}};
}

CheckedPacket check_items(std::span<const std::uint8_t> bytes) {
    CheckedPacket result;
    Packet& packet = result.packet;
    packet.kind = PacketKind::command;

    const std::size_t count = bytes[1];
    // At least 8 bytes arrive here, since check_packet handles sizes 4 and 7 itself.
    const std::size_t end = bytes.size() - 2;  // the CRC follows the items
    if (count == 0 || count > kMaxItems) return fail(PacketError::item_count);

    std::size_t pos = 2;
    for (std::size_t i = 0; i < count; ++i) {
        if (pos + kItemHeaderSize > end) return fail(PacketError::item_overrun);
        const auto address = static_cast<std::uint16_t>(bytes[pos] << 8 | bytes[pos + 1]);
        const std::uint8_t n = bytes[pos + 2];
        if (n < 1 || n > kMaxItemData) return fail(PacketError::item_size);
        if (address + n > frame::kDataSize) return fail(PacketError::item_address);
        if (pos + kItemHeaderSize + n > end) return fail(PacketError::item_overrun);

        Item& item = packet.items[i];
        item.address = address;
        item.size = n;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(pos + kItemHeaderSize), n,
                    item.data.begin());
        pos += kItemHeaderSize + n;
    }
    // A 12-byte packet with one single-byte item ends its items at 6 while end is 10, so the four
    // spare bytes make it an item_count error.
    if (pos != end) return fail(PacketError::item_count);
    packet.item_count = static_cast<std::uint8_t>(count);
    return result;
}

}  // namespace

std::size_t packet_size(std::uint8_t first) {
    // The mark is below kIdleSize, so the range test would refuse it if it came first.
    if (first == kResyncMark) return kResyncSize;
    if (first < kIdleSize || first > kMaxPacketSize) return 0;
    return first;
}

CheckedPacket check_packet(std::span<const std::uint8_t> bytes) {
    // An unusable first byte gives size 0, which no non-empty input matches; past this test there
    // are at least 4 bytes, so taking 2 off for the CRC cannot wrap.
    if (bytes.empty() || packet_size(bytes[0]) != bytes.size()) {
        return fail(PacketError::bad_length);
    }
    if (!crc16_check(bytes.data(), bytes.size() - 2)) return fail(PacketError::bad_crc);

    if (bytes.size() == kResyncSize) {
        if (bytes[1] != 0) return fail(PacketError::malformed);
        return CheckedPacket{PacketError::none, Packet{PacketKind::resync, 0, {}}};
    }
    if (bytes.size() == kIdleSize) {
        if (std::any_of(bytes.begin() + 1, bytes.end() - 2, [](auto b) { return b != 0; })) {
            return fail(PacketError::malformed);
        }
        return CheckedPacket{PacketError::none, Packet{PacketKind::idle, 0, {}}};
    }
    return check_items(bytes);
}

std::vector<Packet> PacketFramer::push(std::span<const std::uint8_t> bytes, Clock::time_point now) {
    expire(now);
    std::vector<Packet> out;
    for (std::uint8_t byte : bytes) {
        // drain leaves fewer bytes than the front packet needs, at most 109, so there is always
        // room for one more.
        buffer_[size_++] = byte;
        drain(out);
    }
    // An empty push must not put off the deadline of a held partial packet.
    if (!bytes.empty()) last_byte_ = now;
    return out;
}

void PacketFramer::expire(Clock::time_point now) {
    if (size_ > 0 && now - last_byte_ >= kQuietGap) size_ = 0;
}

std::optional<PacketFramer::Clock::time_point> PacketFramer::deadline() const {
    if (size_ == 0) return std::nullopt;
    return last_byte_ + kQuietGap;
}

void PacketFramer::drain(std::vector<Packet>& out) {
    while (size_ > 0) {
        const std::size_t need = packet_size(buffer_[0]);
        if (need == 0) {
            drop_front(1);
            continue;
        }
        if (size_ < need) return;
        const CheckedPacket checked = check_packet({buffer_.data(), need});
        if (checked.ok()) {
            out.push_back(checked.packet);
            drop_front(need);
        } else {
            // A packet may still start inside the rejected bytes when garbage ran into it
            // without a pause.
            drop_front(1);
        }
    }
}

void PacketFramer::drop_front(std::size_t n) {
    // The target starts before the source, so this overlapping forward copy reads each byte before
    // it is overwritten.
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(n),
              buffer_.begin() + static_cast<std::ptrdiff_t>(size_), buffer_.begin());
    size_ -= n;
}

}  // namespace orvane::sim
