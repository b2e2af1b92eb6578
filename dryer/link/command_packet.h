#pragma once

#include <cstddef>
#include <cstdint>

#include "dryer/model/dryer_model.h"

namespace orvane {

// Room the link keeps for an outgoing packet; a command packet never exceeds kMaxCommandPacket.
inline constexpr std::size_t kTransmitBufferSize = 1000;
inline constexpr std::size_t kItemsMark = 100;  // no item starts at or beyond this position
inline constexpr std::size_t kMaxCommandPacket = 110;

// Assembles one command packet from every pending item, in table order, into `tx`: length,
// item count, items. The two CRC bytes are left for the sender (tx[0] counts them).
// One-shot flags are cleared as their items are added. Returns true when an item was added.
bool build_command_packet(DryerModel& model, std::uint8_t* tx);

// The two fixed packets, CRC included.
inline constexpr std::uint8_t kIdlePacket[7] = {0x07, 0x00, 0x00, 0x00, 0x00, 0x91, 0xC0};
inline constexpr std::uint8_t kResyncPacket[4] = {0x06, 0x00, 0x02, 0x10};

}  // namespace orvane
