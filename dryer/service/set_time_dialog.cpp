/*
 * Lets a technician step the parts of a date and time on the screen and sets the clock from them
 * in one go. Opening copies the clock into fields_, the step and AM/PM keys change that copy and
 * redraw the one field they touched, and the clock is written only on accept. Accept first turns
 * away a date the calendar lacks, then a time the clock refuses; in both cases the dialog stays
 * open with the fields as they were. Cancel ends the dialog without touching the clock.
 */
#include "dryer/service/set_time_dialog.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/qt_canvas.h"

namespace orvane::service {
namespace {

using namespace set_time;

// The leading blank is part of the text shown in the field; date_text strips it for use in a
// sentence. Entry 0 is January, so callers pass month - 1.
constexpr std::array<const char*, 12> kMonths = {
    " JANUARY", " FEBRUARY", " MARCH",     " APRIL",   " MAY",      " JUNE",
    " JULY",    " AUGUST",   " SEPTEMBER", " OCTOBER", " NOVEMBER", " DECEMBER"};
constexpr std::array<const char*, 7> kDays = {" SUNDAY",   " MONDAY", " TUESDAY", " WEDNESDAY",
                                              " THURSDAY", " FRIDAY", " SATURDAY"};

// The keys that step a field: which field, its range and the direction.
struct StepKey {
    int id;
    int field;
    // Pointer to the member to step, so one loop in command serves every row of the table.
    int ClockFields::*value;
    int low;
    int high;
    int step;
};
// The date runs to 31 whatever the month, which is why accept has to check that the day exists.
constexpr StepKey kStepKeys[] = {
    {kMonthUp, kMonth, &ClockFields::month, 1, 12, +1},
    {kMonthDown, kMonth, &ClockFields::month, 1, 12, -1},
    {kDateUp, kDate, &ClockFields::date, 1, 31, +1},
    {kDateDown, kDate, &ClockFields::date, 1, 31, -1},
    {kYearUp, kYear, &ClockFields::year, kFirstYear, kLastYear, +1},
    {kYearDown, kYear, &ClockFields::year, kFirstYear, kLastYear, -1},
    {kDayUp, kDayOfWeek, &ClockFields::day_of_week, 0, 6, +1},
    {kDayDown, kDayOfWeek, &ClockFields::day_of_week, 0, 6, -1},
    {kHourUp, kHour, &ClockFields::hour, 1, 12, +1},
    {kHourDown, kHour, &ClockFields::hour, 1, 12, -1},
    {kMinuteUp, kMinute, &ClockFields::minute, 0, 59, +1},
    {kMinuteDown, kMinute, &ClockFields::minute, 0, 59, -1},
};

constexpr int kFields[] = {kMonth, kDate, kYear, kDayOfWeek, kHour, kMinute, kAmPm};

// An index outside the table gives an empty string: month 0 arrives as -1 and shows a blank field
// instead of reading before the array.
template <std::size_t N>
std::string name_of(const std::array<const char*, N>& names, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N
               ? names[static_cast<std::size_t>(index)]
               : "";
}

std::string number(int value) {
    return " " + std::to_string(value);
}

// "FEBRUARY 31, 2009 at 12:30 AM"
std::string fields_text(const ClockFields& f) {
    char minute[16];
    std::snprintf(minute, sizeof minute, "%02d", f.minute);
    return date_text(f) + " at " + std::to_string(f.hour) + ":" + minute + (f.pm ? " PM" : " AM");
}

}  // namespace

std::string date_text(const ClockFields& f) {
    std::string month = name_of(kMonths, f.month - 1);
    if (!month.empty()) month.erase(0, 1);
    return month + " " + std::to_string(f.date) + ", " + std::to_string(f.year);
}

std::string no_such_date_text(const ClockFields& f) {
    return date_text(f) + " does not exist. Please correct the date.";
}

ui::DialogHandler SetTimeDialog::handler() {
    ui::DialogHandler h;
    // Both callbacks hold this, so the SetTimeDialog must outlive the handler it returns.
    h.init = [this](ui::Dialog& d) { init(d); };
    h.command = [this](ui::Dialog& d, int id) { command(d, id); };
    return h;
}

void SetTimeDialog::init(ui::Dialog& d) {
    const LocalTime now = clock_.now();
    fields_ = clock_fields(now);
    // Seconds have no field, so the values at opening are kept and written back on accept: opened
    // at 10:15:42 and accepted with the minute stepped to 20, the clock is set to 10:20:42.
    second_ = now.second;
    millisecond_ = now.millisecond;
    // Large enough to read at arm's length; the longest name still fits its field.
    const QFont font = ui::panel_font({16, 700});
    for (int field : kFields) {
        if (QWidget* c = ui::find_control(d.client(), field)) c->setFont(font);
        show(d, field);
    }
}

std::string SetTimeDialog::field_text(int field) const {
    switch (field) {
        case kMonth: return name_of(kMonths, fields_.month - 1);
        case kDate: return number(fields_.date);
        case kYear: return number(fields_.year);
        case kDayOfWeek: return name_of(kDays, fields_.day_of_week);
        case kHour: return number(fields_.hour);
        case kMinute: return number(fields_.minute);
        case kAmPm: return fields_.pm ? "PM" : "AM";
        default: return {};
    }
}

void SetTimeDialog::show(ui::Dialog& d, int field) const {
    // Only the field changes: setting its text repaints just its rectangle.
    ui::set_control_text(d.client(), field, field_text(field));
}

void SetTimeDialog::command(ui::Dialog& d, int id) {
    // Step keys are looked up first; an id that is not in the table falls through to the switch
    // below.
    for (const StepKey& k : kStepKeys) {
        if (k.id != id) continue;
        int& value = fields_.*k.value;
        value = step_wrapped(value, k.step, k.low, k.high);
        return show(d, k.field);
    }
    switch (id) {
        case kAm:
        case kPm:
            // Both keys share this line: kPm makes it true and kAm false, so pressing the same key
            // twice changes nothing more.
            fields_.pm = id == kPm;
            return show(d, kAmPm);
        case kAccept:
            return accept(d);
        case kCancel:
            return d.end(kCancel);
        default:
            return;
    }
}

void SetTimeDialog::accept(ui::Dialog& d) {
    // The clock would turn 31 February into 3 March without a word: the technician corrects it.
    if (!date_exists(fields_)) {
        prompter_.ask(no_such_date_text(fields_), kNoSuchDateCaption, ui::Buttons::ok,
                      ui::Icon::exclamation);
        return;
    }
    if (!clock_.set(local_time(fields_, second_, millisecond_))) {
        std::fprintf(stderr, "OrvaneDryer: the clock did not take %s\n",
                     fields_text(fields_).c_str());
        prompter_.ask("The clock could not be set to this time.", kNoSuchDateCaption,
                      ui::Buttons::ok, ui::Icon::exclamation);
        return;
    }
    d.end(kAccept);
}

}  // namespace orvane::service
