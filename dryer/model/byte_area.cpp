/*
 * Turns a field's bytes into one signed number according to its format, and splits 16-bit values
 * into bytes for storing.
 */
#include "dryer/model/byte_area.h"

namespace orvane {

std::int32_t ByteArea::value(const frame::Field& f, unsigned index) const {
    const std::size_t k = f.at(index);
    switch (f.format) {
        case frame::Format::s16le: return s16le(k);
        case frame::Format::u16be: return u16be(k);
        case frame::Format::s16be: return s16be(k);
        // Totals of 2^31 or more come out negative.
        case frame::Format::u32le: return static_cast<std::int32_t>(u32le(k));
        case frame::Format::min_sec: return static_cast<std::int32_t>(min_sec(k).total_seconds());
        // These yield just the byte at k, even for a wider raw field.
        case frame::Format::u8:
        case frame::Format::bits:
        case frame::Format::raw: break;
    }
    return get(k);
}

void ByteArea::set_s16le(std::size_t k, std::int16_t v) {
    // Unsigned, so the shift brings in zeros: -36 is 0xFFDC, stored as DC, FF.
    const auto u = static_cast<std::uint16_t>(v);
    set(k, static_cast<std::uint8_t>(u & 0xFF));
    set(k + 1, static_cast<std::uint8_t>(u >> 8));
}

void ByteArea::set_u16be(std::size_t k, std::uint16_t v) {
    set(k, static_cast<std::uint8_t>(v >> 8));
    set(k + 1, static_cast<std::uint8_t>(v & 0xFF));
}

}  // namespace orvane
