/*
 * Draws a window of up to six plenum panels, reading setpoints, temperatures and burner state from
 * the model's dryer status bytes at each paint. PlenumPanels::paint asks plenum_arrangement for
 * the layout and hands over to the paint method for it, which walks a fixed table of panels or,
 * for a single plenum, places its text directly. Those methods share burner_word, which ranks the
 * status bits into one coloured word, and degrees or shown_value, which apply the operator's
 * choice of unit. The panels keep only a reference to the model, so the model has to outlive them.
 */
#include "dryer/views/plenum_panels.h"

#include <array>

#include "dryer/model/frame_layout.h"

namespace orvane {
namespace {

using ui::Color;
using ui::Font;
using ui::Rect;

// Takes left, top, right and bottom, not a width and height. It is constexpr so that the panel
// tables below can be built at compile time.
constexpr Rect R(int l, int t, int r, int b) {
    return Rect::from_corners(l, t, r, b);
}

constexpr Color kPurging{0, 255, 0};
constexpr Color kIgniting{255, 0, 0};
constexpr Color kSensorFault{200, 100, 0};
constexpr Color kBurnerOff{0, 255, 0};
constexpr Color kBurnerOn{255, 0, 0};
// Pure blue on black is too dark to read in small type; this is the nearest blue that keeps
// a contrast of 3:1 on the black panels.
constexpr Color kReadableBlue{0, 56, 255};
constexpr Color kLowFire = kReadableBlue;
constexpr Color kHighFire{255, 0, 0};
constexpr Color kSetpoint{200, 200, 0};
constexpr Color kTemperature{255, 0, 0};
constexpr Color kName = kReadableBlue;
constexpr Color kDivider{150, 150, 150};
constexpr Color kSixSetpoint{255, 255, 0};

// The sets ending in Both or Centred also centre vertically in the box; the others ask only for a
// horizontal place.
constexpr unsigned kCentre = ui::align_center | ui::align_single_line;
constexpr unsigned kCentreBoth = ui::align_center | ui::align_vcenter | ui::align_single_line;
constexpr unsigned kLeft = ui::align_left | ui::align_single_line;
constexpr unsigned kRight = ui::align_right | ui::align_single_line;
constexpr unsigned kRightCentred = ui::align_right | ui::align_vcenter | ui::align_single_line;
constexpr unsigned kLeftCentred = ui::align_left | ui::align_vcenter | ui::align_single_line;
constexpr Font kFaultWordFont{12, 400};

// The board reports a sensor beyond these as shorted or open.
constexpr int kShortedAbove = 260;
// Both limits are exclusive and in °F, as the frame carries them: 260 and -35 still count as
// readings, 261 and -36 do not.
constexpr int kOpenBelow = -35;

// Callers pass the plenum number as the panels show it, starting at 1; frame::plenum_index turns
// it into the entry of a per-plenum field.
std::uint8_t plenum_byte(const ByteArea& s, const frame::Field& f, unsigned plenum) {
    return s.get(f.at(frame::plenum_index(plenum)));
}
// The same lookup for a signed 16-bit little-endian entry, so a temperature below zero keeps its
// sign.
int plenum_s16(const ByteArea& s, const frame::Field& f, unsigned plenum) {
    return s.s16le(f.at(frame::plenum_index(plenum)));
}

// Needs batch mode as well as the option bit; the bit left set in another mode does not bring up
// the second setpoint.
bool staged_batch_dual_plenum(const ByteArea& s) {
    return s.get(frame::drying_mode.offset) == frame::kDryingBatch &&
           s.bit(frame::batch_options.offset, 1);
}

std::string plenum_name(unsigned plenum) {
    return "PLENUM " + std::to_string(plenum);
}

void divider(ui::Canvas& c, int x1, int y1, int x2, int y2) {
    c.line({x1, y1}, {x2, y2}, 2, kDivider);
}

}  // namespace

// Bit 5 of the family byte overrides the count code: with it set, a code of 3 still gives one
// panel. The code is not itself a count, since 3 stands for four panels and 4 for six. Codes from
// 5 up give none, and paint then draws nothing.
PlenumArrangement plenum_arrangement(const ByteArea& s) {
    if (s.bit(frame::dryer_family.offset, 5)) return PlenumArrangement::one;
    switch (s.get(frame::fan_heater_count_code.offset)) {
        case 0:
            return PlenumArrangement::one;
        case 1:
            return PlenumArrangement::two;
        case 2:
            return PlenumArrangement::three;
        case 3:
            return PlenumArrangement::four;
        case 4:
            return PlenumArrangement::six;
        default:
            return PlenumArrangement::none;
    }
}

// Returns the first state that holds: purging, igniting, sensor fault, burner off, then the firing
// rate. The order matters because several bits can be set together; a sensor fault, for one, hides
// the burner state. The arrangement must be the one being painted, since it decides where a fault
// is read from and which layout flags are set.
BurnerWord burner_word(const ByteArea& s, unsigned plenum, PlenumArrangement arrangement) {
    const std::uint8_t ignition = plenum_byte(s, frame::ignition_status, plenum);
    const bool one = arrangement == PlenumArrangement::one;
    // Purging wins when bits 0 and 1 are both set. The last value asks for the two-line form,
    // which only the single layout draws.
    if (ignition & 0x01) return {"Purging...", kPurging, one};
    if (ignition & 0x02) return {"Igniting...", kIgniting, one};

    bool shorted = false;
    bool open = false;
    // With four or six panels a fault is judged from the temperature itself; the other layouts
    // take it from the sensor status byte.
    const bool by_temperature =
        arrangement == PlenumArrangement::four || arrangement == PlenumArrangement::six;
    if (by_temperature) {
        // For plenum 4, a value of 261 ends as "Plenum 4 Sensor Shorted" and -36 as "Plenum 4
        // Sensor Open".
        const int t = plenum_s16(s, frame::plenum_temperature, plenum);
        shorted = t > kShortedAbove;
        open = t < kOpenBelow;
    } else {
        const std::uint8_t sensor = plenum_byte(s, frame::plenum_sensor_status, plenum);
        shorted = sensor & 0x20;
        open = sensor & 0x10;
    }
    const std::string named = "Plenum " + std::to_string(plenum) + " Sensor ";
    // Shorted comes before open, which decides the word when the status byte has both bits set; a
    // temperature cannot pass both limits. The last value tells paint_four and paint_six to make
    // room for the longer text.
    if (shorted)
        return {by_temperature ? named + "Shorted" : "SENSOR SHORTED", kSensorFault, false,
                by_temperature};
    if (open)
        return {by_temperature ? named + "Open" : "SENSOR OPEN", kSensorFault, false,
                by_temperature};

    const std::uint8_t burner = plenum_byte(s, frame::burner_status, plenum);
    // Bit 2 counts only once bit 1 is set: 0x02 gives LOW FIRE, 0x06 HIGH FIRE, and 0x04 alone
    // BURNER OFF.
    if (!(burner & 0x02)) return {"BURNER OFF", kBurnerOff};
    // A single plenum with family bits 1 and 5 both set shows plain on or off and no firing rate.
    // The masked value is compared with 0x22 because a nonzero test would accept either bit alone.
    if (one && (s.get(frame::dryer_family.offset) & 0x22) == 0x22) return {"BURNER ON", kBurnerOn};
    if (!(burner & 0x04)) return {"LOW FIRE", kLowFire};
    return {"HIGH FIRE", kHighFire};
}

// Conversion happens only here, at display, so the sensor limits in burner_word are compared with
// the unconverted Fahrenheit value.
int PlenumPanels::shown_value(int fahrenheit) const {
    return model_.display_celsius.is_set()
               ? fahrenheit_to_celsius(static_cast<std::int16_t>(fahrenheit))
               : fahrenheit;
}

// The space after the unit belongs to the text, so a right-aligned reading ends with a space
// rather than with the letter.
std::string PlenumPanels::degrees(int fahrenheit) const {
    return std::to_string(shown_value(fahrenheit)) +
           (model_.display_celsius.is_set() ? " °C " : " °F ");
}

// There is a case for each enumerator and no default, so a compiler that checks switches can point
// out a layout added to PlenumArrangement but not handled here.
void PlenumPanels::paint(ui::Canvas& canvas) const {
    switch (plenum_arrangement(model_.dryer_status)) {
        case PlenumArrangement::one:
            return paint_one(canvas);
        case PlenumArrangement::two:
            return paint_two(canvas);
        case PlenumArrangement::three:
            return paint_three(canvas);
        case PlenumArrangement::four:
            return paint_four(canvas);
        case PlenumArrangement::six:
            return paint_six(canvas);
        case PlenumArrangement::none:
            return;
    }
}

void PlenumPanels::paint_one(ui::Canvas& c) const {
    const ByteArea& s = model_.dryer_status;
    const Font bold18{18, 900};
    c.text("SETPOINT", R(0, 0, 150, 20), bold18, kSetpoint, kCentre);

    const BurnerWord word = burner_word(s, 1, PlenumArrangement::one);
    // Purging and igniting take two rows, 90 to 110 and 110 to 130; other words sit between them
    // at 100 to 120.
    if (word.two_lines) {
        c.text("Burner is", R(0, 90, 100, 110), bold18, word.color, kCentre);
        c.text("  " + word.text, R(0, 110, 150, 130), bold18, word.color, kCentre);
    } else {
        c.text(word.text, R(0, 100, 150, 120), bold18, word.color, kCentre);
    }

    const int setpoint = plenum_s16(s, frame::plenum_setpoint, 1);
    const Font large{40, 900};
    // A staged batch has two setpoints for its one plenum, and bit 4 of the ignition byte tells
    // which is in force. That one is shown large in its own colour, red for the first and blue for
    // the second, with both repeated below in small type. With 180 and 200 and the bit set, the
    // large figure is a blue 200.
    if (staged_batch_dual_plenum(s)) {
        const int second = s.s16le(frame::plenum_second_setpoint.at(frame::plenum_second_index(1)));
        const bool second_in_force = plenum_byte(s, frame::ignition_status, 1) & 0x10;
        c.text(degrees(second_in_force ? second : setpoint), R(0, 15, 150, 75), large,
               second_in_force ? kReadableBlue : ui::colors::red, kCentre);
        const Font small{16, 400};
        // Both small readings share one box, the first at its left edge and the second at its
        // right, so together they have to fit in 150 pixels.
        c.text(" " + degrees(setpoint), R(0, 50, 150, 70), small, ui::colors::red, kLeft);
        c.text(" " + degrees(second), R(0, 50, 150, 70), small, kReadableBlue, kRight);
    } else {
        c.text(degrees(setpoint), R(0, 15, 150, 75), large, kSetpoint, kCentre);
    }

    c.text(degrees(plenum_s16(s, frame::plenum_temperature, 1)), R(150, 0, 400, 120), {80, 900},
           kTemperature, kCentreBoth);
    // The dividers are drawn after the text, so they stay on top where a text box touches them.
    divider(c, 0, 70, 150, 70);
    divider(c, 150, 0, 150, 175);
}

void PlenumPanels::paint_two(ui::Canvas& c) const {
    struct Panel {
        unsigned plenum;
        const char* name;
        Rect name_rect, word_rect, setpoint_rect, temperature_rect;
    };
    // Listed from the top down, so plenum 2 comes first. Each panel has its own boxes because the
    // lower rows are not an even shift of the upper ones: the name moves down by 75 pixels, the
    // burner word by 72.
    static constexpr Panel kPanels[] = {
        {2, "PLENUM 2 (UPPER)", R(0, 0, 150, 20), R(0, 53, 150, 70), R(0, 15, 150, 55),
         R(150, 0, 400, 70)},
        {1, "PLENUM 1 (LOWER)", R(0, 75, 150, 95), R(0, 125, 150, 140), R(0, 90, 150, 130),
         R(150, 70, 400, 145)},
    };
    const ByteArea& s = model_.dryer_status;
    for (const Panel& p : kPanels) {
        c.text(p.name, p.name_rect, {14, 900}, kName, kCentre);
        // burner_word sets two_lines for the single layout only, so it needs no check here or in
        // the layouts below.
        const BurnerWord word = burner_word(s, p.plenum, PlenumArrangement::two);
        c.text(word.text, p.word_rect, {14, 900}, word.color, kCentre);
        c.text("SP:  " + degrees(plenum_s16(s, frame::plenum_setpoint, p.plenum)), p.setpoint_rect,
               {30, 900}, kSetpoint, kCentre);
        c.text(degrees(plenum_s16(s, frame::plenum_temperature, p.plenum)), p.temperature_rect,
               {80, 900}, kTemperature, kCentreBoth);
    }
    divider(c, 0, 70, 400, 70);
    divider(c, 150, 10, 150, 60);
    divider(c, 150, 80, 150, 135);
}

void PlenumPanels::paint_three(ui::Canvas& c) const {
    struct Panel {
        unsigned plenum;
        const char* name;
        int left, right;
    };
    // Plenum 1 is the leftmost column. The columns meet at 133 and 266, where the dividers stand,
    // so moving an edge means moving its divider too.
    static constexpr Panel kPanels[] = {
        {3, "PLENUM 3 (UPPER)", 266, 400},
        {2, "PLENUM 2 (MIDDLE)", 133, 266},
        {1, "PLENUM 1 (LOWER)", 0, 133},
    };
    const ByteArea& s = model_.dryer_status;
    const Font small{12, 100};
    for (const Panel& p : kPanels) {
        c.text(p.name, R(p.left, 0, p.right, 20), small, kName, kCentre);
        const BurnerWord word = burner_word(s, p.plenum, PlenumArrangement::three);
        c.text(word.text, R(p.left, 50, p.right, 70), small, word.color, kCentre);
        c.text("SP:  " + degrees(plenum_s16(s, frame::plenum_setpoint, p.plenum)),
               R(p.left, 20, p.right, 60), {25, 900}, kSetpoint, kCentre);
        c.text(degrees(plenum_s16(s, frame::plenum_temperature, p.plenum)),
               R(p.left, 70, p.right, 140), {40, 900}, kTemperature, kCentreBoth);
    }
    divider(c, 133, 0, 133, 170);
    divider(c, 266, 0, 266, 170);
}

void PlenumPanels::paint_four(ui::Canvas& c) const {
    struct Panel {
        unsigned plenum;
        int left, top;  // of the panel: the right column starts at 200, the lower row at 73
    };
    // The even plenums form the upper row and the odd ones the lower, with 1 and 2 on the left.
    static constexpr Panel kPanels[] = {{4, 200, 0}, {3, 200, 73}, {2, 0, 0}, {1, 0, 73}};
    const ByteArea& s = model_.dryer_status;
    const Font label{16, 600};
    for (const Panel& p : kPanels) {
        const int x = p.left;
        const bool upper = p.top == 0;
        // The upper row's name and word boxes are 20 high, the lower row's 17.
        const int name_bottom = upper ? 20 : 90;
        c.text(plenum_name(p.plenum), R(x + 5, p.top, x + 100, name_bottom), label, kName, kLeft);
        const BurnerWord word = burner_word(s, p.plenum, PlenumArrangement::four);
        const bool left_column = x == 0;
        const int column_right = left_column ? 200 : 400;
        // In the left column the fault text gets 74 to 200, 126 pixels in place of the usual 100.
        if (word.names_plenum) {
            // "Plenum n Sensor Shorted" needs half as much room again as the word's place: it
            // starts right after the name and takes a smaller face.
            c.text(word.text, R(x + 74, p.top, column_right, name_bottom), kFaultWordFont,
                   word.color, kLeftCentred);
        } else {
            c.text(word.text, R(left_column ? 100 : 290, p.top, column_right, name_bottom), label,
                   word.color, kLeft);
        }
        // The lower row is not simply 73 pixels further down: the setpoint's top goes from 25 to
        // 100, the temperature's from 10 to 83.
        const int sp_top = upper ? 25 : 100;
        c.text("SETPOINT", R(x, sp_top, x + 70, sp_top + 20), {12, 400}, kSetpoint, kCentre);
        // The setpoint is a bare number in a box 70 wide; the temperature beside it carries the
        // unit.
        c.text(std::to_string(shown_value(plenum_s16(s, frame::plenum_setpoint, p.plenum))),
               R(x, sp_top + 10, x + 70, sp_top + 40), {25, 300}, kSetpoint, kCentre);
        const int t_top = upper ? 10 : 83;
        c.text(degrees(plenum_s16(s, frame::plenum_temperature, p.plenum)),
               R(x, t_top, left_column ? 195 : 385, t_top + 60), {40, 900}, kTemperature,
               kRightCentred);
    }
    divider(c, 0, 71, 400, 71);
    divider(c, 198, 0, 198, 145);
}

void PlenumPanels::paint_six(ui::Canvas& c) const {
    struct Panel {
        unsigned plenum;
        Rect name, setpoint, temperature, word;
        unsigned temperature_align;
        int column_left, column_right;  // between the dividers
    };
    // Three columns of two, the even plenum above the odd one, running from plenums 1 and 2 on the
    // left to 5 and 6 on the right.
    static constexpr Panel kPanels[] = {
        {6, R(270, 0, 320, 20), R(270, 45, 295, 75), R(280, 35, 385, 70), R(310, 20, 385, 35),
         kRightCentred, 271, 396},
        {5, R(270, 73, 320, 90), R(270, 120, 295, 150), R(280, 110, 385, 145), R(310, 90, 385, 105),
         kRightCentred, 271, 396},
        // The temperatures of the middle and left columns reach 10 pixels further left, into
        // the gap after the setpoints, to hold three digits with their unit.
        {4, R(135, 0, 190, 20), R(135, 45, 160, 75), R(165, 35, 260, 70), R(175, 20, 250, 35),
         kRightCentred, 136, 263},
        {3, R(135, 73, 190, 90), R(135, 120, 160, 150), R(165, 110, 260, 145), R(175, 90, 250, 105),
         kRightCentred, 136, 263},
        {2, R(3, 0, 55, 20), R(0, 45, 25, 75), R(30, 35, 125, 70), R(40, 20, 120, 35), kRight, 3,
         128},
        {1, R(3, 73, 55, 90), R(0, 120, 25, 150), R(30, 110, 125, 145), R(40, 90, 120, 105), kRight,
         3, 128},
    };
    const ByteArea& s = model_.dryer_status;
    const Font setpoint_font{16, 500};
    for (const Panel& p : kPanels) {
        c.text(plenum_name(p.plenum), p.name, {12, 100}, kName, kCentre);
        // Rect's own fields are left, top, width and height, unlike the corner order that R takes.
        // The label is the setpoint's box moved up by 17 pixels: for plenum 6 the top goes from 45
        // to 28.
        const Rect label{p.setpoint.left, p.setpoint.top - 17, p.setpoint.width, p.setpoint.height};
        c.text("SP", label, setpoint_font, kSixSetpoint, kCentre);
        c.text(std::to_string(shown_value(plenum_s16(s, frame::plenum_setpoint, p.plenum))),
               p.setpoint, setpoint_font, kSixSetpoint, kRight);
        c.text(degrees(plenum_s16(s, frame::plenum_temperature, p.plenum)), p.temperature,
               {30, 900}, kTemperature, p.temperature_align);
        // Only a sensor fault sets names_plenum; for plenum 1 the box then widens from 40 to 120
        // out to 3 to 128, on the same row.
        const BurnerWord word = burner_word(s, p.plenum, PlenumArrangement::six);
        // "Plenum n Sensor Shorted" takes the width of its panel's column.
        const Rect word_rect = word.names_plenum
                                   ? R(p.column_left, p.word.top, p.column_right, p.word.bottom())
                                   : p.word;
        c.text(word.text, word_rect, {12, 400}, word.color, kLeft);
    }
    divider(c, 130, 0, 130, 150);
    divider(c, 265, 0, 265, 150);
    divider(c, 0, 72, 400, 72);
}

}  // namespace orvane
