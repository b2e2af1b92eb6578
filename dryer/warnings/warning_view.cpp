#include "dryer/warnings/warning_view.h"

#include <cstdio>

#include "dryer/model/frame_layout.h"
#include "dryer/warnings/warning_catalogue.h"

namespace orvane {
namespace {

using ui::Color;
using ui::Font;
using ui::Point;
using ui::Rect;

constexpr Color kBackground{100, 100, 100};
constexpr Color kReconnectBlue{0, 0, 150};
constexpr Color kBarGreen{0, 125, 0};
constexpr Color kBarEdge{20, 50, 20};
constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};
constexpr Color kDarkBlue{0, 0, 100};
// The small texts on the grey background take the nearest shades of their blue and red that
// read on it (3:1): the dark blue of the grain temperature line and a dark red.
constexpr Color kPromptBlue = kDarkBlue;
constexpr Color kPromptRed{58, 0, 0};
constexpr Color kGreen{0, 255, 0};
constexpr unsigned kCentred = ui::align_center | ui::align_vcenter | ui::align_single_line;

constexpr std::uint8_t kEmergencyCooling = 1u << 4;
constexpr std::uint8_t kCoolDown = 1u << 1;

// Centred between x 25 and 405 in the given rows.
Rect rows(int top, int bottom) {
    return Rect::from_corners(25, top, 405, bottom);
}

}  // namespace

WarningView::WarningView(const DryerModel& model, LinkState& link, TaskState& tasks)
    : model_(model), link_(link), tasks_(tasks) {}

void WarningView::title(const char* text) {
    if (set_title) set_title(text);
}

void WarningView::paint(ui::Canvas& canvas) {
    const ui::Size size = canvas.size();
    canvas.fill_rect({0, 0, size.width, size.height}, kBackground);
    const ByteArea& s = model_.dryer_status;
    const std::uint8_t warning_id = s.get(frame::active_warning.offset);
    const std::uint8_t node_id = s.get(frame::active_warning.offset + 1);
    if (link_.lost())
        paint_connection_lost(canvas);
    else if (warning_active(s))
        paint_warning(canvas, node_id, warning_id);
}

void WarningView::step_bar() {
    if (bar_forward_) {
        if (bar_position_ < kLastBarPosition)
            ++bar_position_;
        else
            bar_forward_ = false;
    } else {
        if (bar_position_ > 0)
            --bar_position_;
        else
            bar_forward_ = true;
    }
}

void WarningView::paint_connection_lost(ui::Canvas& canvas) {
    link_.resync_request.set();
    canvas.text("Trying to Reconnect...", Rect::from_corners(5, 5, 325, 50), Font{24, 700},
                kDarkBlue, ui::align_left);
    canvas.line({105, 70}, {255, 70}, 10, kBarGreen);
    canvas.line({105, 65}, {255, 65}, 1, kBarEdge);
    canvas.line({105, 75}, {255, 75}, 1, kBarEdge);
    if (tasks_.blink_flags & TaskState::kFastBlink) {
        tasks_.blink_flags &= static_cast<std::uint8_t>(~TaskState::kFastBlink);
        step_bar();
    }
    const int x = 105 + 10 * static_cast<int>(bar_position_);
    canvas.line({x, 70}, {x + 15, 70}, 6, kReconnectBlue);
    title(kConnectionLostTitle);
    canvas.bitmap(259, {30, 40});
    canvas.bitmap(260, {250, 20});
}

void WarningView::paint_warning(ui::Canvas& canvas, std::uint8_t node_id, std::uint8_t warning_id) {
    const ByteArea& s = model_.dryer_status;
    const std::uint8_t run = s.get(frame::run_flags.offset);
    const bool cooling = run & kEmergencyCooling;
    const bool cool_down = run & kCoolDown;

    canvas.bitmap(517, {20, 1});
    canvas.line({25, 50}, {405, 50}, 2, kRed);
    canvas.line({25, 100}, {405, 100}, 2, kRed);
    canvas.text(warning_message(node_id, warning_id), Rect::from_corners(0, 65, 430, 80),
                Font{14, 300}, ui::colors::white, kCentred);

    if (tasks_.blink_flags & TaskState::kSlowBlink) {
        if (cooling) {
            canvas.text("EMERGENCY COOLING", rows(0, 25), Font{30, 900}, kBlue, kCentred);
        } else if (cool_down) {
            const MinSec left = s.min_sec(frame::emergency_cooldown_remaining.offset);
            char text[32];
            std::snprintf(text, sizeof text, "COOL DOWN: %d:%02d", left.minutes, left.seconds);
            // Centred between 25 and 405 the longest count-down runs into the warning sign;
            // its rows are free up to the window's right edge, so it centres right of the sign.
            canvas.text(text, Rect::from_corners(68, 5, 424, 45), Font{40, 900}, kBlue, kCentred);
        } else {
            canvas.text("WARNING!", rows(0, 50), Font{50, 900}, kRed, kCentred);
        }
    }
    if (cooling) {
        const std::uint8_t source = s.get(frame::grain_temp_source.offset);
        const int temperature =
            source <= 2
                ? s.s16le(frame::grain_temperature.at(frame::grain_temperature_index(source)))
                : 0;
        char text[48];
        std::snprintf(text, sizeof text, "GRAIN TEMPERATURE: %d \u00B0 F", temperature);
        canvas.text(text, rows(28, 50), Font{20, 500}, kDarkBlue, kCentred);
    }

    const Font prompt{16, 900};
    canvas.text("PRESS STOP BUTTON TO CLEAR", rows(200, 225), prompt, kGreen, kCentred);
    if (is_grain_overheat(node_id, warning_id)) {
        if (cooling) {
            canvas.text("WARNING: CONTINUE TO MONITOR DRYER", rows(220, 250), prompt, kPromptRed,
                        kCentred);
            canvas.text("AND TEMPERATURES!", rows(270, 290), prompt, kPromptRed, kCentred);
        } else {
            canvas.text("PRESS START FOR EMERGENCY COOLING", rows(220, 250), prompt, kPromptBlue,
                        kCentred);
            // The longest line of the window: it takes the window's whole width, which these
            // rows leave free, so the safety instruction is read whole.
            canvas.text("WARNING: BEFORE ENTERING EMERGENCY COOLING INPSPECT",
                        Rect::from_corners(5, 250, 425, 270), prompt, kPromptRed, kCentred);
            canvas.text("DRYER FOR CAUSE OF TEMPERATURE HI LIMIT!", rows(270, 290), prompt,
                        kPromptRed, kCentred);
        }
    }
    if (cool_down) {
        // Below a grain overheat's own prompt the restart line would be drawn over it; it
        // takes the free rows above "PRESS STOP BUTTON TO CLEAR" instead.
        const Rect place = is_grain_overheat(node_id, warning_id) ? rows(177, 200) : rows(220, 250);
        canvas.text("PRESS START TO RESTART DRYER", place, prompt, kPromptBlue, kCentred);
    }
    title(kShuttingDownTitle);
}

}  // namespace orvane
