// The simulator's side: whatever the display (or a broken line) sends, in pieces and with
// pauses. Packets it takes are well formed; the board always answers with whole frames.
#include <chrono>
#include <cstdint>
#include <vector>

#include "dryer/link/crc16.h"
#include "fuzz/fuzz_input.h"
#include "sim/display_board.h"
#include "sim/packet.h"

using namespace orvane;
using namespace orvane::sim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    PacketFramer framer;
    DisplayBoard board(BoardOptions{}, now);

    std::vector<std::uint8_t> piece;
    while (!in.empty()) {
        const std::uint8_t control = in.byte();
        piece.resize(control & 0x3F);
        piece.resize(in.copy(piece.data(), piece.size()));
        if (control & 0x40) {
            // A whole packet whose CRC is right, so the items behind it get looked at.
            piece.resize(packet_size(piece.empty() ? 0 : piece[0]) > 0 ? packet_size(piece[0])
                                                                       : piece.size());
            if (piece.size() >= 3) crc16_append(piece.data(), piece.size() - 2);
        }
        if (control & 0x80) now += std::chrono::milliseconds(in.byte());

        for (const Packet& p : framer.push(piece, now)) {
            FUZZ_REQUIRE(p.item_count <= kMaxItems);
            for (const Item& item : p.item_list())
                FUZZ_REQUIRE(item.size >= 1 && item.size <= kMaxItemData &&
                             item.address + item.size <= 300);
        }
        FUZZ_REQUIRE(framer.buffered() <= kMaxPacketSize);
        framer.expire(now);

        if (!piece.empty()) {
            const CheckedPacket c = check_packet(piece);
            if (c.ok()) FUZZ_REQUIRE(packet_size(piece[0]) == piece.size());
        }

        const std::vector<std::uint8_t> reply = board.receive(piece, now);
        FUZZ_REQUIRE(reply.size() % 302 == 0);
        board.advance(now);
    }
    return 0;
}
