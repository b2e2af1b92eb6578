/*
 * Exercises the dialog by opening it for real on a test root and running each check from a
 * callback while it is open. The tests place confirmed values in the status, open the dialog so
 * that they are copied to the working block, click controls, and then look at the requested values
 * and pending flags. Painting is checked by calling the paint hook on a recording canvas and
 * searching the recorded calls. The model lives for a whole test, so flags and requests carry over
 * from one run to the next unless a test clears them.
 */
#include "dryer/views/meter_roll_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <functional>

#include "dryer/model/frame_layout.h"
#include "dryer/shell/screens.h"
#include "platform/ui/controls.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/testing/ui_test_support.h"

namespace orvane {
namespace {

using namespace meter_roll;
using ui::RecordingCanvas;

// Holds the model, the scripted prompter and the handler of the current run. Each call of run
// builds a new handler over the same model, so a test can reopen the dialog on the state the last
// run left.
class MeterRoll : public ::testing::Test {
protected:
    void SetUp() override {
        root.show_on_panel(false);
        // Three different speeds, so a mix-up between high, medium and low shows in the checks.
        speeds(50, 40, 30);
    }
    ByteArea& s() { return model.dryer_status; }
    ByteArea& req() { return model.requested_params; }
    // Sets the confirmed speeds, not the working ones; they reach the working block when a dialog
    // opens.
    void speeds(std::uint8_t high, std::uint8_t med, std::uint8_t low) {
        s().set(frame::meter_roll_speed_high.offset, high);
        s().set(frame::meter_roll_speed_med.offset, med);
        s().set(frame::meter_roll_speed_low.offset, low);
    }
    // Opens the dialog and runs `body` inside it; closes it afterwards unless the body does.
    void run(const std::function<void(ui::Dialog&)>& body, bool body_closes = false) {
        handler = MeterRollDialog::handler(model, prompter);
        bool ran = false;
        // Queued before the dialog starts, because Dialog::run returns only after the dialog has
        // ended; the callback then finds it as the top dialog.
        ui::test::soon([&] {
            ui::Dialog* d = ui::Dialog::top();
            // If no dialog is open, ran stays false and the check at the end of run reports it.
            if (d == nullptr) return;
            body(*d);
            ran = true;
            // A body that clicks accept or cancel has already ended the dialog with its own
            // result, so it must pass body_closes to keep this line from ending it again.
            if (!body_closes) d->end(0);
        });
        result = ui::Dialog::run(root, dlg::meter_roll_speed, handler);
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(ran);
    }
    // Calls the hook directly, so the side effects of painting on the model happen too: the switch
    // mark is consumed and tracked speeds are written.
    RecordingCanvas paint(ui::Dialog& d) {
        RecordingCanvas c({620, 420});
        handler.paint(d, c);
        return c;
    }
    // The control is used without a null check, so the id must exist in the dialog.
    bool enabled(ui::Dialog& d, int id) { return ui::find_control(d.client(), id)->isEnabled(); }
    // Looks at the control's own hidden state, which does not depend on whether the windows around
    // it are on screen.
    bool visible(ui::Dialog& d, int id) { return !ui::find_control(d.client(), id)->isHidden(); }

    ui::RootSurface root;
    DryerModel model;
    ui::ScriptedPrompter prompter;
    ui::DialogHandler handler;
    std::optional<int> result;
};

TEST_F(MeterRoll, OpeningCopiesTheConfirmedSpeedsAndMarksTheRequests) {
    // Set beforehand so that the check below can tell that opening clears it.
    model.pending.pending_meter_roll_select.set();
    req().set(kSelection, 2);
    run([&](ui::Dialog& d) {
        EXPECT_EQ(req().get(kHigh), 50);
        EXPECT_EQ(req().get(kMedium), 40);
        EXPECT_EQ(req().get(kLow), 30);
        EXPECT_EQ(req().get(kSelection), 2);
        EXPECT_FALSE(model.pending.pending_meter_roll_select.is_set());
        EXPECT_TRUE(model.pending.pending_meter_roll_mid_speed_init.is_set());
        EXPECT_EQ(d.windowTitle(),
                  "MODIFYING METER ROLL SPEED SETPOINTS (Use knob on control panel) - 23");
    });
    // Types 4 and 5 take the centre speed from the moisture control's own setup.
    for (const std::uint8_t type : {std::uint8_t{4}, std::uint8_t{5}}) {
        s().set(frame::moisture_control_type.offset, type);
        // Differs from the confirmed medium speed of 40, so the check shows which field was read.
        s().set(frame::mc_setup_extra.offset, 77);
        run([&](ui::Dialog&) { EXPECT_EQ(req().get(kMedium), 77) << int{type}; });
    }
}

// Runs the same click in both modes: the disabled button must leave medium at 40, the enabled one
// must raise it to 41.
TEST_F(MeterRoll, KnobModeDisablesTheSpeedButtons) {
    for (const bool touch : {false, true}) {
        model.touch_screen_metering_speed.assign(touch);
        // Selects medium. With no bar selected, a click would change nothing in either mode.
        req().set(kSelection, 1);
        run([&](ui::Dialog& d) {
            for (int id : {increase, decrease, select, speed_group})
                EXPECT_EQ(enabled(d, id), touch) << id;
            ui::click_control(d.client(), increase);
            EXPECT_EQ(req().get(kMedium), touch ? 41 : 40);
        });
    }
}

// Covers both ends of the range for the three bars, including presses at 0 and 100 that must
// change nothing and steps that just reach a limit.
TEST_F(MeterRoll, IncreaseAndDecreaseStayWithinTheRange) {
    model.touch_screen_metering_speed.set();
    struct Row {
        unsigned selection;
        std::uint16_t working;
        std::uint8_t start;
        int button;
        std::uint8_t after;
    };
    const Row rows[] = {
        {0, kLow, 30, increase, 31},      {0, kLow, 0, decrease, 0},
        {1, kMedium, 100, increase, 100}, {1, kMedium, 1, decrease, 0},
        {2, kHigh, 99, increase, 100},    {2, kHigh, 100, increase, 100},
        {2, kHigh, 0, decrease, 0},       {2, kHigh, 100, decrease, 99},
    };
    for (const Row& r : rows) {
        req().set(kSelection, static_cast<std::uint8_t>(r.selection));
        // The start value goes into the confirmed speed, because opening overwrites the working
        // block. The other two speeds keep their usual values.
        speeds(r.working == kHigh ? r.start : 50, r.working == kMedium ? r.start : 40,
               r.working == kLow ? r.start : 30);
        run([&](ui::Dialog& d) {
            ui::click_control(d.client(), r.button);
            // The pointer difference gives the index of the failing row.
            EXPECT_EQ(req().get(r.working), r.after) << "row " << (&r - rows);
        });
    }
}

// Three runs: nothing changed, low changed by two steps, and type 2 with the speed buttons
// disabled. Flags that a later run checks again are cleared in between.
TEST_F(MeterRoll, AcceptRequestsOnlyTheChangedSpeeds) {
    model.touch_screen_metering_speed.set();
    run([&](ui::Dialog& d) { ui::click_control(d.client(), accept); }, true);
    EXPECT_EQ(result, accept);
    EXPECT_FALSE(model.pending.pending_meter_roll_speed_high.is_set());
    EXPECT_FALSE(model.pending.pending_meter_roll_speed_med.is_set());
    EXPECT_FALSE(model.pending.pending_meter_roll_speed_low.is_set());
    EXPECT_FALSE(model.pending.pending_control_flags.is_set());
    // Raised even though no speed changed, since it depends on the touch screen setting and not on
    // the comparison.
    EXPECT_TRUE(model.pending.pending_meter_roll_speeds_to_control.is_set());

    // Cleared so that the knob-mode run further down starts from a known state.
    model.pending.pending_meter_roll_speeds_to_control.clear();
    req().set(kSelection, 0);
    run(
        [&](ui::Dialog& d) {
            // Two steps take low from 30 to 28 in the working block; accepting then places 28 at
            // the speed's own address in the requested values.
            ui::click_control(d.client(), decrease);
            ui::click_control(d.client(), decrease);
            ui::click_control(d.client(), accept);
        },
        true);
    EXPECT_FALSE(model.pending.pending_meter_roll_speed_high.is_set());
    EXPECT_FALSE(model.pending.pending_meter_roll_speed_med.is_set());
    EXPECT_TRUE(model.pending.pending_meter_roll_speed_low.is_set());
    EXPECT_EQ(req().get(frame::meter_roll_speed_low.offset), 28);
    EXPECT_EQ(s().get(frame::meter_roll_speed_low.offset), 30);  // until the board echoes it
    // The selection byte, 0 for low, has been copied into the status by accepting.
    EXPECT_EQ(s().get(frame::meter_roll_control.offset), 0);

    // Type 2 also asks for bit 1 of the control flags; knob mode hands nothing to the control.
    model.touch_screen_metering_speed.clear();
    model.pending.pending_meter_roll_speeds_to_control.clear();
    s().set(frame::moisture_control_type.offset, 0x02);
    run([&](ui::Dialog& d) { ui::click_control(d.client(), accept); }, true);
    EXPECT_TRUE(req().bit(frame::control_flags.offset, 1));
    EXPECT_TRUE(model.pending.pending_control_flags.is_set());
    EXPECT_FALSE(model.pending.pending_meter_roll_speeds_to_control.is_set());
}

// Cancelling after an edit must raise the restore flag and must not request the edited medium
// speed.
TEST_F(MeterRoll, CancelRestoresTheConfirmedSpeeds) {
    model.touch_screen_metering_speed.set();
    req().set(kSelection, 1);
    run(
        [&](ui::Dialog& d) {
            ui::click_control(d.client(), increase);
            ui::click_control(d.client(), cancel);
        },
        true);
    EXPECT_EQ(result, cancel);
    EXPECT_TRUE(model.pending.pending_meter_roll_speeds_restore.is_set());
    EXPECT_FALSE(model.pending.pending_meter_roll_speed_med.is_set());
}

// Calls the adjustment directly, without opening a dialog, because opening may adjust the
// selection as well and would hide the result of a single call.
TEST_F(MeterRoll, SelectionAdjust) {
    struct Row {
        std::uint8_t type, switches;
        unsigned before, after;
    };
    // In the second row both conditions hold, and the switch must win over on/off operation. The
    // rows for 0x09 and 0x21 have type number 1 in their low three bits but must still be left
    // alone.
    const Row rows[] = {
        {0x01, 0x02, 0, 1}, {0x41, 0x02, 2, 1},  // the two-speed switch picks medium
        {0x41, 0x00, 0, 2}, {0x41, 0x00, 1, 2},  // on/off operation: high
        {0x01, 0x00, 0, 2}, {0x01, 0x00, 2, 0},
        {0x01, 0x00, 1, 1}, {0x81, 0x00, 0, 2},  // automatic is not among the six low bits
        {0x09, 0x00, 0, 0}, {0x21, 0x00, 2, 2},  // bits 3-5 set: another type
        {0x02, 0x02, 0, 0}, {0x03, 0x00, 2, 2},
    };
    for (const Row& r : rows) {
        s().set(frame::moisture_control_type.offset, r.type);
        s().set(frame::switch_inputs.offset, r.switches);
        // Bit 7 is set as a marker: the adjustment must change the low six bits and leave this one
        // standing.
        req().set(kSelection, static_cast<std::uint8_t>(0x80 | r.before));
        MeterRollDialog(model, prompter).selection_adjust();
        EXPECT_EQ(req().get(kSelection), 0x80 | r.after) << "row " << (&r - rows);
    }
}

// Follows the toggle through two calls: opening turns low into high, and the click turns it back
// to low and raises the request flag.
TEST_F(MeterRoll, SelectAdjustsAndRequestsTheSelection) {
    model.touch_screen_metering_speed.set();
    s().set(frame::moisture_control_type.offset, 0x01);
    req().set(kSelection, 0);
    run([&](ui::Dialog& d) {
        EXPECT_EQ(req().get(kSelection), 2);  // opening adjusts once
        ui::click_control(d.client(), select);
        EXPECT_EQ(req().get(kSelection), 0);
        EXPECT_TRUE(model.pending.pending_meter_roll_select.is_set());
    });
}

// Checks what opening alone sets up; the captions compared here are the ones that init writes.
TEST_F(MeterRoll, ControlsPerType) {
    s().set(frame::moisture_control_type.offset, 0x01);
    run([&](ui::Dialog& d) {
        EXPECT_EQ(ui::control_text(d.client(), first_box), "ON / OFF");
        EXPECT_EQ(ui::control_text(d.client(), second_box), "TWO SPEED");
        // Opening leaves the mode button showing for type 1; hiding it in manual mode is the work
        // of paint.
        EXPECT_TRUE(visible(d, mode));
    });
    s().set(frame::moisture_control_type.offset, 0x02);
    run([&](ui::Dialog& d) {
        EXPECT_EQ(ui::control_text(d.client(), mode), "15% HI/LOW  TRACKING");
        EXPECT_EQ(ui::control_text(d.client(), first_box), "ON");
        EXPECT_EQ(ui::control_text(d.client(), second_box), "OFF");
    });
    s().set(frame::moisture_control_type.offset, 0x03);
    run([&](ui::Dialog& d) {
        for (int id : {mode, first_box, second_box, mode_group}) EXPECT_FALSE(visible(d, id)) << id;
    });
}

// Only the request changes from 0x81 to 0xC1. The mark is still set at the check because no paint
// has consumed it, and this type asks no question.
TEST_F(MeterRoll, ModeButtonTogglesOnOffOperation) {
    s().set(frame::moisture_control_type.offset, 0x81);
    run([&](ui::Dialog& d) {
        ui::click_control(d.client(), mode);
        EXPECT_EQ(req().get(frame::moisture_control_type.offset), 0xC1);
        EXPECT_TRUE(model.metering_switch_mark.is_set());
        EXPECT_TRUE(model.pending.pending_moisture_control_type.is_set());
    });
    EXPECT_TRUE(prompter.asked.empty());
}

// Three runs: tracking refused, tracking accepted, and tracking switched off. The confirmed type
// is set by the test each time it should differ, since a click changes just the requested byte.
TEST_F(MeterRoll, ModeButtonSwitchesTrackingAfterTheQuestion) {
    s().set(frame::moisture_control_type.offset, 0x02);
    // No: nothing changes, but the unchanged type is still requested.
    prompter.script = {ui::Answer::no};
    run([&](ui::Dialog& d) {
        ui::click_control(d.client(), mode);
        EXPECT_EQ(req().get(frame::moisture_control_type.offset), 0x02);
        EXPECT_FALSE(ui::is_checked(d.client(), first_box));
        EXPECT_TRUE(model.metering_switch_mark.is_set());  // until the next paint
    });
    EXPECT_TRUE(model.pending.pending_moisture_control_type.is_set());
    // Still clear here, so the check at the end of the test shows that a later run raised it.
    EXPECT_FALSE(model.pending.pending_meter_roll_control.is_set());
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(
        prompter.asked[0].text,
        "Pressing YES will position the HI setpoint 15% above the center, and\t\t\t\t\t\t\t\t\t\t"
        "\nthe LOW 15% below the center.\n"
        "NOTE: THE PRESENT SETTINGS OF THE HI AND LOW SETPOINTS WILL BE LOST!");
    EXPECT_EQ(prompter.asked[0].caption, " SWITCH TO +/- 15% TRACKING OF CENTER");
    EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::yes_no_cancel);
    EXPECT_EQ(prompter.asked[0].icon, ui::Icon::question);

    prompter.script = {ui::Answer::yes};
    // The status still holds 0x02 after the first run, so the button asks again and yes now adds
    // the tracking bit, giving 0x22.
    run([&](ui::Dialog& d) {
        ui::click_control(d.client(), mode);
        EXPECT_EQ(req().get(frame::moisture_control_type.offset), 0x22);
        EXPECT_TRUE(ui::is_checked(d.client(), first_box));
        EXPECT_FALSE(ui::is_checked(d.client(), second_box));
    });

    // Tracking on: switched off without a question.
    s().set(frame::moisture_control_type.offset, 0x22);
    // Forgets the two earlier questions so that the last check concerns this run alone.
    prompter.asked.clear();
    run([&](ui::Dialog& d) {
        ui::click_control(d.client(), mode);
        EXPECT_EQ(req().get(frame::moisture_control_type.offset), 0x02);
        EXPECT_FALSE(ui::is_checked(d.client(), first_box));
        EXPECT_TRUE(ui::is_checked(d.client(), second_box));
    });
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_TRUE(model.pending.pending_meter_roll_control.is_set());
}

// Finds the filled part of a bar by its left edge and its foot at y 350; the empty part above
// shares the left edge but ends where the bar begins. Returns the last match, or null when there
// is none.
const RecordingCanvas::Call* fill_at(const RecordingCanvas& c, int left, int bottom) {
    const RecordingCanvas::Call* found = nullptr;
    for (const auto* call : c.of_kind(RecordingCanvas::Kind::fill_rect))
        if (call->rect.left == left && call->rect.bottom() == bottom) found = call;
    return found;
}

// A centre of 90 tests both the cap and the truncation: 90 * 115 / 100 is 103 and becomes 100, and
// 90 * 85 / 100 is 76. The opening values 50 and 30 must be replaced.
TEST_F(MeterRoll, TrackingDerivesHighAndLowFromTheCentre) {
    s().set(frame::moisture_control_type.offset, 0x22);
    speeds(50, 90, 30);
    req().set(kSelection, 1);
    run([&](ui::Dialog& d) {
        const RecordingCanvas c = paint(d);
        EXPECT_EQ(req().get(kHigh), 100);  // 103 capped
        EXPECT_EQ(req().get(kLow), 76);
        // The numbers under the bars are ten times the speeds, so 100, 76 and 90 appear as 1000,
        // 760 and 900.
        EXPECT_NE(c.find_text("1000"), nullptr);
        EXPECT_NE(c.find_text("760"), nullptr);
        EXPECT_NE(c.find_text("900"), nullptr);
        // Bars 3 pixels per unit up from y 350: low and high grey while tracking is ticked.
        const RecordingCanvas::Call* bars[3] = {};
        // Sorts the fills by left edge, which is the bar centre less 17: 60, 185 and 310 give 43,
        // 168 and 293. The foot at 350 leaves out the empty parts and the background.
        for (const auto* call : c.of_kind(RecordingCanvas::Kind::fill_rect)) {
            for (int i = 0; i < 3; ++i)
                if (call->rect.left == (i == 0   ? 43
                                        : i == 1 ? 168
                                                 : 293) &&
                    call->rect.bottom() == 350)
                    bars[i] = call;
        }
        ASSERT_TRUE(bars[0] && bars[1] && bars[2]);
        // 76 units at 3 pixels each make a height of 228.
        EXPECT_EQ(bars[0]->rect, (ui::Rect{43, 350 - 228, 35, 228}));
        EXPECT_EQ(bars[0]->color, (ui::Color{100, 100, 100}));
        EXPECT_EQ(bars[1]->rect, (ui::Rect{168, 350 - 270, 35, 270}));
        EXPECT_EQ(bars[1]->color, (ui::Color{255, 0, 0}));  // selected
        // A speed of 100 fills the trough from y 50 to 350.
        EXPECT_EQ(bars[2]->rect, (ui::Rect{293, 50, 35, 300}));
        EXPECT_EQ(bars[2]->color, (ui::Color{100, 100, 100}));
        for (const char* t : {"LOW SP", "MAIN SP", "HIGH SP"}) EXPECT_NE(c.find_text(t), nullptr);
    });
}

// Paints once per combination of type, drying mode, learning time and metering mode, and compares
// the titles, the note and the visibility of the mode button.
TEST_F(MeterRoll, PaintByType) {
    struct Row {
        const char* what;
        std::uint8_t type, drying_mode, learning, metering_mode;
        std::vector<std::string> titles;
        bool note;
        bool mode_controls;
    };
    // The rows with types 1 and 3 appear both with and without the automatic bit, because the same
    // type number then takes a different branch. The two rows without a type differ just in
    // whether the drying mode is odd.
    const Row rows[] = {
        {"variable automatic", 0x83, 0, 5, 0, {"AUTOMATIC SPEED"}, false, false},
        {"variable automatic, board drives", 0x83, 0, 5, 3, {"AUTOMATIC SPEED"}, true, false},
        {"temp automatic two speed", 0x81, 0, 0, 0, {"LOW SP", "HIGH SP"}, false, true},
        {"temp automatic on/off", 0xC1, 0, 0, 0, {"HIGH SPEED"}, false, true},
        {"3 speed", 0x02, 0, 0, 0, {"LOW SP", "MAIN SP", "HIGH SP"}, false, true},
        {"temp manual", 0x01, 0, 0, 0, {"MANUAL SPEED"}, false, false},
        {"variable manual in batch", 0x03, 1, 0, 0, {"BATCH"}, false, false},
        {"5 speed", 0x04, 0, 0, 0, {"5 SPEED MED"}, false, false},
        {"temp-5sp", 0x05, 2, 0, 0, {"MANUAL SPEED"}, false, false},
        {"none, odd mode", 0x00, 3, 0, 0, {"MANUAL SPEED"}, false, false},
        {"none, even mode", 0x00, 2, 0, 0, {}, false, false},
    };
    for (const Row& r : rows) {
        // Each row sets the four status fields again, so no value carries over from the row
        // before.
        s().set(frame::moisture_control_type.offset, r.type);
        s().set(frame::drying_mode.offset, r.drying_mode);
        s().set(frame::mc_learning_minutes.offset, r.learning);
        s().set(frame::metering_mode.offset, r.metering_mode);
        run([&](ui::Dialog& d) {
            const RecordingCanvas c = paint(d);
            std::vector<std::string> titles;
            for (const auto* t : c.texts())
                if (t->rect.top == 2) titles.push_back(t->text);  // the titles' row
            EXPECT_EQ(titles, r.titles) << r.what;
            EXPECT_EQ(c.find_text("entered automatic mode.") != nullptr, r.note) << r.what;
            // With no title expected, paint takes none of its branches and leaves the mode button
            // as it was, so its visibility is not compared.
            if (!r.titles.empty()) {
                EXPECT_EQ(visible(d, mode), r.mode_controls) << r.what;
            }
        });
    }
}

// First checks the automatic display driven by the board, then changes the type and switches while
// the dialog stays open and paints again.
TEST_F(MeterRoll, PaintShowsTheKnobsValuesAndConsumesTheSwitchMark) {
    s().set(frame::moisture_control_type.offset, 0x83);
    s().set(frame::mc_learning_minutes.offset, 0);
    s().set(frame::metering_mode.offset, 3);
    speeds(50, 64, 30);
    req().set(kSelection, 1);
    run([&](ui::Dialog& d) {
        req().set(kMedium, 20);  // the working value; the board's own speed is shown instead
        const RecordingCanvas c = paint(d);
        // 640 comes from the confirmed speed of 64; the working value of 20 would have appeared as
        // 200.
        const RecordingCanvas::Call* number = c.find_text("640");
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->rect, ui::Rect::from_corners(140, 360, 270, 396));
        // The number is red because medium is selected, although the bar itself is grey.
        EXPECT_EQ(number->color, (ui::Color{255, 0, 0}));
        const auto* bar = fill_at(c, 168, 350);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->color, (ui::Color{100, 100, 100}));  // learning period over: grey

        s().set(frame::moisture_control_type.offset, 0x01);
        s().set(frame::switch_inputs.offset, 0x02);
        // Starts from low, so the change to medium must come from the switch input during the
        // paint that consumes the mark.
        req().set(kSelection, 0);
        model.metering_switch_mark.set();
        const RecordingCanvas again = paint(d);
        EXPECT_FALSE(model.metering_switch_mark.is_set());
        EXPECT_EQ(req().get(kSelection), 1);
        // The second paint takes the manual branch, which draws a bar with its scale, so the top
        // label must be found at its place in the table.
        const auto* scale = again.find_text("-100%");
        ASSERT_NE(scale, nullptr);
        EXPECT_EQ(scale->rect.top, 42);
        EXPECT_EQ(scale->font.height, 14);
    });
}

}  // namespace
}  // namespace orvane
