/*
 * Checks the record builders and readers against literal bytes. The build tests fill a model's
 * status area through fill, seed the record with known bytes, build it at the fixed time kAt and
 * compare the whole array, so a shifted or swapped byte shows up. The read test starts from
 * hand-written records instead, so it does not depend on the builders.
 */
#include "dryer/logging/records.h"

#include <gtest/gtest.h>

#include <vector>

#include "dryer/model/dryer_model.h"

namespace orvane::logging {
namespace {

// 21 May 2009, 14:03:22. Long-term records therefore end in 14, 3, 22 and sample records in 14, 3,
// 22, 5, 21.
constexpr LocalTime kAt{2009, 5, 21, 4, 14, 3, 22, 0};

// A dryer with a different reading in every field the records take, written byte by byte at
// the status frame's offsets.
void fill(ByteArea& s, std::uint8_t source, std::uint8_t family) {
    // The temperature table is low byte first while the other 16-bit fields are high byte first,
    // so a builder that treats both alike fails. Entry 0 is negative to cover the sign bytes.
    const std::pair<std::size_t, std::uint8_t> bytes[] = {
        {89, 0x67}, {90, 0x00},   // grain temperature entry 2: 103, low byte first
        {91, 0x66}, {92, 0x00},   // entry 1: 102
        {93, 0xFB}, {94, 0xFF},   // entry 0: -5
        {184, source},
        {189, 0x00}, {190, 0x9B},  // moisture out 15.5 %, high byte first
        {191, 0x00}, {192, 0xDC},  // moisture in 22.0 %
        {193, 0x03}, {194, 0x52},  // grain temperature out 85.0 F
        {195, 0x02}, {196, 0x9B},  // grain temperature in 66.7 F
        {197, 0x0B}, {198, 0xB8},  // metering roll: 3000
        {202, 7},                  // bin
        {225, family},
        {245, 55},                 // metering roll output %
    };
    for (auto [k, v] : bytes) s.set(k, v);
}

// Sources 0 to 2 pick different table entries; 3 and 255 cover the first value out of range and
// the largest one. The last case changes only the family and expects the same bytes as the first.
TEST(Records, LongTermRecordFromTheModel) {
    struct Case {
        const char* what;
        std::uint8_t source;
        std::uint8_t family;
        std::vector<std::uint8_t> expected;
    };
    // Bytes 0-1 of the record before the step: what a source outside 0-2 leaves.
    const std::vector<std::uint8_t> before = {0x12, 0x34};
    const Case cases[] = {
        {"source 0 picks entry 0", 0, 0x00,
         {0xFF, 0xFB, 0x02, 0x9B, 0x00, 0xDC, 0x03, 0x52, 0x00, 0x9B, 0x0B, 0xB8, 7, 14, 3, 22}},
        {"source 1 picks entry 1", 1, 0x00,
         {0x00, 0x66, 0x02, 0x9B, 0x00, 0xDC, 0x03, 0x52, 0x00, 0x9B, 0x0B, 0xB8, 7, 14, 3, 22}},
        {"source 2 picks entry 2", 2, 0x00,
         {0x00, 0x67, 0x02, 0x9B, 0x00, 0xDC, 0x03, 0x52, 0x00, 0x9B, 0x0B, 0xB8, 7, 14, 3, 22}},
        {"source 3 keeps the last value", 3, 0x00,
         {0x12, 0x34, 0x02, 0x9B, 0x00, 0xDC, 0x03, 0x52, 0x00, 0x9B, 0x0B, 0xB8, 7, 14, 3, 22}},
        {"source 255 keeps the last value", 255, 0x00,
         {0x12, 0x34, 0x02, 0x9B, 0x00, 0xDC, 0x03, 0x52, 0x00, 0x9B, 0x0B, 0xB8, 7, 14, 3, 22}},
        // Tower dryers report hundredths of an RPM; the record keeps the board's number.
        {"tower family", 0, 0x20,
         {0xFF, 0xFB, 0x02, 0x9B, 0x00, 0xDC, 0x03, 0x52, 0x00, 0x9B, 0x0B, 0xB8, 7, 14, 3, 22}},
    };
    for (const Case& c : cases) {
        DryerModel m;
        fill(m.dryer_status, c.source, c.family);
        LongTermRecord r{};
        // Seeded with values that fill never supplies, so a kept reading can be told from a
        // freshly copied one.
        r[0] = before[0];
        r[1] = before[1];
        build_long_term_record(m.dryer_status, kAt, r);
        // Compares all 16 bytes at once; the case's text names the failing row.
        EXPECT_EQ(std::vector<std::uint8_t>(r.begin(), r.end()), c.expected) << c.what;
    }
}

// Same readings as the long-term test, but bytes 10-11 hold the output percentage and the record
// ends with month and day.
TEST(Records, SampleRecordFromTheModel) {
    struct Case {
        const char* what;
        std::uint8_t source;
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {
        {"source 0", 0,
         {0xFF, 0xFB, 0x02, 0x9B, 0x00, 0xDC, 0x03, 0x52, 0x00, 0x9B, 0x00, 55, 0, 14, 3, 22, 5, 21}},
        {"source 2", 2,
         {0x00, 0x67, 0x02, 0x9B, 0x00, 0xDC, 0x03, 0x52, 0x00, 0x9B, 0x00, 55, 0, 14, 3, 22, 5, 21}},
        {"source 7 keeps the last value", 7,
         {0xAB, 0xCD, 0x02, 0x9B, 0x00, 0xDC, 0x03, 0x52, 0x00, 0x9B, 0x00, 55, 0, 14, 3, 22, 5, 21}},
    };
    for (const Case& c : cases) {
        DryerModel m;
        fill(m.dryer_status, c.source, 0x20);
        // Zeroing matters for byte 12: build_sample_record leaves it alone, so the expected 0
        // there comes from this line.
        SampleRecord r{};
        r[0] = 0xAB;
        r[1] = 0xCD;
        r[10] = 0x77;  // the metering roll output's high byte is always 0
        build_sample_record(m.dryer_status, kAt, r);
        EXPECT_EQ(std::vector<std::uint8_t>(r.begin(), r.end()), c.expected) << c.what;
    }
}

TEST(Records, ReadBackAsNumbers) {
    const LongTermRecord lt = {0xFF, 0xFB, 0x02, 0x9B, 0x00, 0xDC, 0x03, 0x52,
                               0x00, 0x9B, 0x0B, 0xB8, 7,    14,   3,    22};
    const LongTermValues v = read_long_term(lt);
    EXPECT_EQ(v.grain_temp_f, -5);
    EXPECT_EQ(v.incoming_temp_tenths, 667);
    EXPECT_EQ(v.incoming_moisture_tenths, 220u);
    EXPECT_EQ(v.outgoing_temp_tenths, 850);
    EXPECT_EQ(v.outgoing_moisture_tenths, 155u);
    EXPECT_EQ(v.meter_roll_rpm, 3000u);
    EXPECT_EQ(v.bin, 7u);
    // Packs the time into one number: 14 * 10000 + 3 * 100 + 22 = 140322, so swapped fields would
    // change the result.
    EXPECT_EQ(v.hour * 10000 + v.minute * 100 + v.second, 140322u);

    // 0xFF9C is -100, or -10.0 F, which checks the sign of the incoming temperature; byte 12 is
    // the one that read_sample passes over.
    const SampleRecord s = {0x00, 0x67, 0xFF, 0x9C, 0x00, 0xDC, 0x03, 0x52, 0x00,
                            0x9B, 0x00, 55,   0,    23,   59,   58,   12,   31};
    const SampleValues w = read_sample(s);
    EXPECT_EQ(w.grain_temp_f, 103);
    EXPECT_EQ(w.incoming_temp_tenths, -100);
    EXPECT_EQ(w.meter_roll_output, 55u);
    EXPECT_EQ(w.month * 100 + w.day, 1231u);
    EXPECT_EQ(w.hour * 10000 + w.minute * 100 + w.second, 235958u);
}

}  // namespace
}  // namespace orvane::logging
