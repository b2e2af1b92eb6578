#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::loader {

// A board's flash as the loader sends it: 65,535 bytes from address 0.
inline constexpr std::size_t kImageSize = 65535;
// The largest firmware file the loader reads.
inline constexpr std::size_t kHexTextMax = 262144;

using FlashImage = std::array<std::uint8_t, kImageSize>;

// Why a firmware file was refused, with the line of the file it concerns (1-based).
struct HexError {
    int line = 0;
    std::string reason;
    // "line 12: record checksum is 1F, the record needs 1E"
    std::string text() const;
};

struct HexResult {
    bool ok = false;
    std::size_t image_end = 0;  // one past the highest address written
    HexError error{};
};

// Reads Intel-HEX text into `image`, which is first filled with 0xFF. Data records (00) and
// the end-of-file record (01) carry the firmware; an address record (02, 04) of base 0 and a
// start address record (03, 05) change nothing and are passed over. Everything else refuses
// the whole file: a bad checksum or digit, a short or overlong record, data past the end of
// the image, an address base other than 0, an unknown record type, text outside a record,
// no end-of-file record, or no data at all. Text after the end-of-file record is ignored.
// Nothing is ever written outside `image`; after a refusal its content is not to be used.
HexResult parse_intel_hex(std::string_view text, FlashImage& image);

}  // namespace orvane::loader
