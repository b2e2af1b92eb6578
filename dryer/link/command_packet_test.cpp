/*
 * Checks the command packet builder byte by byte and against the command table. A fresh model gets
 * requested bytes and pending flags, build() turns them into a packet with its CRC, and items_of()
 * splits that back into addresses and data. No decoder runs here, so flags that wait for an echo
 * stay set until a test clears them itself.
 */
#include "dryer/link/command_packet.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "dryer/link/command_items.h"
#include "dryer/link/crc16.h"

namespace orvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The packet as it goes on the wire, CRC appended the way the link does it.
Bytes build(DryerModel& m, bool* any = nullptr) {
    std::uint8_t tx[kTransmitBufferSize] = {};
    const bool result = build_command_packet(m, tx);
    if (any) *any = result;
    // tx[0] already counts the two CRC bytes, so the CRC covers two bytes fewer; a packet without
    // items has tx[0] = 4 and gets its CRC at 2 and 3.
    crc16_append(tx, tx[0] - 2u);
    return Bytes(tx, tx + tx[0]);
}

// Items of a packet as (address, data) pairs.
std::vector<std::pair<unsigned, Bytes>> items_of(const Bytes& packet) {
    std::vector<std::pair<unsigned, Bytes>> items;
    std::size_t pos = 2;
    for (unsigned i = 0; i < packet[1]; ++i) {
        const unsigned address = packet[pos] << 8 | packet[pos + 1];
        const std::uint8_t n = packet[pos + 2];
        items.emplace_back(address, Bytes(packet.begin() + pos + 3, packet.begin() + pos + 3 + n));
        pos += 3u + n;
    }
    // After the last item pos stands on the CRC, so exactly two bytes must remain; a wrong item
    // length shows up here.
    EXPECT_EQ(pos + 2, packet.size());
    return items;
}

TEST(CommandPacket, NothingPendingGivesNoPacket) {
    DryerModel m;
    // Starts true so that the false below must come from the builder.
    bool any = true;
    const Bytes p = build(m, &any);
    EXPECT_FALSE(any);
    EXPECT_EQ(p[1], 0);
}

TEST(CommandPacket, GoldenPackets) {
    struct Case {
        const char* what;
        void (*prepare)(DryerModel&);
        Bytes expected;  // without the CRC
    };
    const Case cases[] = {
        {"drying mode to batch",
         [](DryerModel& m) {
             const std::uint8_t v[] = {1};
             m.request(m.pending.pending_drying_mode, 8, v, 1);
         },
         {0x08, 0x01, 0x00, 0x08, 0x01, 0x01}},
        {"clock 14:03 on 21 May 2009",
         [](DryerModel& m) {
             const std::uint8_t v[] = {3, 14, 21, 5, 9};
             m.request(m.pending.clock_request, 53, v, 5);
         },
         {0x0C, 0x01, 0x00, 0x35, 0x05, 3, 14, 21, 5, 9}},
        {"plenum 1 setpoint 180 F",
         [](DryerModel& m) {
             // 180 is 0x00B4 and travels low byte first, as B4 00; the moisture value below is
             // stored the other way round, 155 becoming 00 9B.
             m.requested_params.set_s16le(69, 180);
             m.pending.pending_plenum_setpoint_1.set();
         },
         {0x09, 0x01, 0x00, 0x45, 0x02, 0xB4, 0x00}},
        {"moisture setpoint 15.5 %",
         [](DryerModel& m) {
             m.requested_params.set_u16be(199, 155);
             m.pending.pending_moisture_setpoint.set();
         },
         {0x09, 0x01, 0x00, 0xC7, 0x02, 0x00, 0x9B}},
        {"units switch goes out with address high byte 1",
         [](DryerModel& m) {
             const std::uint8_t v[] = {0x80};
             m.request(m.pending.display_settings_request, 266, v, 1);
         },
         {0x08, 0x01, 0x01, 0x0A, 0x01, 0x80}},
        {"a timer reload and its setpoint: setpoint first",
         [](DryerModel& m) {
             // The reload flag is set before the setpoint flag, yet address 11 leads in the
             // packet: the table decides the order, not the sequence of requests.
             m.requested_params.set_min_sec(11, {20, 0});
             m.requested_params.set_min_sec(9, {20, 0});
             m.pending.pending_hi_heat_timer_reload.set();
             m.pending.pending_hi_heat_timer_setpoint.set();
         },
         {0x0E, 0x02, 0x00, 0x0B, 0x02, 20, 0, 0x00, 0x09, 0x02, 20, 0}},
    };
    for (const Case& c : cases) {
        DryerModel m;
        c.prepare(m);
        const Bytes p = build(m);
        Bytes expected = c.expected;
        // crc16_append writes just past the length it is given, so the two bytes must exist first.
        expected.resize(expected.size() + 2);
        crc16_append(expected.data(), expected.size() - 2);
        EXPECT_EQ(p, expected) << c.what;
    }
}

TEST(CommandPacket, OneShotItemsClearThemselvesOthersStayUntilEchoed) {
    DryerModel m;
    m.pending.clock_request.set();
    m.pending.printer_options_request.set();
    m.pending.display_settings_request.set();
    m.pending.pending_fuel.set();
    build(m);
    EXPECT_FALSE(m.pending.clock_request.is_set());
    EXPECT_FALSE(m.pending.printer_options_request.is_set());
    EXPECT_FALSE(m.pending.display_settings_request.is_set());
    EXPECT_TRUE(m.pending.pending_fuel.is_set());
    // Nothing has echoed the fuel item, so the second packet carries it again, and it alone.
    const Bytes again = build(m);
    ASSERT_EQ(again[1], 1);
    EXPECT_EQ(items_of(again)[0].first, 5u);
}

TEST(CommandPacket, MeteringRollCrossCopiesTakeConfirmedBytes) {
    DryerModel m;
    for (std::size_t k = 155; k <= 162; ++k) {
        // The two areas hold different values at the same position, 55 against 155 at 155, so an
        // item's data shows which area it came from.
        m.dryer_status.set(k, static_cast<std::uint8_t>(k - 100));
        m.requested_params.set(k, static_cast<std::uint8_t>(k));
    }
    m.dryer_status.set(230, 42);
    m.pending.pending_meter_roll_speeds_to_control.set();
    m.pending.pending_meter_roll_mid_speed_init.set();
    m.pending.pending_meter_roll_speeds_restore.set();
    m.pending.pending_meter_roll_control.set();
    const auto items = items_of(build(m));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], (std::pair<unsigned, Bytes>{159, {55, 56, 57, 58}}));
    EXPECT_EQ(items[1], (std::pair<unsigned, Bytes>{161, {42}}));
    EXPECT_EQ(items[2], (std::pair<unsigned, Bytes>{160, {56, 57, 58}}));
    // Address 159 is sent twice: first with confirmed bytes 155 to 158, then with requested bytes
    // 159 to 162, so the requested values arrive last.
    EXPECT_EQ(items[3], (std::pair<unsigned, Bytes>{159, {159, 160, 161, 162}}));
}

TEST(CommandPacket, EverythingPendingSpreadsOverCyclesAtTheMark) {
    DryerModel m;
    for (std::size_t k = 0; k < ByteArea::kSize; ++k)
        m.requested_params.set(k, static_cast<std::uint8_t>(k));
    for (const CommandItem& item : kCommandItems) (m.pending.*item.flag).set();

    std::size_t next = 0;  // items leave in table order, each once the board has echoed it
    int cycles = 0;
    for (bool any = true; any; ++cycles) {
        const Bytes p = build(m, &any);
        ASSERT_LE(p.size(), kMaxCommandPacket);
        // The cycle after the table runs out builds an empty packet, which ends the loop before it
        // is counted.
        if (!any) break;
        ASSERT_TRUE(crc16_check(p.data(), p.size() - 2));
        std::size_t pos = 2;
        for (const auto& [address, data] : items_of(p)) {
            ASSERT_LT(pos, kItemsMark);  // only the last item may cross the mark
            ASSERT_LT(next, kCommandItems.size());
            // next runs on across packets, so a skipped, repeated or reordered item shows up as a
            // mismatch.
            const CommandItem& item = kCommandItems[next++];
            EXPECT_EQ(address, item.address) << item.flag_name;
            EXPECT_EQ(data.size(), item.n) << item.flag_name;
            (m.pending.*item.flag).clear();  // the echo
            pos += 3 + data.size();
        }
        // A packet stops short of the mark only when the table is exhausted.
        if (pos < kItemsMark) {
            // pos is now where another item would have started; below 100 the builder would have
            // taken one had any been left.
            EXPECT_EQ(next, kCommandItems.size());
        }
    }
    EXPECT_GT(cycles, 3);
    EXPECT_EQ(next, kCommandItems.size());
}

TEST(CommandItems, TableIsWellFormed) {
    std::set<const char*> names;
    for (const CommandItem& item : kCommandItems) {
        EXPECT_GE(item.n, 1);
        // The five-byte limit keeps a packet within kMaxCommandPacket: 99 + 3 + 5 + 2 is 109.
        EXPECT_LE(item.n, 5);
        EXPECT_LE(item.address + item.n, 300);
        EXPECT_LE(item.source_address + item.n, 300);
        EXPECT_TRUE(names.insert(item.flag_name).second) << item.flag_name;
    }
}

}  // namespace
}  // namespace orvane
