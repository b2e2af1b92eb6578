#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "dryer/model/byte_area.h"
#include "platform/core/clock.h"

namespace orvane::logging {

// The long-term log record: five grain readings, the metering roll speed, the bin number and
// the time of day. 16-bit values are stored high byte first.
inline constexpr std::size_t kLongTermRecordSize = 16;
using LongTermRecord = std::array<std::uint8_t, kLongTermRecordSize>;

// The sample record of the graph files and the day files: the same readings with the
// metering roll output instead of speed and bin, and the month and day.
inline constexpr std::size_t kSampleRecordSize = 18;
using SampleRecord = std::array<std::uint8_t, kSampleRecordSize>;

// Refills `record` in place from the confirmed status and the local time. A grain temperature
// source other than 0-2 leaves bytes 0-1 as they were.
void build_long_term_record(const ByteArea& status, const LocalTime& now, LongTermRecord& record);
void build_sample_record(const ByteArea& status, const LocalTime& now, SampleRecord& record);

// A record's fields as numbers. Temperatures are signed in the status frame, so they are read
// signed here; the graph reads its traces unsigned, as it always has.
struct LongTermValues {
    int grain_temp_f;          // whole degrees F
    int incoming_temp_tenths;  // tenths of a degree F
    unsigned incoming_moisture_tenths;
    int outgoing_temp_tenths;
    unsigned outgoing_moisture_tenths;
    unsigned meter_roll_rpm;  // hundredths of an RPM on tower dryers, else tenths
    unsigned bin;
    unsigned hour, minute, second;
};
struct SampleValues {
    int grain_temp_f;
    int incoming_temp_tenths;
    unsigned incoming_moisture_tenths;
    int outgoing_temp_tenths;
    unsigned outgoing_moisture_tenths;
    unsigned meter_roll_output;  // percent
    unsigned hour, minute, second;
    unsigned month, day;
};

// `bytes` holds at least one whole record.
LongTermValues read_long_term(std::span<const std::uint8_t> bytes);
SampleValues read_sample(std::span<const std::uint8_t> bytes);

inline std::uint16_t u16be(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}

}  // namespace orvane::logging
