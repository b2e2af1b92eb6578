/*
 * Walks the command table once per call and copies pending items as address (high byte first),
 * length and data; the length and count in front are written last, once known.
 */
#include "dryer/link/command_packet.h"

#include "dryer/link/command_items.h"

namespace orvane {

bool build_command_packet(DryerModel& model, std::uint8_t* tx) {
    std::size_t pos = 2;
    std::uint8_t count = 0;
    for (const CommandItem& item : kCommandItems) {
        // Only the start is tested: a five-byte item starting at 99 ends at 107, so with the CRC
        // the packet takes 109 bytes.
        if (pos >= kItemsMark) break;  // the rest wait for a later cycle
        Flag& flag = model.pending.*item.flag;
        if (!flag.is_set()) continue;
        if (item.echo == ItemEcho::one_shot) flag.clear();

        const ByteArea& source =
            item.source == ItemSource::confirmed ? model.dryer_status : model.requested_params;
        tx[pos] = static_cast<std::uint8_t>(item.address >> 8);
        tx[pos + 1] = static_cast<std::uint8_t>(item.address & 0xFF);
        tx[pos + 2] = item.n;
        source.load(item.source_address, tx + pos + 3, item.n);
        pos += 3u + item.n;
        ++count;
    }
    tx[0] = static_cast<std::uint8_t>(pos + 2);
    tx[1] = count;
    return count > 0;
}

}  // namespace orvane
