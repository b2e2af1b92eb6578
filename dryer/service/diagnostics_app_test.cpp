// The diagnostics and calibration dialogs in an in-process OrvaneDryer, driven by clicks from the
// setup pages: what each shows, what each requests of the board, every question it asks, where
// it opens, that its texts fit, and a screenshot of each.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <map>
#include <set>

#include "dryer/model/frame_layout.h"
#include "dryer/service/testing/panel_rows.h"
#include "dryer/service/testing/service_harness.h"
#include "platform/ui/qt_prompter.h"

namespace orvane {
namespace {

using test::kLightRows;
using test::kSwitchRows;
using test::LightRow;
using test::SwitchRow;

using ui::Answer;
using ui::Buttons;
using ui::Icon;

// Resource numbers of the dialogs under test. The helpers that open a dialog return the number of
// the one that came up, and the tests compare it with these.
constexpr int kDiagnostics = 168;
constexpr int kLights = 202;
constexpr int kSwitches = 203;
constexpr int kDefaults = 179;
constexpr int kSensors = 223;
constexpr int kBushels = 226;
constexpr int kVoltage = 252;

// Runs the program in the test process. A test writes status bytes in place of the board, clicks
// as an operator would, then reads the requested bytes and pending flags that the clicks left
// behind.
class Diagnostics : public ::testing::Test, protected test::ServiceHarness {
protected:
    // A new program for each test, so requests, flags and acknowledgements do not carry over from
    // one to the next.
    void SetUp() override { start(); }
    // Fetched from the app at each call and not stored, so the accessors still hold after a test
    // starts the program a second time.
    ByteArea& s() { return app->model().dryer_status; }
    ByteArea& req() { return app->model().requested_params; }
    PendingFlags& pending() { return app->model().pending; }
    // A frame changed what `w` shows: the decoding's call-out, as the program routes it.
    void frame_repaint(Window w) { app->window_repaints.at(w)(); }
    // Opens System Diagnostics by way of the setup pages and runs `inside` while it is up. The
    // callers end the dialog themselves, with Exit. Tests that come here repeatedly first click
    // back through the hardware page, so that the way in can start again.
    void in_diagnostics(const std::function<void(ui::Dialog&)>& inside) {
        go_to_extended_page();
        EXPECT_EQ(from_extended_page(setup_page::kDiagnostics, inside), kDiagnostics);
    }
    static bool checked(ui::Dialog& d, int id) { return ui::is_checked(d.client(), id); }
    static std::string text(ui::Dialog& d, int id) { return ui::control_text(d.client(), id); }
    // Expects each click to reach its control, so a missing button fails at the press and not at
    // some later check.
    static void press(ui::Dialog& d, int id, int times = 1) {
        for (int i = 0; i < times; ++i) EXPECT_TRUE(click(d.client(), id)) << id;
    }
    // Lets the paint and what follows it run.
    static void settle() {
        // Handling one event can post another, which needs a further round before the controls
        // show the new state.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& q : prompter.asked) out.push_back(q.caption);
        return out;
    }
};

// ---- What the templates hold -------------------------------------------------------------------

struct ControlText {
    int dialog;
    // Unique within its dialog only: 1044 is "Setup Metering Rolls" in System Diagnostics and
    // "HELP" in the light outputs.
    int id;
    const char* text;
};

// Looks at the templates without opening a dialog. Texts are compared exactly, including the blank
// that begins some of the titles.
TEST_F(Diagnostics, DialogsCarryTheirTitlesIdsAndTexts) {
    const std::pair<int, const char*> titles[] = {
        {kDiagnostics, "System Diagnostics - 14"},
        {kLights, "Display I/O Switch Light Outputs - 28"},
        {kSwitches, "Display I/O Switch Test - 31"},
        {kDefaults, "Please turn off DEFAULTS dipswitch! - 33"},
        {kSensors, " MOISTURE SENSOR CALIBRATION - 13"},
        {kBushels, " UNLOAD BUSHELS SETUP SCREEN - 17"},
        {kVoltage, "Meter Rolls Output Voltage Setup - 27"},
    };
    for (const auto& [resource, title] : titles) {
        const ui::DialogTemplate* t = ui::find_dialog_template(resource);
        // Stops here when a template is missing, since the next line reads through the pointer.
        ASSERT_NE(t, nullptr) << resource;
        EXPECT_EQ(t->title, title);
    }
    const ControlText controls[] = {
        {kDiagnostics, 1043, "Exit"},
        {kDiagnostics, 1048, "Check Light Outputs"},
        {kDiagnostics, 1049, "Check Switch Wiring"},
        {kDiagnostics, 1044, "Setup Metering Rolls"},
        {kDiagnostics, 1138, "Calibrate Moisture Sensors"},
        {kDiagnostics, 1045, "DISABLE Testing"},
        {kDiagnostics, 1046, "Set MR Speed Via Screen"},
        {kDiagnostics, 1052, "Disable metering rolls sensor failure shutdown"},
        {kDiagnostics, 1050, "Help"},
        {kDiagnostics, 1047, "Air Switch Testing Disabled"},
        {kLights, 1124, "EXIT"},
        {kLights, 1044, "HELP"},
        {kSwitches, 1126, "EXIT"},
        {kDefaults, 1101, "EXIT"},
        {kSensors, 1147, "ACCEPT"},
        {kSensors, 1151, "HELP"},
        {kSensors, 1149, ">>>"}, {kSensors, 1150, "<<<"},
        {kSensors, 1045, ">>>"}, {kSensors, 1046, "<<<"},
        {kSensors, 1154, ">>>"}, {kSensors, 1155, "<<<"},
        {kSensors, 1047, ">>>"}, {kSensors, 1048, "<<<"},
        {kBushels, 1171, "INCREASE"},
        {kBushels, 1172, "DECREASE"},
        {kBushels, 1173, "ACCEPT"},
        {kBushels, 1174, "CLEAR"},
        {kBushels, 1175, "HELP"},
        {kVoltage, 1215, "UP"}, {kVoltage, 1216, "DOWN"},
        {kVoltage, 1045, "UP"}, {kVoltage, 1046, "DOWN"},
        {kVoltage, 1217, "DEFAULT"}, {kVoltage, 1219, "ACCEPT"}, {kVoltage, 1220, "CANCEL"},
    };
    for (const ControlText& c : controls) {
        const ui::DialogTemplate* t = ui::find_dialog_template(c.dialog);
        ASSERT_NE(t, nullptr);
        // Counts the matches instead of stopping at the first, so an id used twice in a dialog
        // fails just as a missing one does.
        int found = 0;
        for (const ui::ControlTemplate& ct : t->controls)
            if (ct.id == c.id) {
                ++found;
                EXPECT_EQ(ct.text, c.text) << c.dialog << "/" << c.id;
            }
        EXPECT_EQ(found, 1) << c.dialog << "/" << c.id;
    }
}

// Sets one bit at a time and then looks at every mark of the dialog. A mark tied to the wrong bit
// therefore fails twice, once for staying clear and once for lighting up out of turn.
TEST_F(Diagnostics, LightOutputMarksFollowTheirBitsOneByOne) {
    in_diagnostics([&](ui::Dialog& diag) {
        EXPECT_EQ(from_dialog(diag, 1048, [&](ui::Dialog& d) {
            for (const LightRow& row : kLightRows) {
                // Its group box holds both marks.
                QGroupBox* group = nullptr;
                // The boxes have no ids in the table, so the box is found by its title.
                for (QGroupBox* g : d.client()->findChildren<QGroupBox*>())
                    if (g->title() == row.group) group = g;
                ASSERT_NE(group, nullptr) << row.group;
                for (int id : {row.shorted, row.activated})
                    EXPECT_TRUE(group->geometry().contains(ui::find_control(d.client(), id)->geometry()))
                        << row.group;
                EXPECT_EQ(text(d, row.shorted), "SHORTED");
                EXPECT_EQ(text(d, row.activated), "ACTIVATED");

                // First the row's SHORTED bit, then its ACTIVATED bit. Both use the same bit
                // number, in different bytes.
                for (bool activated : {false, true}) {
                    // Clears all four bytes, so the bit of the previous round cannot keep a mark
                    // checked.
                    for (unsigned k : {177u, 178u, 239u, 240u}) s().set(k, 0);
                    // Shorted bits start at byte 177 and activated bits at 239, with the connector
                    // number added: connector 1 has them in bytes 178 and 240.
                    const unsigned byte = (activated ? 239 : 177) + row.connector;
                    s().set(byte, static_cast<std::uint8_t>(1u << row.bit));
                    // Writing to the model does not repaint the dialog by itself; in the running
                    // program the decoding of a frame calls this.
                    frame_repaint(Window::light_outputs_dialog);
                    settle();
                    for (const LightRow& other : kLightRows) {
                        // Compares addresses, which works because both loops walk the same table
                        // by reference.
                        const bool mine = &other == &row;
                        EXPECT_EQ(checked(d, other.shorted), mine && !activated)
                            << row.group << " bit set, " << other.group << " SHORTED";
                        EXPECT_EQ(checked(d, other.activated), mine && activated)
                            << row.group << " bit set, " << other.group << " ACTIVATED";
                    }
                }
            }
            // A touch on a mark changes nothing.
            s().set(177, 0);
            frame_repaint(Window::light_outputs_dialog);
            settle();
            // The click must land, and the mark must still be clear afterwards: the marks show
            // what the board reports and are not there to be set by hand.
            EXPECT_TRUE(click(d.client(), 1045));
            settle();
            EXPECT_FALSE(checked(d, 1045));
            press(d, 1124);
        }), kLights);
        // The inner dialog has closed by now, so this is the Exit of System Diagnostics.
        press(diag, 1043);
    });
}

// The same one-bit method as for the lights, with a single mark for each switch.
TEST_F(Diagnostics, SwitchMarksFollowTheirBitsOneByOne) {
    in_diagnostics([&](ui::Dialog& diag) {
        EXPECT_EQ(from_dialog(diag, 1049, [&](ui::Dialog& d) {
            for (const SwitchRow& row : kSwitchRows) {
                EXPECT_EQ(text(d, row.id), row.text);
                // The switch bits are spread over these six bytes; clearing them all leaves just
                // the bit set next.
                for (unsigned k : {179u, 180u, 181u, 182u, 183u, 225u}) s().set(k, 0);
                s().set(row.byte, static_cast<std::uint8_t>(1u << row.bit));
                frame_repaint(Window::switch_test_dialog);
                settle();
                for (const SwitchRow& other : kSwitchRows)
                    EXPECT_EQ(checked(d, other.id), &other == &row)
                        << row.text << " set, " << other.text << " marked";
            }
            // The pins beside them, and the fixed ones.
            std::set<std::string> labels;
            // A set merges equal texts, so a count of 1 means that the label occurs at least once.
            for (QLabel* l : d.client()->findChildren<QLabel*>()) labels.insert(l->text().toStdString());
            // Two pins taken as samples and the two fixed lines. The blanks inside the texts are
            // part of the comparison.
            for (const char* label : {"J3-04", "J6-09", "J3-01       DC GROUND", "J3-10      +12VDC"})
                EXPECT_EQ(labels.count(label), 1u) << label;
            press(d, 1126);
        }), kSwitches);
        press(diag, 1043);
    });
}

// ---- System Diagnostics: airswitch testing -----------------------------------------------------

// Fitted fan/heaters by fan_heater_count_code: the option bytes that change, 101-106.
struct FittedCase {
    std::uint8_t code;
    std::set<unsigned> bytes;
};

// Goes through each known count code and two beyond the table. Codes 0 to 3 fit one to four
// fan/heaters, but code 4 fits six. Codes 5 and 255 fit none: the questions are still asked and
// nothing changes.
TEST_F(Diagnostics, AirswitchDisableTouchesOnlyTheFittedFanHeaters) {
    const FittedCase cases[] = {
        {0, {106}}, {1, {105, 106}}, {2, {104, 105, 106}}, {3, {103, 104, 105, 106}},
        {4, {101, 102, 103, 104, 105, 106}}, {5, {}}, {255, {}},
    };
    // Fan/heater n's flag: byte 107 - n.
    auto flag = [&](unsigned byte) -> Flag& {
        Flag* flags[] = {&pending().pending_fan_heater_options_6, &pending().pending_fan_heater_options_5,
                         &pending().pending_fan_heater_options_4, &pending().pending_fan_heater_options_3,
                         &pending().pending_fan_heater_options_2, &pending().pending_fan_heater_options_1};
        return *flags[byte - 101];
    };
    for (const FittedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "count code " << int{c.code});
        s().set(frame::fan_heater_count_code.offset, c.code);
        // Other option bits set, which must survive.
        for (unsigned k = 101; k <= 106; ++k) {
            // Written to the status, because opening the dialog copies the reported option bytes
            // over the requested ones. 0x41 has bits 0 and 6 set and bit 2, the testing bit,
            // clear.
            s().set(k, 0x41);
            flag(k).clear();
        }
        prompter.asked.clear();
        // Disabling asks twice, first for the wish and then for confirmation, so two answers are
        // needed.
        prompter.script = {Answer::yes, Answer::yes};
        in_diagnostics([&](ui::Dialog& d) {
            press(d, 1045);
            press(d, 1043);
        });
        // Stops this test if a question is missing, since both entries are read below.
        ASSERT_EQ(prompter.asked.size(), 2u) << "both questions, whatever is fitted";
        EXPECT_EQ(prompter.asked[0].text, "Do you wish to DISABLE airswitch testing?");
        EXPECT_EQ(prompter.asked[0].caption, " AIRSWITCH TESTING - DIAGNOSTIC PURPOSES ONLY!");
        EXPECT_EQ(prompter.asked[0].buttons, Buttons::yes_no_cancel);
        EXPECT_EQ(prompter.asked[0].icon, Icon::exclamation);
        EXPECT_EQ(prompter.asked[1].text, "Pressing YES will DISABLE all airswitch testing!  Proceed?");
        EXPECT_EQ(prompter.asked[1].caption, " AIRSWITCH TESTING DISABLE CONFIRMATION");
        EXPECT_EQ(prompter.asked[1].icon, Icon::exclamation);
        for (unsigned k = 101; k <= 106; ++k) {
            const bool fitted = c.bytes.count(k) == 1;
            // 0x41 with bit 2 added is 0x45. A byte without a fitted fan/heater keeps the 0x41 it
            // was given at opening.
            EXPECT_EQ(req().get(k), fitted ? 0x45 : 0x41) << "byte " << k;
            EXPECT_EQ(flag(k).is_set(), fitted) << "byte " << k;
        }
        // Leaves the setup pages, so that in_diagnostics can come in again for the next code.
        ASSERT_TRUE(click(extended_page(), cmd::to_hardware_setup));
        ASSERT_TRUE(click(hardware_page(), cmd::setup_select_return));
    }
}

// With the lock bit reported, the button brings a notice with OK in place of the question, and
// nothing is requested.
TEST_F(Diagnostics, AirswitchDisableRefusedUntilThePowerIsRecycled) {
    s().set(frame::fan_heater_count_code.offset, 1);
    // Bit 3 of byte 148 is the lock; the option bytes stay 0, so testing is still enabled
    // everywhere.
    s().set(148, 0x08);
    // Two answers are ready although one box is expected: if the question came after all, it would
    // be answered yes and show up in the checks below.
    prompter.script = {Answer::yes, Answer::yes};
    in_diagnostics([&](ui::Dialog& d) {
        press(d, 1045);
        press(d, 1043);
    });
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, "You must recycle power to enable the Disable Airswitch option.");
    EXPECT_EQ(prompter.asked[0].caption, " AIRSWITCH TESTING - DIAGNOSTIC PURPOSES ONLY!");
    EXPECT_EQ(prompter.asked[0].buttons, Buttons::ok);
    EXPECT_EQ(prompter.asked[0].icon, Icon::exclamation);
    EXPECT_FALSE(pending().pending_fan_heater_options_1.is_set());
    EXPECT_FALSE(pending().pending_fan_heater_options_2.is_set());
    EXPECT_EQ(req().get(105), 0);
    EXPECT_EQ(req().get(106), 0);
}

// Two different sets of fan/heaters are in play. The button and the mark go by any of the six
// option bytes, the request goes to the fitted ones alone.
TEST_F(Diagnostics, AirswitchEnableWhenOnlyFanHeaterSixReportsDisabled) {
    s().set(frame::fan_heater_count_code.offset, 1);  // two fitted
    // Byte 101 belongs to fan/heater 6, which count code 1 does not fit.
    s().set(101, 0x04);
    // Enabling asks once; there is no confirmation as there is for disabling.
    prompter.script = {Answer::yes};
    in_diagnostics([&](ui::Dialog& d) {
        // The button text and the mark follow from the repaint, so the events must run before they
        // are read.
        settle();
        EXPECT_EQ(text(d, 1045), "ENABLE Testing");
        EXPECT_TRUE(checked(d, 1047));
        press(d, 1045);
        press(d, 1043);
    });
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, "Do you wish to ENABLE airswitch testing?");
    EXPECT_EQ(prompter.asked[0].icon, Icon::question);
    // The flags go up for both fitted fan/heaters even though their testing bit was already clear.
    EXPECT_TRUE(pending().pending_fan_heater_options_1.is_set());
    EXPECT_TRUE(pending().pending_fan_heater_options_2.is_set());
    EXPECT_FALSE(pending().pending_fan_heater_options_6.is_set());
    // 0x04 is the reported byte copied at opening; the request passed it by.
    EXPECT_EQ(req().get(101), 0x04) << "fan/heater 6 is not fitted";
}

struct GroupCase {
    const char* name;
    // The option byte of fan/heater 1, the byte with the lock in bit 3 and the byte where the
    // board reports testing disabled in bit 5.
    std::uint8_t byte_106, byte_148, byte_118;
    bool mark;
    const char* button;
    // The dialog requested testing on again by itself, without a click or a question.
    bool enabled_again;
};

// Repaints the open dialog with four combinations of status. In the last one the board is locked
// with testing off but does not report it: the dialog then shows testing as enabled and requests
// that state from the board.
TEST_F(Diagnostics, AirswitchGroupAtEachRepaint) {
    const GroupCase cases[] = {
        {"testing on everywhere", 0x00, 0x08, 0x00, false, "DISABLE Testing", false},
        {"disabled and reported", 0x04, 0x00, 0x00, true, "ENABLE Testing", false},
        {"disabled, locked, reported", 0x04, 0x08, 0x20, true, "ENABLE Testing", false},
        {"disabled, locked, not reported", 0x04, 0x08, 0x00, false, "DISABLE Testing", true},
    };
    // Code 0 fits one fan/heater, so byte 106 and its flag are the only ones to watch.
    s().set(frame::fan_heater_count_code.offset, 0);
    in_diagnostics([&](ui::Dialog& d) {
        for (const GroupCase& c : cases) {
            SCOPED_TRACE(c.name);
            s().set(106, c.byte_106);
            s().set(148, c.byte_148);
            s().set(118, c.byte_118);
            // The copying from status to requested bytes happened when the dialog opened, so each
            // case has to set the requested byte itself.
            req().set(106, c.byte_106);
            // Clears what an earlier case may have raised, so the flag tells about this repaint.
            pending().pending_fan_heater_options_1.clear();
            frame_repaint(Window::system_diagnostics_dialog);
            settle();
            EXPECT_EQ(checked(d, 1047), c.mark);
            EXPECT_EQ(text(d, 1045), c.button);
            EXPECT_EQ(pending().pending_fan_heater_options_1.is_set(), c.enabled_again);
            // 0x04 with bit 2 cleared is 0x00; in the other cases the requested byte stays as it
            // was set.
            EXPECT_EQ(req().get(106), c.enabled_again ? 0x00 : c.byte_106);
        }
        press(d, 1043);
    });
}

// On opening, the bytes the board has confirmed replace requested ones that were not sent. The
// dialog thus starts from the real state, and an abandoned change cannot slip out with the next
// one.
TEST_F(Diagnostics, OpeningTakesTheConfirmedOptionBytesOverUnsentRequests) {
    for (unsigned k = 101; k <= 106; ++k) {
        // Each byte holds its own number, so bytes copied to the wrong place would show.
        s().set(k, static_cast<std::uint8_t>(k));
        req().set(k, 0xEE);
    }
    // Byte 49, the option flags, is treated in the same way as the fan/heater options.
    s().set(49, 0x10);
    req().set(49, 0x30);
    in_diagnostics([&](ui::Dialog& d) { press(d, 1043); });
    for (unsigned k = 101; k <= 106; ++k) EXPECT_EQ(req().get(k), k);
    EXPECT_EQ(req().get(49), 0x10);
}

TEST_F(Diagnostics, AnswersOtherThanYesChangeNothing) {
    // All six fan/heaters are fitted, so a request that slipped through would show in any of the
    // option bytes.
    s().set(frame::fan_heater_count_code.offset, 4);
    // Refusals at the first airswitch question and at its confirmation, each with No and with
    // Cancel.
    const std::vector<std::vector<Answer>> scripts = {
        {Answer::no}, {Answer::cancel}, {Answer::yes, Answer::no}, {Answer::yes, Answer::cancel}};
    for (const auto& script : scripts) {
        // The airswitch button uses the whole script, one or two answers.
        prompter.script.assign(script.begin(), script.end());
        in_diagnostics([&](ui::Dialog& d) {
            press(d, 1045);  // airswitch
            // The other two buttons ask a single question, so they get the last answer of the
            // script, which is No or Cancel in all four.
            prompter.script = {script.back()};
            press(d, 1046);  // metering speed source
            prompter.script = {script.back()};
            press(d, 1052);  // metering-roll sensor
            press(d, 1043);
        });
        // The status bytes are zero, so the opening copies zeros and any other value here comes
        // from a click.
        for (unsigned k = 101; k <= 106; ++k) EXPECT_EQ(req().get(k), 0);
        EXPECT_EQ(req().get(49), 0);
        EXPECT_FALSE(pending().pending_option_flags.is_set());
        EXPECT_FALSE(pending().pending_fan_heater_options_1.is_set());
        EXPECT_FALSE(app->model().touch_screen_metering_speed.is_set());
        ASSERT_TRUE(click(extended_page(), cmd::to_hardware_setup));
        ASSERT_TRUE(click(hardware_page(), cmd::setup_select_return));
    }
}

// The button switches a flag in the model back and forth, and its question depends on the state
// the flag is in. The choice stays within the display.
TEST_F(Diagnostics, MeteringSpeedSetOnTheScreenOrWithTheKnob) {
    Flag& touch = app->model().touch_screen_metering_speed;
    // The first yes turns the touch screen on, the second hands the speed back to the knob.
    prompter.script = {Answer::yes, Answer::yes};
    in_diagnostics([&](ui::Dialog& d) {
        press(d, 1046);
        EXPECT_TRUE(touch.is_set());
        press(d, 1046);
        EXPECT_FALSE(touch.is_set());
        press(d, 1043);
    });
    ASSERT_EQ(prompter.asked.size(), 2u);
    // The tabs belong to the text the dialog passes to the message box, so they are compared too.
    EXPECT_EQ(prompter.asked[0].text,
              "Do you wish to set metering speed using touch screen?  Selecting "
              "\t\t\t\t\t\t\t\t\t\tyes will disable meterin roll speed adjust knob on panel.");
    EXPECT_EQ(prompter.asked[0].caption, " SET METERING SPEED VIA DISPLAY?");
    EXPECT_EQ(prompter.asked[1].text,
              "Do you wish to set metering speed using knob on \t\t\t\t\t\t\t\t\t\tlocated on "
              "front panel?");
    EXPECT_EQ(prompter.asked[1].caption, " SET METERING SPEED VIA KNOB (ENCODER)?");
    for (const auto& q : prompter.asked) {
        EXPECT_EQ(q.buttons, Buttons::yes_no_cancel);
        EXPECT_EQ(q.icon, Icon::question);
    }
    EXPECT_FALSE(pending().pending_option_flags.is_set()) << "nothing goes to the board";
}

// Byte 49 holds several options. Bit 5 (0x20) disables the sensor shutdown and bit 4 (0x10) is the
// reverse option, which must survive in both directions.
TEST_F(Diagnostics, MeteringRollSensorShutdownKeepsTheOtherOptionBits) {
    s().set(49, 0x10);  // the reverse option on
    prompter.script = {Answer::yes};
    in_diagnostics([&](ui::Dialog& d) { press(d, 1052); press(d, 1043); });
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text,
              "Do you wish to DISABLE the unload metering sensor failure shutdown?"
              "\t\t\t\t\t\t\t\tRPM / BPH measurements will always read as zero.");
    EXPECT_EQ(prompter.asked[0].caption, " DISABLE THE METERING ROLLS SENSOR?");
    // 0x10 with 0x20 added is 0x30.
    EXPECT_EQ(req().get(49), 0x30);
    EXPECT_TRUE(pending().pending_option_flags.is_set());

    // Raised by the first half; cleared so that the last check tells about the second.
    pending().pending_option_flags.clear();
    // Plays the board confirming the change. Opening copies this byte, and the button then offers
    // to enable.
    s().set(49, 0x30);
    prompter.asked.clear();
    prompter.script = {Answer::yes};
    ASSERT_TRUE(click(extended_page(), cmd::to_hardware_setup));
    ASSERT_TRUE(click(hardware_page(), cmd::setup_select_return));
    in_diagnostics([&](ui::Dialog& d) { press(d, 1052); press(d, 1043); });
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, "Do you wish to ENABLE the unload metering sensor?");
    EXPECT_EQ(prompter.asked[0].caption, " ENABLE METERING ROLLS SENSOR?");
    EXPECT_EQ(prompter.asked[0].icon, Icon::question);
    // 0x30 without 0x20 is 0x10, so the reverse option is still on.
    EXPECT_EQ(req().get(49), 0x10);
    EXPECT_TRUE(pending().pending_option_flags.is_set());
}

// Opens both help texts, one from a dialog on top of the other, and checks that reading them
// requests nothing.
TEST_F(Diagnostics, HelpBoxesChangeNothing) {
    in_diagnostics([&](ui::Dialog& d) {
        press(d, 1050);
        from_dialog(d, 1048, [&](ui::Dialog& l) { press(l, 1044); press(l, 1124); });
        press(d, 1043);
    });
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[0].caption, "EXIT - Exits this screen");
    // A search backwards from position 0 can match only there, so this tests how the long text
    // begins.
    EXPECT_EQ(prompter.asked[0].text.rfind("Each Button is described below\nCHECK LIGHT OUTPUTS", 0), 0u);
    EXPECT_NE(prompter.asked[0].text.find("each moisture sensor to be calibratted\n"), std::string::npos);
    EXPECT_EQ(prompter.asked[0].buttons, Buttons::ok_cancel);
    EXPECT_EQ(prompter.asked[0].icon, Icon::none);
    EXPECT_EQ(prompter.asked[1].caption, "Diagnostics/ Check light outputs Help");
    EXPECT_EQ(prompter.asked[1].text,
              "If the \u201Cactivated\u201D box is checked, then the\nsystem has recently been run.  "
              "If the \n\u201Cshorted\u201D box is checked, then the wiring \nfor the associated "
              "device is incorrect. \nPlease check the lights wiring.\n");
    EXPECT_EQ(prompter.asked[1].buttons, Buttons::ok_cancel);
    EXPECT_FALSE(pending().pending_option_flags.is_set());
    EXPECT_FALSE(app->model().touch_screen_metering_speed.is_set());
}

// Compares where each dialog opens with the position computed from its owner: System Diagnostics
// over the page, the four others over System Diagnostics.
TEST_F(Diagnostics, EachDialogOpensWhereItsOwnerIs) {
    QRect diag_at;
    std::map<int, QPoint> at;
    in_diagnostics([&](ui::Dialog& d) {
        // Noted while the dialog is still open, to be used after it has closed.
        diag_at = d.geometry();
        for (int button : {1048, 1049, 1044, 1138}) {
            from_dialog(d, button, [&](ui::Dialog& child) {
                // Keyed by the resource number the child reports, so the position belongs to the
                // dialog that really came up.
                at[child.resource()] = child.pos();
                // Ends the child directly; pressing its own accept or exit button could add
                // requests that have no place here.
                child.end(0);
            });
        }
        press(d, 1043);
    });
    // Centred over the page, 640 x 475.
    EXPECT_EQ(diag_at.topLeft(), QPoint((640 - diag_at.width()) / 2, (475 - diag_at.height()) / 2));
    // The whole window is 4 wider and 24 higher than the template's client area. The window is
    // centred over System Diagnostics and kept from going past the left or top edge; the shift to
    // the right is added after that.
    const auto over_diag = [&](int resource, int right) {
        const ui::DialogTemplate* t = ui::find_dialog_template(resource);
        const int w = t->client_size.width + 4, h = t->client_size.height + 24;
        return QPoint(std::max(0, diag_at.x() + (diag_at.width() - w) / 2) + right,
                      std::max(0, diag_at.y() + (diag_at.height() - h) / 2));
    };
    // The light outputs open 20 pixels and the switch test 40 pixels right of centre, the other
    // two exactly on it.
    EXPECT_EQ(at[kLights], over_diag(kLights, 20));
    EXPECT_EQ(at[kSwitches], over_diag(kSwitches, 40));
    EXPECT_EQ(at[kVoltage], over_diag(kVoltage, 0));
    EXPECT_EQ(at[kSensors], over_diag(kSensors, 0));
}

// ---- DEFAULTS dip switch -----------------------------------------------------------------------

TEST_F(Diagnostics, DefaultsSwitchNoticeOncePerRun) {
    // Lets the program act on its request flags and returns the resource number of the dialog that
    // opened, or 0 if none did.
    auto run_requests = [&] {
        int opened = 0;
        // Queued beforehand, because check_requests does not return while the notice is open. This
        // function looks at the notice and closes it with its Exit button.
        ui::test::soon([&] {
            if (ui::Dialog* d = ui::Dialog::top()) {
                opened = d->resource();
                // Where it opens: centred over LINE_GRAPH_WINDOW (0, 40, 240 x 205), clamped.
                EXPECT_EQ(d->pos(), QPoint(0, std::max(0, 40 + (205 - d->height()) / 2)));
                ui::RecordingCanvas c = paint_dialog(*d);
                const auto pictures = c.of_kind(ui::RecordingCanvas::Kind::bitmap);
                // On failure this leaves only the queued function, not the test.
                ASSERT_EQ(pictures.size(), 1u);
                EXPECT_EQ(pictures[0]->resource, 254);
                screenshot("defaults_switch.png");
                expect_controls_fit(*d, "defaults switch");
                EXPECT_TRUE(click(d->client(), 1101));
            }
        });
        app->check_requests();
        // Runs the queued function also when no dialog opened; otherwise it would still be
        // waiting, with a reference to a local variable that is gone.
        QApplication::processEvents();
        return opened;
    };
    // Set by hand in place of a board that reports the switch on.
    app->model().defaults_switch_request.set();
    EXPECT_EQ(run_requests(), kDefaults);
    EXPECT_TRUE(app->model().defaults_switch_acknowledged.is_set());
    // The request comes again while the acknowledgement of this run still stands, so no second
    // notice may appear.
    app->model().defaults_switch_request.set();
    EXPECT_EQ(run_requests(), 0) << "not twice in one run";

    start();  // the program again, the switch still on
    // The acknowledgement belongs to the model and starts out clear in a new run, so the notice
    // returns.
    EXPECT_FALSE(app->model().defaults_switch_acknowledged.is_set());
    app->model().defaults_switch_request.set();
    EXPECT_EQ(run_requests(), kDefaults);
}

// ---- Moisture sensor calibration ---------------------------------------------------------------

struct OffsetRow {
    const char* name;
    std::uint16_t address;
    // Control ids in the calibration dialog: the field with the value and its two step buttons.
    int field, up, down;
    // A pointer to member, so that the table can name the flag without a model at hand; it is
    // applied to pending() where it is used.
    Flag PendingFlags::*flag;
};
// The names say WET and DRY; the addresses are those of the high byte, as each offset is a signed
// 16-bit number, high byte first.
constexpr OffsetRow kOffsetRows[] = {
    {"WET MOIST OFFSET", 234, 1146, 1149, 1150, &PendingFlags::pending_sensor_cal_234},
    {"DRY MOIST OFFSET", 232, 1148, 1045, 1046, &PendingFlags::pending_sensor_cal_232},
    {"WET TEMP OFFSET", 243, 1156, 1154, 1155, &PendingFlags::pending_sensor_cal_243},
    {"DRY TEMP OFFSET", 241, 1153, 1047, 1048, &PendingFlags::pending_sensor_cal_241},
};

struct StepCase {
    // In tenths, like the byte pair on the board: -5 is shown as "-0.5".
    std::int16_t start;
    bool up;
    int presses;
    std::int16_t expected;
    const char* shown;
};

// Takes each of the four offsets through eight cases. Steps show up in the field and the requested
// bytes at once, but the pending flag waits for ACCEPT.
TEST_F(Diagnostics, SensorOffsetsStepInTenthsBetweenMinusAndPlusTen) {
    // The limits are -100 and 100 tenths: from 99, three presses up stop at 100. A value the board
    // already holds outside them is not pulled in by a step down: 155 becomes 154.
    const StepCase cases[] = {
        {0, true, 1, 1, "0.1"},         {0, false, 5, -5, "-0.5"},   {-99, false, 1, -100, "-10.0"},
        {-100, false, 1, -100, "-10.0"}, {99, true, 3, 100, "10.0"},  {100, false, 1, 99, "9.9"},
        {-1, true, 1, 0, "0.0"},         {155, false, 1, 154, "15.4"},  // the board's own, out of range
    };
    go_to_extended_page();
    ASSERT_TRUE(click(extended_page(), cmd::to_hardware_setup));
    for (const OffsetRow& row : kOffsetRows) {
        for (const StepCase& c : cases) {
            SCOPED_TRACE(testing::Message() << row.name << " from " << c.start);
            // Zeroes all four first, so that the other three fields can be expected to read "0.0".
            for (const OffsetRow& r : kOffsetRows) s().set_u16be(r.address, 0);
            // The cast keeps the bit pattern of a negative number, and s16be reads the same bytes
            // back as signed.
            s().set_u16be(row.address, static_cast<std::uint16_t>(c.start));
            EXPECT_EQ(with_dialog([&] { click(hardware_page(), setup_page::kCalibration); },
                                  [&](ui::Dialog& d) {
                                      press(d, c.up ? row.up : row.down, c.presses);
                                      settle();
                                      EXPECT_EQ(text(d, row.field), c.shown);
                                      EXPECT_EQ(req().s16be(row.address), c.expected);
                                      // The reported bytes belong to the board and do not move
                                      // with the buttons.
                                      EXPECT_EQ(s().s16be(row.address), c.start) << "until accepted";
                                      EXPECT_FALSE((pending().*row.flag).is_set()) << "until accepted";
                                      for (const OffsetRow& r : kOffsetRows) {
                                          if (&r != &row) {
                                              EXPECT_EQ(text(d, r.field), "0.0");
                                          }
                                      }
                                      press(d, 1147);
                                  }),
                      kSensors);
            // The flag goes up only if the accepted value differs from the reported one: -100
            // pressed down stays -100, and ACCEPT then sends nothing.
            EXPECT_EQ((pending().*row.flag).is_set(), c.expected != c.start);
            for (const OffsetRow& r : kOffsetRows) {
                if (&r != &row) {
                    EXPECT_FALSE((pending().*r.flag).is_set()) << r.name;
                }
            }
            // All cases run in one program, so a flag left up would spoil the next.
            for (const OffsetRow& r : kOffsetRows) (pending().*r.flag).clear();
        }
    }
}

// The reported offset wins over an older request on opening: -25 replaces 77 and is shown as
// "-2.5". Accepting it unchanged raises no flag.
TEST_F(Diagnostics, SensorCalibrationOpeningTakesTheBoardsOffsets) {
    s().set_u16be(232, static_cast<std::uint16_t>(-25));
    req().set_u16be(232, 77);
    go_to_extended_page();
    ASSERT_TRUE(click(extended_page(), cmd::to_hardware_setup));
    with_dialog([&] { click(hardware_page(), setup_page::kCalibration); }, [&](ui::Dialog& d) {
        settle();
        EXPECT_EQ(text(d, 1148), "-2.5");
        // Accepted as it came: nothing to send.
        press(d, 1147);
    });
    EXPECT_EQ(req().s16be(232), -25);
    EXPECT_FALSE(pending().pending_sensor_cal_232.is_set());
}

// The readings arrive in tenths, so 221 is shown as 22.1 and -53 as -5.3. They are painted on the
// canvas and not held in controls, so the test reads the recorded drawing calls.
TEST_F(Diagnostics, SensorReadingsPaintedAsTheBoardReportsThem) {
    s().set_u16be(frame::moisture_in.offset, 221);
    s().set_u16be(frame::grain_temp_in.offset, 634);
    s().set_u16be(frame::moisture_out.offset, 155);
    s().set_u16be(frame::grain_temp_out.offset, static_cast<std::uint16_t>(-53));  // -5.3 F
    // Set to show that this dialog pays no attention to it.
    app->model().display_celsius.set();  // readings stay in F here
    go_to_extended_page();
    ASSERT_TRUE(click(extended_page(), cmd::to_hardware_setup));
    with_dialog([&] { click(hardware_page(), setup_page::kCalibration); }, [&](ui::Dialog& d) {
        const ui::RecordingCanvas c = paint_dialog(d);
        struct Line {
            const char* text;
            ui::Rect rect;
            ui::Color color;
        };
        const ui::Color blue{0, 0, 100};
        // Each line has a strip 25 pixels high. The sensor names are black, the readings blue, and
        // the second sensor's block lies 130 pixels below the first.
        const Line lines[] = {
            {"WET SENSOR", ui::Rect::from_corners(5, 0, 325, 25), ui::colors::black},
            {"DRY SENSOR", ui::Rect::from_corners(5, 130, 325, 155), ui::colors::black},
            {"MOISTURE:    22.1 %", ui::Rect::from_corners(5, 25, 325, 50), blue},
            {"TEMPERATURE: 63.4 F", ui::Rect::from_corners(5, 50, 325, 75), blue},
            {"MOISTURE:    15.5 %", ui::Rect::from_corners(5, 155, 325, 180), blue},
            {"TEMPERATURE: -5.3 F", ui::Rect::from_corners(5, 180, 325, 205), blue},
        };
        for (const Line& l : lines) {
            const auto* call = c.find_text(l.text);
            ASSERT_NE(call, nullptr) << l.text;
            EXPECT_EQ(call->rect, l.rect) << l.text;
            EXPECT_EQ(call->color, l.color) << l.text;
            EXPECT_EQ(call->font, (ui::Font{16, 500})) << l.text;
        }
        ASSERT_FALSE(c.calls().empty());
        // The background has to be filled first, or it would cover the texts.
        EXPECT_EQ(c.calls().front().kind, ui::RecordingCanvas::Kind::fill_rect);
        EXPECT_EQ(c.calls().front().color, (ui::Color{0xC0, 0xC0, 0xC0}));
        press(d, 1147);
    });
}

// A step button held down must go on stepping. The mouse is pressed and not released, and the test
// waits for four steps, more than one click could give.
TEST_F(Diagnostics, HeldStepButtonsRepeat) {
    go_to_extended_page();
    ASSERT_TRUE(click(extended_page(), cmd::to_hardware_setup));
    with_dialog([&] { click(hardware_page(), setup_page::kCalibration); }, [&](ui::Dialog& d) {
        auto* up = qobject_cast<QAbstractButton*>(ui::find_control(d.client(), 1149));
        QTest::mousePress(up, Qt::LeftButton);
        // The offset starts at 0, so 4 means four steps up.
        EXPECT_TRUE(test::wait_until([&] { return req().s16be(234) >= 4; }))
            << "held >>> repeats: " << req().s16be(234);
        // Released before ACCEPT, so that no further step comes in between.
        QTest::mouseRelease(up, Qt::LeftButton);
        press(d, 1147);
    });
    // Starts in the middle of the range, so the lower limit of 50 does not stop the repeats.
    s().set(163, 100);
    ASSERT_TRUE(click(hardware_page(), cmd::to_extended_setup));
    from_extended_page(setup_page::kUnloadBushels, [&](ui::Dialog& d) {
        auto* down = qobject_cast<QAbstractButton*>(ui::find_control(d.client(), 1172));
        QTest::mousePress(down, Qt::LeftButton);
        // Four steps below the 100 it started from.
        EXPECT_TRUE(test::wait_until([&] { return req().get(163) <= 96; }))
            << "held DECREASE repeats: " << int{req().get(163)};
        QTest::mouseRelease(down, Qt::LeftButton);
        press(d, 1173);
    });
}

// ---- Unload bushels ----------------------------------------------------------------------------

struct BushelCase {
    std::uint8_t start;
    // 1171 is INCREASE and 1172 DECREASE.
    int button;
    int presses;
    std::uint8_t expected;
    const char* shown;
};

// Steps of one percent stop at both limits: 149 pressed up three times gives 150, 51 pressed down
// three times gives 50. As with the offsets, the flag waits for ACCEPT and stays down when the
// value ends where it began.
TEST_F(Diagnostics, BushelCalibrationStaysBetween50And150) {
    const BushelCase cases[] = {
        {100, 1171, 1, 101, "  101 %"}, {149, 1171, 3, 150, "  150 %"}, {150, 1171, 1, 150, "  150 %"},
        {51, 1172, 3, 50, "  50 %"},    {50, 1172, 1, 50, "  50 %"},    {100, 1172, 10, 90, "  90 %"},
    };
    go_to_extended_page();
    for (const BushelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.start} << " button " << c.button);
        s().set(163, c.start);
        // The program runs on through all the cases, so the flag of the one before must go.
        pending().pending_bushel_calibration.clear();
        EXPECT_EQ(from_extended_page(setup_page::kUnloadBushels, [&](ui::Dialog& d) {
                      press(d, c.button, c.presses);
                      // The shown text begins with two blanks, which count in the comparison.
                      EXPECT_EQ(text(d, 1146), c.shown);
                      EXPECT_FALSE(pending().pending_bushel_calibration.is_set());
                      press(d, 1173);
                  }),
                  kBushels);
        EXPECT_EQ(req().get(163), c.expected);
        EXPECT_EQ(pending().pending_bushel_calibration.is_set(), c.expected != c.start);
    }
}

// The counter holds 3600 units to the bushel and the display drops the fraction: 3599 shows 0 and
// 3600 shows 1. The largest 32-bit count gives 1193046, so the value must be handled as unsigned.
TEST_F(Diagnostics, TotalBushelsShownWhole) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, " 0"}, {3599, " 0"}, {3600, " 1"}, {7200, " 2"}, {0xFFFFFFFFu, " 1193046"}};
    go_to_extended_page();
    from_extended_page(setup_page::kUnloadBushels, [&](ui::Dialog& d) {
        for (const auto& [total, shown] : cases) {
            // Lowest byte first, at 164, unlike the 16-bit offsets of the other dialog, which have
            // the high byte first.
            for (unsigned i = 0; i < 4; ++i)
                s().set(164 + i, static_cast<std::uint8_t>(total >> (8 * i)));
            frame_repaint(Window::unload_bushels_dialog);
            settle();
            EXPECT_EQ(text(d, 1147), shown) << total;
        }
        press(d, 1173);
    });
}

// CLEAR asks first, and only Yes sets bit 3 of byte 238 and raises the command's flag.
TEST_F(Diagnostics, ClearAsksBeforeZeroingTheTotal) {
    req().set(238, 0x00);
    go_to_extended_page();
    // Yes comes last because it leaves the bit and the flag set, and the checks for No and Cancel
    // need both clear.
    for (Answer a : {Answer::no, Answer::cancel, Answer::yes}) {
        prompter.asked.clear();
        prompter.script = {a};
        from_extended_page(setup_page::kUnloadBushels, [&](ui::Dialog& d) {
            press(d, 1174);
            press(d, 1173);
        });
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].text, "Do you wish to ZERO total bushels?");
        EXPECT_EQ(prompter.asked[0].caption, " TOTAL BUSHEL COUNTER");
        EXPECT_EQ(prompter.asked[0].buttons, Buttons::yes_no_cancel);
        EXPECT_EQ(prompter.asked[0].icon, Icon::question);
        EXPECT_EQ(req().get(238), a == Answer::yes ? 0x08 : 0x00);
        EXPECT_EQ(pending().pending_calibration_command.is_set(), a == Answer::yes);
    }
    // The help box comes from the same dialog; the list is emptied so that it is the one entry
    // left.
    prompter.asked.clear();
    from_extended_page(setup_page::kUnloadBushels, [&](ui::Dialog& d) {
        press(d, 1175);
        press(d, 1173);
    });
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].caption, "BPH Calibration Help");
    EXPECT_EQ(prompter.asked[0].text.rfind("Touching the BPH Calibration button will\n", 0), 0u);
    EXPECT_NE(prompter.asked[0].text.find("touch the DECREASE \nbutton until the calibration reads 90%,"),
              std::string::npos);
}

// ---- Metering-roll output voltage --------------------------------------------------------------

struct VoltageCase {
    const char* name;
    std::uint8_t min, max;
    // The step button: 1215 and 1216 move the minimum up and down, 1045 and 1046 the maximum.
    int button, presses;
    std::uint8_t level;       // the level sent
    std::uint16_t address;    // 237 minimum, 236 maximum
    std::uint8_t setting;     // byte 238: 2 minimum, 1 maximum
};

// The minimum stays within 0 to 64 and the maximum within 165 to 255, so the two cannot cross.
// Unlike the calibration dialogs, this one requests each step at once, without waiting for ACCEPT.
TEST_F(Diagnostics, VoltageLevelsStayInTheirRangesAndEachStepIsSent) {
    // Four presses from two steps short of a limit: 62 up stops at 64 and 2 down stops at 0. 253
    // up stops at 255, where a byte would otherwise wrap round to 0.
    const VoltageCase cases[] = {
        {"minimum up to 64", 62, 190, 1215, 4, 64, 237, 2},
        {"minimum down to 0", 2, 190, 1216, 4, 0, 237, 2},
        {"maximum down to 165", 32, 167, 1046, 4, 165, 236, 1},
        {"maximum up to 255", 32, 253, 1045, 4, 255, 236, 1},
        {"minimum one up", 32, 190, 1215, 1, 33, 237, 2},
    };
    s().set(238, 0);
    for (const VoltageCase& c : cases) {
        SCOPED_TRACE(c.name);
        s().set(237, c.min);
        s().set(236, c.max);
        // Both requested levels start at 0, so the end that was not stepped can be recognised by
        // still being 0.
        req().set(236, 0);
        req().set(237, 0);
        pending().pending_meter_roll_voltage_236.clear();
        pending().pending_meter_roll_voltage_237.clear();
        pending().pending_calibration_command.clear();
        in_diagnostics([&](ui::Dialog& diag) {
            from_dialog(diag, 1044, [&](ui::Dialog& d) {
                press(d, c.button, c.presses);
                EXPECT_EQ(req().get(c.address), c.level);
                // Byte 238 tells the board which end is being set, 2 for the minimum and 1 for the
                // maximum, and goes out together with the level.
                EXPECT_EQ(req().get(238), c.setting);
                EXPECT_TRUE(pending().pending_calibration_command.is_set());
                EXPECT_TRUE((c.address == 237 ? pending().pending_meter_roll_voltage_237
                                              : pending().pending_meter_roll_voltage_236)
                                .is_set());
                EXPECT_EQ(req().get(c.address == 237 ? 236 : 237), 0) << "the other end untouched";
                press(d, 1219);
            });
            press(diag, 1043);
        });
        // Closing the dialog puts the command back to 0, so that the board does not stay in the
        // setting mode.
        EXPECT_EQ(req().get(238), 0) << "leaving ends the setting";
        ASSERT_TRUE(click(extended_page(), cmd::to_hardware_setup));
        ASSERT_TRUE(click(hardware_page(), cmd::setup_select_return));
    }
}

// A level is shown as a share of 255 and as volts on a scale of 10: 10 is 3.92 % and about 0.4 V,
// 200 is 78.43 % and about 7.8 V.
TEST_F(Diagnostics, VoltageDefaultThenAcceptAndCancel) {
    s().set(237, 10);
    s().set(236, 200);
    s().set(238, 0);
    // ACCEPT and CANCEL must end in the same state. The reported levels do not change between the
    // rounds, so both start from the same display.
    for (int leave : {1219, 1220}) {
        in_diagnostics([&](ui::Dialog& diag) {
            from_dialog(diag, 1044, [&](ui::Dialog& d) {
                settle();
                EXPECT_EQ(text(d, 1146), "3.92 %");
                EXPECT_EQ(text(d, 1148), "~0.4 V");
                EXPECT_EQ(text(d, 1147), "78.43 %");
                EXPECT_EQ(text(d, 1149), "~7.8 V");
                // A value the dialog does not write itself, so that it can be seen whether DEFAULT
                // touches the command byte.
                req().set(238, 0x55);
                pending().pending_calibration_command.clear();
                press(d, 1217);
                // The default minimum is 32, which is 12.55 %, and the default maximum 190, which
                // is 74.51 %.
                EXPECT_EQ(text(d, 1146), "12.55 %");
                EXPECT_EQ(text(d, 1148), "~1.3 V");
                EXPECT_EQ(text(d, 1147), "74.51 %");
                EXPECT_EQ(text(d, 1149), "~7.5 V");
                EXPECT_EQ(req().get(237), 32);
                EXPECT_EQ(req().get(236), 190);
                EXPECT_TRUE(pending().pending_meter_roll_voltage_236.is_set());
                EXPECT_TRUE(pending().pending_meter_roll_voltage_237.is_set());
                EXPECT_EQ(req().get(238), 0x55) << "DEFAULT leaves the command";
                EXPECT_FALSE(pending().pending_calibration_command.is_set());
                // A step shows its side with a leading blank.
                press(d, 1215);
                // One step up from the default: 33 of 255 is 12.94 %.
                EXPECT_EQ(text(d, 1146), " 12.94 %");
                EXPECT_EQ(text(d, 1148), " ~1.3 V");
                press(d, leave);
            });
            press(diag, 1043);
        });
        EXPECT_EQ(req().get(238), 0);
        // Raised on leaving as well, because the 0 in the command byte has to reach the board.
        EXPECT_TRUE(pending().pending_calibration_command.is_set());
        // Also after CANCEL, which does not take back steps already requested.
        EXPECT_EQ(req().get(237), 33) << "levels sent stay in force";
        ASSERT_TRUE(click(extended_page(), cmd::to_hardware_setup));
        ASSERT_TRUE(click(hardware_page(), cmd::setup_select_return));
    }
}

// ---- Texts that fit, and screenshots -----------------------------------------------------------

TEST_F(Diagnostics, EveryDialogFitsWithItsLongestValuesAndIsPhotographed) {
    // The longest values each field can show.
    s().set(frame::fan_heater_count_code.offset, 4);
    // Testing disabled on fan/heater 6, so the mark is checked and the button reads "ENABLE
    // Testing".
    s().set(101, 0x04);
    // The extremes of the 16-bit readings: 65535 tenths is 6553.5 and -32768 tenths is -3276.8.
    s().set_u16be(frame::moisture_in.offset, 65535);
    s().set_u16be(frame::grain_temp_in.offset, static_cast<std::uint16_t>(-32768));
    s().set_u16be(frame::moisture_out.offset, 65535);
    s().set_u16be(frame::grain_temp_out.offset, static_cast<std::uint16_t>(-32768));
    // -10.0 is the longest offset within the limits.
    for (std::uint16_t k : {std::uint16_t{232}, std::uint16_t{234}, std::uint16_t{241}, std::uint16_t{243}}) s().set_u16be(k, static_cast<std::uint16_t>(-100));
    // The largest total, seven digits long.
    for (unsigned k = 164; k < 168; ++k) s().set(k, 0xFF);
    s().set(163, 150);
    // Both levels at their upper limit: 255 shows as 100 percent, which has one digit more than
    // any lower level.
    s().set(236, 255);
    s().set(237, 64);
    // Checks every light and switch mark at once.
    for (unsigned k : {177u, 178u, 239u, 240u, 179u, 180u, 181u, 182u, 183u, 225u}) s().set(k, 0xFF);

    // Runs pending paints first, because the sizes and the picture are worthless before the values
    // are in place. Controls and painted texts are checked separately, as the painted ones are not
    // widgets.
    const auto photograph = [&](ui::Dialog& d, const char* name) {
        settle();
        expect_controls_fit(d, name);
        expect_texts_fit(paint_dialog(d), name);
        screenshot(std::string(name) + ".png");
    };
    // The inner dialogs are opened one after another from the same System Diagnostics, and each is
    // closed before the next opens.
    in_diagnostics([&](ui::Dialog& diag) {
        photograph(diag, "system_diagnostics");
        from_dialog(diag, 1048, [&](ui::Dialog& d) { photograph(d, "light_outputs"); press(d, 1124); });
        from_dialog(diag, 1049, [&](ui::Dialog& d) { photograph(d, "switch_test"); press(d, 1126); });
        from_dialog(diag, 1044, [&](ui::Dialog& d) { photograph(d, "meter_roll_voltage"); press(d, 1220); });
        from_dialog(diag, 1138, [&](ui::Dialog& d) { photograph(d, "moisture_sensor_calibration"); press(d, 1147); });
        press(diag, 1043);
    });
    from_extended_page(setup_page::kUnloadBushels, [&](ui::Dialog& d) {
        photograph(d, "unload_bushels_setup");
        press(d, 1173);
    });
}

// The message boxes of these dialogs as the panel draws them: each lies on the surface.
TEST(DiagnosticsMessages, LongQuestionsAndHelpTextsFitTheScreen) {
    struct Box {
        const char* name;
        const char* text;
        const char* caption;
        Buttons buttons;
    };
    test::ServiceHarness h;
    h.start();
    // The real message boxes on the program's own surface, used beside the scripted prompter that
    // the dialogs talk to.
    ui::QtPrompter prompter(h.app->root());
    // The real texts, collected from the dialogs through a scripted run.
    ui::ScriptedPrompter& scripted = h.prompter;
    h.go_to_extended_page();
    // Cancel keeps the clicks below from changing anything.
    scripted.script = {Answer::cancel};
    h.from_extended_page(setup_page::kDiagnostics, [&](ui::Dialog& d) {
        // Help, metering speed, metering sensor and airswitch, one box each.
        for (int id : {1050, 1046, 1052, 1045}) h.click(d.client(), id);
        h.from_dialog(d, 1048, [&](ui::Dialog& l) { h.click(l.client(), 1044); l.end(0); });
        h.from_dialog(d, 1138, [&](ui::Dialog& c) { h.click(c.client(), 1151); c.end(0); });
        d.end(0);
    });
    h.from_extended_page(setup_page::kUnloadBushels, [&](ui::Dialog& d) {
        h.click(d.client(), 1175);
        h.click(d.client(), 1174);
        d.end(0);
    });
    // Four from System Diagnostics, the help of the light outputs and of the sensor calibration,
    // and help and clear from the bushels. A confirmation following a yes would make it nine.
    ASSERT_EQ(scripted.asked.size(), 8u);
    int n = 0;
    for (const auto& q : scripted.asked) {
        SCOPED_TRACE(q.caption);
        bool seen = false;
        // Queued before ask is called, because ask returns only when the box has been answered,
        // and this function gives the answer.
        ui::test::soon([&] {
            QWidget* box = prompter.box();
            ASSERT_NE(box, nullptr);
            seen = true;
            // The box's position translated to its window, since its own coordinates are relative
            // to its parent.
            const QRect r(box->mapTo(box->window(), QPoint(0, 0)), box->size());
            EXPECT_TRUE(QRect(0, 0, 640, 480).contains(r))
                << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            auto* text = ui::find_control(box, ui::QtPrompter::kTextId);
            ASSERT_NE(text, nullptr);
            // A label can be asked how high its wrapped text is at the present width; more than
            // its height would mean lines cut off. Another kind of widget skips this check.
            if (auto* l = qobject_cast<QLabel*>(text)) {
                EXPECT_LE(l->heightForWidth(l->width()), l->height());
            }
            h.screenshot("diagnostics_message_" + std::to_string(n) + ".png");
            // A box with OK alone has no Cancel button, so the button to press depends on the
            // question.
            ui::click_control(box, q.buttons == Buttons::ok ? ui::QtPrompter::kOkId
                                                             : ui::QtPrompter::kCancelId);
        });
        prompter.ask(q.text, q.caption, q.buttons, q.icon);
        // Fails if the queued function did not run or found no box, which would otherwise pass as
        // a box that fits.
        EXPECT_TRUE(seen);
        ++n;
    }
}

}  // namespace
}  // namespace orvane
