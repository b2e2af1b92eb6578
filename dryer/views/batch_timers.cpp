/*
 * Draws the batch timers as three coloured columns and supplies the edit limits for the window's
 * buttons. Painting reads setpoints and remaining times straight from the model's status area and
 * keeps nothing between paints. One option bit decides whether the first column holds a single
 * heat timer or two stacked ones; the other two columns keep their layout either way. The button
 * lookup is a fixed table, independent of painting.
 */
#include "dryer/views/batch_timers.h"

#include <cstdio>
#include <string>

#include "dryer/model/frame_layout.h"
#include "dryer/shell/screens.h"

namespace orvane {
namespace {

using ui::Font;
using ui::Rect;

// Takes edges, not a size: R(126, 0, 259, 20) is 133 wide and 20 high.
constexpr Rect R(int l, int t, int r, int b) {
    return Rect::from_corners(l, t, r, b);
}

constexpr ui::Color kHeat{200, 200, 0};
// The nearest blue to the column's own that reads on black (3:1) in the setpoint's small type.
constexpr ui::Color kCool{0, 60, 250};
constexpr ui::Color kUnload{0, 250, 0};
constexpr ui::Color kDivider{150, 150, 150};

constexpr unsigned kCentre = ui::align_center | ui::align_single_line;
constexpr unsigned kRight = ui::align_right | ui::align_single_line;
constexpr unsigned kLeft = ui::align_left | ui::align_single_line;

// Compared with the low three bits of the control type only, so 0x86 matches as well as 0x06.
constexpr std::uint8_t kAveragingType = 6;

// Two digits are a minimum width, so 5 minutes gives "05 Min 00 Sec" and 200 gives "200 Min 00
// Sec".
std::string setpoint_text(MinSec t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d Min %02d Sec", t.minutes, t.seconds);
    return buf;
}

std::string two_digits(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02u", v);
    return buf;
}

// Minutes are right-aligned and seconds left-aligned, so the two stay next to each other however
// many digits the minutes have. Only the seconds are padded: 7 minutes 5 seconds shows as 7 and
// 05.
void running_time(ui::Canvas& c, MinSec t, Rect minutes, Font minutes_font, Rect seconds,
                  Font seconds_font, ui::Color color) {
    c.text(std::to_string(t.minutes), minutes, minutes_font, color, kRight);
    c.text(two_digits(t.seconds), seconds, seconds_font, color, kLeft);
}

}  // namespace

// The dry and HI-HEAT buttons edit the same setpoint under the same pending flag, so their two
// rows must stay alike. The three pairs in a row are maximum, default and minimum, in the order of
// the struct's fields.
std::optional<BatchTimerEdit> batch_timer_edit(int button) {
    using P = PendingFlags;
    // clang-format off
    static constexpr BatchTimerEdit kEdits[] = {
        {cmd::batch_dry, frame::hi_heat_timer_setpoint.offset, {200, 0}, {60, 0}, {0, 0}, &P::pending_hi_heat_timer_setpoint},
        {cmd::batch_hi_heat, frame::hi_heat_timer_setpoint.offset, {200, 0}, {60, 0}, {0, 0}, &P::pending_hi_heat_timer_setpoint},
        {cmd::batch_lo_heat, frame::lo_heat_timer_setpoint.offset, {200, 0}, {60, 0}, {0, 0}, &P::pending_lo_heat_timer_setpoint},
        {cmd::batch_cool, frame::cool_timer_setpoint.offset, {60, 0}, {20, 0}, {0, 0}, &P::pending_cool_timer_setpoint},
        {cmd::batch_unload, frame::unload_timer_setpoint.offset, {60, 0}, {10, 0}, {0, 0}, &P::pending_unload_timer_setpoint},
    };
    // clang-format on
    for (const BatchTimerEdit& e : kEdits)
        if (e.button == button) return e;
    return std::nullopt;
}

void BatchTimers::paint(ui::Canvas& c) const {
    // Calling an empty std::function would throw, so a window built without the callback skips
    // this step.
    if (arrange_buttons_) arrange_buttons_();
    const ByteArea& s = model_.dryer_status;
    const bool two_stages = s.bit(frame::batch_options.offset, 1);
    const Font setpoint_font{18, 300};
    const Font big{66, 900};
    const Font medium{32, 900};
    const Font small{20, 900};

    c.text(setpoint_text(s.min_sec(frame::hi_heat_timer_setpoint.offset)), R(0, 0, 126, 20),
           setpoint_font, kHeat, kCentre);
    c.text(setpoint_text(s.min_sec(frame::cool_timer_setpoint.offset)), R(126, 0, 259, 20),
           setpoint_font, kCool, kCentre);
    c.text(setpoint_text(s.min_sec(frame::unload_timer_setpoint.offset)), R(259, 0, 400, 20),
           setpoint_font, kUnload, kCentre);

    // Single-stage drying runs on the HI-HEAT timer too, so both branches below need this value.
    const MinSec hi = s.min_sec(frame::hi_heat_timer_remaining.offset);
    if (two_stages) {
        running_time(c, hi, R(0, 20, 70, 60), medium, R(75, 30, 150, 60), small, kHeat);
        c.text(setpoint_text(s.min_sec(frame::lo_heat_timer_setpoint.offset)), R(0, 87, 126, 107),
               setpoint_font, kHeat, kCentre);
        running_time(c, s.min_sec(frame::lo_heat_timer_remaining.offset), R(0, 107, 70, 147),
                     medium, R(75, 117, 150, 147), small, kHeat);
    } else {
        // The message takes the place of the running time only while both option and control type
        // select averaging and neither of the two state bits is set. Any one of the four tests
        // failing brings the time back.
        const bool averaging =
            s.bit(frame::batch_options.offset, 6) &&
            (s.get(frame::moisture_control_type.offset) & 0x07) == kAveragingType &&
            !s.bit(frame::dryer_state_a.offset, 7) && !s.bit(frame::hi_heat_timer_flags.offset, 0);
        if (averaging) {
            const Font f{16, 400};
            c.text("AVERAGING", R(0, 25, 130, 65), f, kHeat, kCentre);
            c.text("INCOMING", R(0, 40, 130, 95), f, kHeat, kCentre);
            c.text("MOISTURE", R(0, 55, 130, 70), f, kHeat, kCentre);
        } else {
            // HI-HEAT runs up to 200 minutes: three digits take a smaller face to stay whole
            // between the window's edge and the seconds.
            const Font minutes = hi.minutes >= 100 ? Font{58, 900} : big;
            running_time(c, hi, R(0, 15, 90, 90), minutes, R(90, 55, 150, 135), medium, kHeat);
        }
    }
    running_time(c, s.min_sec(frame::cool_timer_remaining.offset), R(120, 15, 220, 90), big,
                 R(220, 55, 280, 135), medium, kCool);
    running_time(c, s.min_sec(frame::unload_timer_remaining.offset), R(220, 15, 350, 90), big,
                 R(350, 55, 410, 135), medium, kUnload);

    // Drawn after the text, so the dividers stay whole where a text box crosses them, as the COOL
    // minutes box does by starting at 120, left of the line at 126.
    c.line({126, 0}, {126, 170}, 3, kDivider);
    c.line({259, 0}, {259, 170}, 3, kDivider);
    if (two_stages) c.line({0, 87}, {126, 87}, 3, kDivider);
    c.line({0, 20}, {400, 20}, 1, kDivider);
    if (two_stages) c.line({0, 107}, {126, 107}, 1, kDivider);
}

}  // namespace orvane
