// The service dialogs in a running OrvaneDryer, opened by clicks from the setup pages, the view
// selection and the M/C button: what each control does to the requested values and their
// flags, the questions asked, a screenshot of each, and every text fitting at 640 x 480.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dryer/link/command_items.h"
#include "dryer/model/frame_layout.h"
#include "dryer/service/moisture_setpoint.h"
#include "dryer/service/printer_setup.h"
#include "dryer/service/release_notes.h"
#include "dryer/service/set_time_dialog.h"
#include "dryer/service/system_information.h"
#include "dryer/service/testing/dialog_fit.h"
#include "dryer/service/user_settings.h"
#include "dryer/service/watchdog_setup.h"
#include "dryer/setup/setup_pages.h"
#include "dryer/setup/testing/setup_harness.h"
#include "platform/core/memory_status.h"

namespace orvane::service {
namespace {

using ui::Answer;
namespace st = set_time;
namespace pr = printer;
namespace wd = watchdog;
namespace us = user_settings;
namespace si = system_info;
namespace ms = moisture_setpoint;
namespace mk = moisture_keypad;

constexpr ScreenId kFirst = ScreenId::setup_selection;
constexpr ScreenId kExtended = ScreenId::extended_setup_selection;

// Each test gets a freshly started application from SetUp. Tests write the status as if the board
// had sent it, press controls by id, and read the results from the model, the fake clock and the
// recorded questions.
class ServiceApp : public ::testing::Test, protected test::SetupHarness {
protected:
    void SetUp() override { start(); }
    // Stands for what the board reports; the dialogs take their starting values from it.
    ByteArea& s() { return app->model().dryer_status; }
    // Holds what the dialogs ask of the board. A value here counts as requested once its flag in
    // pending() is set, so tests check both.
    ByteArea& req() { return app->model().requested_params; }
    PendingFlags& pending() { return app->model().pending; }
    static void keys(ui::Dialog& d, std::initializer_list<int> ids) {
        // A click that fails, for example on a greyed button, is reported with its id and the
        // remaining keys are still pressed.
        for (int id : ids) EXPECT_TRUE(click(d.client(), id)) << id;
    }
    static std::string text(ui::Dialog& d, int id) { return ui::control_text(d.client(), id); }
    static bool marked(ui::Dialog& d, int id) { return ui::is_checked(d.client(), id); }
    // Goes to a setup page from the main screen, presses its button and runs `inside` in the
    // dialog it opens.
    int from_page(ScreenId page, int button, const std::function<void(ui::Dialog&)>& inside) {
        // A page still visible from an earlier call is used as it is, which lets one test open
        // several dialogs in a row.
        if (!window(page)->isVisible()) {
            // The extended page is reached through the first one, so the first must be showing
            // before its button can be pressed.
            if (!window(kFirst)->isVisible()) click_main(cmd::setup);
            if (page == kExtended) click(window(kFirst)->client(), cmd::to_extended_setup);
        }
        EXPECT_TRUE(window(page)->isVisible());
        // The click is handed over as a function because the dialog is worked on while it is open.
        // The result is the opened dialog's id, which callers compare with its kDialog.
        return with_dialog([&] { EXPECT_TRUE(click(window(page)->client(), button)); }, inside);
    }
    int from_view_selection(int button, const std::function<void(ui::Dialog&)>& inside) {
        click_main(cmd::view);
        return with_dialog([&] { click(window(ScreenId::view_selection)->client(), button); },
                           inside);
    }
    // The dialog has closed itself.
    static bool closed(const ui::Dialog& d) { return d.ended(); }
};

// ---- Set Time / Date ------------------------------------------------------------------------

TEST_F(ServiceApp, SetTimeHalfPastMidnightShowsTwelveAmAndComesBackUnchanged) {
    // The order is year, month, date, weekday with Sunday as 0, then hour from 0 to 23, minute,
    // second and millisecond. Hour 0 must show as 12 AM.
    const LocalTime opened{2009, 5, 21, 4, 0, 30, 17, 250};
    clock.set(opened);
    const int seen = from_page(kExtended, setup_page::kClock, [&](ui::Dialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Set Time / Date - 18");
        // Most values are shown with a leading space, while the AM/PM text has none.
        const std::pair<int, const char*> fields[] = {
            {st::kMonth, " MAY"}, {st::kDate, " 21"},
            {st::kYear, " 2009"}, {st::kDayOfWeek, " THURSDAY"},
            {st::kHour, " 12"},   {st::kMinute, " 30"},
            {st::kAmPm, "AM"},
        };
        for (const auto& [id, shown] : fields) EXPECT_EQ(text(d, id), shown) << id;
        screenshot("service_set_time.png");
        test::expect_dialog_texts_fit(d, "Set Time / Date");
        clock.advance(std::chrono::seconds(5));  // time goes on while the dialog is open
        keys(d, {st::kAccept});
        EXPECT_TRUE(closed(d));
    });
    EXPECT_EQ(seen, st::kDialog);
    // The fields as shown, with the seconds read at opening.
    EXPECT_EQ(clock.now(), opened);
}

// Each case sets the clock, opens the dialog, presses its keys, checks the fields listed and
// accepts. The last value is what the clock must then hold.
TEST_F(ServiceApp, SetTimeKeysStepTheirFieldsAndAcceptSetsTheClock) {
    struct Case {
        const char* what;
        LocalTime start;
        std::vector<int> keys;
        std::vector<std::pair<int, const char*>> shown;
        LocalTime set;
    };
    // Fields wrap without carrying into their neighbours: minute 59 steps to 0 and leaves the hour
    // at 11 PM. The hour steps on a twelve-hour dial and keeps AM or PM, so 23 goes to 12, not to
    // 0. The weekday is a field of its own and does not follow the date.
    const Case cases[] = {
        {"1 PM back to AM",
         {2009, 5, 21, 4, 13, 45, 0, 0},
         {st::kAm},
         {{st::kHour, " 1"}, {st::kAmPm, "AM"}},
         {2009, 5, 21, 4, 1, 45, 0, 0}},
        {"12 PM to 12 AM",
         {2009, 5, 21, 4, 12, 0, 0, 0},
         {st::kAm},
         {{st::kHour, " 12"}, {st::kAmPm, "AM"}},
         {2009, 5, 21, 4, 0, 0, 0, 0}},
        {"12 AM to 12 PM",
         {2009, 5, 21, 4, 0, 10, 0, 0},
         {st::kPm},
         {{st::kAmPm, "PM"}},
         {2009, 5, 21, 4, 12, 10, 0, 0}},
        {"11 PM, hour up to 12 PM",
         {2009, 5, 21, 4, 23, 5, 0, 0},
         {st::kHourUp},
         {{st::kHour, " 12"}},
         {2009, 5, 21, 4, 12, 5, 0, 0}},
        {"hour down from 1",
         {2009, 5, 21, 4, 1, 5, 0, 0},
         {st::kHourDown},
         {{st::kHour, " 12"}},
         {2009, 5, 21, 4, 0, 5, 0, 0}},
        {"minute wraps alone",
         {2009, 5, 21, 4, 23, 59, 0, 0},
         {st::kMinuteUp},
         {{st::kMinute, " 0"}, {st::kHour, " 11"}},
         {2009, 5, 21, 4, 23, 0, 0, 0}},
        {"minute down from 0",
         {2009, 5, 21, 4, 8, 0, 0, 0},
         {st::kMinuteDown},
         {{st::kMinute, " 59"}},
         {2009, 5, 21, 4, 8, 59, 0, 0}},
        {"year up from 2050",
         {2050, 6, 1, 3, 9, 0, 0, 0},
         {st::kYearUp},
         {{st::kYear, " 2000"}},
         {2000, 6, 1, 3, 9, 0, 0, 0}},
        {"year down from 2000",
         {2000, 6, 1, 4, 9, 0, 0, 0},
         {st::kYearDown},
         {{st::kYear, " 2050"}},
         {2050, 6, 1, 4, 9, 0, 0, 0}},
        {"December up to January",
         {2009, 12, 31, 4, 9, 0, 0, 0},
         {st::kMonthUp},
         {{st::kMonth, " JANUARY"}, {st::kYear, " 2009"}},
         {2009, 1, 31, 4, 9, 0, 0, 0}},
        {"date up from 31",
         {2009, 1, 31, 6, 9, 0, 0, 0},
         {st::kDateUp, st::kMonthDown},
         {{st::kDate, " 1"}, {st::kMonth, " DECEMBER"}},
         {2009, 12, 1, 6, 9, 0, 0, 0}},
        {"Saturday up to Sunday: kept as chosen",
         {2009, 5, 23, 6, 9, 0, 0, 0},
         {st::kDayUp},
         {{st::kDayOfWeek, " SUNDAY"}},
         {2009, 5, 23, 0, 9, 0, 0, 0}},
        {"Sunday down to Saturday",
         {2009, 5, 24, 0, 9, 0, 0, 0},
         {st::kDayDown, st::kDateDown},
         {{st::kDayOfWeek, " SATURDAY"}, {st::kDate, " 23"}},
         {2009, 5, 23, 6, 9, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all of them share the checks below.
        SCOPED_TRACE(c.what);
        // Must come before the dialog opens, because the fields are filled from the clock at
        // opening.
        clock.set(c.start);
        from_page(kExtended, setup_page::kClock, [&](ui::Dialog& d) {
            for (int k : c.keys) EXPECT_TRUE(click(d.client(), k)) << k;
            for (const auto& [id, shown] : c.shown) EXPECT_EQ(text(d, id), shown) << id;
            keys(d, {st::kAccept});
        });
        EXPECT_EQ(clock.now(), c.set);
    }
    // None of the dates in the table is refused, so no warning was asked in the whole run.
    EXPECT_TRUE(prompter.asked.empty());
}

// The date keys may pass the end of the month, and the check comes with ACCEPT. A refused date
// leaves both the dialog and the clock as they were.
TEST_F(ServiceApp, SetTimeRefusesADateThatDoesNotExist) {
    const LocalTime start{2009, 2, 28, 6, 9, 15, 0, 0};
    clock.set(start);
    from_page(kExtended, setup_page::kClock, [&](ui::Dialog& d) {
        // Three steps from 28 reach 31 although February 2009 has 28 days; the date field does not
        // stop at the month's length.
        keys(d, {st::kDateUp, st::kDateUp, st::kDateUp});
        EXPECT_EQ(text(d, st::kDate), " 31");
        keys(d, {st::kAccept});
        // An ASSERT, because the next lines index the first question and must not run without one.
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].text,
                  "FEBRUARY 31, 2009 does not exist. Please correct the date.");
        EXPECT_EQ(prompter.asked[0].caption, "WARNING!");
        EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::ok);
        EXPECT_FALSE(closed(d)) << "the technician corrects the date";
        EXPECT_EQ(clock.now(), start);
        // 31 March exists.
        keys(d, {st::kMonthUp, st::kAccept});
        EXPECT_TRUE(closed(d));
    });
    // The weekday is still the 6 of 28 February: it is written as shown and not worked out from
    // the new date.
    EXPECT_EQ(clock.now(), (LocalTime{2009, 3, 31, 6, 9, 15, 0, 0}));
    // Still one question in all, so the second ACCEPT went through without a warning.
    EXPECT_EQ(prompter.asked.size(), 1u);
}

// The clock must stay untouched although fields were changed before CANCEL.
TEST_F(ServiceApp, SetTimeCancelChangesNothing) {
    const LocalTime start{2009, 5, 21, 4, 14, 3, 22, 0};
    clock.set(start);
    from_page(kExtended, setup_page::kClock, [&](ui::Dialog& d) {
        // Year and hour really change here, so that CANCEL has something to drop. PM is already
        // chosen at 14:03.
        keys(d, {st::kYearUp, st::kHourUp, st::kPm, st::kCancel});
        EXPECT_TRUE(closed(d));
    });
    // The fake clock moves only when a test moves it, so an exact comparison is possible.
    EXPECT_EQ(clock.now(), start);
}

// Checks the layout with the widest texts: the longest month and weekday names, and two digits in
// date, hour and minute.
TEST_F(ServiceApp, SetTimeLongestNamesFit) {
    clock.set({2049, 9, 29, 3, 12, 59, 0, 0});  // a Wednesday in September
    from_page(kExtended, setup_page::kClock, [&](ui::Dialog& d) {
        EXPECT_EQ(text(d, st::kMonth), " SEPTEMBER");
        EXPECT_EQ(text(d, st::kDayOfWeek), " WEDNESDAY");
        // 31 September does not exist, but the field shows it until ACCEPT, so the test leaves
        // with CANCEL.
        keys(d, {st::kDateUp, st::kDateUp});
        EXPECT_EQ(text(d, st::kDate), " 31");
        test::expect_dialog_texts_fit(d, "Set Time / Date, longest");
        keys(d, {st::kCancel});
    });
}

// ---- Printer setup --------------------------------------------------------------------------

TEST_F(ServiceApp, PrinterBinWrapsAndAcceptRequestsWhatChanged) {
    // Bin 0 lets the first DECREASE cross the lower end of the range.
    s().set(frame::printer_bin_number.offset, 0);
    s().set(frame::printer_grain_type.offset, 2);      // wheat
    // Bits 0 and 2 are set so that the check on byte 217 below can tell whether they survive the
    // request.
    s().set(frame::printer_options.offset + 1, 0x05);  // enabled, other bits the board's
    const int seen = from_page(kExtended, setup_page::kPrinter, [&](ui::Dialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), " MOISTURE CONTROL PRINTER SETUP - 16");
        EXPECT_EQ(text(d, pr::kBin), "0");
        // Code 2 is the second mark, counted from kCornMark.
        EXPECT_TRUE(marked(d, pr::kCornMark + 1));
        EXPECT_TRUE(marked(d, pr::kEnabledMark));
        EXPECT_FALSE(marked(d, pr::kDisabledMark));
        screenshot("service_printer.png");
        test::expect_dialog_texts_fit(d, "printer setup");

        keys(d, {pr::kDecrease});
        EXPECT_EQ(text(d, pr::kBin), "99");
        test::expect_dialog_texts_fit(d, "printer setup, bin 99");
        keys(d, {pr::kIncrease});
        EXPECT_EQ(text(d, pr::kBin), "0");
        // Two steps from 0 give bin 2, and the fourth grain button stores code 4.
        keys(d, {pr::kIncrease, pr::kIncrease, pr::kCorn + 3});
        EXPECT_EQ(text(d, pr::kBin), "2");
        EXPECT_TRUE(marked(d, pr::kCornMark + 3));
        EXPECT_FALSE(marked(d, pr::kCornMark + 1));
        // SELECT only swaps the indicators.
        keys(d, {pr::kSelect});
        EXPECT_TRUE(marked(d, pr::kDisabledMark));
        EXPECT_FALSE(marked(d, pr::kEnabledMark));
        // No flag may rise before ACCEPT, or the board would be sent a choice that is still being
        // made.
        EXPECT_FALSE(pending().pending_printer_options.is_set());
        keys(d, {pr::kAccept});
        EXPECT_TRUE(closed(d));
    });
    EXPECT_EQ(seen, pr::kDialog);
    EXPECT_TRUE(pending().pending_printer_options.is_set());
    // 0x05 with the disable bit 0x40 added gives 0x45, so the two lower bits are kept.
    EXPECT_EQ(req().get(217), 0x45);
    EXPECT_TRUE(pending().pending_printer_grain_type.is_set());
    EXPECT_EQ(req().get(203), 4);
    EXPECT_TRUE(pending().pending_printer_bin_number.is_set());
    EXPECT_EQ(req().get(202), 2);
    // ACCEPT must not start a print, which has a request flag of its own.
    EXPECT_FALSE(pending().printer_options_request.is_set());
}

// Flags come from comparing the requested values with the status, not from counting key presses.
// Edits that end where they began must therefore raise none.
TEST_F(ServiceApp, PrinterAcceptUnchangedRequestsNothing) {
    s().set(frame::printer_bin_number.offset, 17);
    s().set(frame::printer_grain_type.offset, 1);
    s().set(frame::printer_options.offset + 1, 0x40);  // disabled
    from_page(kExtended, setup_page::kPrinter, [&](ui::Dialog& d) {
        EXPECT_TRUE(marked(d, pr::kDisabledMark));
        // Swapped twice is as it was.
        keys(d, {pr::kSelect, pr::kSelect, pr::kIncrease, pr::kDecrease, pr::kAccept});
    });
    // All three settings were touched and brought back, so each flag is checked on its own.
    EXPECT_FALSE(pending().pending_printer_options.is_set());
    EXPECT_FALSE(pending().pending_printer_grain_type.is_set());
    EXPECT_FALSE(pending().pending_printer_bin_number.is_set());
    EXPECT_FALSE(pending().printer_options_request.is_set());
}

// Goes through the print button with the printer enabled and then with each of the three answers
// when it is disabled. The parts share one application, so the flags left by one part matter to
// the next.
TEST_F(ServiceApp, PrintSummary) {
    // A value other than zero in byte 218 shows that it is sent on unchanged beside the print bit
    // in byte 219.
    s().set(frame::printer_options.offset + 2, 0x11);
    // Enabled: the request goes out and the dialog closes at once, without a question.
    from_page(kExtended, setup_page::kPrinter, [&](ui::Dialog& d) {
        keys(d, {pr::kPrintSummary});
        EXPECT_TRUE(closed(d));
    });
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_TRUE(pending().printer_options_request.is_set());
    EXPECT_EQ(req().get(218), 0x11);
    EXPECT_EQ(req().get(219), 0x20);
    // The printer was already enabled, so the options that switch it on are not requested.
    EXPECT_FALSE(pending().pending_printer_options.is_set());
    // Nothing in the test takes the request as the board would, so the flag is cleared by hand.
    // Otherwise the check after the No answer would find it still set.
    pending().printer_options_request.clear();

    // Disabled: Cancel stays, No closes without printing, Yes enables and prints.
    s().set(frame::printer_options.offset + 1, 0x41);
    // The script holds the answers given to the coming questions, so it is filled before the key
    // that asks.
    prompter.script = {Answer::cancel};
    from_page(kExtended, setup_page::kPrinter, [&](ui::Dialog& d) {
        keys(d, {pr::kPrintSummary});
        // Cancel keeps the dialog open, which allows the next answer to be tried in the same
        // opening.
        EXPECT_FALSE(closed(d));
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].text, "Enable printer and print summary?");
        EXPECT_EQ(prompter.asked[0].caption, "PRINTER IS NOT ENABLED");
        EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::yes_no_cancel);
        EXPECT_EQ(prompter.asked[0].icon, ui::Icon::question);
        prompter.script = {Answer::no};
        keys(d, {pr::kPrintSummary});
        EXPECT_TRUE(closed(d));
    });
    // After both Cancel and No neither flag may be set, so this pair of checks covers the two
    // answers.
    EXPECT_FALSE(pending().printer_options_request.is_set());
    EXPECT_FALSE(pending().pending_printer_options.is_set());

    prompter.script = {Answer::yes};
    from_page(kExtended, setup_page::kPrinter, [&](ui::Dialog& d) {
        keys(d, {pr::kPrintSummary});
        EXPECT_TRUE(closed(d));
    });
    EXPECT_TRUE(pending().pending_printer_options.is_set());
    // 0x41 with the disable bit 0x40 removed leaves 0x01.
    EXPECT_EQ(req().get(217), 0x01);
    // Yes raises two flags: one for enabling the printer in bytes 216 and 217, one for the print
    // in bytes 218 and 219.
    EXPECT_TRUE(pending().printer_options_request.is_set());
    EXPECT_EQ(req().get(219), 0x20);
}

// ---- Watchdog setup -------------------------------------------------------------------------

TEST_F(ServiceApp, WatchdogFifteenRingsAndModemGiveSeven) {
    // The ring choice is in bits 0 and 1 and the connection in bits 2 and 3. The upper bits are
    // set here so that the test sees whether they are kept.
    s().set(frame::watchdog_setting.offset, 0xA0);  // 1 ring, direct serial, upper bits set
    // Stops the test at once, since without this button the dialog cannot be opened.
    ASSERT_TRUE(visible(window(kFirst)->client(), setup_page::kWatchdog))
        << "the watchdog setup is reached from the first setup page";
    const int seen = from_page(kFirst, setup_page::kWatchdog, [&](ui::Dialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "WATCHDOG SETUP");
        EXPECT_TRUE(marked(d, wd::kDirectSerial));
        EXPECT_TRUE(marked(d, wd::kOneRing));
        EXPECT_FALSE(ui::find_control(d.client(), wd::kEthernet)->isEnabled());
        screenshot("service_watchdog.png");
        test::expect_dialog_texts_fit(d, "watchdog setup");
        keys(d, {wd::kFifteenRings, wd::kModem});
        // Each group is one choice.
        EXPECT_TRUE(marked(d, wd::kFifteenRings));
        EXPECT_FALSE(marked(d, wd::kOneRing));
        EXPECT_TRUE(marked(d, wd::kModem));
        EXPECT_FALSE(marked(d, wd::kDirectSerial));
        EXPECT_FALSE(click(d.client(), wd::kEthernet)) << "always greyed";
        keys(d, {wd::kAccept});
        EXPECT_TRUE(closed(d));
    });
    EXPECT_EQ(seen, wd::kDialog);
    EXPECT_TRUE(pending().pending_watchdog_setting.is_set());
    // Fifteen rings give 3 and the modem gives 1 shifted left by two, which is 4. Together they
    // make 7, added to the untouched 0xA0.
    EXPECT_EQ(req().get(246), 0xA7);
}

// Opens the dialog on three settings, checks every mark, then presses MODEM and CANCEL. The status
// changes between openings, so each opening must read it afresh.
TEST_F(ServiceApp, WatchdogShowsTheBoardsSettingAndCancelChangesNothing) {
    // In 0x09 the low two bits are 1 and the next two are 2, so the second ring box and Ethernet
    // are marked. In 0x0F both parts are 3, which has a ring box but no connection box.
    const struct {
        std::uint8_t setting;
        int rings_box;
        int connection_box;  // 0: none marked
    } rows[] = {{0x09, wd::kOneRing + 1, wd::kEthernet},
                {0x06, wd::kOneRing + 2, wd::kModem},
                {0x0F, wd::kFifteenRings, 0}};
    for (const auto& r : rows) {
        s().set(frame::watchdog_setting.offset, r.setting);
        from_page(kFirst, setup_page::kWatchdog, [&](ui::Dialog& d) {
            // Walks the whole run of ring ids, so a second mark left on by mistake fails as well
            // as a missing one.
            for (int id = wd::kOneRing; id <= wd::kFifteenRings; ++id)
                EXPECT_EQ(marked(d, id), id == r.rings_box) << int{r.setting} << " " << id;
            // With connection_box 0 no id matches, so all three boxes are expected to be unmarked.
            for (int id : {wd::kDirectSerial, wd::kModem, wd::kEthernet})
                EXPECT_EQ(marked(d, id), id == r.connection_box) << int{r.setting} << " " << id;
            keys(d, {wd::kModem, wd::kCancel});
        });
    }
    // Checked once after all the rows, as a flag raised in one of them would still be set here.
    EXPECT_FALSE(pending().pending_watchdog_setting.is_set());
}

// ---- User settings --------------------------------------------------------------------------

TEST_F(ServiceApp, UserSettingsSaveAndRestore) {
    // The two upper bits must survive both buttons: saving adds 0x02 and gives 0xC2, restoring
    // adds 0x01 and gives 0xC1.
    s().set(frame::display_settings.offset, 0xC0);  // degrees C, graph chosen
    const struct {
        int button;
        std::uint8_t requested;
    } rows[] = {{us::kSave, 0xC2}, {us::kRestore, 0xC1}};
    for (const auto& r : rows) {
        // Clears the flag of the round before, so that the check below proves that this button
        // raised it.
        pending().display_settings_request.clear();
        const int seen = from_page(kExtended, setup_page::kUserSettings, [&](ui::Dialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "USER SETTINGS - 20");
            // One picture and one layout check are enough, as both rounds open the same dialog.
            if (r.button == us::kSave) {
                screenshot("service_user_settings.png");
                test::expect_dialog_texts_fit(d, "user settings");
            }
            keys(d, {r.button});
            EXPECT_TRUE(closed(d));
        });
        EXPECT_EQ(seen, us::kDialog);
        EXPECT_TRUE(pending().display_settings_request.is_set()) << r.button;
        EXPECT_EQ(req().get(266), r.requested) << r.button;
    }

    // The last round left the flag set; without clearing it the CANCEL check could not pass.
    pending().display_settings_request.clear();
    from_page(kExtended, setup_page::kUserSettings, [&](ui::Dialog& d) { keys(d, {us::kCancel}); });
    EXPECT_FALSE(pending().display_settings_request.is_set());

    // A later view choice does not ask for the restore again.
    click_main(cmd::view);
    ASSERT_TRUE(click(window(ScreenId::view_selection)->client(), cmd::chart_view));
    EXPECT_TRUE(pending().display_settings_request.is_set());
    // The request is built on 0xC0 with the graph bit 0x40 removed, which gives 0x80. The low bits
    // for save and restore are gone too.
    EXPECT_EQ(req().get(266), 0x80);
}

// ---- System information and release notes ---------------------------------------------------

TEST_F(ServiceApp, SystemInformationFollowsTheClockEverySecond) {
    // A known time in the afternoon makes both the twelve-hour form and the PM text predictable.
    clock.set({2009, 5, 21, 4, 14, 3, 22, 0});
    const std::optional<MemoryStatus> memory = memory_status();
    // The value is dereferenced further down, so the test ends here if the platform reports no
    // memory figures.
    ASSERT_TRUE(memory);
    const int seen = from_view_selection(cmd::system_info, [&](ui::Dialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), " SYSTEM INFORMATION / SOFTWARE VERSION - 32");
        EXPECT_EQ(text(d, si::kVersion), "VER: 1.06");
        EXPECT_EQ(text(d, si::kTime), "2:03:22 PM");
        EXPECT_EQ(text(d, si::kDate), "Thursday  May 21, 2009");
        EXPECT_EQ(text(d, si::kMemorySize),
                  "RAM MEMORY SIZE: " + std::to_string(memory->total) + " Bytes");
        // Free memory changes between two readings, so only the start of the line is compared,
        // while the total is compared in full.
        const std::string free_memory = text(d, si::kFreeMemory);
        EXPECT_EQ(free_memory.rfind("FREE RAM MEMORY: ", 0), 0u) << free_memory;
        EXPECT_FALSE(text(d, si::kNotice).empty());
        auto* label = ui::find_control_as<QLabel>(d.client(), si::kTime);
        // The label is used on the next line, so a missing one must end the callback here.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font(), ui::panel_font({14, 500}));
        screenshot("service_system_information.png");
        test::expect_dialog_texts_fit(d, "system information");

        // The one-second task keeps it live.
        clock.advance(std::chrono::seconds(1));
        // Runs the one-second work directly instead of waiting for a real second to pass.
        app->tasks().one_second();
        // The new text may arrive through the event loop, so events are handled until it shows,
        // for at most 50 rounds. The check after the loop reports a failure if it does not come.
        for (int i = 0; i < 50 && text(d, si::kTime) != "2:03:23 PM"; ++i)
            QApplication::processEvents();
        EXPECT_EQ(text(d, si::kTime), "2:03:23 PM");
        keys(d, {si::kExit});
        EXPECT_TRUE(closed(d));
    });
    EXPECT_EQ(seen, si::kDialog);
    EXPECT_TRUE(window(ScreenId::dryer_pic)->isVisible()) << "the main screen remains";
}

// Runs a SystemInformation of its own with a fixed clock and invented memory figures, since the
// running application reports the real memory of the machine.
TEST_F(ServiceApp, SystemInformationLongestValuesFit) {
    const LocalTime longest{2049, 9, 29, 3, 12, 59, 59, 0};
    const FakeClock at_longest(longest);
    SystemInformation info(at_longest, [] {
        // The largest 64-bit value has 20 digits, the longest number that either memory line can
        // show.
        return MemoryStatus{18446744073709551615ull, 18446744073709551615ull};
    });
    // The dialog is run directly on the application's root, with this object's handler in place of
    // the application's own.
    const int seen =
        with_dialog([&] { ui::Dialog::run(app->root(), si::kDialog, info.handler()); },
                    [&](ui::Dialog& d) {
                        EXPECT_EQ(text(d, si::kDate), "Wednesday  Sep 29, 2049");
                        EXPECT_EQ(text(d, si::kTime), "12:59:59 PM");
                        test::expect_dialog_texts_fit(d, "system information, longest");
                        keys(d, {si::kExit});
                    });
    EXPECT_EQ(seen, si::kDialog);
}

// Searches the labels for the two version numbers instead of comparing the whole text.
TEST_F(ServiceApp, ReleaseNotes) {
    const int seen = from_view_selection(cmd::software_info, [&](ui::Dialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Software Release Information - 30");
        std::string all;
        // Joins the text of all labels, so the check does not depend on which label holds a
        // version.
        for (const QLabel* l : d.client()->findChildren<QLabel*>())
            all += l->text().toStdString() + "\n";
        EXPECT_NE(all.find("1.06"), std::string::npos);
        EXPECT_NE(all.find("1.05"), std::string::npos);
        screenshot("service_release_notes.png");
        test::expect_dialog_texts_fit(d, "release notes");
        keys(d, {release_notes::kExit});
        EXPECT_TRUE(closed(d));
    });
    EXPECT_EQ(seen, release_notes::kDialog);
}

// ---- Moisture setpoint ----------------------------------------------------------------------

TEST_F(ServiceApp, MoistureSetpointTypedOnTheKeypad) {
    // The M/C button opens the setpoint dialog with this control type; the other tests of that
    // dialog set it as well.
    s().set(frame::moisture_control_type.offset, 4);  // 5 SPEED
    // The setpoint is stored in tenths, so 155 must show as 15.5 %.
    s().set_u16be(frame::moisture_setpoint.offset, 155);
    // Collects the setpoint field after each digit for one comparison at the end.
    std::vector<std::string> typed;
    const int seen =
        with_dialog([&] { click_main(cmd::misc); },
                    [&](ui::Dialog& d) {
                        EXPECT_EQ(d.windowTitle().toStdString(), " MOISTURE SETPOINT - 26");
                        // Centred over LINE_GRAPH_WINDOW (0, 40, 240 x 205), not left of the
                        // screen, then 200 pixels to the right.
                        EXPECT_EQ(d.x(), std::max(0, (240 - d.width()) / 2) + 200);
                        EXPECT_EQ(d.y(), std::max(0, 40 + (205 - d.height()) / 2));
                        EXPECT_EQ(text(d, ms::kField), "15.5 %");
                        test::expect_dialog_texts_fit(d, "moisture setpoint");

                        // The keypad runs inside the callback of the setpoint dialog, so both are
                        // open at once and the lower dialog can be read while keys are pressed.
                        const int pad = with_dialog(
                            [&] { click(d.client(), ms::kModify); },
                            [&](ui::Dialog& k) {
                                EXPECT_EQ(k.windowTitle().toStdString(), "MODIFY M/C SETPOINT");
                                EXPECT_EQ(k.pos(), QPoint(0, 0));
                                EXPECT_FALSE(k.geometry().intersects(d.geometry()))
                                    << "the setpoint field stays in view beside the keypad";
                                // Digits come in from the right, as on a calculator working in
                                // tenths: 1 shows 00.1, then 8 shows 01.8, then 5 shows 18.5.
                                for (int digit : {1, 8, 5}) {
                                    keys(k, {mk::kDigitKeys[digit]});
                                    typed.push_back(text(d, ms::kField));
                                }
                                screenshot("service_moisture_keypad.png");
                                test::expect_dialog_texts_fit(k, "moisture keypad");
                                // Typing changes only the display. The request waits for ACCEPT on
                                // the keypad.
                                EXPECT_FALSE(pending().pending_moisture_setpoint.is_set());
                                keys(k, {mk::kAccept});
                                EXPECT_TRUE(closed(k));
                            });
                        EXPECT_EQ(pad, mk::kDialog);
                        EXPECT_TRUE(pending().pending_moisture_setpoint.is_set());
                        // 185 fits in one byte, so the high byte at 199 is 0 and the low byte at
                        // 200 holds the value.
                        EXPECT_EQ(req().get(199), 0);
                        EXPECT_EQ(req().get(200), 185);
                        // Its own painting shows the confirmed value until the board echoes the new
                        // one.
                        EXPECT_EQ(text(d, ms::kField), "15.5 %");
                        // Plays the board's part by reporting the requested value back in the
                        // status.
                        s().set_u16be(frame::moisture_setpoint.offset, 185);
                        // Calls the repaint registered for this window. at() throws if the open
                        // dialog has registered none.
                        app->window_repaints.at(Window::mc_setpoint_dialog)();
                        EXPECT_EQ(text(d, ms::kField), "18.5 %");
                        screenshot("service_moisture_setpoint.png");
                        keys(d, {ms::kExit});
                        EXPECT_TRUE(closed(d));
                    });
    EXPECT_EQ(seen, ms::kDialog);
    EXPECT_EQ(typed, (std::vector<std::string>{"00.1 %", "01.8 %", "18.5 %"}));
}

// Covers DELETE and what the keypad remembers from one use to the next. The second half depends on
// the order of the uses, because each starts from what the one before left behind.
TEST_F(ServiceApp, MoistureKeypadDeleteAndASecondUse) {
    s().set(frame::moisture_control_type.offset, 4);
    s().set_u16be(frame::moisture_setpoint.offset, 150);
    // One complete use: opens the setpoint dialog and its keypad, presses the given keys, accepts
    // and leaves. It returns the field's text after each key, without the accepting one.
    auto use = [&](std::initializer_list<int> key_ids) {
        std::vector<std::string> shown;
        with_dialog([&] { click_main(cmd::misc); },
                    [&](ui::Dialog& d) {
                        with_dialog([&] { click(d.client(), ms::kModify); },
                                    [&](ui::Dialog& k) {
                                        for (int id : key_ids) {
                                            keys(k, {id});
                                            shown.push_back(text(d, ms::kField));
                                        }
                                        keys(k, {mk::kAccept});
                                    });
                        keys(d, {ms::kExit});
                    });
        return shown;
    };
    const auto& digit = mk::kDigitKeys;
    // DELETE drops the last digit typed: 155 becomes 15, which shows as 01.5 %.
    EXPECT_EQ(use({digit[1], digit[5], digit[5], mk::kDelete}),
              (std::vector<std::string>{"00.1 %", "01.5 %", "15.5 %", "01.5 %"}));
    // Read as one 16-bit number, high byte first; 15 stands for 1.5 %.
    EXPECT_EQ(req().u16be(199), 15);
    // A second use starts from 0, with a digit as with DELETE.
    EXPECT_EQ(use({digit[2]}), (std::vector<std::string>{"00.2 %"}));
    // 2 and not 152, so the 15 accepted before was not carried on into the new number.
    EXPECT_EQ(req().u16be(199), 2);
    EXPECT_EQ(use({mk::kDelete, digit[9]}), (std::vector<std::string>{"00.0 %", "00.9 %"}));
    EXPECT_EQ(req().u16be(199), 9);
    // ACCEPT alone stores what the last use left.
    req().set_u16be(199, 0);
    // No keys means that nothing is shown and only ACCEPT is pressed.
    EXPECT_TRUE(use({}).empty());
    // The requested value was set to 0 just before, so a 9 here can only come from what the keypad
    // kept.
    EXPECT_EQ(req().u16be(199), 9);
}

// Checks the layout at both extremes: the largest value the status can carry and the longest text
// that typing can produce.
TEST_F(ServiceApp, MoistureSetpointLongestValuesFit) {
    s().set(frame::moisture_control_type.offset, 4);
    // The largest unsigned 16-bit value; in tenths it reads 6553.5.
    s().set_u16be(frame::moisture_setpoint.offset, 65535);
    with_dialog([&] { click_main(cmd::misc); },
                [&](ui::Dialog& d) {
                    EXPECT_EQ(text(d, ms::kField), "6553.5 %");
                    test::expect_dialog_texts_fit(d, "moisture setpoint, largest");
                    with_dialog([&] { click(d.client(), ms::kModify); },
                                [&](ui::Dialog& k) {
                                    // Ten nines are beyond 32 bits. 9999999999 less twice
                                    // 4294967296 leaves 1410065407, which still has ten digits.
                                    for (int i = 0; i < 10; ++i)
                                        keys(k, {mk::kDigitKeys[9]});  // wraps in 32 bits
                                    // Only the length matters for the layout, so the text is
                                    // compared in size with the largest 32-bit value in tenths.
                                    EXPECT_EQ(text(d, ms::kField).size(),
                                              std::string("429496729.5 %").size());
                                    test::expect_dialog_texts_fit(
                                        d, "moisture setpoint, longest typing");
                                    keys(k, {mk::kAccept});
                                });
                    keys(d, {ms::kExit});
                });
}

// ---- No dead ends ---------------------------------------------------------------------------

// What a tap can have done, seen from outside: the screens shown, the questions asked, the
// requests and their flags, and every control of the open dialog.
struct Seen {
    // One entry per ScreenId, in order, so that opening one screen and closing another cannot
    // cancel out.
    std::vector<bool> screens;
    // A count is enough to tell that a press asked something, since the prompter's list grows with
    // each question.
    std::size_t asked = 0;
    std::vector<std::uint8_t> requested;
    // Kept beside the requested bytes because a press may ask again for a value that is already
    // there, and then only the flag changes.
    std::vector<bool> flags;
    std::vector<std::string> controls;
    // Catches changes that a dialog draws itself and that no control would show.
    std::vector<ui::RecordingCanvas::Call> painted;
    // Compares member by member, so a difference in any one of them counts as an effect.
    bool operator==(const Seen&) const = default;
};

// Presses buttons one at a time and compares the state before and after. The crawl starts from an
// opening action and follows each newly opened dialog; buttons without effect are collected by
// name and judged once both dryers have been tried.
class NoDeadEnd : public ServiceApp {
protected:
    // The roots' dialogs crawled on two dryers: a button is a dead end when it does nothing on
    // both; a choice already made or a step at its limit does nothing on one of them only.
    void expect_no_dead_end(const std::function<void(std::set<std::string>&)>& crawl_all) {
        // One set for each dryer, since a button counts as dead only if it is in both.
        std::set<std::string> idle[2];
        for (int state = 0; state < 2; ++state) {
            // A new application for each dryer, so that nothing chosen during the first crawl
            // reaches the second.
            start();
            mid_range_dryer(state == 1);
            crawl_all(idle[state]);
        }
        // The plenum selected at every opening of the burner differential: pressing it keeps it.
        const std::string selected_at_opening = "dialog 170, button 1092 ";
        for (const std::string& button : idle[0]) {
            // The space at the end of the searched text keeps a longer id that begins with 1092
            // from matching.
            if (button.find(selected_at_opening) != std::string::npos) continue;
            // The whole name is compared, with the root, dialog, id and label, so the same button
            // must be written alike in both crawls.
            if (idle[1].count(button) != 0) {
                ADD_FAILURE() << button << " does nothing";
            }
        }
    }

    // Without a dialog it records screens, questions, requests and flags, which is enough for a
    // press on a page. With one, it adds the controls and the painting.
    Seen seen(ui::Dialog* dialog = nullptr) {
        Seen out;
        for (unsigned i = 0; i < static_cast<unsigned>(ScreenId::count); ++i) {
            const auto id = static_cast<ScreenId>(i);
            // Existence is tested first, so that visibility is asked only of screens that have
            // been made.
            out.screens.push_back(app->screens().exists(id) && app->screens().visible(id));
        }
        out.asked = prompter.asked.size();
        // Covers bytes 0 to 299, the same range that settle_requests resets.
        for (std::uint16_t k = 0; k < 300; ++k) out.requested.push_back(req().get(k));
        for (const CommandItem& item : kCommandItems)
            out.flags.push_back((pending().*item.flag).is_set());
        if (dialog != nullptr) {
            // Fetches a handler for this dialog by its resource id in order to reach its paint
            // function. at() throws for a dialog that was not registered.
            const ui::DialogHandler h = app->screens().dialog_handlers.at(dialog->resource())();
            if (h.paint) {
                // The recording canvas has the size of the real client area, so drawing that
                // depends on the size comes out as on the screen.
                ui::RecordingCanvas c({dialog->client()->width(), dialog->client()->height()});
                h.paint(*dialog, c);
                out.painted = c.calls();
            }
            // The controls of every open dialog: the keypad types into the dialog below it.
            for (QObject* child : app->root().children()) {
                auto* open = dynamic_cast<ui::Dialog*>(child);
                // Children of other kinds and dialogs that have already ended say nothing about
                // the present state, so they are passed over.
                if (open == nullptr || open->ended()) continue;
                QWidget* dialog_client = open->client();
                for (QWidget* w : dialog_client->findChildren<QWidget*>()) {
                    const int id = ui::control_id(w);
                    std::string state = std::to_string(id) +
                                        (w->isVisible() ? " shown" : " hidden") +
                                        (w->isEnabled() ? "" : " greyed");
                    // Only controls with an id can have their text read by id. The others are
                    // still recorded as shown or hidden, greyed or not.
                    if (id >= 0) state += " '" + ui::control_text(dialog_client, id) + "'";
                    // Check boxes and radio buttons are abstract buttons too, so one test covers
                    // every kind of mark.
                    if (auto* b = qobject_cast<QAbstractButton*>(w))
                        state += b->isChecked() ? " [x]" : " [ ]";
                    out.controls.push_back(state);
                }
            }
        }
        return out;
    }
    // The buttons a finger can press: shown, not greyed; marks and choices excluded.
    static std::vector<QAbstractButton*> buttons(QWidget* client) {
        std::vector<QAbstractButton*> found;
        for (QAbstractButton* b : client->findChildren<QAbstractButton*>()) {
            // Both classes derive from QAbstractButton and would otherwise be found by the search
            // above.
            if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) continue;
            // A button without an id could be neither pressed by id nor named in a report.
            if (!b->isVisible() || !b->isEnabled() || ui::control_id(b) < 0) continue;
            found.push_back(b);
        }
        return found;
    }
    // Opens the dialog at the end of `path` afresh: the first step opens the first dialog, each
    // id after it is pressed in the dialog before.
    int in_path(const std::function<void()>& open, const std::vector<int>& path,
                const std::function<void(ui::Dialog&)>& inside) {
        // The function calls itself through the captured reference. That is valid because
        // with_dialog has finished before in_path returns.
        std::function<void(ui::Dialog&, std::size_t)> descend = [&](ui::Dialog& d, std::size_t i) {
            // An empty path means the first dialog itself. With the path {a, b}, a is pressed in
            // the first dialog, b in the second, and inside runs in the third.
            if (i == path.size()) return inside(d);
            const int opened = with_dialog([&] { click(d.client(), path[i]); },
                                           [&](ui::Dialog& next) { descend(next, i + 1); });
            // Zero means that the button opened nothing, although an earlier press had recorded it
            // as a way to a dialog.
            EXPECT_NE(opened, 0) << "the way there, button " << path[i];
        };
        return with_dialog(open, [&](ui::Dialog& d) { descend(d, 0); });
    }
    // Presses `button` of `d`: the dialog it opens (closed again at once), or 0.
    static int press_closing_what_opens(ui::Dialog& d, QAbstractButton* button) {
        // Shared between the press and the checks posted to the event loop, which may run after
        // the press has returned.
        struct Watch {
            bool armed = true;
            int opened = 0;
            std::function<void()> look;
        };
        // A dialog may open after the press returns: look again until the press has settled.
        auto watch = std::make_shared<Watch>();
        // The function is stored inside the Watch itself. A shared pointer in its capture would
        // make the Watch own itself, and it would not be freed.
        std::weak_ptr<Watch> weak = watch;
        watch->look = [weak, &d] {
            const auto w = weak.lock();
            // A check that runs late finds the Watch gone or disarmed and stops, before it can use
            // the reference to d.
            if (!w || !w->armed) return;
            ui::Dialog* top = ui::Dialog::top();
            if (top != nullptr && top != &d) {
                w->opened = top->resource();
                // Ending the opened dialog lets a click that is waiting for it return.
                top->end(-1);
                return;
            }
            // Posts itself again, so the check is repeated until a dialog turns up or the watch is
            // disarmed.
            ui::test::soon(w->look);
        };
        // Must be posted before the click, which may not return until the dialog it opens has
        // closed.
        ui::test::soon(watch->look);
        button->click();
        // Gives a dialog that opens through the event loop the chance to appear after the click
        // has returned.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        watch->armed = false;
        return watch->opened;
    }

    // Every button of the dialog that `open` opens, and of every dialog those open in turn, each
    // pressed in a fresh opening: it closes the dialog, opens another, asks, or changes what the
    // dialog shows or requests.
    void crawl(const std::string& name, const std::function<void()>& open,
               std::set<std::string>& idle) {
        // The search starts with one empty path, the dialog that open itself brings up, and goes
        // through the dialogs breadth first.
        std::deque<std::vector<int>> paths{{}};
        // Holds resource ids and not paths, as one dialog may be reached in several ways.
        std::set<int> visited;
        while (!paths.empty()) {
            const std::vector<int> path = paths.front();
            paths.pop_front();
            std::vector<int> ids;  // the buttons in the order found, ids may repeat
            int resource = 0;      // the innermost dialog's
            // This first opening only lists the buttons. Their ids are kept and not the pointers,
            // because each press below works in a fresh opening.
            in_path(open, path, [&](ui::Dialog& d) {
                QApplication::processEvents();
                resource = d.resource();
                for (QAbstractButton* b : buttons(d.client())) ids.push_back(ui::control_id(b));
            });
            // Zero means that the callback did not run, so there is no dialog to examine.
            ASSERT_NE(resource, 0) << name;
            // A dialog seen before is skipped, which also ends the search when two dialogs open
            // each other.
            if (!visited.insert(resource).second) continue;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const int id = ids[i];
                // Starts each press with no flag set. A flag still up from the press before would
                // hide that this button raises it too.
                settle_requests();
                in_path(open, path, [&](ui::Dialog& d) {
                    QApplication::processEvents();
                    const std::vector<QAbstractButton*> now = buttons(d.client());
                    // The button is chosen by its position, since ids may repeat. The position
                    // means the same button only if the fresh opening shows as many as the first
                    // did.
                    ASSERT_EQ(now.size(), ids.size())
                        << name << ": dialog " << resource << ", button " << id;
                    const Seen before = seen(&d);
                    // The snapshot is taken just before this press, so that opening the dialog
                    // does not count as an effect of the button.
                    const int opened = press_closing_what_opens(d, now[i]);
                    // Opening a dialog is an effect, and the path to it is queued. From the path
                    // {a}, pressing b queues {a, b}.
                    if (opened != 0) {
                        std::vector<int> next = path;
                        next.push_back(id);
                        paths.push_back(next);
                        return;
                    }
                    // Closing the dialog is an effect as well, and a closed dialog is not compared
                    // any further.
                    if (d.ended()) return;
                    QApplication::processEvents();
                    // The name holds everything needed to find the button again, and
                    // expect_no_dead_end matches it between the two dryers.
                    if (seen(&d) == before)
                        idle.insert(name + ": dialog " + std::to_string(resource) + ", button " +
                                    std::to_string(id) + " (" + now[i]->text().toStdString() + ")");
                });
            }
        }
    }

    // As if the board had taken every request: nothing pending, each press starts afresh.
    void settle_requests() {
        // Makes the requested bytes equal to the status, so that edits from the press before do
        // not carry over.
        for (std::uint16_t k = 0; k < 300; ++k) req().set(k, s().get(k));
        for (const CommandItem& item : kCommandItems) (pending().*item.flag).clear();
    }

    // A dryer on which every button has something to do: values inside their ranges, every
    // page button shown.
    void mid_range_dryer(bool other = false) {
        s().set(183, 0x06);  // 4 inch meter roll; hardware setup allowed
        s().set(frame::dryer_family.offset, 0x00);
        s().set(frame::fan_heater_count_code.offset, 1);
        s().set(frame::bushel_calibration.offset, 100);
        s().set(236, 190);
        s().set(237, 32);
        s().set(frame::printer_bin_number.offset, 5);
        s().set(frame::printer_grain_type.offset, 1);
        s().set(frame::moisture_control_type.offset, 4);  // 5 SPEED: the M/C button's dialog
        s().set_u16be(frame::moisture_setpoint.offset, 155);
        clock.set({2009, 5, 21, 4, 14, 3, 22, 0});
        if (other) {
            // The same dryer with each choice on another option, each value elsewhere.
            s().set(frame::bushel_calibration.offset, 60);
            s().set(236, 200);
            s().set(237, 20);
            // Two steps below the wrap at 99, where the first dryer has bin 5.
            s().set(frame::printer_bin_number.offset, 98);
            s().set(frame::printer_grain_type.offset, 3);
            // Sets the disable bit, so on this dryer the summary button asks its question first.
            s().set(frame::printer_options.offset + 1, 0x40);
            // Fifteen rings and the modem, so the choices already marked here differ from those of
            // a setting of 0.
            s().set(frame::watchdog_setting.offset, 0x07);
            s().set_u16be(frame::moisture_setpoint.offset, 120);
            s().set_u16be(frame::unload_rate_max.offset, 80);
            s().set_u16be(frame::unload_rate_min.offset, 20);
            for (std::uint16_t k = 101; k <= 106; ++k) s().set(k, 0x01);  // burners ON / OFF
            const std::uint8_t brackets[] = {12, 4, 12, 4};  // bands and steps, outer and inner
            for (std::uint16_t k = 0; k < 4; ++k) s().set(226 + k, brackets[k]);
            s().set(frame::data_log_settings.offset, 0x01);  // long-term log on
            clock.set({2031, 7, 4, 5, 2, 15, 0, 0});
        }
        // Lets the once-a-second work and the events it causes take up the new status before any
        // button is looked for.
        app->tasks().one_second();
        QApplication::processEvents();
    }
};

// Looks at the page buttons alone: each opened dialog is closed at once, and what is inside the
// dialogs is left to the crawls below.
TEST_F(NoDeadEnd, EverySetupPageButtonOpensAsksOrMoves) {
    mid_range_dryer();
    for (ScreenId page : {kFirst, kExtended}) {
        // Hides the other pages before showing the wanted one, so each press starts from the same
        // screens even if the last one moved to another page.
        const auto show_page = [&] {
            for (ScreenId other : {ScreenId::auto_start, kFirst, kExtended})
                app->screens().show(other, false);
            app->screens().show(page, true);
            QApplication::processEvents();
        };
        show_page();
        std::vector<int> ids;
        for (QAbstractButton* b : buttons(window(page)->client())) ids.push_back(ui::control_id(b));
        // A lower bound, so that a page with its buttons missing cannot pass by having nothing to
        // press.
        EXPECT_GE(ids.size(), page == kFirst ? 8u : 12u);
        for (int id : ids) {
            show_page();
            // Leaves only this button's questions in the list for the check below.
            prompter.asked.clear();
            const Seen before = seen();
            // A dialog that opens is ended at once with -1. If none opens, the result is 0 and the
            // comparison of states decides.
            const int opened = with_dialog([&] { EXPECT_TRUE(click(window(page)->client(), id)); },
                                           [](ui::Dialog& d) { d.end(-1); });
            // A question that only says the function is not available yet would otherwise pass as
            // an effect.
            for (const auto& q : prompter.asked) EXPECT_NE(q.text, kNotAvailableYet) << id;
            EXPECT_TRUE(opened != 0 || !(seen() == before))
                << "page button " << id << " does nothing";
        }
    }
}

// Every dialog of the two setup pages, and every dialog those open.
TEST_F(NoDeadEnd, EveryButtonOfEverySetupDialog) {
    // A starting point for the crawl: a page and the button on it that opens a dialog.
    struct Root {
        ScreenId page;
        int id;
    };
    const Root roots[] = {
        {kFirst, setup_page::kCalibration},           {kFirst, setup_page::kWatchdog},
        {kExtended, setup_page::kDiagnostics},        {kExtended, setup_page::kPrinter},
        {kExtended, setup_page::kUnloadBushels},      {kExtended, setup_page::kClock},
        {kExtended, setup_page::kUserSettings},       {kFirst, setup_page::kDryingMode},
        {kFirst, setup_page::kMoistureControl},       {kFirst, setup_page::kUnloadParameters},
        {kFirst, setup_page::kPlenumManager},         {kFirst, setup_page::kBurnerMode},
        {kExtended, setup_page::kBurnerDifferential}, {kExtended, setup_page::kHardwareSetup},
        {kExtended, setup_page::kDayLogger},
    };
    expect_no_dead_end([&](std::set<std::string>& idle) {
        // The function is called once for each dryer. It reaches app through the fixture and so
        // works on the application started last.
        for (const Root& r : roots)
            crawl(
                "page button " + std::to_string(r.id),
                [&] { app->screens().screen_command(r.page, r.id); }, idle);
    });
}

// Crawls the dialogs that are opened from the view selection and the M/C button, by the same rule
// of two dryers.
TEST_F(NoDeadEnd, EveryButtonOfTheViewAndMoistureDialogs) {
    expect_no_dead_end([&](std::set<std::string>& idle) {
        // The command is sent straight to the screens, so the view selection need not be opened
        // before each press.
        crawl(
            "system information",
            [&] { app->screens().screen_command(ScreenId::view_selection, cmd::system_info); },
            idle);
        crawl(
            "release notes",
            [&] { app->screens().screen_command(ScreenId::view_selection, cmd::software_info); },
            idle);
        // Goes through the button on the main screen. The keypad is found from here as a dialog
        // opened by the setpoint dialog.
        crawl(
            "M/C", [&] { click_main(cmd::misc); }, idle);
    });
}

}  // namespace
}  // namespace orvane::service
