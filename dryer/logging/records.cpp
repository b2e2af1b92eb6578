/*
 * Packs the dryer's status frame and the local time into fixed byte records, and unpacks such
 * records into numbers. The builders and the readers share one layout by index, so a byte moved in
 * a builder must move in its reader too. The builders refill a record in place, and bytes they
 * don't write keep their old contents.
 */
#include "dryer/logging/records.h"

#include "dryer/model/frame_layout.h"

namespace orvane::logging {
namespace {

// The dryer grain temperature the board's source selection picks, high byte first; false for
// a selection that picks none.
bool selected_grain_temperature(const ByteArea& s, std::uint8_t* out) {
    const std::uint8_t source = s.get(frame::grain_temp_source.offset);
    if (source > 2) return false;
    // The frame holds this table low byte first, so the two bytes are swapped: 0xFB, 0xFF in the
    // frame becomes 0xFF, 0xFB in the record.
    const std::size_t at = frame::grain_temperature.at(frame::grain_temperature_index(source));
    out[0] = s.get(at + 1);
    out[1] = s.get(at);
    return true;
}

// No swap here: these fields are copied in frame order, which the readers take as high byte first.
void copy_field(const ByteArea& s, const frame::Field& f, std::uint8_t* out) {
    s.load(f.offset, out, 2);
}

std::uint8_t byte_of(int v) {
    return static_cast<std::uint8_t>(v);
}

}  // namespace

void build_long_term_record(const ByteArea& s, const LocalTime& now, LongTermRecord& r) {
    selected_grain_temperature(s, &r[0]);
    copy_field(s, frame::grain_temp_in, &r[2]);
    copy_field(s, frame::moisture_in, &r[4]);
    copy_field(s, frame::grain_temp_out, &r[6]);
    copy_field(s, frame::moisture_out, &r[8]);
    // The unit follows the dryer family; the record keeps the board's number as it is.
    copy_field(s, frame::meter_roll_rpm, &r[10]);
    r[12] = s.get(frame::printer_bin_number.offset);
    r[13] = byte_of(now.hour);
    r[14] = byte_of(now.minute);
    r[15] = byte_of(now.second);
}

void build_sample_record(const ByteArea& s, const LocalTime& now, SampleRecord& r) {
    selected_grain_temperature(s, &r[0]);
    copy_field(s, frame::grain_temp_in, &r[2]);
    copy_field(s, frame::moisture_in, &r[4]);
    copy_field(s, frame::grain_temp_out, &r[6]);
    copy_field(s, frame::moisture_out, &r[8]);
    // The output is a single byte in the frame; a zero high byte lets read_sample take bytes 10-11
    // as one 16-bit value. Byte 12 is not written here, and read_sample skips it.
    r[10] = 0;
    r[11] = s.get(frame::meter_roll_output.offset);
    r[13] = byte_of(now.hour);
    r[14] = byte_of(now.minute);
    r[15] = byte_of(now.second);
    r[16] = byte_of(now.month);
    r[17] = byte_of(now.day);
}

namespace {
// The cast through int16_t restores the sign: 0xFFFB is 65531 unsigned and becomes -5.
int s16be(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int16_t>(u16be(b, at));
}
}  // namespace

LongTermValues read_long_term(std::span<const std::uint8_t> b) {
    return {s16be(b, 0), s16be(b, 2), u16be(b, 4), s16be(b, 6), u16be(b, 8), u16be(b, 10),
            b[12],       b[13],       b[14],       b[15]};
}

SampleValues read_sample(std::span<const std::uint8_t> b) {
    // The values fill SampleValues by position, so their order must follow the struct's
    // declaration.
    return {s16be(b, 0), s16be(b, 2), u16be(b, 4), s16be(b, 6), u16be(b, 8), u16be(b, 10),
            b[13],       b[14],       b[15],       b[16],       b[17]};
}

}  // namespace orvane::logging
