/*
 * One constant table drives both setup selection pages: attach() turns each row into a bitmap
 * button, and press() looks the id up in the same table and calls the member function the row
 * points to. Most rows run a dialog by its resource number and fall back to a short message when
 * it can't be run. The others pick between two dialogs, switch to the wizard's screen, or ask a
 * question and, on yes, pass the new bytes to the model together with a pending flag. A new button
 * that needs no special handling takes only an id and a table row.
 */
#include "dryer/setup/setup_pages.h"

#include "dryer/model/frame_layout.h"
#include "dryer/setup/auto_start_wizard.h"
#include "dryer/setup/drying_mode.h"
#include "dryer/setup/hardware_setup.h"
#include "dryer/setup/page_parts.h"
#include "platform/ui/controls.h"

namespace orvane {

using namespace setup_page;

// A row is handed whole to its opener, which reads the dialog number, page and caption from it.
// That is how one function can serve many buttons.
struct SetupPages::Button {
    ScreenId page;
    int id;
    const char* text;  // the window text, never drawn
    ui::Point at;
    int normal;
    int pressed;
    // A pointer to a member function, so it has to be called on a SetupPages object, as press()
    // does with this.
    Opener open;
    int dialog;        // the setup dialog's resource, 0 when the button acts itself
    const char* name;  // caption of the placeholder until the dialog exists
};

namespace {

using B = SetupPages;
// Short names that keep the table rows readable. attach() puts every row whose page is not kFirst
// on the extended page.
constexpr ScreenId kFirst = ScreenId::setup_selection;
constexpr ScreenId kExtended = ScreenId::extended_setup_selection;

constexpr std::uint8_t kModelFamily = 0x20;        // dryer_family bit 5
constexpr std::uint8_t kReverseOption = 0x10;      // option_flags bit 4
constexpr std::uint8_t kCelsius = 0x80;            // display_settings bit 7
constexpr std::uint8_t kAutoStartOn = 0x01;        // auto_start_mode bit 0

// Every button of the two pages and what it opens. A dialog missing from the resources says
// so rather than doing nothing.
// clang-format off
constexpr SetupPages::Button kButtons[] = {
    {kFirst, kDryingMode, "DRYING MODE", {10, 20}, 601, 602, &B::open_dialog, 512, "Drying Mode Selection - 07"},
    // Dialog 516 in staged batch, 515 in continuous flow.
    {kFirst, kMoistureControl, "MOISTURE CONTROL SETUP", {10, 90}, 603, 604, &B::moisture_control_setup, 515, "MOISTURE CONTROL SETUP"},
    {kFirst, kUnloadParameters, "UNLOAD PARAMETERS", {222, 20}, 605, 606, &B::open_dialog, 513, "Unload Parameters - 11"},
    {kFirst, kPlenumManager, "PLENUM TEMP MANAGER", {222, 90}, 607, 608, &B::open_dialog, 514, "PLENUM TEMPERATURE MANAGER - 12"},
    {kFirst, kBurnerMode, "BURNER MODE", {222, 160}, 609, 610, &B::open_dialog, 177, "Select Burner Mode - 10"},
    {kFirst, kCalibration, "MOISTURE SENSOR CALIBRATION", {440, 20}, 611, 612, &B::open_dialog, 223, " MOISTURE SENSOR CALIBRATION - 13"},
    // With automatic start-up on, the button first offers to turn it off; see press().
    {kFirst, kAutoStart, "AUTO_START", {10, 160}, 615, 616, &B::auto_start_wizard, 0, " AUTO-START UP WIZARD - 36"},
    {kFirst, kWatchdog, "MODEM_SETUP", {222, 230}, 617, 618, &B::open_dialog, 206, "WATCHDOG SETUP"},
    {kExtended, kDiagnostics, "SYSTEM DIAGNOSTICS", {10, 20}, 619, 620, &B::open_dialog, 168, "System Diagnostics - 14"},
    {kExtended, kBurnerDifferential, "BURNER DIFFERENTIAL", {10, 90}, 621, 622, &B::open_dialog, 170, "MODIFYING BURNER DIFFERENTIAL SETTINGS - 15"},
    {kExtended, kPrinter, "PRINTER SETUP", {10, 160}, 623, 624, &B::open_dialog, 322, " MOISTURE CONTROL PRINTER SETUP - 16"},
    {kExtended, kMeterRollReverse, "METER ROLL REVERSE", {10, 230}, 625, 626, &B::meter_roll_reverse, 0, ""},
    {kExtended, kUnloadBushels, "UNLOAD BUSHELS", {222, 20}, 627, 628, &B::open_dialog, 226, " UNLOAD BUSHELS SETUP SCREEN - 17"},
    {kExtended, kClock, "SET TIME / DATE", {222, 90}, 629, 630, &B::open_dialog, 199, "Set Time / Date"},
    {kExtended, kUnits, "UNITS OF MEASURE", {222, 160}, 631, 632, &B::units_of_measure, 0, ""},
    {kExtended, kHardwareSetup, "DRYER HARDWARE SETUP", {222, 230}, 633, 634, &B::open_dialog, hardware::kDialog, "DRYER HARDWARE SETUP - 05"},
    {kExtended, kDayLogger, "DAY DATA LOGGER", {440, 20}, 635, 636, &B::open_dialog, 258, "Day Data Logger Setup"},
    {kExtended, kUserSettings, "USER SETTINGS", {440, 90}, 637, 638, &B::open_dialog, 479, "USER SETTINGS - 20"},
    {kExtended, kClearBatchCounter, "CLEAR BATCH COUNTER", {440, 160}, 639, 640, &B::clear_batch_counter, 0, ""},
};
// clang-format on

const SetupPages::Button* find(int id) {
    // The ids in the table are all different, so the first match is the only one.
    for (const SetupPages::Button& b : kButtons)
        if (b.id == id) return &b;
    // Null is an ordinary result: ids that belong to no row of the table arrive here too, such as
    // the page and return buttons.
    return nullptr;
}

}  // namespace

void SetupPages::attach(ui::ScreenWindow& hardware_page, ui::ScreenWindow& extended_page) {
    for (const Button& b : kButtons) {
        // All buttons are 175 by 50. With rows 70 apart (20, 90, 160, 230) a gap of 20 remains
        // between them, and the columns at 10, 222 and 440 leave gaps of 37 and 43. A larger size
        // would need new positions in the table.
        setup::add_bitmap_button((b.page == kFirst ? hardware_page : extended_page).client(), b.id,
                                 {b.at.x, b.at.y, 175, 50}, b.normal, b.pressed, false, b.text);
    }
    // The 1 s task keeps these in step with the dryer from here on.
    ui::show_control(extended_page.client(), kHardwareSetup, false);
    // The hiding has to follow the loop, because the two controls exist only once it has run.
    ui::show_control(extended_page.client(), kMeterRollReverse, false);
}

// Ids without a row are ignored. Two buttons are then checked against the dryer's confirmed status
// before the table decides, so these exceptions must stay ahead of the call through the pointer.
void SetupPages::press(int id) {
    const Button* b = find(id);
    if (b == nullptr) return;
    const ByteArea& s = model_.dryer_status;
    // With the bit set in the family byte the button does nothing at all, not even a message. For
    // example, 0x21 & 0x20 is nonzero and returns, while 0x01 goes on to the dialog.
    if (id == kBurnerMode && (s.get(frame::dryer_family.offset) & kModelFamily)) return;
    // Only bit 0 counts: 0x03 leads to the question, 0x02 to the wizard. After the question
    // press() returns whatever the answer was, so the wizard needs another press once the status
    // shows the bit clear.
    if (id == kAutoStart && (s.get(frame::auto_start_mode.offset) & kAutoStartOn)) {
        disable_auto_start();
        return;
    }
    (this->*b->open)(*b);
}

void SetupPages::not_yet(const Button& b) {
    prompter_.ask(kNotAvailableYet, b.name, ui::Buttons::ok, ui::Icon::information);
}

void SetupPages::open_dialog(const Button& b) {
    // A false result from run_dialog is taken to mean that there was no dialog to run, and the
    // operator gets the message with the row's name as caption.
    if (!host_.run_dialog(b.dialog, b.page)) not_yet(b);
}

void SetupPages::moisture_control_setup(const Button& b) {
    // The choice follows the confirmed drying mode, not one that is merely requested. Any value
    // other than continuous leads to the staged batch dialog. The number in the table row is not
    // used here.
    const bool continuous =
        model_.dryer_status.get(frame::drying_mode.offset) == frame::kDryingContinuous;
    if (!host_.run_dialog(continuous ? drying_mode::kContinuousFlowSetup
                                     : drying_mode::kStagedBatchSetup,
                          b.page))
        not_yet(b);
}

void SetupPages::auto_start_wizard(const Button&) {
    // The wizard is a screen and not a dialog, so the selection page has to be hidden explicitly.
    // The Back control is hidden on every entry from here.
    host_.show(ScreenId::setup_selection, false);
    host_.show(ScreenId::auto_start, true);
    host_.show_control(ScreenId::auto_start, wizard::kBack, false);
}

// Returns true only when the operator said yes and the request was made; No and Cancel both leave
// everything as it was.
bool SetupPages::disable_auto_start() {
    if (prompter_.ask("Do you wish to disable AUTO STARTUP MODE?", " AUTO START UP",
                      ui::Buttons::yes_no_cancel, ui::Icon::question) != ui::Answer::yes)
        return false;
    const std::uint16_t k = frame::auto_start_mode.offset;
    // Clears bit 0 and keeps the other seven, so 0x05 becomes 0x04. The cast is needed because the
    // bit operation yields an int.
    const std::uint8_t bytes[] = {
        static_cast<std::uint8_t>(model_.dryer_status.get(k) & ~kAutoStartOn)};
    model_.request(model_.pending.pending_auto_start_mode, k, bytes, 1);
    return true;
}

void SetupPages::units_of_measure(const Button&) {
    const bool celsius = model_.display_celsius.is_set();
    const ui::Answer a =
        celsius ? prompter_.ask("Switch to English Units (Fahrenheit, bushels, etc.)?",
                                "SWITCH TO ENGLISH UNITS OF MEASURE", ui::Buttons::yes_no_cancel,
                                ui::Icon::information)
                : prompter_.ask("Switch to Metric (SI) Units (Celsius, metric ton, etc.)?",
                                "SWITCH TO SI UNITS OF MEASURE", ui::Buttons::yes_no_cancel,
                                ui::Icon::information);
    if (a != ui::Answer::yes) return;
    // The local display flag switches at once, without waiting for the dryer to confirm the byte
    // requested below.
    model_.display_celsius.assign(!celsius);
    // The other bits of the byte (the graph view among them) stay as the board has them.
    const std::uint16_t k = frame::display_settings.offset;
    // The direction comes from the display flag read before the question, not from this byte.
    // Going to Celsius turns 0x01 into 0x81, and going back turns 0x81 into 0x01.
    const std::uint8_t confirmed = model_.dryer_status.get(k);
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(
        celsius ? confirmed & ~kCelsius : confirmed | kCelsius)};
    model_.request(model_.pending.display_settings_request, k, bytes, 1);
}

void SetupPages::meter_roll_reverse(const Button&) {
    const std::uint16_t k = frame::option_flags.offset;
    // The confirmed status decides which question is asked, and the answer then flips that state.
    const bool active = model_.dryer_status.get(k) & kReverseOption;
    const char* question = active ? "Do you wish to DEACTIVATE the Metering Roll Reverse Option?"
                                  : "Do you wish to ACTIVATE the Metering Roll Reverse Option?";
    if (prompter_.ask(question, " METERING ROLL REVERSE OPTION", ui::Buttons::yes_no_cancel,
                      ui::Icon::question) != ui::Answer::yes)
        return;
    // The other option bits stay as requested, or as the board has them.
    ByteArea& r = model_.requested_params;
    // With no option change pending, the requested byte may be old, so it is loaded from the
    // status first. With one pending it must be kept, or that change would be lost: if the board
    // has 0x01 and 0x03 is requested, activating gives 0x13, whereas starting from the board's
    // byte would give 0x11.
    if (!model_.pending.pending_option_flags.is_set()) r.set(k, model_.dryer_status.get(k));
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(
        active ? r.get(k) & ~kReverseOption : r.get(k) | kReverseOption)};
    model_.request(model_.pending.pending_option_flags, k, bytes, 1);
}

void SetupPages::clear_batch_counter(const Button&) {
    if (prompter_.ask("Do wish to clear the batch counter?", "BATCH COUNTER", ui::Buttons::yes_no,
                      ui::Icon::stop) != ui::Answer::yes)
        return;
    // The counter takes two bytes, and both are sent so that no half of the old count remains.
    const std::uint8_t zero[] = {0, 0};
    model_.request(model_.pending.pending_batch_count, frame::batch_count.offset, zero, 2);
}

}  // namespace orvane
