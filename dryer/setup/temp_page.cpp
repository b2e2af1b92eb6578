/*
 * Shows the plenum and grain temperature setpoints in two child windows and opens the setpoint
 * editor for the button pressed. attach() has to come first: until it has built the windows,
 * showing a button or asking for a repaint has no effect. Each paint first arranges the buttons
 * from the drying mode, the dual plenum bit and the fan/heater count code, then writes the values
 * to match the buttons shown. A press looks up its target from the dryer status of that moment.
 * Nothing here writes to the model; changing a value is left to the editor.
 */
#include "dryer/setup/temp_page.h"

#include <algorithm>

#include "dryer/model/frame_layout.h"
#include "dryer/setup/page_parts.h"
#include "dryer/setup/system_font.h"
#include "platform/ui/controls.h"

namespace orvane {
namespace {

using namespace temp_page;
using namespace setup_font;
using Child = TempPage::Child;
using P = PendingFlags;

// Both the background given to the child windows and the fill behind each value, so the cleared
// box does not stand out.
constexpr ui::Color kFace{0xC0, 0xC0, 0xC0};
constexpr ui::Color kValue{0, 0, 255};
constexpr ui::Font kValueFont{30, 900};
// The outer width of the child windows less the frame on both sides. The 630 repeats the width in
// kChildren, and the two must change together.
constexpr int kPlenumClientWidth = 630 - 2 * ui::ScreenWindow::kFrame;
constexpr int kGrainClientWidth = kPlenumClientWidth;

constexpr std::uint8_t kDualPlenum = 0x02;  // batch_options bit 1

struct ChildEntry {
    Child child;
    const char* class_name;
    const char* title;
    ui::Rect rect;
};
// The windows are stacked: the plenum window is 240 high and the grain window starts at y = 240.
constexpr ChildEntry kChildren[] = {
    {Child::plenum, "PLENUM_SETPOINT_CHILD_WINDOW",
     " Plenum Temperature Setpoint Adjustment (Range = 50 to 250 F -> 10 to 120 C)",
     {0, 0, 630, 240}},
    {Child::grain, "GRAIN_TEMP_SETPOINT_CHILD_WINDOW",
     " Grain Temperature Setpoint Adjustment (Range = 50 to 150 F -> 10 to 71 C)",
     {0, 240, 630, 150}},
};

// Some buttons share a rectangle and must not be shown together: kPlenum2 with kDualPlenum1,
// kPlenum1 with kPlenum1Second, kPlenum5 with kDualPlenum2, and kPlenum4 with kPlenum2Second.
// arrange_buttons hides one set whenever it shows the other.
struct Button {
    int id;
    Child child;
    ui::Rect rect;
    int normal;
    int pressed;
};
// clang-format off
constexpr Button kButtons[] = {
    {kPlenum1, Child::plenum, {3, 135, 180, 50}, 115, 114},
    {kPlenum2, Child::plenum, {3, 70, 180, 50}, 117, 116},
    {kPlenum3, Child::plenum, {3, 5, 180, 50}, 119, 118},
    {kPlenum4, Child::plenum, {323, 135, 180, 50}, 121, 120},
    {kPlenum5, Child::plenum, {323, 70, 180, 50}, 123, 122},
    {kPlenum6, Child::plenum, {323, 5, 180, 50}, 125, 124},
    {kDualPlenum1, Child::plenum, {3, 70, 180, 50}, 474, 473},
    {kPlenum1Second, Child::plenum, {3, 135, 180, 50}, 472, 471},
    {kDualPlenum2, Child::plenum, {323, 70, 180, 50}, 478, 477},
    {kPlenum2Second, Child::plenum, {323, 135, 180, 50}, 476, 475},
    {kGrain, Child::grain, {3, 35, 200, 50}, 135, 134},
    {kGrainUpper, Child::grain, {3, 25, 127, 25}, 466, 465},
    {kGrainLower, Child::grain, {3, 75, 127, 25}, 468, 467},
};
// clang-format on

// The plenum buttons by plenum number, with the fan/heater count code each needs.
struct PlenumButton {
    int id;
    unsigned plenum;
    // The lowest code that has this plenum. Codes 0 to 3 stand for one to four plenums, and code 4
    // brings both the fifth and the sixth.
    unsigned needs_code;
};
constexpr PlenumButton kPlenums[] = {
    {kPlenum1, 1, 0}, {kPlenum2, 2, 1}, {kPlenum3, 3, 2},
    {kPlenum4, 4, 3}, {kPlenum5, 5, 4}, {kPlenum6, 6, 4},
};

// First and second plenum setpoints share these numbers. The limits 50 and 250 are in Fahrenheit,
// as in the window title.
constexpr SetpointTarget plenum_target(std::uint16_t address, Flag PendingFlags::*flag) {
    return {address, flag, 250, 50, 180};
}
// In each target the address and the flag must belong to the same setpoint, or an edit would mark
// a different value as pending.
constexpr SetpointTarget kGrainTarget{frame::grain_temp_setpoint.offset,
                                      &P::pending_grain_temp_setpoint, 160, 50, 105};
constexpr SetpointTarget kUpperTarget{frame::grain_temp_upper_setpoint.offset,
                                      &P::pending_grain_temp_upper_setpoint, 180, 50, 120};
constexpr SetpointTarget kLowerTarget{frame::grain_temp_lower_setpoint.offset,
                                      &P::pending_grain_temp_lower_setpoint, 180, 50, 105};

// Indexed by plenum number less one, so the order must follow the plenum numbers.
constexpr Flag PendingFlags::*kPlenumFlags[6] = {
    &P::pending_plenum_setpoint_1, &P::pending_plenum_setpoint_2, &P::pending_plenum_setpoint_3,
    &P::pending_plenum_setpoint_4, &P::pending_plenum_setpoint_5, &P::pending_plenum_setpoint_6};

// The byte offset in the dryer status of a plenum's setpoint, with plenums counted from 1. The
// same address serves for painting the value and for editing it.
std::uint16_t plenum_address(unsigned plenum) {
    return frame::plenum_setpoint.at(frame::plenum_index(plenum));
}
std::uint16_t second_address(unsigned plenum) {
    return frame::plenum_second_setpoint.at(frame::plenum_second_index(plenum));
}

}  // namespace

// Tells which of the two child windows a decoder window stands for; a window of another page gives
// nullopt.
std::optional<TempPage::Child> temp_child_of(Window w) {
    switch (w) {
        case Window::plenum_setpoint_child: return Child::plenum;
        case Window::grain_temp_setpoint_child: return Child::grain;
        default: return std::nullopt;
    }
}

// Builds the child windows before the buttons, since each button is placed in the client of its
// child window. The callbacks keep a pointer to this page object, so it must outlive the windows.
void TempPage::attach(ui::ScreenWindow& page) {
    for (const ChildEntry& s : kChildren) {
        const Child child = s.child;
        children_[static_cast<std::size_t>(child)] = setup::add_child_window(
            page, s.class_name, s.title, s.rect, kFace,
            [this, child](ui::Canvas& c) { paint(child, c); }, [this](int id) { press(id); });
    }
    for (const Button& b : kButtons) {
        // Until the first paint decides: the single setpoints of a one fan/heater dryer.
        setup::add_bitmap_button(child(b.child)->client(), b.id, b.rect, b.normal, b.pressed,
                                 b.id != kPlenum1 && b.id != kGrain);
    }
}

void TempPage::show(Child c, int id, bool on) {
    if (ui::ScreenWindow* w = child(c)) ui::show_control(w->client(), id, on);
}

// Asks for the button's own hidden state, not whether it can be seen on screen. A Qt widget whose
// parent is hidden is not visible, so isVisible() would make the layout look wrong while the page
// is off screen. A missing window or button counts as not shown.
bool TempPage::shown(Child c, int id) const {
    ui::ScreenWindow* w = child(c);
    QWidget* b = w ? ui::find_control(w->client(), id) : nullptr;
    return b != nullptr && !b->isHidden();
}

void TempPage::arrange_buttons() {
    const ByteArea& s = model_.dryer_status;
    const std::uint8_t mode = s.get(frame::drying_mode.offset);
    const unsigned code = s.get(frame::fan_heater_count_code.offset);
    const bool dual = s.get(frame::batch_options.offset) & kDualPlenum;
    // Continuous drying uses the single setpoints whatever the dual bit says; the bit counts in
    // batch mode alone.
    if (mode == frame::kDryingContinuous || (mode == frame::kDryingBatch && !dual)) {
        for (int id : {kDualPlenum1, kPlenum1Second, kDualPlenum2, kPlenum2Second})
            show(Child::plenum, id, false);
        // Plenum 1 is there on every dryer. With code 2 this shows plenums 1, 2 and 3; with code 4
        // it shows all six.
        for (const PlenumButton& p : kPlenums)
            show(Child::plenum, p.id, p.plenum == 1 || (p.plenum <= 4 ? code >= p.needs_code : code == 4));
    } else if (mode == frame::kDryingBatch) {
        for (const PlenumButton& p : kPlenums) show(Child::plenum, p.id, false);
        show(Child::plenum, kDualPlenum1, true);
        show(Child::plenum, kPlenum1Second, true);
        // The second pair needs a second fan/heater, which is code 1 or higher.
        show(Child::plenum, kDualPlenum2, code >= 1);
        show(Child::plenum, kPlenum2Second, code >= 1);
    }
    // Any other drying mode keeps the buttons it had.

    const bool two_grain = mode == frame::kDryingBatch && dual;
    // Unlike the plenum buttons, these are set in every drying mode, so either the upper and lower
    // pair or the single button is showing after each call.
    show(Child::grain, kGrainUpper, two_grain);
    show(Child::grain, kGrainLower, two_grain);
    show(Child::grain, kGrain, !two_grain);
}

std::optional<SetpointTarget> TempPage::target_of(int id) const {
    const ByteArea& s = model_.dryer_status;
    const unsigned code = s.get(frame::fan_heater_count_code.offset);
    // Found by id alone, without asking whether the button is shown; the count code decides
    // whether the plenum exists.
    for (const PlenumButton& p : kPlenums) {
        if (p.id != id) continue;
        if (code < p.needs_code) return std::nullopt;  // a plenum this dryer does not have
        return plenum_target(plenum_address(p.plenum), kPlenumFlags[p.plenum - 1]);
    }
    switch (id) {
        // The first setpoint of a dual plenum is the same stored value as the single setpoint, so
        // kDualPlenum1 and kPlenum1 edit one address. The second setpoint has an address and a
        // flag of its own.
        case kDualPlenum1:
            return plenum_target(plenum_address(1), &P::pending_plenum_setpoint_1);
        case kPlenum1Second:
            return plenum_target(second_address(1), &P::pending_plenum_second_setpoint_1);
        case kDualPlenum2:
            if (code < 1) return std::nullopt;
            return plenum_target(plenum_address(2), &P::pending_plenum_setpoint_2);
        case kPlenum2Second:
            if (code < 1) return std::nullopt;
            return plenum_target(second_address(2), &P::pending_plenum_second_setpoint_2);
        case kGrain:
            // Drying mode 3 holds the grain between two setpoints; this button sets the upper.
            return s.get(frame::drying_mode.offset) == 3 ? kUpperTarget : kGrainTarget;
        case kGrainUpper: return kUpperTarget;
        case kGrainLower: return kLowerTarget;
        default: return std::nullopt;
    }
}

void TempPage::press(int id) {
    if (const std::optional<SetpointTarget> t = target_of(id))
        editor_.open(host_, ScreenId::temp_select, *t);
}

void TempPage::repaint(Child c) {
    if (ui::ScreenWindow* w = child(c)) w->request_repaint();
}

// The buttons are arranged before anything is drawn, because the layout below is chosen by asking
// which buttons are shown.
void TempPage::paint(Child child, ui::Canvas& c) {
    arrange_buttons();
    const ByteArea& s = model_.dryer_status;
    const bool celsius = model_.display_celsius.is_set();
    const int width = child == Child::plenum ? kPlenumClientWidth : kGrainClientWidth;
    // Plenum values sit between the button columns; grain values left of the explanations.
    const int room = child == Child::plenum ? 140 : 110;
    // Setpoints are held in Fahrenheit as signed 16-bit little-endian numbers; Celsius is worked
    // out for display and never stored.
    auto value = [&](std::uint16_t address, int x, int y) {
        int v = s.s16le(address);
        if (celsius) v = fahrenheit_to_celsius(static_cast<std::int16_t>(v));
        // The box ends at the client's edge or after `room`, whichever comes first. A plenum value
        // at x = 180 ends at 320, just before the right-hand buttons at 323, while one at x = 500
        // would reach 640 and is cut to the client. A grain value at 200 ends at 310, where the
        // leftmost explanation begins.
        const ui::Rect r{x, y, std::min(width, x + room) - x, kValueFont.height};
        // Clears the old digits first; otherwise a change from 100 to 99 would leave parts of the
        // old number behind.
        c.fill_rect(r, kFace);
        c.text(temperature_text(v, celsius, false), r, kValueFont, kValue, kLeft);
    };

    if (child == Child::plenum) {
        const unsigned code = s.get(frame::fan_heater_count_code.offset);
        // Beside the buttons shown: plenums 3-6 with single setpoints only; plenums 1 and 2
        // as their buttons stand, also in a drying mode that keeps them as they were.
        const bool dual = shown(Child::plenum, kDualPlenum1);
        if (!dual) {
            // These tests on the code repeat the conditions in arrange_buttons, so that no value
            // stands without its button. Each value is drawn 5 below the top of its button, as 75
            // is for a button at 70.
            if (code == 4) {
                value(plenum_address(6), 500, 10);
                value(plenum_address(5), 500, 75);
            }
            if (code > 2) value(plenum_address(4), 500, 140);
            if (code > 1) value(plenum_address(3), 180, 10);
        }
        if (code > 0) {
            // Plenum 2 moves to the right column in the dual layout, leaving the left one to the
            // two setpoints of plenum 1.
            if (dual) {
                value(plenum_address(2), 500, 75);
                value(second_address(2), 500, 140);
            } else {
                value(plenum_address(2), 180, 75);
            }
        }
        if (dual) {
            value(plenum_address(1), 180, 75);
            value(second_address(1), 180, 140);
        } else {
            value(plenum_address(1), 180, 140);
        }
        return;
    }

    if (shown(Child::grain, kGrainUpper)) {
        value(frame::grain_temp_upper_setpoint.offset, 200, 25);
        value(frame::grain_temp_lower_setpoint.offset, 200, 75);
    } else {
        // target_of gives a target for kGrain in every drying mode, so it can be dereferenced
        // unchecked. Going through it shows the very setpoint that the button edits, which is the
        // upper one in mode 3.
        value(target_of(kGrain)->address, 200, 42);
    }
    c.text("Increase temperature setpoint to decrease moisture", row(320, 30, width), kSystem,
           ui::colors::black, kLeft);
    if (celsius) {
        c.text("EACH 2.5 DEGREE CHANGE IN TEMPERATURE", row(320, 65, width), kSystem,
               ui::colors::red, kLeft);
        c.text("SETPOINT IS EQUAL TO 1 POINT CHANGE", row(330, 80, width), kSystem,
               ui::colors::red, kLeft);
        c.text("IN MOISTURE", row(405, 95, width), kSystem, ui::colors::red, kLeft);
    } else {
        c.text("EACH 5 DEGREE CHANGE IN TEMPERATURE SETPOINT", row(310, 65, width), kSystem,
               ui::colors::red, kLeft);
        c.text("IS EQUAL TO 1 POINT CHANGE IN MOISTURE", row(330, 80, width), kSystem,
               ui::colors::red, kLeft);
    }
}

}  // namespace orvane
