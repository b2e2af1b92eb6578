/*
 * Checks the temperature conversion, the byte orders of ByteArea, the starting state and request
 * path of DryerModel, and the flag and counter helpers shared between threads. Most tests put
 * single bytes at fixed offsets and read them back as one value, which pins the byte order as well
 * as the result.
 */
#include "dryer/model/dryer_model.h"

#include <gtest/gtest.h>

#include <thread>

namespace orvane {
namespace {

TEST(FahrenheitToCelsius, TruncatesTowardZero) {
    struct Case {
        std::int16_t f;
        int c;
    };
    // The negative quotients tell truncation from rounding and flooring: 0 F gives -160 / 9 =
    // -17.8, kept as -17, and 31 F gives -5 / 9, kept as 0.
    const Case cases[] = {{212, 100}, {180, 82}, {50, 10}, {33, 0}, {32, 0},  {31, 0},
                          {0, -17},   {-1, -18}, {-40, -40}, {-36, -37}, {261, 127}};
    for (const Case& c : cases) EXPECT_EQ(fahrenheit_to_celsius(c.f), c.c) << c.f;
}

TEST(ByteArea, AssemblesEachByteOrder) {
    ByteArea a;
    // Low byte first: 0x2C + 0x01 * 256 = 44 + 256 = 300.
    a.set(59, 0x2C);
    a.set(60, 0x01);
    EXPECT_EQ(a.s16le(59), 300);
    a.set(199, 0x00);
    a.set(200, 0x96);
    EXPECT_EQ(a.u16be(199), 150);
    // The same two bytes are read as signed and as unsigned, so a lost sign conversion shows.
    a.set(193, 0xFF);
    a.set(194, 0xFF);
    EXPECT_EQ(a.s16be(193), -1);
    EXPECT_EQ(a.u16be(193), 65535);
    a.set(71, 0xFF);
    a.set(72, 0xFF);
    EXPECT_EQ(a.s16le(71), -1);
    a.set(164, 0x10);
    a.set(165, 0x0E);
    a.set(166, 0x00);
    a.set(167, 0x01);
    EXPECT_EQ(a.u32le(164), 0x01000E10u);
    a.set(9, 12);
    a.set(10, 34);
    EXPECT_EQ(a.min_sec(9), (MinSec{12, 34}));
    EXPECT_EQ(a.min_sec(9).total_seconds(), 12u * 60 + 34);
}

TEST(ByteArea, FieldValueFollowsTheFieldsFormatAndElement) {
    ByteArea a;
    a.set_s16le(frame::plenum_setpoint.at(frame::plenum_index(1)), 180);
    // -36 is 0xFFDC, so its low byte 0xDC lands at offset 59, checked below.
    a.set_s16le(frame::plenum_setpoint.at(frame::plenum_index(6)), -36);
    a.set_u16be(frame::moisture_setpoint.offset, 155);
    a.set_min_sec(frame::hi_heat_timer_setpoint.offset, {20, 0});
    // High byte first: 0x03E8 is 1000.
    a.set(frame::grain_temp_out.offset, 0x03);
    a.set(frame::grain_temp_out.offset + 1, 0xE8);

    EXPECT_EQ(a.get(69), 180);  // plenum 1 sits at the highest offset
    EXPECT_EQ(a.value(frame::plenum_setpoint, frame::plenum_index(1)), 180);
    EXPECT_EQ(a.value(frame::plenum_setpoint, frame::plenum_index(6)), -36);
    EXPECT_EQ(a.get(59), 0xDC);  // plenum 6 at the lowest
    EXPECT_EQ(a.value(frame::moisture_setpoint), 155);
    EXPECT_EQ(a.value(frame::hi_heat_timer_setpoint), 1200);
    EXPECT_EQ(a.value(frame::grain_temp_out), 1000);
}

TEST(ByteArea, EqualsComparesEveryByte) {
    ByteArea a;
    ByteArea b;
    const std::uint8_t v[] = {1, 2, 3};
    a.store(10, v, 3);
    EXPECT_TRUE(a.equals(10, v, 3));
    // b is still all zero here, so the first byte already differs.
    EXPECT_FALSE(a.equals(10, b, 10, 3));
    // Stores two of the three bytes; b's byte 22 stays 0, so the next comparison can fail only on
    // the last byte.
    b.store(20, v, 2);
    EXPECT_FALSE(a.equals(10, b, 20, 3));
    b.set(22, 3);
    EXPECT_TRUE(a.equals(10, b, 20, 3));
}

TEST(Model, StartsAllZero) {
    DryerModel m;
    for (std::size_t k = 0; k < ByteArea::kSize; ++k) {
        ASSERT_EQ(m.dryer_status.get(k), 0) << k;
        ASSERT_EQ(m.requested_params.get(k), 0) << k;
    }
    EXPECT_FALSE(m.pending.clock_request.is_set());
    EXPECT_FALSE(m.display_celsius.is_set());
}

TEST(Model, RequestStoresBytesThenSetsFlag) {
    DryerModel m;
    const std::uint8_t bytes[] = {0x00, 0x9B};
    m.request(m.pending.pending_moisture_setpoint, 199, bytes, 2);
    EXPECT_TRUE(m.pending.pending_moisture_setpoint.is_set());
    EXPECT_EQ(m.requested_params.u16be(199), 155);
}

TEST(Flag, TakeClearsOnce) {
    Flag f;
    EXPECT_FALSE(f.take());
    f.set();
    EXPECT_TRUE(f.take());
    EXPECT_FALSE(f.is_set());
}

TEST(DecrementToZero, StopsAtZeroAndKeepsConcurrentReloads) {
    std::atomic<std::uint32_t> c{2};
    decrement_to_zero(c);
    decrement_to_zero(c);
    // The third call finds 0 and leaves the counter alone.
    decrement_to_zero(c);
    EXPECT_EQ(c.load(), 0u);

    // A reload racing with decrements is never wrapped below zero.
    c = 10;
    // A store of 10 can land between the load and the exchange in decrement_to_zero; the exchange
    // then fails if the value changed and the loop goes on from the new one.
    std::thread t([&] {
        for (int i = 0; i < 10000; ++i) c.store(10);
    });
    for (int i = 0; i < 10000; ++i) decrement_to_zero(c);
    t.join();
    // The final value depends on timing, but a step below zero would wrap to 4294967295 and break
    // this bound.
    EXPECT_LE(c.load(), 10u);
}

}  // namespace
}  // namespace orvane
