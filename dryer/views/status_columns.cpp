/*
 * Paints the readings and leader lines beside one of four dryer pictures, from the model's dryer
 * status bytes. paint_status_columns picks the layout function, which draws at fixed positions and
 * fills them with short texts, many of them from the cell functions. Those only build text and,
 * for the control state, a colour; they draw nothing. The small readers at the top wrap single
 * bits and bytes, and several of them decide which rows appear as well as what they say. Pen
 * carries the current font from call to call, so the order of font assignments and text calls
 * matters.
 */
#include "dryer/views/status_columns.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "dryer/model/frame_layout.h"

namespace orvane::views {

namespace {

using ui::Color;
using ui::Font;
using ui::Point;
using ui::Rect;

constexpr Color kGreen{0, 255, 0};
constexpr Color kRed{255, 0, 0};
constexpr Color kWhite{255, 255, 255};
constexpr Color kYellow{255, 255, 0};
constexpr Color kGrey{175, 175, 175};
constexpr Color kReadingGreen{0, 200, 0};
constexpr Color kSetpointYellow{200, 200, 0};
// The nearest blue to the labels' own that reads (3:1) on the black beside the picture and on
// its grey roof.
constexpr Color kLabelBlue{0, 90, 172};
constexpr Color kAverageGreen{0, 250, 0};
constexpr Color kCyan{0, 255, 255};

// The degree sign in UTF-8, kept as a string of its own and inserted with %s. Written in a literal
// directly before C or F, the hex escape would take in the letter too, as both are hex digits.
constexpr const char* kDegree = "\xC2\xB0";
constexpr const char* kDisabled = "DISABLED";
// control_row_at_edge compares the cell's text with this constant to choose the smaller face, so
// control_state_cell has to return this same text.
constexpr const char* kAutoCenter = "AUTO CENTER";

constexpr unsigned kRow = ui::align_left | ui::align_single_line;
constexpr unsigned kRight = ui::align_right | ui::align_single_line;

// The attribute lets GCC and Clang check the arguments against the format string at compile time,
// as they do for printf.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    char buf[64];
    va_list args;
    va_start(args, fmt);
    // vsnprintf returns the length it wanted, which can exceed the buffer: for a text of 80
    // characters the min below brings the count back to the 63 that were stored. A negative result
    // gives an empty string.
    const int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return n < 0 ? std::string()
                 : std::string(buf, std::min<std::size_t>(std::size_t(n), sizeof buf - 1));
}

std::uint8_t u8(const ByteArea& s, const frame::Field& f) {
    return s.get(f.offset);
}
bool bit(const ByteArea& s, const frame::Field& f, unsigned n) {
    return s.bit(f.offset, n);
}

// Bits 0 to 2 of the byte whose bits 6 and 7 are read by on_off_control and automatic.
unsigned control_type(const ByteArea& s) {
    return u8(s, frame::moisture_control_type) & 0x07u;
}
bool automatic(const ByteArea& s) {
    return bit(s, frame::moisture_control_type, 7);
}
bool on_off_control(const ByteArea& s) {
    return bit(s, frame::moisture_control_type, 6);
}
// Keeps bits 3 to 5 as well, so comparing this with 1 is stricter than comparing control_type: a
// byte of 0x09 has control type 1 but a low six of 9.
unsigned low_six(const ByteArea& s) {
    return u8(s, frame::moisture_control_type) & 0x3Fu;
}
std::uint8_t drying_mode(const ByteArea& s) {
    return u8(s, frame::drying_mode);
}
// While this is set, the roll speed, throughput and total read DISABLED in place of a number.
bool metering_disabled(const ByteArea& s) {
    return bit(s, frame::option_flags, 5);
}
bool dual_plenum(const ByteArea& s) {
    return bit(s, frame::batch_options, 1);
}
bool criteria_time(const ByteArea& s) {
    return bit(s, frame::batch_options, 4);
}
bool criteria_temperature(const ByteArea& s) {
    return bit(s, frame::batch_options, 5);
}
// The criteria bits count here in batch mode only, so bits left set in another mode do not switch
// a layout to temperature.
bool batch_time_or_temperature(const ByteArea& s) {
    return drying_mode(s) == frame::kDryingBatch && (criteria_time(s) || criteria_temperature(s));
}
bool type_1_or_5(const ByteArea& s) {
    return control_type(s) == 1 || control_type(s) == 5;
}

std::int16_t grain_temperature(const ByteArea& s, unsigned entry) {
    return s.s16le(frame::grain_temperature.at(frame::grain_temperature_index(entry)));
}
std::int16_t selected_grain_temperature(const ByteArea& s) {
    const std::uint8_t source = u8(s, frame::grain_temp_source);
    // Sources 0 and 1 read their own entry; 2 and anything above it read entry 2, so an unexpected
    // byte cannot index further.
    return grain_temperature(s, source <= 1 ? source : 2);
}

// Frame temperatures are in Fahrenheit and are converted only for display. Use this together with
// unit, which tests the same flag, so that number and letter agree.
int shown_temperature(const DryerModel& m, std::int16_t fahrenheit) {
    return m.display_celsius.is_set() ? fahrenheit_to_celsius(fahrenheit) : fahrenheit;
}
char unit(const DryerModel& m) {
    return m.display_celsius.is_set() ? 'C' : 'F';
}
// "%d°F" or, in SI units, the converted "%d°C".
std::string degrees(const DryerModel& m, std::int16_t fahrenheit, const char* prefix = "") {
    return format("%s%d%s%c", prefix, shown_temperature(m, fahrenheit), kDegree, unit(m));
}

// 153 gives "15.3".
std::string tenths(unsigned value) {
    return format("%u.%u", value / 10, value % 10);
}

// Draws with a current font and colour, as the panel's device context does.
struct Pen {
    ui::Canvas& c;
    Font font{16, 500};
    Color color = kWhite;

    // The overloads differ in the third argument: an alignment goes with the pen's current colour,
    // while a Color replaces it for that one call and keeps the left alignment.
    void text(const std::string& t, Rect r, unsigned align = kRow) {
        c.text(t, r, font, color, align);
    }
    void text(const std::string& t, Rect r, Color col) { c.text(t, r, font, col, kRow); }
    // The box is 20 high while the layouts space their rows 10 to 15 pixels apart, so neighbouring
    // boxes overlap.
    void row(const std::string& t, int left, int right, int top, Color col) {
        c.text(t, Rect::from_corners(left, top, right, top + 20), font, col, kRow);
    }
    void control_row(const ByteArea& s, int left, int right, int top) {
        // The cell brings its own colour: red for MANUAL, green for the rest.
        const ColouredText cell = control_state_cell(s);
        row(cell.text, left, right, top, cell.color);
    }
    // The one-module and tower rows reach past the 240-pixel window; the longest control
    // state takes the next smaller face there, so it ends inside the window.
    void control_row_at_edge(const ByteArea& s, int left, int right, int top) {
        const ColouredText cell = control_state_cell(s);
        // In the 12-pixel face AUTO CENTER drops to 11. The pen's font itself is left alone, so
        // the rows that follow keep their size.
        const Font f = cell.text == kAutoCenter ? Font{font.height - 1, font.weight} : font;
        c.text(cell.text, Rect::from_corners(left, top, right, top + 20), f, cell.color, kRow);
    }
};

Rect corners(int l, int t, int r, int b) {
    return Rect::from_corners(l, t, r, b);
}

// Draws a vertical line at x0 with ticks to x1, starting at top; bottom gets a tick when it lies a
// whole number of steps away. From 285 to 355 by 10 makes eight ticks. The step has to be above
// zero, or the loop would not end.
void bracket(ui::Canvas& c, int x0, int x1, int top, int bottom, int step, int width, Color col) {
    c.line({x0, top}, {x0, bottom}, width, col);
    for (int y = top; y <= bottom; y += step) c.line({x0, y}, {x1, y}, width, col);
}

// In batch mode the batch count takes the row that otherwise holds the roll speed.
std::string batch_or_roll_speed(const ByteArea& s) {
    if (drying_mode(s) == frame::kDryingBatch)
        return format("BAT %u", unsigned{s.u16be(frame::batch_count.offset)});
    return roll_speed_cell(s);
}

void one_module(ui::Canvas& c, const DryerModel& m) {
    const ByteArea& s = m.dryer_status;
    Pen p{c};
    c.line({135, 48}, {190, 48}, 1, kGrey);
    c.line({175, 208}, {190, 208}, 1, kGrey);
    // The two batch averages use a 12-pixel face for the labels and 18 for the values, so the font
    // has to be set again after this block.
    if (drying_mode(s) == frame::kDryingBatch) {
        p.font = {12, 500};
        p.text("Ave In:", corners(1, 30, 80, 50), kLabelBlue);
        p.text("Ave Out:", corners(1, 55, 80, 75), kLabelBlue);
        p.font = {18, 500};
        p.text(tenths_percent(s.u16be(frame::moisture_value_247.offset)), corners(1, 40, 80, 70),
               kAverageGreen);
        p.text(tenths_percent(s.u16be(frame::moisture_value_249.offset)), corners(1, 65, 80, 95),
               kAverageGreen);
    }
    p.font = {16, 500};
    p.text(tenths_percent(s.u16be(frame::moisture_in.offset)), corners(192, 40, 250, 60),
           kReadingGreen);
    // Bit 2 of the family byte puts the word RICE in the place of the grain temperature.
    p.text(
        bit(s, frame::dryer_family, 2) ? std::string("RICE") : degrees(m, grain_temperature(s, 0)),
        corners(195, 200, 250, 220), kYellow);

    p.font = {12, 500};
    // One flag governs both the last row and the last tick, so they appear together: ticks from
    // 285 to 345 serve seven rows, and 355 adds one for the discharge moisture.
    const bool moisture_row = type_1_or_5(s) || criteria_time(s);
    bracket(c, 170, 178, 285, moisture_row ? 355 : 345, 10, 1, kGrey);
    p.row(drying_type_cell(s), 180, 250, 280, kGreen);
    p.control_row_at_edge(s, 180, 250, 290);
    p.row(metering_speed_cell(s), 180, 250, 300, kRed);
    p.row(batch_or_roll_speed(s), 180, 250, 310, kWhite);
    p.row(throughput_cell(m), 180, 250, 320, kWhite);
    p.row(total_cell(m), 180, 250, 330, kWhite);
    p.row(temperature_cell(m), 180, 250, 340, kYellow);
    if (moisture_row) p.row(discharge_moisture_cell(s), 180, 250, 350, kGreen);

    // Decides what the large figure and the setpoint below it show: grain temperature when this
    // holds, discharge moisture otherwise.
    const bool temperature_control =
        low_six(s) == 1 || control_type(s) == 5 || batch_time_or_temperature(s);
    p.font = {16, 500};
    if (temperature_control) {
        const bool dual = dual_plenum(s);
        const std::int16_t setpoint = drying_mode(s) != frame::kDryingContinuous && dual
                                          ? s.s16le(frame::grain_temp_lower_setpoint.offset)
                                          : s.s16le(frame::grain_temp_setpoint.offset);
        p.text(degrees(m, setpoint, dual ? "L-SP " : "SP "), corners(160, 395, 250, 415),
               kSetpointYellow);
        if (dual)
            p.text(degrees(m, s.s16le(frame::grain_temp_upper_setpoint.offset), "U-SP "),
                   corners(160, 380, 250, 400), kSetpointYellow);
        // The figure is right-aligned to end at 140, where the box of the smaller unit begins, so
        // extra digits grow to the left and the unit stays put.
        c.text(format("%d", shown_temperature(m, grain_temperature(s, 0))),
               corners(0, 335, 140, 415), {75, 900}, kGreen, kRight);
        c.text(format("%s%c", kDegree, unit(m)), corners(140, 345, 230, 385), {30, 900}, kGreen,
               kRow);
    } else {
        p.text(format("SP %s%%", tenths(s.u16be(frame::moisture_setpoint.offset)).c_str()),
               corners(165, 395, 250, 415), kSetpointYellow);
        c.text(tenths(s.u16be(frame::moisture_out.offset)), corners(0, 335, 140, 415), {75, 900},
               kGreen, kRight);
        c.text("%", corners(140, 345, 230, 385), {30, 900}, kGreen, kRow);
    }
}

void two_modules(ui::Canvas& c, const DryerModel& m) {
    const ByteArea& s = m.dryer_status;
    Pen p{c};
    c.line({143, 280}, {143, 392}, 2, kGrey);
    c.line({125, 392}, {153, 392}, 2, kGrey);
    c.line({105, 20}, {153, 20}, 2, kGrey);
    c.line({140, 145}, {153, 145}, 2, kGrey);
    // Eight ticks for the eight rows below, each 8 pixels under its row's top: 280 for the row at
    // 272, 364 for the one at 356. A row added or moved needs its tick changed too.
    for (int y = 280; y <= 364; y += 12) c.line({143, y}, {153, y}, 2, kGrey);

    p.font = {16, 500};
    p.text(tenths_percent(s.u16be(frame::moisture_in.offset)), corners(155, 12, 255, 32),
           kReadingGreen);
    p.text(degrees(m, selected_grain_temperature(s)), corners(155, 136, 255, 156), kReadingGreen);

    p.row(drying_type_cell(s), 155, 255, 272, kGreen);
    p.control_row(s, 155, 255, 284);
    p.row(metering_speed_cell(s), 155, 255, 296, kRed);
    p.row(batch_or_roll_speed(s), 155, 255, 308, kWhite);
    p.row(throughput_cell(m), 155, 255, 320, kWhite);
    p.row(total_cell(m), 155, 255, 332, kWhite);
    p.row(format("%d %sF", s.s16be(frame::grain_temp_out.offset) / 10, kDegree), 155, 255, 344,
          kSetpointYellow);
    // Types 1 and 5, and batches with a time or temperature criterion, show the temperature
    // setpoint; the rest show the moisture setpoint.
    const std::string setpoint =
        type_1_or_5(s) || batch_time_or_temperature(s)
            ? format("SP: %d %s%c",
                     shown_temperature(m, s.s16le(frame::grain_temp_setpoint.offset)), kDegree,
                     unit(m))
            : moisture_setpoint_cell(s);
    p.row(setpoint, 155, 255, 356, kSetpointYellow);

    c.text(tenths_percent(s.u16be(frame::moisture_out.offset)), corners(155, 376, 255, 406),
           {30, 700}, kGreen, kRow);
}

void three_modules(ui::Canvas& c, const DryerModel& m) {
    const ByteArea& s = m.dryer_status;
    Pen p{c};
    // This face stays in force for the three main readings down to the discharge moisture; the
    // setpoints and the rows each set a smaller one.
    p.font = {30, 800};
    p.text(tenths_percent(s.u16be(frame::moisture_in.offset)), corners(142, 0, 242, 40),
           kReadingGreen);
    c.line({100, 15}, {138, 15}, 2, kGrey);
    p.text(degrees(m, selected_grain_temperature(s)), corners(142, 200, 242, 240), kCyan);
    c.line({115, 215}, {138, 215}, 2, kGrey);

    p.text(discharge_moisture_cell(s), corners(142, 380, 242, 420), kGreen);
    p.font = {16, 800};
    if (low_six(s) == 1 || batch_time_or_temperature(s)) {
        const std::uint8_t mode = drying_mode(s);
        // Modes 0 and 1 show one setpoint beside the grain temperature, mode 3 the upper and lower
        // pair around it. Another mode leaves this place empty.
        if (mode == 0 || mode == 1) {
            c.line({125, 240}, {138, 240}, 2, kGrey);
            p.text(degrees(m, s.s16le(frame::grain_temp_setpoint.offset), "SP: "),
                   corners(145, 230, 245, 250), kYellow);
        } else if (mode == 3) {
            p.text(degrees(m, s.s16le(frame::grain_temp_upper_setpoint.offset), "U-SP: "),
                   corners(145, 180, 245, 200), kYellow);
            p.text(degrees(m, s.s16le(frame::grain_temp_lower_setpoint.offset), "L-SP: "),
                   corners(145, 230, 245, 250), kYellow);
        }
    } else {
        // The moisture setpoint goes at 365, just above the discharge moisture it relates to, and
        // not at 230 beside the grain temperature.
        c.line({125, 374}, {138, 374}, 2, kGrey);
        p.text(moisture_setpoint_cell(s), corners(145, 365, 245, 385), kYellow);
    }
    c.line({105, 395}, {138, 395}, 2, kGrey);

    p.font = {16, 500};
    // Seven ticks, 15 apart, each 8 pixels below the top of its row.
    bracket(c, 125, 138, 268, 358, 15, 2, kGrey);
    p.row(drying_type_cell(s), 145, 245, 260, kGreen);
    p.control_row(s, 145, 245, 275);
    p.row(metering_speed_cell(s), 145, 245, 290, kRed);
    p.row(throughput_cell(m), 145, 245, 305, kWhite);
    p.row(batch_or_roll_speed(s), 145, 245, 320, kWhite);
    p.row(total_cell(m), 145, 245, 335, kWhite);
    p.row(temperature_cell(m), 145, 245, 350, kYellow);
}

void tower(ui::Canvas& c, const DryerModel& m) {
    const ByteArea& s = m.dryer_status;
    Pen p{c};
    c.line({135, 48}, {190, 48}, 1, kRed);
    c.line({135, 208}, {190, 208}, 1, kRed);
    p.font = {16, 500};
    p.text(tenths_percent(s.u16be(frame::moisture_in.offset)), corners(192, 40, 250, 60),
           kReadingGreen);
    p.text(format("%d%sF", grain_temperature(s, 0), kDegree), corners(195, 200, 250, 220), kYellow);

    p.font = {12, 500};
    bracket(c, 170, 178, 295, control_type(s) == 1 ? 355 : 345, 10, 1, kRed);
    // Serves the two rows built in place below; roll_speed_cell makes the same test for itself.
    const bool disabled = metering_disabled(s);
    p.control_row_at_edge(s, 180, 250, 290);
    p.row(metering_speed_cell(s), 180, 250, 300, kRed);
    p.row(roll_speed_cell(s), 180, 250, 310, kWhite);
    p.row(
        disabled ? kDisabled : format("BPH %u", unsigned{s.u16be(frame::bushels_per_hour.offset)}),
        180, 250, 320, kWhite);
    // The raw counter is divided by 3600 and the remainder dropped: 9000 shows as TB 2.
    p.row(disabled ? kDisabled : format("TB %u", s.u32le(frame::total_bushels.offset) / 3600), 180,
          250, 330, kWhite);
    p.row(temperature_cell(m), 180, 250, 340, kYellow);
    if (type_1_or_5(s)) p.row(discharge_moisture_cell(s), 180, 250, 350, kGreen);

    p.font = {16, 500};
    // Tests all six low bits, so a byte of 0x0D, whose control type is 5, still takes the moisture
    // branch.
    if (low_six(s) == 1 || low_six(s) == 5) {
        p.text(degrees(m, s.s16le(frame::grain_temp_setpoint.offset), "SP "),
               corners(165, 395, 250, 415), kSetpointYellow);
        c.text(format("%d", shown_temperature(m, grain_temperature(s, 0))),
               corners(0, 355, 120, 420), {60, 800}, kGreen, kRight);
        c.text(format("%s%c", kDegree, unit(m)), corners(125, 365, 215, 405), {30, 900}, kGreen,
               kRow);
    } else {
        p.text(format("SP %s%%", tenths(s.u16be(frame::moisture_setpoint.offset)).c_str()),
               corners(165, 395, 250, 415), kSetpointYellow);
        c.text(tenths(s.u16be(frame::moisture_out.offset)), corners(0, 355, 120, 420), {60, 800},
               kGreen, kRight);
        c.text("%", corners(125, 365, 215, 405), {25, 900}, kGreen, kRow);
    }
}

}  // namespace

std::string tenths_percent(unsigned value) {
    return tenths(value) + "%";
}

// The fraction is dropped, not rounded: 1000 bushels make 25.4 and return 25, and anything below
// 40 bushels returns 0.
std::uint32_t bushels_to_metric_tons(std::uint32_t bushels) {
    return static_cast<std::uint32_t>(static_cast<double>(bushels) * 0.0254000508);
}

std::string drying_type_cell(const ByteArea& s) {
    // The control type is named in continuous mode only; there types 0, 6 and 7 read MC: NONE.
    switch (drying_mode(s)) {
        case frame::kDryingContinuous:
            switch (control_type(s)) {
                case 1:
                    return "TEMP";
                case 2:
                    return "3 SPEED";
                case 3:
                    return "VARIABLE";
                case 4:
                    return "5 SPEED";
                case 5:
                    return "TEMP-5SP";
                default:
                    return "MC: NONE";
            }
        case frame::kDryingBatch:
            return "BATCH";
        default:
            return "TYPE:NONE";
    }
}

// In batch mode the cell names the criterion in use. In other modes it tells manual from
// automatic, and the control type decides which byte that is read from.
ColouredText control_state_cell(const ByteArea& s) {
    const ColouredText manual{"MANUAL", kRed};
    const ColouredText automatic_state{"AUTO", kGreen};
    const std::uint8_t mode = drying_mode(s);
    if (mode == frame::kDryingBatch) {
        const unsigned criteria = u8(s, frame::batch_options) & 0x70u;
        // The pair has to be tested before either criterion alone. The next test wants temperature
        // by itself: 0x20 remains under the mask only with bits 4 and 6 clear, so 0x60 passes on
        // and ends as MOIST.
        if (criteria_time(s) && criteria_temperature(s)) return {"TIME:TEMP", kGreen};
        if (criteria == 0x20) return {"TEMP", kGreen};
        if (criteria_time(s)) return {"TIME", kGreen};
        if (bit(s, frame::batch_options, 6)) return {"MOIST", kGreen};
        return {"NONE", kGreen};
    }
    const unsigned type = control_type(s);
    const std::uint8_t metering = u8(s, frame::metering_mode);
    switch (type) {
        case 1:
            if (!automatic(s)) return manual;
            return on_off_control(s) ? ColouredText{"ON/OFF", kGreen}
                                     : ColouredText{"AUTO 2SP", kGreen};
        case 4:
        case 5:
            if (!automatic(s)) return manual;
            // AUTO CENTER needs the automatic bit as well, because manual has already returned
            // above.
            if (type == 4 && bit(s, frame::control_flags, 7)) return {kAutoCenter, kGreen};
            return automatic_state;
        case 2:
            // Metering modes 5 to 7 are the ones metering_speed_cell names HI, LO and MED for this
            // type.
            return metering >= 5 && metering <= 7 ? automatic_state : manual;
        default:
            // Types 0, 3, 6 and 7 do not use the automatic bit. An odd drying mode goes by a
            // switch input, where a set bit means manual; an even one is automatic only in
            // metering mode 3.
            if (mode % 2 == 1) return bit(s, frame::switch_inputs, 1) ? manual : automatic_state;
            return metering == 3 ? automatic_state : manual;
    }
}

// Names the speed step and, except for OFF, adds the roll output. The step comes from a different
// byte by control type: the metering mode for type 2, the speed level for types 4 and 5, and the
// speed select for the rest.
std::string metering_speed_cell(const ByteArea& s) {
    const unsigned output = u8(s, frame::meter_roll_output);
    const unsigned type = control_type(s);
    if (type == 2) {
        switch (u8(s, frame::metering_mode)) {
            case 5:
                return format("HI %u", output);
            case 7:
                return format("MED %u", output);
            case 6:
                return format("LO %u", output);
            default:
                return format("MED %u", output);
        }
    }
    if (type == 4 || type == 5) {
        // Without the automatic bit the speed level is not consulted and the step reads MED.
        if (!automatic(s)) return format("MED %u", output);
        switch (u8(s, frame::speed_level) & 0x07u) {
            case 4:
                return format("HI %u", output);
            case 3:
                return format("M-HI %u", output);
            case 1:
                return format("M-LO %u", output);
            case 0:
                return format("LO %u", output);
            // Level 2 and levels 5 to 7 end here.
            default:
                return format("MED %u", output);
        }
    }
    switch (u8(s, frame::meter_roll_speed_select)) {
        case 2:
            return format("HI %u", output);
        case 0:
            // With the on/off bit set, select 0 means the roll is shown as OFF, without an output
            // number.
            return on_off_control(s) ? std::string("OFF") : format("LOW %u", output);
        default:
            // Only this case adds tenths: an output of 45 with tenths of 3 reads MED 45.3.
            return format("MED %u.%u", output, unsigned{u8(s, frame::speed_tenths)});
    }
}

std::string roll_speed_cell(const ByteArea& s) {
    if (metering_disabled(s)) return kDisabled;
    const unsigned rpm = s.u16be(frame::meter_roll_rpm.offset);
    // The raw number has two scales: 1234 reads RPM 12.34 on a tower and RPM 123.4 otherwise. The
    // %02u keeps the inner zero, so 1205 reads 12.05.
    return tower_dryer(s) ? format("RPM %u.%02u", rpm / 100, rpm % 100)
                          : format("RPM %u.%01u", rpm / 10, rpm % 10);
}

std::string throughput_cell(const DryerModel& m) {
    const ByteArea& s = m.dryer_status;
    if (metering_disabled(s)) return kDisabled;
    const std::uint32_t bph = s.u16be(frame::bushels_per_hour.offset);
    // The Celsius setting also selects metric quantities: 1000 bushels per hour becomes MTH 25.
    return m.display_celsius.is_set() ? format("MTH %u", bushels_to_metric_tons(bph))
                                      : format("BPH %u", bph);
}

std::string total_cell(const DryerModel& m) {
    const ByteArea& s = m.dryer_status;
    if (metering_disabled(s)) return kDisabled;
    const std::uint32_t total = s.u32le(frame::total_bushels.offset);
    // Converting before dividing keeps more of the value: 143640 becomes 3648 and then MT 1, while
    // dividing first would give 39 bushels and then 0.
    return m.display_celsius.is_set() ? format("MT %u", bushels_to_metric_tons(total) / 3600)
                                      : format("TB %u", total / 3600);
}

std::string temperature_cell(const DryerModel& m) {
    // The reading is in tenths and loses its fraction before the unit conversion: 1257 becomes
    // 125, and 125 is what gets converted.
    const auto whole =
        static_cast<std::int16_t>(m.dryer_status.s16be(frame::grain_temp_out.offset) / 10);
    return format("%d %s%c", shown_temperature(m, whole), kDegree, unit(m));
}

std::string discharge_moisture_cell(const ByteArea& s) {
    return tenths_percent(s.u16be(frame::moisture_out.offset));
}

std::string moisture_setpoint_cell(const ByteArea& s) {
    return "SP: " + tenths_percent(s.u16be(frame::moisture_setpoint.offset));
}

void paint_status_columns(ui::Canvas& canvas, const DryerModel& model, DryerPicture layout) {
    // Nothing here clears the canvas, so the columns are drawn over whatever is already there. A
    // layout without a case draws nothing.
    switch (layout) {
        case DryerPicture::one_module:
            one_module(canvas, model);
            break;
        case DryerPicture::two_modules:
            two_modules(canvas, model);
            break;
        case DryerPicture::three_modules:
            three_modules(canvas, model);
            break;
        case DryerPicture::tower:
            tower(canvas, model);
            break;
    }
}

}  // namespace orvane::views
