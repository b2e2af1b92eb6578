/*
 * Shows the readings of both sensors and steps four signed offsets held in tenths. The kOffsets
 * table ties each offset to its address, field, buttons and pending flag, and the methods loop
 * over it instead of naming offsets one by one. Opening copies the offsets from the status into
 * the requested values, the buttons step that copy, and accepting flags those that differ from the
 * status. Painting draws the readings from the status and then leaves refreshing the offset fields
 * to the event loop.
 */
#include "dryer/service/sensor_calibration.h"

#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dryer/model/frame_layout.h"
#include "platform/ui/controls.h"

namespace orvane::service {
namespace {

using namespace sensor_calibration;

// One row per offset; a new offset needs a row here, since init, command, accept and show_offsets
// all work from the table.
struct Offset {
    std::uint16_t address;  // signed 16-bit, high byte first, tenths
    int field;
    int up;    // ">>>"
    int down;  // "<<<"
    // A pointer to member, so that accept can raise the right flag in the model's own
    // PendingFlags.
    Flag PendingFlags::*flag;
};
constexpr Offset kOffsets[] = {
    {234, kWetMoistureField, kWetMoistureUp, kWetMoistureDown, &PendingFlags::pending_sensor_cal_234},
    {232, kDryMoistureField, kDryMoistureUp, kDryMoistureDown, &PendingFlags::pending_sensor_cal_232},
    {243, kWetTemperatureField, kWetTemperatureUp, kWetTemperatureDown, &PendingFlags::pending_sensor_cal_243},
    {241, kDryTemperatureField, kDryTemperatureUp, kDryTemperatureDown, &PendingFlags::pending_sensor_cal_241},
};

constexpr ui::Color kLightGrey{0xC0, 0xC0, 0xC0};
constexpr ui::Color kReading{0, 0, 100};
constexpr ui::Font kFont{16, 500};
constexpr unsigned kLine = ui::align_left | ui::align_single_line;

constexpr ui::Rect R(int l, int t, int r, int b) { return ui::Rect::from_corners(l, t, r, b); }

// Gives "-0.5" for -5 and "10.0" for 100.
std::string offset_text(std::int16_t tenths) {
    char text[16];
    std::snprintf(text, sizeof text, "%3.1f", tenths * 0.1);
    return text;
}

// Splits unsigned tenths: 155 reads 15.5, and 95 is padded to " 9.5" so that the digits stay in
// column.
std::string moisture_line(std::uint16_t tenths) {
    char text[40];
    std::snprintf(text, sizeof text, "MOISTURE:    %2d.%1d %%", tenths / 10, tenths % 10);
    return text;
}

// Grain below 0 °F reads negative: its tenths carry the sign.
std::string temperature_line(std::int16_t tenths) {
    char text[40];
    // Division truncates towards zero, so -5 gives whole 0 and tenth 5. The minus sign is printed
    // apart because a whole part of 0 could not carry it.
    const int whole = std::abs(tenths / 10), tenth = std::abs(tenths % 10);
    std::snprintf(text, sizeof text, "TEMPERATURE: %s%d.%1d F", tenths < 0 ? "-" : "", whole, tenth);
    return text;
}

}  // namespace

ui::DialogHandler SensorCalibration::handler() {
    return {
        .init = [this](ui::Dialog& d) { init(d); },
        .command = [this](ui::Dialog& d, int id) { command(d, id); },
        .paint = [this](ui::Dialog& d, ui::Canvas& c) { paint(d, c); },
    };
}

void SensorCalibration::init(ui::Dialog& d) {
    open_.opened(Window::moisture_sensor_cal_dialog, d);
    // Both bytes of each offset are copied, which also drops steps left by an opening that was not
    // accepted.
    for (const Offset& o : kOffsets) {
        model_.requested_params.set(o.address, model_.dryer_status.get(o.address));
        model_.requested_params.set(o.address + 1u, model_.dryer_status.get(o.address + 1u));
    }
    centre_over(d, parent_rect(open_, Window::system_diagnostics_dialog));
    show_offsets(d);
}

void SensorCalibration::command(ui::Dialog& d, int id) {
    if (id == kAccept) return accept(d);
    if (id == kHelp) {
        prompter_.ask(
            "To properly calibrate either moisture\nsensor, take several samples of the grain "
            "over a\nperiod of time, average these values and calibrate\nthe sensors "
            "accordingly.  For example, if the dryer\nexiting moisture is reported to be 15.5%% "
            "on the\ndryer screen, and the averaged samples gave a\nvalue of 15.0%%, the "
            "calibration screen would\nbe used to enter -0.5%% into the dry moisture\ncalibration "
            "offset.  All other calibrations are\nmade similarly, including the temperatures.\n",
            "Moisture Sensor Calibration", ui::Buttons::ok_cancel, ui::Icon::none);
        return;
    }
    ByteArea& req = model_.requested_params;
    for (const Offset& o : kOffsets) {
        if (id != o.up && id != o.down) continue;
        const int value = req.s16be(o.address);
        int next = value;
        // At a limit the value stays put. One already beyond a limit can still be stepped back
        // towards the range.
        if (id == o.up && value < kHighest) next = value + 1;
        if (id == o.down && value > kLowest) next = value - 1;
        // The cast keeps the two's complement bits: -1 is stored as 0xFF, 0xFF.
        req.set_u16be(o.address, static_cast<std::uint16_t>(next));
        return show_offsets(d);
    }
}

void SensorCalibration::accept(ui::Dialog& d) {
    ByteArea& req = model_.requested_params;
    // Both bytes are compared, so a step up followed by a step down raises no flag. The values
    // themselves are already in place.
    for (const Offset& o : kOffsets)
        if (!req.equals(o.address, model_.dryer_status, o.address, 2)) (model_.pending.*o.flag).set();
    d.end(kAccept);
}

void SensorCalibration::paint(ui::Dialog& d, ui::Canvas& c) {
    const ByteArea& s = model_.dryer_status;
    c.fill_rect({0, 0, c.size().width, c.size().height}, kLightGrey);
    c.text("WET SENSOR", R(5, 0, 325, 25), kFont, ui::colors::black, kLine);
    c.text("DRY SENSOR", R(5, 130, 325, 155), kFont, ui::colors::black, kLine);
    c.text(moisture_line(s.u16be(frame::moisture_in.offset)), R(5, 25, 325, 50), kFont, kReading, kLine);
    c.text(temperature_line(s.s16be(frame::grain_temp_in.offset)), R(5, 50, 325, 75), kFont, kReading, kLine);
    c.text(moisture_line(s.u16be(frame::moisture_out.offset)), R(5, 155, 325, 180), kFont, kReading, kLine);
    c.text(temperature_line(s.s16be(frame::grain_temp_out.offset)), R(5, 180, 325, 205), kFont, kReading, kLine);
    // Setting a field asks for another paint, so only changes are set, after this one.
    QTimer::singleShot(0, d.client(), [this, &d] { show_offsets(d); });
}

void SensorCalibration::show_offsets(ui::Dialog& d) {
    for (const Offset& o : kOffsets) {
        const std::string text = offset_text(model_.requested_params.s16be(o.address));
        // Skipping equal text ends the cycle in which a paint schedules this method and a changed
        // field causes another paint.
        if (ui::control_text(d.client(), o.field) != text)
            ui::set_control_text(d.client(), o.field, text);
    }
}

}  // namespace orvane::service
