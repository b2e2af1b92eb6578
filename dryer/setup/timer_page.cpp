/*
 * Builds and paints four child windows that show the dryer's delay and run-on times, with a bitmap
 * button for each timer. Three tables drive it: kChildren places the windows, kButtons ties a
 * button to its window, its value position and the TimerEdit handed to the editor, and kLines
 * holds the fixed text. attach() has to run first, as it fills children_, which child() and
 * repaint() read. A click then goes from press() through edit_of() to the timer editor, while
 * paint() reads the confirmed values from dryer_status whenever a window is drawn.
 */
#include "dryer/setup/timer_page.h"

#include <cstdio>

#include "dryer/model/frame_layout.h"
#include "dryer/setup/page_parts.h"
#include "dryer/setup/system_font.h"
#include "platform/ui/controls.h"

namespace orvane {
namespace {

using namespace timer_page;
using namespace setup_font;
using Child = TimerPage::Child;

constexpr ui::Color kReloadLabel{0, 0, 255};
constexpr ui::Color kValue{255, 0, 0};
constexpr ui::Color kDefaultLine{176, 0, 255};
constexpr ui::Color kRangeLine{16, 0, 192};
constexpr ui::Color kPreviousLoad{17, 125, 10};
constexpr ui::Color kFace{0xC0, 0xC0, 0xC0};
// The width left between the two frame edges. The 314 is the width of the rectangles in kChildren,
// so a change there has to be made here too, or text rows no longer match the client area.
constexpr int kClientWidth = 314 - 2 * ui::ScreenWindow::kFrame;

struct ChildEntry {
    Child child;
    const char* class_name;
    const char* title;
    ui::Rect rect;
};
// Two columns and two rows: 0 + 314 leaves two pixels before the second column at 316, and 0 + 190
// leaves one before the second row at 191.
constexpr ChildEntry kChildren[] = {
    {Child::load_delay, "LOAD_DELAY_CHILD_WINDOW", " Load Startup Delay", {0, 0, 314, 190}},
    {Child::out_of_grain, "OUT_OF_GRAIN_CHILD_WINDOW", " Out of Grain Timer", {316, 0, 314, 190}},
    {Child::fan_delay, "FAN_DELAY_CHILD_WINDOW", " Fan Setup", {0, 191, 314, 190}},
    {Child::unload_delay, "UNLOAD_DELAY_CHILD_WINDOW", " Unload Cleanout Delay", {316, 191, 314, 190}},
};

struct TimerButton {
    int id;
    Child child;
    ui::Point at;
    int normal;
    int pressed;
    ui::Point value;  // "Reload Value" and the minutes and seconds rows below it
    // Its times stand as maximum, default, minimum: the load delay's {10, 0}, {2, 0}, {0, 30}
    // means at most 10 minutes, 2 minutes by default and at least 30 seconds.
    TimerEdit edit;
};
using P = PendingFlags;
// clang-format off
constexpr TimerButton kButtons[] = {
    {kLoadDelay, Child::load_delay, {3, 10}, 129, 128, {215, 10},
     {frame::load_startup_delay.offset, {10, 0}, {2, 0}, {0, 30}, &P::pending_load_startup_delay}},
    {kOutOfGrain, Child::out_of_grain, {3, 10}, 131, 130, {215, 10},
     {frame::out_of_grain_timer_setpoint.offset, {30, 0}, {8, 0}, {0, 0}, &P::pending_out_of_grain_timer}},
    {kFanStagger, Child::fan_delay, {3, 3}, 127, 126, {215, 3},
     {frame::fan_start_stagger.offset, {0, 25}, {0, 3}, {0, 1}, &P::pending_fan_start_stagger}},
    {kFanRunOn, Child::fan_delay, {3, 80}, 494, 495, {215, 80},
     {frame::fan_run_on_time.offset, {60, 0}, {0, 0}, {0, 0}, &P::pending_fan_run_on_time}},
    {kUnloadCleanout, Child::unload_delay, {3, 10}, 133, 132, {215, 10},
     {frame::unload_cleanout_delay.offset, {10, 0}, {1, 0}, {0, 0}, &P::pending_unload_cleanout_delay}},
};
// clang-format on

struct Line {
    // The bracketed default and range texts are plain literals, not worked out from kButtons, so
    // both tables have to change together.
    Child child;
    int x, y;
    ui::Color colour;
    const char* text;
};
// clang-format off
constexpr Line kLines[] = {
    {Child::load_delay, 5, 70, ui::colors::black, "Sets the minimum time delay between dryer calling"},
    {Child::load_delay, 5, 90, ui::colors::black, "for grain and the start of the load motor."},
    {Child::load_delay, 5, 125, kDefaultLine, "[Default = 2 Minute]"},
    {Child::load_delay, 5, 140, kRangeLine, "[Range is 30 Seconds to 10 Minutes]"},
    {Child::out_of_grain, 5, 100, ui::colors::black, "Sets maximum time allowed for dryer to fill."},
    {Child::out_of_grain, 5, 125, kDefaultLine, "[Default = 8 Minutes]"},
    {Child::out_of_grain, 5, 140, kRangeLine, "[Range is 0 to 30 Minutes]"},
    {Child::fan_delay, 5, 58, ui::colors::black, "Time delay between multiple fan startup"},
    {Child::fan_delay, 5, 135, ui::colors::black, "Time period fans will run after a shutdown"},
    {Child::unload_delay, 5, 70, ui::colors::black, "Sets the amount of time unload auger(s) run after"},
    {Child::unload_delay, 5, 90, ui::colors::black, "unload system is turned off."},
    {Child::unload_delay, 5, 125, kDefaultLine, "[Default = 1 Minute]"},
    {Child::unload_delay, 5, 140, kRangeLine, "[Range is 0 to 10 Minutes]"},
};
// clang-format on

void text(ui::Canvas& c, int x, int y, ui::Color colour, const std::string& s) {
    c.text(s, row(x, y, kClientWidth), kSystem, colour, kLeft);
}

// "Reload Value", then the confirmed minutes and seconds on the two rows below it.
void reload_value(ui::Canvas& c, ui::Point at, MinSec value) {
    const ui::Rect label{at.x, at.y, kClientWidth - at.x, kLine};
    c.fill_rect(label, kFace);
    c.text("Reload Value", label, kSystem, kReloadLabel, kLeft);
    char buf[32];
    // Zero padding keeps the rows a steady width: 2 minutes 5 seconds reads "002 Minutes" above
    // "05 Seconds".
    std::snprintf(buf, sizeof buf, "%03d Minutes", value.minutes);
    text(c, at.x, at.y + kLine, kValue, buf);
    std::snprintf(buf, sizeof buf, "%02d Seconds", value.seconds);
    text(c, at.x, at.y + 2 * kLine, kValue, buf);
}

}  // namespace

std::optional<TimerEdit> TimerPage::edit_of(int id) {
    for (const TimerButton& b : kButtons)
        if (b.id == id) return b.edit;
    return std::nullopt;
}

std::optional<TimerPage::Child> timer_child_of(Window w) {
    switch (w) {
        case Window::load_delay_child: return Child::load_delay;
        case Window::out_of_grain_child: return Child::out_of_grain;
        case Window::fan_delay_child: return Child::fan_delay;
        case Window::unload_delay_child: return Child::unload_delay;
        default: return std::nullopt;
    }
}

void TimerPage::attach(ui::ScreenWindow& page) {
    for (const ChildEntry& s : kChildren) {
        const Child child = s.child;
        // The enum value picks the slot, not the position in kChildren. Both callbacks keep
        // `this`, so the page object has to outlive its windows.
        children_[static_cast<std::size_t>(child)] = setup::add_child_window(
            page, s.class_name, s.title, s.rect, kFace,
            [this, child](ui::Canvas& c) { paint(child, c); }, [this](int id) { press(id); });
    }
    // Needs the loop above to be finished: child() is dereferenced without a null check, so the
    // slot must already be filled.
    for (const TimerButton& b : kButtons)
        setup::add_bitmap_button(child(b.child)->client(), b.id, {b.at.x, b.at.y, 200, 50},
                                 b.normal, b.pressed);
}

void TimerPage::press(int id) {
    if (const std::optional<TimerEdit> edit = edit_of(id))
        editor_.open(host_, ScreenId::timer_select, *edit);
}

void TimerPage::repaint(Child c) {
    if (ui::ScreenWindow* w = child(c)) w->request_repaint();
}

void TimerPage::paint(Child child, ui::Canvas& c) const {
    const ByteArea& s = model_.dryer_status;
    // The fan window matches two rows of the table, so it gets two value blocks, starting at y 3
    // and y 80.
    for (const TimerButton& b : kButtons)
        if (b.child == child) reload_value(c, b.value, s.min_sec(b.edit.address));
    for (const Line& l : kLines)
        if (l.child == child) text(c, l.x, l.y, l.colour, l.text);
    if (child != Child::out_of_grain) return;
    // The last load's time, or why there is none.
    if (s.bit(frame::switch_inputs.offset, 3)) {
        // With switch bit 3 set, this hint takes the place of the time, on the same two rows.
        text(c, 5, 60, kPreviousLoad, "Previous Load Timer is only");
        text(c, 5, 75, kPreviousLoad, "functional when load is in Auto");
        return;
    }
    // Loaded once, so that minutes and seconds come from the same value even if it changes
    // meanwhile: 135 gives "was 002 Minutes and 15 Seconds."
    const std::uint32_t seconds = model_.previous_load_seconds.load(std::memory_order_relaxed);
    char buf[64];
    std::snprintf(buf, sizeof buf, "was %03u Minutes and %02u Seconds.", seconds / 60, seconds % 60);
    text(c, 5, 60, kPreviousLoad, "Value for previous load operation");
    text(c, 5, 75, kPreviousLoad, buf);
}

}  // namespace orvane
