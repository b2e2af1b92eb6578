/*
 * Declares the dialog that edits a copy of the clock's time and writes it back on accept, with its
 * control ids and the texts it shows. The callbacks from handler() drive it, and init must run
 * before any command, since it fills the fields that the keys step.
 */
#pragma once

#include <string>

#include "dryer/service/clock_fields.h"
#include "platform/core/clock.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane::service {

namespace set_time {
inline constexpr int kDialog = 199;
// The seven fields.
inline constexpr int kMonth = 1146;
inline constexpr int kDate = 1147;
inline constexpr int kYear = 1148;
inline constexpr int kDayOfWeek = 1149;
inline constexpr int kHour = 1150;
inline constexpr int kMinute = 1151;
inline constexpr int kAmPm = 1152;
// Their keys.
inline constexpr int kMonthUp = 1056;
inline constexpr int kMonthDown = 1055;
inline constexpr int kDateUp = 1058;
inline constexpr int kDateDown = 1057;
inline constexpr int kYearUp = 1060;
inline constexpr int kYearDown = 1059;
inline constexpr int kDayUp = 1062;
inline constexpr int kDayDown = 1061;
// Here the up key has the lower number, 1210 against 1211; in the other up and down pairs it has
// the higher one.
inline constexpr int kHourUp = 1210;
inline constexpr int kHourDown = 1211;
inline constexpr int kMinuteUp = 1046;
inline constexpr int kMinuteDown = 1045;
inline constexpr int kAm = 1048;
inline constexpr int kPm = 1047;
inline constexpr int kAccept = 1008;
inline constexpr int kCancel = 1009;
}  // namespace set_time

// "FEBRUARY 31, 2009"
std::string date_text(const ClockFields& fields);
// The refusal of a date the calendar does not have.
std::string no_such_date_text(const ClockFields& fields);
// Also the caption when the clock refuses the time.
inline constexpr const char* kNoSuchDateCaption = "WARNING!";

// Dialog 199, "Set Time / Date - 18": the display's clock, stepped field by field.
class SetTimeDialog {
public:
    // Both are kept as references and must outlive this object.
    SetTimeDialog(Clock& clock, ui::Prompter& prompter) : clock_(clock), prompter_(prompter) {}

    ui::DialogHandler handler();

private:
    void init(ui::Dialog& d);
    void command(ui::Dialog& d, int id);
    std::string field_text(int field) const;
    void show(ui::Dialog& d, int field) const;
    void accept(ui::Dialog& d);

    Clock& clock_;
    ui::Prompter& prompter_;
    // Working copy; the clock keeps its own time until accept.
    ClockFields fields_;
    int second_ = 0;
    int millisecond_ = 0;
};

}  // namespace orvane::service
