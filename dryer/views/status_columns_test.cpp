/*
 * Checks the wording of the status column cells and the way the four layouts draw them. A fixture
 * loads the dryer model with a baseline of raw frame bytes; a test then changes a few bytes and
 * either calls a cell function directly or paints a layout onto a recording canvas. The cell tests
 * pin how bytes become text, and the layout tests pin rectangle, font, colour, alignment and which
 * rows appear. Bytes have to be set before painting, because a returned canvas holds what was
 * drawn at that moment.
 */
#include "dryer/views/status_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dryer/model/frame_layout.h"
#include "platform/ui/recording_canvas.h"

namespace orvane::views {
namespace {

using ui::Color;
using ui::Font;
using ui::Rect;

constexpr Color kGreen{0, 255, 0};
constexpr Color kRed{255, 0, 0};
constexpr Color kWhite{255, 255, 255};
constexpr Color kYellow{255, 255, 0};
// A darker green than kGreen, as kSetpoint is a darker yellow than kYellow. Keep the pairs apart:
// the one-module layout draws the inlet moisture in kReading but the large discharge digits in
// kGreen.
constexpr Color kReading{0, 200, 0};
constexpr Color kSetpoint{200, 200, 0};
constexpr Color kCyan{0, 255, 255};
constexpr unsigned kLeft = ui::align_left | ui::align_single_line;
constexpr unsigned kRight = ui::align_right | ui::align_single_line;

// UTF-8 bytes of the degree sign. It is a macro so that it joins neighbouring literals, and the
// literal must end right after B0: a hex escape takes every hex digit that follows, so a directly
// attached F or C would be read as part of the number.
#define DEG "\xC2\xB0"

struct Expected {
    std::string text;
    Rect rect;
    Font font;
    Color color;
    // Last and defaulted, so a table row names the alignment only when it differs, as the
    // right-aligned large digits do.
    unsigned align = kLeft;
};

Rect corners(int l, int t, int r, int b) {
    return Rect::from_corners(l, t, r, b);
}

class Columns : public ::testing::Test {
protected:
    void SetUp() override {
        // A continuous flow dryer with three-speed moisture control, metering in high.
        set(frame::moisture_control_type.offset, 2);
        set(frame::metering_mode.offset, 5);
        set(frame::meter_roll_output.offset, 42);
        // One raw value with two readings: 123 shows as 12.3, or as 1.23 once the family byte says
        // tower.
        s().set_u16be(frame::meter_roll_rpm.offset, 123);
        s().set_u16be(frame::bushels_per_hour.offset, 1500);
        // Shows as "TB 100", since 360000 / 3600 = 100.
        set_u32(frame::total_bushels.offset, 360000);
        // Tenths of a degree, high byte first, so 1200 is 120.0 F. The setpoints below are whole
        // degrees, low byte first.
        s().set_u16be(frame::grain_temp_out.offset, 1200);
        s().set_u16be(frame::moisture_out.offset, 0);
        s().set_u16be(frame::moisture_in.offset, 215);
        s().set_u16be(frame::moisture_setpoint.offset, 155);
        // Entries 0, 1 and 2 become 130, 140 and 150 F. They differ so that a layout test shows
        // which entry was picked.
        for (unsigned e = 0; e < 3; ++e)
            s().set_s16le(frame::grain_temperature.at(frame::grain_temperature_index(e)),
                          static_cast<std::int16_t>(130 + 10 * e));
        set(frame::grain_temp_source.offset, 1);
        s().set_s16le(frame::grain_temp_setpoint.offset, 120);
        s().set_s16le(frame::grain_temp_upper_setpoint.offset, 160);
        s().set_s16le(frame::grain_temp_lower_setpoint.offset, 100);
        set(frame::batch_count.offset + 1, 7);
    }
    // A reference into the model, so a write through it is seen both by the cells that take the
    // byte area and by those that take the whole model.
    ByteArea& s() { return model.dryer_status; }
    void set(std::size_t k, std::uint8_t v) { s().set(k, v); }
    // Stores the low byte first, unlike the 16-bit counters: 360000 is 0x00057E40 and is written
    // as 40 7E 05 00.
    void set_u32(std::size_t k, std::uint32_t v) {
        for (unsigned i = 0; i < 4; ++i) set(k + i, static_cast<std::uint8_t>(v >> (8 * i)));
    }
    ui::RecordingCanvas paint(DryerPicture layout) {
        ui::RecordingCanvas canvas({240, 420});
        paint_status_columns(canvas, model, layout);
        return canvas;
    }
    // With `complete`, the rows are every text the layout draws.
    void expect(const ui::RecordingCanvas& canvas, const std::vector<Expected>& rows,
                bool complete = false) {
        if (complete) {
            // Equal counts together with a match for each row mean nothing else was drawn,
            // provided the rows have different texts.
            EXPECT_EQ(canvas.texts().size(), rows.size());
        }
        for (const Expected& e : rows) {
            const auto* call = canvas.find_text(e.text);
            // A failed ASSERT leaves this helper with a plain return, which is why it returns
            // void. The remaining rows are skipped, but the calling test carries on.
            ASSERT_NE(call, nullptr) << "missing " << e.text;
            EXPECT_EQ(call->rect, e.rect) << e.text;
            EXPECT_EQ(call->font, e.font) << e.text;
            EXPECT_EQ(call->color, e.color) << e.text;
            EXPECT_EQ(call->align, e.align) << e.text;
        }
    }
    std::vector<std::string> texts(const ui::RecordingCanvas& canvas) {
        std::vector<std::string> out;
        for (const auto* c : canvas.texts()) out.push_back(c->text);
        return out;
    }
    int count(const ui::RecordingCanvas& canvas, const std::string& text) {
        int n = 0;
        // Adds one for each exact match of the whole text, so "0.0" does not count as "0.0%".
        for (const auto* c : canvas.texts()) n += c->text == text;
        return n;
    }

    // Built anew for each test by GoogleTest. Tests also lean on its default bytes: the first roll
    // speed check expects tenths without setting the dryer family.
    DryerModel model;
};

TEST_F(Columns, DryingTypeCell) {
    struct Row {
        std::uint8_t mode, type;
        const char* text;
    };
    // Mode 1 gives "BATCH" whatever the type, and modes 2 and 3 give "TYPE:NONE". In mode 0 the
    // type picks the text with its high bits ignored, so 0xC1 reads as type 1.
    const Row rows[] = {{0, 1, "TEMP"},      {0, 2, "3 SPEED"},  {0, 3, "VARIABLE"},
                        {0, 4, "5 SPEED"},   {0, 5, "TEMP-5SP"}, {0, 0, "MC: NONE"},
                        {0, 6, "MC: NONE"},  {0, 0xC1, "TEMP"},  {1, 2, "BATCH"},
                        {2, 2, "TYPE:NONE"}, {3, 1, "TYPE:NONE"}};
    for (const Row& r : rows) {
        set(frame::drying_mode.offset, r.mode);
        set(frame::moisture_control_type.offset, r.type);
        // The bytes are cast to int because a stream would print a uint8_t as a character.
        EXPECT_EQ(drying_type_cell(s()), r.text) << int(r.mode) << "/" << int(r.type);
    }
}

TEST_F(Columns, ControlStateCell) {
    struct Row {
        std::uint8_t mode, batch_options, type, metering, control_flags, switch179;
        ColouredText expected;
    };
    // In batch mode the option bits decide and the type is ignored: 0x10 with 0x20 gives
    // "TIME:TEMP", and 0x10 wins over 0x40, so 0x50 is "TIME". In mode 0, types 1, 4 and 5 need
    // bit 0x80 to be automatic; for type 1, adding 0x40 turns "AUTO 2SP" into "ON/OFF". Type 2
    // goes by the metering state, where 5, 6 and 7 are automatic. Switch bit 0x02 forces "MANUAL"
    // in the mode 3 row but not in the mode 0 row.
    const Row rows[] = {
        {1, 0x30, 0, 0, 0, 0, {"TIME:TEMP", kGreen}},
        {1, 0x70, 2, 0, 0, 0, {"TIME:TEMP", kGreen}},
        {1, 0x20, 0, 0, 0, 0, {"TEMP", kGreen}},
        {1, 0x10, 0, 0, 0, 0, {"TIME", kGreen}},
        {1, 0x50, 0, 0, 0, 0, {"TIME", kGreen}},
        {1, 0x40, 0, 0, 0, 0, {"MOIST", kGreen}},
        {1, 0x00, 0x81, 0, 0, 0x02, {"NONE", kGreen}},
        {0, 0, 0xC1, 0, 0, 0, {"ON/OFF", kGreen}},
        {0, 0, 0x81, 0, 0, 0, {"AUTO 2SP", kGreen}},
        {0, 0, 0x41, 0, 0, 0, {"MANUAL", kRed}},
        {0, 0, 0x84, 0, 0x80, 0, {"AUTO CENTER", kGreen}},
        {0, 0, 0x85, 0, 0x80, 0, {"AUTO", kGreen}},  // auto-center only for type 4
        {0, 0, 0x84, 0, 0x00, 0, {"AUTO", kGreen}},
        {0, 0, 0x04, 0, 0x80, 0, {"MANUAL", kRed}},
        {0, 0, 0x05, 0, 0, 0, {"MANUAL", kRed}},
        {0, 0, 2, 5, 0, 0, {"AUTO", kGreen}},
        {0, 0, 2, 6, 0, 0, {"AUTO", kGreen}},
        {0, 0, 2, 7, 0, 0, {"AUTO", kGreen}},
        {0, 0, 2, 4, 0, 0, {"MANUAL", kRed}},  // three-speed in state 4
        {0, 0, 2, 3, 0, 0, {"MANUAL", kRed}},
        {3, 0, 3, 0, 0, 0x02, {"MANUAL", kRed}},
        {3, 0, 3, 0, 0, 0x00, {"AUTO", kGreen}},
        {0, 0, 3, 3, 0, 0x02, {"AUTO", kGreen}},
        {2, 0, 0, 3, 0, 0, {"AUTO", kGreen}},
        {0, 0, 0, 4, 0, 0, {"MANUAL", kRed}},
    };
    // Each row writes all six bytes, so nothing carries over from the row before or from SetUp.
    for (const Row& r : rows) {
        set(frame::drying_mode.offset, r.mode);
        set(frame::batch_options.offset, r.batch_options);
        set(frame::moisture_control_type.offset, r.type);
        set(frame::metering_mode.offset, r.metering);
        set(frame::control_flags.offset, r.control_flags);
        set(frame::switch_inputs.at(0), r.switch179);
        // ColouredText compares text and colour together, so the right word in the wrong colour
        // fails too.
        EXPECT_EQ(control_state_cell(s()), r.expected)
            << "mode " << int(r.mode) << " type " << int(r.type) << " metering " << int(r.metering);
    }
}

TEST_F(Columns, MeteringSpeedCell) {
    struct Row {
        std::uint8_t type, metering, level, select, tenths;
        const char* text;
    };
    // Type 2 takes its word from the metering state. Types 4 and 5 with bit 0x80 take it from the
    // low three bits of the level: 0xF9 leaves 1, hence "M-LO". Without 0x80, level 4 does not
    // give "HI". Type 1 uses the speed select, and its lowest word is "LOW", not "LO". The rows
    // for types 3 and 0 add the tenths digit.
    const Row rows[] = {
        {2, 5, 0, 0, 0, "HI 42"},         {2, 7, 0, 0, 0, "MED 42"},
        {2, 6, 0, 0, 0, "LO 42"},         {2, 3, 0, 0, 0, "MED 42"},
        {4, 5, 4, 0, 0, "MED 42"},        {0x84, 0, 4, 0, 0, "HI 42"},
        {0x85, 0, 3, 0, 0, "M-HI 42"},    {0x84, 0, 1, 0, 0, "M-LO 42"},
        {0x84, 0, 0, 0, 0, "LO 42"},      {0x84, 0, 2, 0, 0, "MED 42"},
        {0x84, 0, 0xF9, 0, 0, "M-LO 42"}, {1, 0, 0, 2, 0, "HI 42"},
        {1, 0, 0, 0, 0, "LOW 42"},        {0x41, 0, 0, 0, 0, "OFF"},
        {3, 0, 0, 1, 7, "MED 42.7"},      {0, 0, 0, 9, 3, "MED 42.3"},
    };
    for (const Row& r : rows) {
        set(frame::moisture_control_type.offset, r.type);
        set(frame::metering_mode.offset, r.metering);
        set(frame::speed_level.offset, r.level);
        set(frame::meter_roll_speed_select.offset, r.select);
        set(frame::speed_tenths.offset, r.tenths);
        EXPECT_EQ(metering_speed_cell(s()), r.text) << r.text;
    }
}

TEST_F(Columns, NumberCellsAndUnits) {
    EXPECT_EQ(roll_speed_cell(s()), "RPM 12.3");
    set(frame::dryer_family.offset, 0x20);
    EXPECT_EQ(roll_speed_cell(s()), "RPM 1.23");  // a tower's two decimals
    // 1205 must become 12.05: the zero after the point has to be kept, or it would read 12.5.
    s().set_u16be(frame::meter_roll_rpm.offset, 1205);
    EXPECT_EQ(roll_speed_cell(s()), "RPM 12.05");
    EXPECT_EQ(throughput_cell(model), "BPH 1500");
    EXPECT_EQ(total_cell(model), "TB 100");
    EXPECT_EQ(temperature_cell(model), "120 " DEG "F");
    EXPECT_EQ(discharge_moisture_cell(s()), "0.0%");
    EXPECT_EQ(moisture_setpoint_cell(s()), "SP: 15.5%");
    // This one flag also switches throughput and total to metric tons, not just the temperature.
    model.display_celsius.set();
    EXPECT_EQ(throughput_cell(model), "MTH 38");        // 1500 x 0.0254 = 38.1
    EXPECT_EQ(total_cell(model), "MT 2");               // 9144 t / 3600
    EXPECT_EQ(temperature_cell(model), "48 " DEG "C");  // 120.0 F, tenths dropped: 48 C
    // 120.9 F would convert to 49.4 C. The expected 48 shows that the tenths are dropped before
    // the conversion, not after it.
    s().set_u16be(frame::grain_temp_out.offset, 1209);
    EXPECT_EQ(temperature_cell(model), "48 " DEG "C");
    // Stored as 0xFE6B and read back as signed. Dropping the tenths of -40.5 goes toward zero, to
    // -40, which is the same number on both scales.
    s().set_u16be(frame::grain_temp_out.offset, static_cast<std::uint16_t>(-405));  // -40 F
    EXPECT_EQ(temperature_cell(model), "-40 " DEG "C");
    // Exact division of 3937 by 39.37 is 100, so a version that rounds, or that works in exact
    // integers, fails here.
    EXPECT_EQ(bushels_to_metric_tons(3937), 99u);
    // 4294967295 / 39.37 = 109092387.48, truncated. Multiplying by the rounded factor 0.0254 would
    // give 109092169, so this pins the divisor as well as the full 32-bit range.
    EXPECT_EQ(bushels_to_metric_tons(0xFFFFFFFFu), 109092387u);
    set(frame::option_flags.offset, 0x20);
    EXPECT_EQ(roll_speed_cell(s()), "DISABLED");
    EXPECT_EQ(throughput_cell(model), "DISABLED");
    EXPECT_EQ(total_cell(model), "DISABLED");
}

TEST_F(Columns, OneModuleLayout) {
    // The large discharge value is two texts: digits right-aligned up to x = 140 and the unit
    // starting there, so they stay together whatever the number of digits.
    expect(paint(DryerPicture::one_module),
           {{"21.5%", corners(192, 40, 250, 60), {16, 500}, kReading},
            {"130" DEG "F", corners(195, 200, 250, 220), {16, 500}, kYellow},
            {"3 SPEED", corners(180, 280, 250, 300), {12, 500}, kGreen},
            {"AUTO", corners(180, 290, 250, 310), {12, 500}, kGreen},
            {"HI 42", corners(180, 300, 250, 320), {12, 500}, kRed},
            {"RPM 12.3", corners(180, 310, 250, 330), {12, 500}, kWhite},
            {"BPH 1500", corners(180, 320, 250, 340), {12, 500}, kWhite},
            {"TB 100", corners(180, 330, 250, 350), {12, 500}, kWhite},
            {"120 " DEG "F", corners(180, 340, 250, 360), {12, 500}, kYellow},
            {"SP 15.5%", corners(165, 395, 250, 415), {16, 500}, kSetpoint},
            {"0.0", corners(0, 335, 140, 415), {75, 900}, kGreen, kRight},
            {"%", corners(140, 345, 230, 385), {30, 900}, kGreen}},
           true);
    EXPECT_EQ(count(paint(DryerPicture::one_module), "0.0%"), 0);  // no moisture row for type 2

    // Temperature control, SI units, rice, staged batch with dual plenum.
    set(frame::moisture_control_type.offset, 0x81);
    model.display_celsius.set();
    auto canvas = paint(DryerPicture::one_module);
    // Under temperature control the large digits change from moisture to grain temperature (130 F
    // is 54.4, shown as 54), and the moisture moves to a small row of its own at 350.
    expect(canvas, {{"TEMP", corners(180, 280, 250, 300), {12, 500}, kGreen},
                    {"AUTO 2SP", corners(180, 290, 250, 310), {12, 500}, kGreen},
                    {"0.0%", corners(180, 350, 250, 370), {12, 500}, kGreen},
                    {"54" DEG "C", corners(195, 200, 250, 220), {16, 500}, kYellow},
                    {"SP 48" DEG "C", corners(160, 395, 250, 415), {16, 500}, kSetpoint},
                    {"54", corners(0, 335, 140, 415), {75, 900}, kGreen, kRight},
                    {DEG "C", corners(140, 345, 230, 385), {30, 900}, kGreen}});
    set(frame::dryer_family.offset, 0x04);
    set(frame::drying_mode.offset, 1);
    set(frame::batch_options.offset, 0x12);
    s().set_u16be(frame::moisture_value_247.offset, 254);
    s().set_u16be(frame::moisture_value_249.offset, 150);
    canvas = paint(DryerPicture::one_module);
    // "RICE" takes the place of the grain temperature and "BAT 7" that of the roll speed. The
    // single setpoint becomes a pair: 100 F is 37.7, shown as 37, and 160 F is 71.1, shown as 71.
    expect(canvas, {{"RICE", corners(195, 200, 250, 220), {16, 500}, kYellow},
                    {"BATCH", corners(180, 280, 250, 300), {12, 500}, kGreen},
                    {"TIME", corners(180, 290, 250, 310), {12, 500}, kGreen},
                    {"BAT 7", corners(180, 310, 250, 330), {12, 500}, kWhite},
                    {"Ave In:", corners(1, 30, 80, 50), {12, 500}, {0, 90, 172}},
                    {"Ave Out:", corners(1, 55, 80, 75), {12, 500}, {0, 90, 172}},
                    {"25.4%", corners(1, 40, 80, 70), {18, 500}, {0, 250, 0}},
                    {"15.0%", corners(1, 65, 80, 95), {18, 500}, {0, 250, 0}},
                    {"L-SP 37" DEG "C", corners(160, 395, 250, 415), {16, 500}, kSetpoint},
                    {"U-SP 71" DEG "C", corners(160, 380, 250, 400), {16, 500}, kSetpoint}});
    // "BAT 7" uses the same rectangle, so a roll speed still drawn would lie under it.
    EXPECT_EQ(count(canvas, "RPM 12.3"), 0);
}

TEST_F(Columns, TwoModuleLayout) {
    // The 140 F reading is entry 1, chosen by source 1; the one-module layout shows entry 0 for
    // the same bytes.
    expect(paint(DryerPicture::two_modules),
           {{"21.5%", corners(155, 12, 255, 32), {16, 500}, kReading},
            {"140" DEG "F", corners(155, 136, 255, 156), {16, 500}, kReading},
            {"3 SPEED", corners(155, 272, 255, 292), {16, 500}, kGreen},
            {"AUTO", corners(155, 284, 255, 304), {16, 500}, kGreen},
            {"HI 42", corners(155, 296, 255, 316), {16, 500}, kRed},
            {"RPM 12.3", corners(155, 308, 255, 328), {16, 500}, kWhite},
            {"BPH 1500", corners(155, 320, 255, 340), {16, 500}, kWhite},
            {"TB 100", corners(155, 332, 255, 352), {16, 500}, kWhite},
            {"120 " DEG "F", corners(155, 344, 255, 364), {16, 500}, kSetpoint},
            {"SP: 15.5%", corners(155, 356, 255, 376), {16, 500}, kSetpoint},
            {"0.0%", corners(155, 376, 255, 406), {30, 700}, kGreen}},
           true);
    set(frame::moisture_control_type.offset, 5);
    set(frame::grain_temp_source.offset, 9);  // any other source: entry 2
    model.display_celsius.set();
    // Type 5 without bit 0x80 is enough here to turn the setpoint row into a temperature. Entry 2
    // holds 150 F, which is 65.5 C and shows as 65.
    expect(paint(DryerPicture::two_modules),
           {{"65" DEG "C", corners(155, 136, 255, 156), {16, 500}, kReading},
            {"120 " DEG "F", corners(155, 344, 255, 364), {16, 500}, kSetpoint},  // always F
            {"SP: 48 " DEG "C", corners(155, 356, 255, 376), {16, 500}, kSetpoint},
            {"MTH 38", corners(155, 320, 255, 340), {16, 500}, kWhite}});
}

TEST_F(Columns, ThreeModuleLayout) {
    auto canvas = paint(DryerPicture::three_modules);
    // Throughput stands above roll speed in this layout, the reverse of the other three.
    expect(canvas,
           {{"21.5%", corners(142, 0, 242, 40), {30, 800}, kReading},
            {"140" DEG "F", corners(142, 200, 242, 240), {30, 800}, kCyan},
            {"0.0%", corners(142, 380, 242, 420), {30, 800}, kGreen},
            {"SP: 15.5%", corners(145, 365, 245, 385), {16, 800}, kYellow},
            {"3 SPEED", corners(145, 260, 245, 280), {16, 500}, kGreen},
            {"AUTO", corners(145, 275, 245, 295), {16, 500}, kGreen},
            {"HI 42", corners(145, 290, 245, 310), {16, 500}, kRed},
            {"BPH 1500", corners(145, 305, 245, 325), {16, 500}, kWhite},
            {"RPM 12.3", corners(145, 320, 245, 340), {16, 500}, kWhite},
            {"TB 100", corners(145, 335, 245, 355), {16, 500}, kWhite},
            {"120 " DEG "F", corners(145, 350, 245, 370), {16, 500}, kYellow}},
           true);
    // Temperature control: the setpoint by drying mode.
    set(frame::moisture_control_type.offset, 1);
    canvas = paint(DryerPicture::three_modules);
    expect(canvas, {{"SP: 120" DEG "F", corners(145, 230, 245, 250), {16, 800}, kYellow}});
    EXPECT_EQ(count(canvas, "SP: 15.5%"), 0);
    set(frame::drying_mode.offset, 3);
    canvas = paint(DryerPicture::three_modules);
    // The lower setpoint takes the rectangle of the single one, and the upper one goes 50 above
    // it.
    expect(canvas, {{"U-SP: 160" DEG "F", corners(145, 180, 245, 200), {16, 800}, kYellow},
                    {"L-SP: 100" DEG "F", corners(145, 230, 245, 250), {16, 800}, kYellow}});
    set(frame::drying_mode.offset, 2);
    canvas = paint(DryerPicture::three_modules);
    // "SP" catches the plain, upper and lower setpoints alike. It would also match "3 SPEED", but
    // mode 2 makes that cell "TYPE:NONE".
    for (const std::string& t : texts(canvas)) EXPECT_EQ(t.find("SP"), std::string::npos) << t;
    // Type 5 alone is not temperature control here.
    set(frame::drying_mode.offset, 0);
    set(frame::moisture_control_type.offset, 5);
    // The same type byte gives a temperature setpoint in the two-module layout, so the two rules
    // cannot be merged.
    EXPECT_NE(paint(DryerPicture::three_modules).find_text("SP: 15.5%"), nullptr);
}

TEST_F(Columns, TowerLayout) {
    set(frame::dryer_family.offset, 0x20);
    // Layout and family are separate inputs: the picture selects the positions, while the family
    // byte gives the roll speed its two decimals.
    auto canvas = paint(DryerPicture::tower);
    expect(canvas,
           {{"21.5%", corners(192, 40, 250, 60), {16, 500}, kReading},
            {"130" DEG "F", corners(195, 200, 250, 220), {16, 500}, kYellow},
            {"AUTO", corners(180, 290, 250, 310), {12, 500}, kGreen},
            {"HI 42", corners(180, 300, 250, 320), {12, 500}, kRed},
            {"RPM 1.23", corners(180, 310, 250, 330), {12, 500}, kWhite},
            {"BPH 1500", corners(180, 320, 250, 340), {12, 500}, kWhite},
            {"TB 100", corners(180, 330, 250, 350), {12, 500}, kWhite},
            {"120 " DEG "F", corners(180, 340, 250, 360), {12, 500}, kYellow},
            {"SP 15.5%", corners(165, 395, 250, 415), {16, 500}, kSetpoint},
            {"0.0", corners(0, 355, 120, 420), {60, 800}, kGreen, kRight},
            {"%", corners(125, 365, 215, 405), {25, 900}, kGreen}},
           true);
    EXPECT_EQ(count(canvas, "3 SPEED"), 0);  // no drying type row
    // Temperature control in SI units; the side readings stay in bushels and Fahrenheit.
    set(frame::moisture_control_type.offset, 0x85);
    model.display_celsius.set();
    canvas = paint(DryerPicture::tower);
    // The metric flag reaches the discharge temperature, the setpoint and the large digits only.
    // The large unit also changes font, from 25 for the percent sign to 30 for degrees.
    expect(canvas, {{"130" DEG "F", corners(195, 200, 250, 220), {16, 500}, kYellow},
                    {"BPH 1500", corners(180, 320, 250, 340), {12, 500}, kWhite},
                    {"TB 100", corners(180, 330, 250, 350), {12, 500}, kWhite},
                    {"48 " DEG "C", corners(180, 340, 250, 360), {12, 500}, kYellow},
                    {"0.0%", corners(180, 350, 250, 370), {12, 500}, kGreen},
                    {"SP 48" DEG "C", corners(165, 395, 250, 415), {16, 500}, kSetpoint},
                    {"54", corners(0, 355, 120, 420), {60, 800}, kGreen, kRight},
                    {DEG "C", corners(125, 365, 215, 405), {30, 900}, kGreen}});
}

TEST_F(Columns, DisabledInEveryLayout) {
    set(frame::option_flags.offset, 0x20);
    for (DryerPicture layout : {DryerPicture::one_module, DryerPicture::two_modules,
                                DryerPicture::three_modules, DryerPicture::tower}) {
        // Both unit settings are tried because they lead to different texts, BPH and TB or MTH and
        // MT, and the option has to replace either pair.
        for (bool si : {false, true}) {
            model.display_celsius.assign(si);
            const auto canvas = paint(layout);
            // The three are roll speed, throughput and total.
            EXPECT_EQ(count(canvas, "DISABLED"), 3) << int(layout) << " si " << si;
            for (const auto* c : canvas.texts()) {
                if (c->text == "DISABLED") {
                    EXPECT_EQ(c->color, kWhite) << int(layout);
                }
            }
            for (const std::string& t : texts(canvas)) {
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test. The "MT" check below covers "MTH" as well.
                EXPECT_EQ(t.rfind("RPM", 0), std::string::npos) << t;
                EXPECT_EQ(t.rfind("BPH", 0), std::string::npos) << t;
                EXPECT_EQ(t.rfind("TB", 0), std::string::npos) << t;
                EXPECT_EQ(t.rfind("MT", 0), std::string::npos) << t;
            }
        }
    }
}

}  // namespace
}  // namespace orvane::views
