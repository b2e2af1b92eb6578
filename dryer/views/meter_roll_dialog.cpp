/*
 * Edits three metering-roll speeds in a working block of the requested values and shows them as
 * bar gauges. Opening copies the confirmed speeds into the block, the buttons change them there,
 * and accepting turns the differences into requests, while cancelling raises a restore flag. The
 * type byte in the confirmed status decides which bars and controls apply. Painting also changes
 * state: it consumes the switch mark left by the mode button, which can move the selection, and
 * under tracking it rewrites the high and low working speeds.
 */
#include "dryer/views/meter_roll_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "dryer/model/frame_layout.h"
#include "platform/ui/controls.h"

namespace orvane {
namespace {

using namespace meter_roll;
using ui::Color;
using ui::Rect;

// Takes two corners, whereas a braced Rect holds left, top, width and height; both forms are used
// below.
constexpr Rect R(int l, int t, int r, int b) {
    return Rect::from_corners(l, t, r, b);
}

// The type byte packs a type number in bits 0-2 with the option bits below: 0xC1 is type 1 with
// on/off operation and automatic control.
constexpr std::uint8_t kTypeBits = 0x07;
constexpr std::uint8_t kTracking = 0x20;   // 15 % tracking of the centre speed
constexpr std::uint8_t kOnOff = 0x40;      // on/off operation
constexpr std::uint8_t kAutomatic = 0x80;  // automatic control
// Masks the selection byte, and also the type byte in selection_adjust, where it keeps kTracking
// but drops kOnOff and kAutomatic.
constexpr std::uint8_t kSelectionBits = 0x3F;
constexpr int kMaxSpeed = 100;

constexpr Color kWindow{0xC0, 0xC0, 0xC0};
constexpr Color kSelected{255, 0, 0};
constexpr Color kBar{0, 0, 100};
constexpr Color kGreyBar{100, 100, 100};
constexpr Color kNumber{50, 0, 250};

// The values are both the stored selection and the index into kBars, so they must keep matching
// the order of its rows.
enum Speed : unsigned { low = 0, medium = 1, high = 2 };

struct BarPlace {
    int centre;
    int frame_left, frame_right;
    Rect number;
    std::uint16_t working;  // address of the working speed
};
// Rows follow Speed. The working addresses run the other way, from low at 162 down to high at 160,
// so take them from the row instead of adding the index to a base.
constexpr std::array<BarPlace, 3> kBars{{
    {60, 30, 130, R(15, 360, 145, 396), kLow},
    {185, 155, 255, R(140, 360, 270, 396), kMedium},
    {310, 280, 380, R(265, 360, 395, 396), kHigh},
}};

struct Scale {
    const char* text;
    int y;
};
// Each y is the top of a 16-pixel label set beside the bar height it names: 75 lies at 350 - 225 =
// 125, and the label from 115 has its middle at 123.
constexpr Scale kScale[] = {
    {"-100%", 42}, {"-75%", 115}, {"-50%", 190}, {"-25%", 265}, {"-0%", 340}};

constexpr const char* kAutomaticNote[] = {
    "NOTE:  The dryer has",      "entered automatic mode.", "No manual adjustments",
    "are allowed in this mode.", "To make adjustments,",    "switch to manual mode",
    "using the UNLOAD",          "selector switch.",
};

// The first corner is listed again at the end so that the line closes.
void closed_box(ui::Canvas& c, int l, int t, int r, int b) {
    const ui::Point corners[] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    c.polyline(corners, 2, ui::colors::black);
}

// Expects a value from 0 to 100 and draws 3 pixels per unit up from y 350, so 40 puts the top of
// the bar at 230. The number beneath shows ten times the value, here 400.
void draw_bar(ui::Canvas& c, Speed which, int value, bool selected, bool grey) {
    const BarPlace& b = kBars[which];
    closed_box(c, b.frame_left, 30, b.frame_right, 400);
    const int left = b.centre - 17;
    closed_box(c, left - 2, 48, left + 37, 352);
    const int top = 350 - 3 * value;
    // The two fills meet at top and together cover the whole trough, so a bar that has become
    // shorter leaves nothing of its old height behind.
    c.fill_rect(R(left, 50, left + 35, top), kWindow);
    // Grey takes precedence over the selection colour here, but the number below still turns red
    // when its bar is selected.
    c.fill_rect(R(left, top, left + 35, 350), grey ? kGreyBar : selected ? kSelected : kBar);
    char number[16];
    std::snprintf(number, sizeof number, "%3d", value * 10);
    c.text(number, b.number, {40, 900}, selected ? kSelected : kNumber,
           ui::align_center | ui::align_single_line);
    for (const Scale& s : kScale)
        c.text(s.text, {b.centre + 22, s.y, 52, 16}, {14, 400}, ui::colors::black,
               ui::align_left | ui::align_single_line);
}

void title(ui::Canvas& c, const char* text, int x, ui::Font font = {25, 900}) {
    c.text(text, {x, 2, 260, 28}, font, ui::colors::black, ui::align_left | ui::align_single_line);
}

void show_mode_controls(ui::Dialog& d, bool shown) {
    for (int id : {first_box, second_box, mode, mode_group})
        ui::show_control(d.client(), id, shown);
}

}  // namespace

// Each hook holds the shared pointer, so the object lives as long as the last of them. The model
// and the prompter are held by reference and must outlive the hooks.
ui::DialogHandler MeterRollDialog::handler(DryerModel& model, ui::Prompter& prompter) {
    auto self = std::make_shared<MeterRollDialog>(model, prompter);
    return {
        .init = [self](ui::Dialog& d) { self->init(d); },
        .command = [self](ui::Dialog& d, int id) { self->command(d, id); },
        .paint = [self](ui::Dialog& d, ui::Canvas& c) { self->paint(d, c); },
    };
}

// Reads the confirmed status and not the request. Until the status changes, a second press of the
// mode button therefore starts from the same byte and asks for the same result.
std::uint8_t MeterRollDialog::type_byte() const {
    return model_.dryer_status.get(frame::moisture_control_type.offset);
}

// Drops the top two bits and can return up to 63, so a caller must compare it with high before
// using it as an index.
unsigned MeterRollDialog::selection() const {
    return model_.requested_params.get(kSelection) & kSelectionBits;
}

// Without the switch input or on/off operation this is a toggle: low and high swap on each call
// and medium stays. An extra call therefore undoes the one before, which is why the callers limit
// when it runs.
void MeterRollDialog::selection_adjust() {
    const std::uint8_t type = type_byte();
    // Compares six bits, not just the three type bits: 0x81 gives 1 and passes, while 0x21 and
    // 0x09 leave the selection alone.
    if ((type & kSelectionBits) != 1) return;
    unsigned sel = selection();
    // The switch input comes before on/off operation, so type 0x41 with this bit set selects
    // medium, not high.
    if (model_.dryer_status.bit(frame::switch_inputs.offset, 1)) {
        sel = medium;
    } else if (type & kOnOff) {
        sel = high;
    } else if (sel == low) {
        sel = high;
    } else if (sel == high) {
        sel = low;
    }
    ByteArea& req = model_.requested_params;
    // Replaces the low six bits and keeps the top two: 0x80 with high selected becomes 0x82.
    req.set(kSelection, static_cast<std::uint8_t>((req.get(kSelection) & ~kSelectionBits) | sel));
}

void MeterRollDialog::init(ui::Dialog& d) {
    const ByteArea& s = model_.dryer_status;
    ByteArea& req = model_.requested_params;
    const std::uint8_t type = type_byte() & kTypeBits;
    req.set(kHigh, s.get(frame::meter_roll_speed_high.offset));
    // Types 4 and 5 keep their centre speed in another status field.
    req.set(kMedium, s.get(type == 4 || type == 5 ? frame::mc_setup_extra.offset
                                                  : frame::meter_roll_speed_med.offset));
    req.set(kLow, s.get(frame::meter_roll_speed_low.offset));
    // Drops a selection request left from before, so that after opening the flag stands for a
    // press of SELECT in this run.
    model_.pending.pending_meter_roll_select.clear();
    model_.pending.pending_meter_roll_mid_speed_init.set();

    const bool touch = model_.touch_screen_metering_speed.is_set();
    for (int id : {increase, decrease, select, speed_group})
        ui::enable_control(d.client(), id, touch);
    // Opening counts as one adjustment, so in two-speed operation a stored low selection opens as
    // high.
    if (touch) selection_adjust();

    // Sets the captions that stay fixed while the dialog is open. The mode caption of type 1
    // depends on the on/off bit, so paint sets it.
    switch (type) {
        case 3:
            show_mode_controls(d, false);
            break;
        case 1:
            ui::set_control_text(d.client(), first_box, "ON / OFF");
            ui::set_control_text(d.client(), second_box, "TWO SPEED");
            ui::show_control(d.client(), first_box, true);
            ui::show_control(d.client(), second_box, true);
            break;
        case 2:
            ui::set_control_text(d.client(), mode, "15% HI/LOW  TRACKING");
            ui::set_control_text(d.client(), first_box, "ON");
            ui::set_control_text(d.client(), second_box, "OFF");
            ui::show_control(d.client(), first_box, true);
            ui::show_control(d.client(), second_box, true);
            break;
        default:
            break;
    }
}

void MeterRollDialog::command(ui::Dialog& d, int id) {
    switch (id) {
        case increase:
            return step_selected(d, +1);
        case decrease:
            return step_selected(d, -1);
        case select:
            selection_adjust();
            model_.pending.pending_meter_roll_select.set();
            return d.request_repaint();
        case mode:
            return mode_button(d);
        case accept:
            return accept_and_close(d);
        case cancel:
            // The working block keeps the edited speeds here; putting them back is left to
            // whatever handles this flag.
            model_.pending.pending_meter_roll_speeds_restore.set();
            return d.end(cancel);
        default:
            return;
    }
}

void MeterRollDialog::step_selected(ui::Dialog& d, int delta) {
    const unsigned sel = selection();
    if (sel > high) return;  // no bar is selected
    const std::uint16_t k = kBars[sel].working;
    // The sum is an int, so 0 - 1 is clamped to 0 before the cast; as a byte it would wrap to 255.
    const int v = std::clamp(model_.requested_params.get(k) + delta, 0, kMaxSpeed);
    model_.requested_params.set(k, static_cast<std::uint8_t>(v));
    const BarPlace& b = kBars[sel];
    d.request_repaint(R(b.frame_left, 30, b.frame_right, 400));
}

// Builds the new type byte from the confirmed one. The status itself is not touched; the change
// goes out as a request, and the mark makes the next paint adjust the selection.
void MeterRollDialog::mode_button(ui::Dialog& d) {
    ByteArea& req = model_.requested_params;
    const std::uint16_t k = frame::moisture_control_type.offset;
    const std::uint8_t type_value = type_byte();
    // Starts the request from the confirmed byte, so any answer but yes sends the type unchanged.
    req.set(k, type_value);
    const std::uint8_t type = type_value & kTypeBits;
    if (type == 1) {
        // Flips the on/off bit alone: 0x81 becomes 0xC1, and 0xC1 becomes 0x81.
        req.set(k, static_cast<std::uint8_t>(type_value ^ kOnOff));
        model_.metering_switch_mark.set();
        model_.pending.pending_moisture_control_type.set();
        return;
    }
    if (type == 2) {
        // Asks only when switching tracking on, because paint then overwrites the high and low
        // speeds; switching it off loses nothing.
        if (!(type_value & kTracking)) {
            const std::string question =
                "Pressing YES will position the HI setpoint 15% above the center, and" +
                std::string(10, '\t') +
                "\nthe LOW 15% below the center.\n"
                "NOTE: THE PRESENT SETTINGS OF THE HI AND LOW SETPOINTS WILL BE LOST!";
            if (prompter_.ask(question, " SWITCH TO +/- 15% TRACKING OF CENTER",
                              ui::Buttons::yes_no_cancel, ui::Icon::question) == ui::Answer::yes) {
                req.set(k, static_cast<std::uint8_t>(type_value | kTracking));
                ui::check_control(d.client(), first_box, true);
                ui::check_control(d.client(), second_box, false);
            }
        } else {
            req.set(k, static_cast<std::uint8_t>(type_value & ~kTracking));
            ui::check_control(d.client(), first_box, false);
            ui::check_control(d.client(), second_box, true);
            model_.pending.pending_meter_roll_control.set();
        }
        d.request_repaint();
    }
    model_.metering_switch_mark.set();
    model_.pending.pending_moisture_control_type.set();
}

// Sends each speed that differs from its confirmed value, then closes. The comparison is made per
// speed, so one changed bar does not resend the others.
void MeterRollDialog::accept_and_close(ui::Dialog& d) {
    ByteArea& req = model_.requested_params;
    const ByteArea& s = model_.dryer_status;
    PendingFlags& p = model_.pending;
    if ((type_byte() & kTypeBits) == 2) {
        const std::uint16_t k = frame::control_flags.offset;
        // Sets bit 1 and keeps the other requested control flags as they are.
        req.set(k, static_cast<std::uint8_t>(req.get(k) | 0x02));
        p.pending_control_flags.set();
    }
    // The member pointer ties each speed to its own pending flag, so one loop can serve the three.
    struct Item {
        std::uint16_t working, confirmed;
        Flag PendingFlags::*flag;
    };
    static constexpr Item kItems[] = {
        {kHigh, frame::meter_roll_speed_high.offset, &PendingFlags::pending_meter_roll_speed_high},
        {kMedium, frame::meter_roll_speed_med.offset, &PendingFlags::pending_meter_roll_speed_med},
        {kLow, frame::meter_roll_speed_low.offset, &PendingFlags::pending_meter_roll_speed_low},
    };
    for (const Item& i : kItems) {
        const std::uint8_t v = req.get(i.working);
        if (v == s.get(i.confirmed)) continue;
        const std::uint8_t bytes[] = {v};
        model_.request(p.*i.flag, i.confirmed, bytes, 1);
    }
    if (model_.touch_screen_metering_speed.is_set()) {
        p.pending_meter_roll_speeds_to_control.set();
        // Copies the whole selection byte, top two bits included, straight into the status, unlike
        // the speeds, which go through a request.
        model_.dryer_status.set(frame::meter_roll_control.offset, req.get(kSelection));
    }
    d.end(accept);
}

// The branches are tried in order and the first match returns. The automatic cases of types 1 and
// 3 must come before the last branch, which accepts these types too.
void MeterRollDialog::paint(ui::Dialog& d, ui::Canvas& c) {
    const ui::Size size = c.size();
    c.fill_rect({0, 0, size.width, size.height}, kWindow);
    // Taking the mark clears it, so one press gives one adjustment however often the dialog is
    // painted. This must run before the selection is read below.
    if (model_.metering_switch_mark.take()) selection_adjust();

    const ByteArea& s = model_.dryer_status;
    ByteArea& req = model_.requested_params;
    const std::uint8_t type_value = type_byte();
    const std::uint8_t type = type_value & kTypeBits;
    const bool automatic = type_value & kAutomatic;
    const unsigned sel = selection();
    // Reads the block at each call, so the speeds written by the tracking branch show in the same
    // paint.
    auto working = [&req](Speed which) { return int{req.get(kBars[which].working)}; };

    if (type == 3 && automatic) {
        // In this mode the bar shows the confirmed medium speed in place of the working one, along
        // with the note.
        const bool board_drives = s.get(frame::metering_mode.offset) == 3;
        const int value =
            board_drives ? s.get(frame::meter_roll_speed_med.offset) : working(medium);
        title(c, "AUTOMATIC SPEED", 115);
        draw_bar(c, medium, value, sel == medium, s.get(frame::mc_learning_minutes.offset) == 0);
        if (board_drives) {
            int y = 60;
            for (const char* line : kAutomaticNote) {
                c.text(line, {262, y, 140, 18}, {14, 400}, ui::colors::black,
                       ui::align_left | ui::align_single_line);
                y += 18;
            }
        }
        return;
    }
    if (type == 1 && automatic) {
        const bool on_off = type_value & kOnOff;
        // Shows the controls again, since an earlier paint in manual mode may have hidden them.
        show_mode_controls(d, true);
        ui::set_control_text(d.client(), mode,
                             on_off ? "SELECT TWO SPEED OPERATION" : "SELECT\nON / OFF\nOPERATION");
        ui::check_control(d.client(), first_box, on_off);
        ui::check_control(d.client(), second_box, !on_off);
        if (on_off) {
            // At 285 the full-size title would run into the button column at 405.
            title(c, "HIGH SPEED", 285, {22, 900});
            draw_bar(c, high, working(high), sel == high, false);
        } else {
            title(c, "LOW SP", 40);
            title(c, "HIGH SP", 285);
            draw_bar(c, low, working(low), sel == low, false);
            draw_bar(c, high, working(high), sel == high, false);
        }
        return;
    }
    if (type == 2) {
        const bool tracking = type_value & kTracking;
        ui::check_control(d.client(), first_box, tracking);
        ui::check_control(d.client(), second_box, !tracking);
        if (tracking) {
            const int centre = working(medium);
            // Multiplies before dividing, and the division truncates: a centre of 90 gives 103,
            // capped at 100, for high and 76 for low. The low side needs no cap because it lies
            // below the centre.
            req.set(kHigh, static_cast<std::uint8_t>(std::min(centre * 115 / 100, kMaxSpeed)));
            req.set(kLow, static_cast<std::uint8_t>(centre * 85 / 100));
        }
        // Follows the box set just above, so the two derived bars turn grey while the centre bar
        // keeps its normal colours.
        const bool grey = ui::is_checked(d.client(), first_box);
        title(c, "LOW SP", 40);
        title(c, "MAIN SP", 165);
        title(c, "HIGH SP", 285);
        draw_bar(c, low, working(low), sel == low, grey);
        draw_bar(c, medium, working(medium), sel == medium, false);
        draw_bar(c, high, working(high), sel == high, grey);
        return;
    }
    const std::uint8_t mode_value = s.get(frame::drying_mode.offset);
    // Type 0 gets a bar only when the drying mode is odd; with an even mode just the background is
    // painted.
    if (type == 1 || type == 3 || type == 4 || type == 5 || (mode_value & 1)) {
        show_mode_controls(d, false);
        // The batch title is tested first, so it also replaces the type 4 title.
        if (mode_value == frame::kDryingBatch) {
            title(c, "BATCH", 168);
        } else if (type == 4) {
            title(c, "5 SPEED MED", 130);
        } else {
            title(c, "MANUAL SPEED", 125);
        }
        draw_bar(c, medium, working(medium), sel == medium, false);
    }
}

}  // namespace orvane
