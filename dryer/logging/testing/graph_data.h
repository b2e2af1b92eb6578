#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "dryer/logging/records.h"
#include "platform/core/clock.h"

namespace orvane::logging::test {

// `records` samples ten seconds apart from `start`, with readings that drift as a running
// dryer's do: grain around 105 F, 21-25 % in, 15-16 % out.
inline std::vector<std::uint8_t> drifting_samples(std::size_t records, const LocalTime& start,
                                                  double phase = 0) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(records * kSampleRecordSize);
    const std::uint64_t t0 = to_file_time(start);
    for (std::size_t i = 0; i < records; ++i) {
        const LocalTime t = from_file_time(t0 + i * 10 * 10'000'000ull);
        const double a = phase + static_cast<double>(i) / 700.0;
        const auto v = [](double x) { return static_cast<std::uint16_t>(std::lround(x)); };
        const std::uint16_t values[] = {
            v(105 + 8 * std::sin(a)),           // grain, whole F
            v(650 + 60 * std::sin(a * 0.7)),    // incoming, tenths F
            v(230 + 20 * std::cos(a * 1.3)),    // incoming moisture, tenths %
            v(880 + 50 * std::sin(a * 0.9)),    // outgoing, tenths F
            v(155 + 6 * std::cos(a * 1.1)),     // outgoing moisture, tenths %
            v(50 + 12 * std::sin(a * 1.7)),     // metering roll output, %
        };
        for (std::uint16_t x : values) {
            bytes.push_back(static_cast<std::uint8_t>(x >> 8));
            bytes.push_back(static_cast<std::uint8_t>(x));
        }
        bytes.push_back(0);
        bytes.push_back(static_cast<std::uint8_t>(t.hour));
        bytes.push_back(static_cast<std::uint8_t>(t.minute));
        bytes.push_back(static_cast<std::uint8_t>(t.second));
        bytes.push_back(static_cast<std::uint8_t>(t.month));
        bytes.push_back(static_cast<std::uint8_t>(t.day));
    }
    return bytes;
}

}  // namespace orvane::logging::test
