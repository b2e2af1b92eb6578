/*
 * Lets the operator tune two pairs of moisture or temperature bands around a setpoint, with a roll
 * speed step for each pair. The values being edited live in the model's requested parameters, not
 * in the class: a button reads them, passes them through one of the pure band or step functions,
 * writes the result back and redraws the texts. The class itself holds just the selected pair and
 * the open dialog. init has to run first, because it loads the bytes and the scheme that the
 * limits and units depend on. ACCEPT then hands the four bytes over for sending.
 */
#include "dryer/setup/bracketed_setup.h"

#include <cstdio>

#include "dryer/model/frame_layout.h"
#include "dryer/setup/continuous_flow.h"
#include "dryer/setup/setup_dialog.h"
#include "platform/ui/controls.h"

namespace orvane {
namespace {

using namespace bracketed;

// The control type byte; its low three bits tell which scheme is in force.
constexpr std::uint16_t kType = frame::moisture_control_type.offset;
// First of four consecutive bytes: outer band, inner band, outer step, inner step. requested(),
// set_requested() and kFlags all rely on this order.
constexpr std::uint16_t kOuterBandAt = frame::mc_setup.at(0);

// Entry i is the flag for the byte at kOuterBandAt + i, so the two orders must stay in step.
constexpr Flag PendingFlags::*kFlags[4] = {
    &PendingFlags::pending_mc_setup_226, &PendingFlags::pending_mc_setup_227,
    &PendingFlags::pending_mc_setup_228, &PendingFlags::pending_mc_setup_229};

// Rows of the outer and of the inner pair, and the columns the frame spans.
constexpr ui::Rect kOuterRows[2] = {ui::Rect::from_corners(151, 42, 330, 62),
                                    ui::Rect::from_corners(151, 152, 330, 172)};
// Must have as many rectangles as kOuterRows: paint picks between the two arrays with ?:, which
// needs the same array type on both sides.
constexpr ui::Rect kInnerRows[2] = {ui::Rect::from_corners(151, 67, 330, 87),
                                    ui::Rect::from_corners(151, 127, 330, 147)};

// Pictures with a single number ignore b. Text beyond 31 characters would be cut off, not overrun
// the buffer.
std::string format(const char* picture, int a, int b = 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, picture, a, b);
    return buf;
}

}  // namespace

// The outer band stops at 30 (3.0 points) for moisture or 5 degrees for temperature. The inner one
// stops at 6 or 2, or earlier at the outer band: with moisture bands of 4 and 4, the inner stays
// at 4 until the outer is raised. At a limit the brackets come back unchanged.
Brackets band_up(Brackets b, BracketPair pair, bool moisture) {
    if (pair == BracketPair::outer) {
        if (b.outer_band < (moisture ? 30 : 5)) ++b.outer_band;
    } else if (b.inner_band < b.outer_band && b.inner_band < (moisture ? 6 : 2)) {
        ++b.inner_band;
    }
    return b;
}

// The mirror of band_up: the outer band cannot drop below the inner one, nor below 3 (moisture) or
// 2 (temperature). With 6 and 6 the inner band has to come down first. The inner band stops at 1,
// so it never reaches zero.
Brackets band_down(Brackets b, BracketPair pair, bool moisture) {
    if (pair == BracketPair::outer) {
        if (b.outer_band > b.inner_band && b.outer_band > (moisture ? 3 : 2)) --b.outer_band;
    } else if (b.inner_band > 1) {
        --b.inner_band;
    }
    return b;
}

Brackets step_up(Brackets b, BracketPair pair) {
    if (pair == BracketPair::outer) {
        if (b.outer_step < 30) ++b.outer_step;
    } else if (b.inner_step <= b.outer_step && b.inner_step < 10) {
        ++b.inner_step;
    }
    return b;
}

// The outer step keeps at least one unit above the inner step and does not go below 3. With outer
// 5 and inner 3 it drops to 4, and then stays there because 4 is not more than 3 + 1.
Brackets step_down(Brackets b, BracketPair pair) {
    if (pair == BracketPair::outer) {
        if (b.outer_step > b.inner_step + 1 && b.outer_step > 3) --b.outer_step;
    } else if (b.inner_step > 1) {
        --b.inner_step;
    }
    return b;
}

// For moisture this gives bands of 0.6 and 0.3 points, for temperature 3 and 1 degrees; the steps
// are 6 and 3 in both, shown as 60 and 30.
Brackets bracket_defaults(bool moisture) {
    return moisture ? Brackets{6, 3, 6, 3} : Brackets{3, 1, 6, 3};
}

BracketTexts bracket_texts(const Brackets& b, bool moisture, int setpoint, int base, int medium) {
    BracketTexts t;
    // Mirrors the two pairs into four rows from top to bottom, so that index i means the same row
    // in every array below.
    const int bands[4] = {b.outer_band, b.inner_band, b.inner_band, b.outer_band};
    const int steps[4] = {b.outer_step, b.inner_step, b.inner_step, b.outer_step};
    if (moisture) {
        // Splits tenths without floating point: 155 becomes "15.5 %", and a band of 6 becomes
        // "+0.6 %".
        t.setpoint = format("%d.%d %%", setpoint / 10, setpoint % 10);
        for (int i = 0; i < 4; ++i)
            t.bands[i] =
                format(i < 2 ? "+%01d.%d %%" : "-%01d.%d %%", bands[i] / 10, bands[i] % 10);
    } else {
        // The "F" is a separate literal because it is also a hex digit: written directly after
        // \xB0 it would be taken as part of the escape.
        t.setpoint = format(
            "%d \xC2\xB0"
            "F",
            setpoint);
        for (int i = 0; i < 4; ++i)
            t.bands[i] = format(i < 2 ? "+%01d \xC2\xB0"
                                        "F"
                                      : "-%01d \xC2\xB0"
                                        "F",
                                bands[i]);
    }
    // Speeds and steps are held in tens, hence the factor of ten here and in the rows below.
    t.base = format("%d", base * 10);
    for (int i = 0; i < 4; ++i) {
        // Moisture above the setpoint slows the rolls; grain hotter than the setpoint speeds
        // them up.
        const bool slower = moisture ? i < 2 : i >= 2;
        t.offsets[i] = format(slower ? "-%d" : "+%d", steps[i] * 10);
        // A slower speed is never shown below 0: neither when the step passes the medium speed
        // nor when it passes the base speed the row is worked out from.
        const bool floor = steps[i] > medium || steps[i] > base;
        // With base 80, medium 40 and step 6, the slower rows show 740 and the faster ones 860.
        // With medium 5 the slower rows show 0, since 6 is more than 5.
        const int actual = slower ? (floor ? 0 : base - steps[i]) : base + steps[i];
        t.actuals[i] = format("%d", actual * 10);
    }
    return t;
}

// The callbacks capture this, so the object has to outlive the dialog that uses them.
ui::DialogHandler BracketedSetup::handler() {
    return {
        .init = [this](ui::Dialog& d) { init(d); },
        .command = [this](ui::Dialog& d, int id) { command(d, id); },
        .paint = [this](ui::Dialog&, ui::Canvas& c) { paint(c); },
    };
}

Brackets BracketedSetup::requested() const {
    const ByteArea& r = model_.requested_params;
    return {r.get(kOuterBandAt), r.get(kOuterBandAt + 1), r.get(kOuterBandAt + 2),
            r.get(kOuterBandAt + 3)};
}

// Raises no pending flag; the flags are handed over in init and on ACCEPT.
void BracketedSetup::set_requested(Brackets b) {
    ByteArea& r = model_.requested_params;
    r.set(kOuterBandAt, b.outer_band);
    r.set(kOuterBandAt + 1, b.inner_band);
    r.set(kOuterBandAt + 2, b.outer_step);
    r.set(kOuterBandAt + 3, b.inner_step);
}

// Masks off the upper bits, which do not belong to the scheme number. Any other scheme gets the
// temperature units and limits.
bool BracketedSetup::moisture_scheme() const {
    return (model_.requested_params.get(kType) & 0x07) == scheme::kMoistureFiveSpeed;
}

void BracketedSetup::init(ui::Dialog& d) {
    for (std::uint16_t i = 0; i < 4; ++i)
        setup::start_from_confirmed(model_, static_cast<std::uint16_t>(kOuterBandAt + i), 1,
                                    model_.pending.*kFlags[i]);
    // Needed before show_state, which takes the scheme from this byte to choose units and
    // setpoint.
    setup::start_from_confirmed(model_, kType, 1, model_.pending.pending_moisture_control_type);
    selected_ = BracketPair::outer;
    open_ = &d;
    const bool temperature_heading =
        (model_.requested_params.get(kType) & 0x07) == scheme::kTemperatureFiveSpeed;
    ui::set_control_text(d.client(), kColumnHeading,
                         temperature_heading ? "TEMPERATURE" : "MOISTURE");
    show_state(d);
}

// Combines two sources: the brackets come from the requested parameters, while setpoint and speeds
// come from the dryer's status. The texts can therefore change without a button being pressed.
void BracketedSetup::show_state(ui::Dialog& d) {
    const ByteArea& s = model_.dryer_status;
    const bool moisture = moisture_scheme();
    // The two setpoints are stored differently: moisture is unsigned with the high byte first,
    // grain temperature signed with the low byte first. Exchanging the readers would swap the
    // bytes.
    const int setpoint = moisture ? s.u16be(frame::moisture_setpoint.offset)
                                  : s.s16le(frame::grain_temp_setpoint.offset);
    const BracketTexts t =
        bracket_texts(requested(), moisture, setpoint, s.get(frame::mc_setup_extra.offset),
                      s.get(frame::meter_roll_speed_med.offset));
    QWidget* c = d.client();
    ui::set_control_text(c, kSetpoint, t.setpoint);
    // Same top to bottom order as the rows bracket_texts fills.
    const int bands[4] = {kOuterAbove, kInnerAbove, kInnerBelow, kOuterBelow};
    for (int i = 0; i < 4; ++i) {
        ui::set_control_text(c, bands[i], t.bands[i]);
        ui::set_control_text(c, kOffsets[i], t.offsets[i]);
        ui::set_control_text(c, kActuals[i], t.actuals[i]);
    }
    ui::set_control_text(c, kBaseSpeed, t.base);
}

// open_ is a QPointer, so it is null before the first init and again once the dialog has been
// destroyed.
void BracketedSetup::refresh() {
    setup::refresh(open_, *this);
}

void BracketedSetup::paint(ui::Canvas& c) const {
    for (const ui::Rect& r : selected_ == BracketPair::outer ? kOuterRows : kInnerRows) {
        // The fifth point repeats the first to close the frame.
        const ui::Point corners[5] = {{r.left, r.top},
                                      {r.right(), r.top},
                                      {r.right(), r.bottom()},
                                      {r.left, r.bottom()},
                                      {r.left, r.top}};
        c.polyline(corners, kFramePen, kFrameColour);
    }
}

void BracketedSetup::command(ui::Dialog& d, int id) {
    const Brackets b = requested();
    const bool moisture = moisture_scheme();
    switch (id) {
        // Selecting moves the frame but changes no value, so a repaint is enough and show_state is
        // skipped.
        case kSelect:
            selected_ = selected_ == BracketPair::outer ? BracketPair::inner : BracketPair::outer;
            d.request_repaint();
            return;
        case kBandUp:
            set_requested(band_up(b, selected_, moisture));
            break;
        case kBandDown:
            set_requested(band_down(b, selected_, moisture));
            break;
        case kStepUp:
            set_requested(step_up(b, selected_));
            break;
        case kStepDown:
            set_requested(step_down(b, selected_));
            break;
        // Replaces both pairs, whichever one is selected.
        case kDefaults:
            set_requested(bracket_defaults(moisture));
            break;
        // The values are already in the requested parameters, so what remains is to hand over each
        // byte with its own flag.
        case kAccept:
            for (std::uint16_t i = 0; i < 4; ++i)
                setup::request_if_changed(model_, static_cast<std::uint16_t>(kOuterBandAt + i), 1,
                                          model_.pending.*kFlags[i]);
            return d.end(kAccept);
        default:
            return;
    }
    show_state(d);
}

}  // namespace orvane
