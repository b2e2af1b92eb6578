// The setup pages and dialogs in an in-process OrvaneDryer, driven by clicks: what each page
// shows, which buttons it offers, what each editor requests, and screenshots of each.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <set>

#include "dryer/model/frame_layout.h"
#include "dryer/setup/hardware_setup.h"
#include "dryer/setup/setpoint_editor.h"
#include "dryer/setup/setup_pages.h"
#include "dryer/setup/temp_page.h"
#include "dryer/setup/testing/setup_harness.h"
#include "dryer/setup/timer_editor.h"
#include "dryer/setup/timer_page.h"

namespace orvane {
namespace {

using ui::Answer;
namespace te = timer_editor;
namespace se = setpoint_editor;

// Common ground for the page tests. A test plays the dryer by writing status bytes through s(),
// acts as the operator through clicks, commands and dialog keys, then reads the outcome from req()
// and pending(). Status and request are separate areas, so a test can tell what the board
// confirmed from what the program asked for. The prompter records each question it is asked and
// gives scripted answers.
class SetupApp : public ::testing::Test, protected test::SetupHarness {
protected:
    void SetUp() override { start(); }
    ByteArea& s() { return app->model().dryer_status; }
    ByteArea& req() { return app->model().requested_params; }
    PendingFlags& pending() { return app->model().pending; }
    // Returns the client widget, not the window, because the buttons are looked up among the
    // client's controls.
    QWidget* timer_child(const char* name) { return child(ScreenId::timer_select, name)->client(); }
    QWidget* plenum_child() {
        return child(ScreenId::temp_select, "PLENUM_SETPOINT_CHILD_WINDOW")->client();
    }
    QWidget* grain_child() {
        return child(ScreenId::temp_select, "GRAIN_TEMP_SETPOINT_CHILD_WINDOW")->client();
    }
    // Presses the keys of a dialog in order.
    static void keys(ui::Dialog& d, std::initializer_list<int> ids) {
        // EXPECT lets the remaining keys be pressed after a miss, so a dialog still gets its
        // closing key, and the id in the message names the key that was not found.
        for (int id : ids) EXPECT_TRUE(click(d.client(), id)) << id;
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& q : prompter.asked) out.push_back(q.caption);
        return out;
    }
};

// ---- Timers page ----------------------------------------------------------------------------

TEST_F(SetupApp, TimerPageHasItsFourChildWindowsAndButtons) {
    click_main(cmd::timers);
    struct Child {
        const char* class_name;
        const char* title;
        QRect rect;
        std::vector<std::pair<int, QRect>> buttons;
    };
    // The four windows form a two by two grid of 314 by 190 pixels. The second column starts at
    // 316, two pixels after the first ends, and the second row at 191, one pixel after. Button
    // positions are relative to the child window's client, which is why three windows share {3,
    // 10}.
    const Child children[] = {
        {"LOAD_DELAY_CHILD_WINDOW", " Load Startup Delay", {0, 0, 314, 190}, {{34832, {3, 10, 200, 50}}}},
        {"OUT_OF_GRAIN_CHILD_WINDOW", " Out of Grain Timer", {316, 0, 314, 190}, {{34833, {3, 10, 200, 50}}}},
        {"FAN_DELAY_CHILD_WINDOW", " Fan Setup", {0, 191, 314, 190},
         {{34834, {3, 3, 200, 50}}, {34838, {3, 80, 200, 50}}}},
        {"UNLOAD_DELAY_CHILD_WINDOW", " Unload Cleanout Delay", {316, 191, 314, 190}, {{34835, {3, 10, 200, 50}}}},
    };
    for (const Child& c : children) {
        ui::ScreenWindow* w = child(ScreenId::timer_select, c.class_name);
        // ASSERT leaves the test here, since the lines below use the pointer.
        ASSERT_NE(w, nullptr) << c.class_name;
        EXPECT_EQ(w->title(), c.title);
        EXPECT_EQ(w->geometry(), c.rect) << c.class_name;
        EXPECT_TRUE(w->isVisible()) << c.class_name;
        for (const auto& [id, rect] : c.buttons) {
            QWidget* b = ui::find_control(w->client(), id);
            ASSERT_NE(b, nullptr) << id;
            EXPECT_EQ(b->geometry(), rect) << id;
        }
    }
    const QImage shot = screenshot("timer_page.png");
    // The return button shows its face at (240, 390) of the page's client.
    QWidget* back = ui::find_control(window(ScreenId::timer_select)->client(), cmd::timer_select_return);
    EXPECT_EQ(back->geometry(), QRect(240, 390, 159, 41));
}

// Paints the child windows onto a recording canvas and looks the texts up by their exact wording,
// so a change of padding or spelling fails just as a change of place does. The values are written
// to the status area alone, which shows that the windows draw what is confirmed there.
TEST_F(SetupApp, TimerChildWindowsShowTheConfirmedValues) {
    // 2:05 brings out both paddings: minutes are drawn with three digits, as 002, and seconds with
    // two, as 05.
    s().set_min_sec(frame::load_startup_delay.offset, {2, 5});
    s().set_min_sec(frame::fan_run_on_time.offset, {60, 0});
    ui::RecordingCanvas load = paint(child(ScreenId::timer_select, "LOAD_DELAY_CHILD_WINDOW"));
    const auto* label = load.find_text("Reload Value");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->color, (ui::Color{0, 0, 255}));
    EXPECT_EQ(label->rect.left, 215);
    EXPECT_EQ(label->rect.top, 10);
    const auto* minutes = load.find_text("002 Minutes");
    ASSERT_NE(minutes, nullptr);
    EXPECT_EQ(minutes->color, ui::colors::red);
    EXPECT_EQ(minutes->rect.top, 25);
    const auto* seconds = load.find_text("05 Seconds");
    ASSERT_NE(seconds, nullptr);
    EXPECT_EQ(seconds->rect.top, 40);
    const auto* def = load.find_text("[Default = 2 Minute]");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->color, (ui::Color{176, 0, 255}));
    EXPECT_EQ(def->rect.top, 125);
    const auto* range = load.find_text("[Range is 30 Seconds to 10 Minutes]");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->color, (ui::Color{16, 0, 192}));
    EXPECT_EQ(range->rect.top, 140);

    ui::RecordingCanvas fans = paint(child(ScreenId::timer_select, "FAN_DELAY_CHILD_WINDOW"));
    const auto* run_on = fans.find_text("060 Minutes");
    ASSERT_NE(run_on, nullptr);
    EXPECT_EQ(run_on->rect.top, 95);

    // The previous load, or why there is none.
    auto* grain = child(ScreenId::timer_select, "OUT_OF_GRAIN_CHILD_WINDOW");
    // 125 seconds is 2 * 60 + 5, so the window has to split it into 002 Minutes and 05 Seconds.
    app->model().previous_load_seconds = 125;
    ui::RecordingCanvas previous = paint(grain);
    EXPECT_NE(previous.find_text("Value for previous load operation"), nullptr);
    const auto* was = previous.find_text("was 002 Minutes and 05 Seconds.");
    ASSERT_NE(was, nullptr);
    EXPECT_EQ(was->color, (ui::Color{17, 125, 10}));
    // With this bit set the window swaps the previous load time for two lines saying why there is
    // none. The time itself is still stored, so the missing heading below comes from the bit and
    // not from an empty value.
    s().set(frame::switch_inputs.offset, 0x08);
    ui::RecordingCanvas manual = paint(grain);
    EXPECT_NE(manual.find_text("Previous Load Timer is only"), nullptr);
    EXPECT_NE(manual.find_text("functional when load is in Auto"), nullptr);
    EXPECT_EQ(manual.find_text("Value for previous load operation"), nullptr);
}

TEST_F(SetupApp, TimerTextsFitWithTheLongestValues) {
    for (const char* name : {"LOAD_DELAY_CHILD_WINDOW", "OUT_OF_GRAIN_CHILD_WINDOW",
                             "FAN_DELAY_CHILD_WINDOW", "UNLOAD_DELAY_CHILD_WINDOW"}) {
        // 255 is the largest number one byte holds and 59 the largest count of seconds, so the
        // minutes take up three digits.
        for (std::size_t k : {26u, 31u, 41u, 46u, 269u}) s().set_min_sec(k, {255, 59});
        app->model().previous_load_seconds = 86400;
        expect_texts_fit(paint(child(ScreenId::timer_select, name)), name);
        s().set(frame::switch_inputs.offset, 0x08);
        expect_texts_fit(paint(child(ScreenId::timer_select, name)), name);
    }
}

// Follows one timer through five visits to its editor: refused, cancelled, accepted unchanged,
// accepted changed, and reopened with the change still waiting. The visits build on each other,
// since the request and the flag left by one are the starting point of the next. Keep their order
// when adding a step.
TEST_F(SetupApp, TimerEditorRequestsOnlyAnAcceptedChange) {
    s().set_min_sec(frame::out_of_grain_timer_setpoint.offset, {8, 0});
    click_main(cmd::timers);
    QWidget* grain = timer_child("OUT_OF_GRAIN_CHILD_WINDOW");

    // 31:00 is out of range: the warning, and nothing requested.
    int opened = with_dialog([&] { click(grain, timer_page::kOutOfGrain); }, [&](ui::Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "MODIFYING TIMER SETPOINT - 21");
        // Types 3 and 1 as minutes and 0 as seconds. One minute over the maximum is the nearest
        // whole minute that has to be refused.
        keys(d, {te::kMinuteKeys[3], te::kMinuteKeys[1], te::kSecondKeys[0], te::kAccept});
    });
    EXPECT_EQ(opened, te::kDialog);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, "The value entered is out of range.");
    EXPECT_EQ(prompter.asked[0].caption, "WARNING!");
    EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::ok);
    EXPECT_FALSE(pending().pending_out_of_grain_timer.is_set());
    // The test wrote 8:00 to the status area only. Finding it in the request area too shows that
    // the confirmed value was copied there, and that the refused 31:00 did not replace it.
    EXPECT_EQ(req().min_sec(26), (MinSec{8, 0}));

    // CANCEL changes nothing.
    with_dialog([&] { click(grain, timer_page::kOutOfGrain); },
                [&](ui::Dialog& d) { keys(d, {te::kMinuteKeys[5], te::kCancel}); });
    EXPECT_FALSE(pending().pending_out_of_grain_timer.is_set());
    EXPECT_EQ(req().min_sec(26), (MinSec{8, 0}));

    // The same value accepted asks nothing of the board.
    with_dialog([&] { click(grain, timer_page::kOutOfGrain); },
                [&](ui::Dialog& d) { keys(d, {te::kMinuteKeys[8], te::kAccept}); });
    EXPECT_FALSE(pending().pending_out_of_grain_timer.is_set());

    // 30:00, the maximum, is requested.
    with_dialog([&] { click(grain, timer_page::kOutOfGrain); }, [&](ui::Dialog& d) {
        keys(d, {te::kMinuteKeys[3], te::kMinuteKeys[0], te::kAccept});
    });
    EXPECT_TRUE(pending().pending_out_of_grain_timer.is_set());
    // The accepted value sits in the request area with its flag raised, while the status area
    // keeps 8:00. Nothing in this test plays the board's answer, so the two stay apart until the
    // end.
    EXPECT_EQ(req().min_sec(26), (MinSec{30, 0}));
    EXPECT_EQ(s().min_sec(26), (MinSec{8, 0}));  // until the board echoes it
    // Still the one warning from 31:00: the maximum itself is inside the range, and neither CANCEL
    // nor an unchanged value asks anything.
    EXPECT_EQ(prompter.asked.size(), 1u);

    // Reopened and cancelled while the request waits for its echo: the request stays.
    with_dialog([&] { click(grain, timer_page::kOutOfGrain); },
                [&](ui::Dialog& d) { keys(d, {te::kCancel}); });
    EXPECT_TRUE(pending().pending_out_of_grain_timer.is_set());
    // If opening copied the confirmed value without looking at the flag, this would be back at
    // 8:00 and the waiting request would be lost.
    EXPECT_EQ(req().min_sec(26), (MinSec{30, 0}));
}

// Checks DEFAULT on both fan timers, the limits drawn in the editor, and the room for a long
// entry. The starting values differ from the defaults on purpose: 0:10 against 0:03 and 2:00
// against 0:00. With equal values ACCEPT would have nothing to request and the flags would stay
// clear.
TEST_F(SetupApp, TimerEditorDefaultsAndScreenshot) {
    s().set_min_sec(frame::fan_start_stagger.offset, {0, 10});
    s().set_min_sec(frame::fan_run_on_time.offset, {2, 0});
    click_main(cmd::timers);
    QWidget* fans = timer_child("FAN_DELAY_CHILD_WINDOW");
    with_dialog([&] { click(fans, timer_page::kFanStagger); }, [&](ui::Dialog& d) {
        keys(d, {te::kDefault});
        ui::RecordingCanvas c = paint_dialog(d);
        expect_texts_fit(c, "timer editor");
        // The entry is drawn with three digits of minutes, while the default, maximum and minimum
        // beside it use two. The spaces around the text are part of what is searched for.
        EXPECT_NE(c.find_text(" 000 : 03 "), nullptr);
        const auto* def = c.find_text("  Default = 00 : 03  ");
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->rect.left, 431);
        EXPECT_EQ(def->rect.top, 50);
        EXPECT_NE(c.find_text("  Maximum = 00 : 25  "), nullptr);
        EXPECT_NE(c.find_text("  Minimum = 00 : 01  "), nullptr);
        screenshot("timer_editor.png");
        keys(d, {te::kAccept});
    });
    EXPECT_TRUE(pending().pending_fan_start_stagger.is_set());
    EXPECT_EQ(req().min_sec(46), (MinSec{0, 3}));

    // The run-on timer takes its default, 0:00.
    with_dialog([&] { click(fans, timer_page::kFanRunOn); },
                [&](ui::Dialog& d) { keys(d, {te::kDefault, te::kAccept}); });
    EXPECT_TRUE(pending().pending_fan_run_on_time.is_set());
    EXPECT_EQ(req().min_sec(269), (MinSec{0, 0}));

    // The longest entry fits.
    with_dialog([&] { click(fans, timer_page::kFanRunOn); }, [&](ui::Dialog& d) {
        // Types 249 minutes and 59 seconds. The drawing is checked before anything judges the
        // range, and CANCEL then leaves without testing the value.
        keys(d, {te::kMinuteKeys[2], te::kMinuteKeys[4], te::kMinuteKeys[9], te::kSecondKeys[5],
                 te::kSecondKeys[9]});
        ui::RecordingCanvas c = paint_dialog(d);
        EXPECT_NE(c.find_text(" 249 : 59 "), nullptr);
        expect_texts_fit(c, "timer editor, longest entry");
        keys(d, {te::kCancel});
    });
}

TEST_F(SetupApp, BatchTimersOpenTheTimerEditorWithTheirRanges) {
    // The drying mode is written before the arrangement is shown, and the batch page's buttons are
    // then clicked in the window of that arrangement.
    s().set(frame::drying_mode.offset, 1);
    app->shell().view_arrangement();
    QWidget* batch = window(ScreenId::batch_drying)->client();
    with_dialog([&] { click(batch, cmd::batch_cool); }, [&](ui::Dialog& d) {
        // One second over the hour is refused although the minutes alone would pass, so the limit
        // applies to minutes and seconds together. The next visit takes 60:00 exactly.
        keys(d, {te::kMinuteKeys[6], te::kMinuteKeys[0], te::kSecondKeys[1], te::kAccept});
    });
    ASSERT_EQ(prompter.asked.size(), 1u);  // 60:01 is out of range
    EXPECT_FALSE(pending().pending_cool_timer_setpoint.is_set());
    with_dialog([&] { click(batch, cmd::batch_cool); }, [&](ui::Dialog& d) {
        keys(d, {te::kMinuteKeys[6], te::kMinuteKeys[0], te::kAccept});
    });
    EXPECT_TRUE(pending().pending_cool_timer_setpoint.is_set());
    EXPECT_EQ(req().min_sec(16), (MinSec{60, 0}));
    with_dialog([&] { click(batch, cmd::batch_unload); },
                [&](ui::Dialog& d) { keys(d, {te::kDefault, te::kAccept}); });
    // The unload timer has its own address, 21, and its own default of 10:00. The cool timer above
    // went to 16, so the two buttons hand the shared editor different targets.
    EXPECT_EQ(req().min_sec(21), (MinSec{10, 0}));
    EXPECT_TRUE(pending().pending_unload_timer_setpoint.is_set());
}

// ---- Temperatures page ----------------------------------------------------------------------

TEST_F(SetupApp, TemperatureButtonsFollowTheDryer) {
    using namespace temp_page;
    struct Row {
        std::uint8_t mode, code, options;
        std::set<int> plenum_buttons;
        std::set<int> grain_buttons;
    };
    const std::set<int> dual = {kDualPlenum1, kPlenum1Second, kDualPlenum2, kPlenum2Second};
    // The order of the rows matters. Mode 3 leaves the plenum buttons alone, so its two rows
    // expect whatever the row before them showed: first the dual set, later plenum 1 by itself.
    // Codes 0 to 3 stand for one to four plenums and code 4 for six. Option bit 0x02 splits the
    // setpoints in mode 1; the mode 0 row with that bit and the mode 1 row without it show that
    // both are needed.
    const Row rows[] = {
        {0, 0, 0x00, {kPlenum1}, {kGrain}},
        {0, 1, 0x00, {kPlenum1, kPlenum2}, {kGrain}},
        {0, 2, 0x00, {kPlenum1, kPlenum2, kPlenum3}, {kGrain}},
        {0, 3, 0x00, {kPlenum1, kPlenum2, kPlenum3, kPlenum4}, {kGrain}},
        {0, 4, 0x00, {kPlenum1, kPlenum2, kPlenum3, kPlenum4, kPlenum5, kPlenum6}, {kGrain}},
        {0, 4, 0x02, {kPlenum1, kPlenum2, kPlenum3, kPlenum4, kPlenum5, kPlenum6}, {kGrain}},
        {1, 1, 0x00, {kPlenum1, kPlenum2}, {kGrain}},
        {1, 0, 0x02, {kDualPlenum1, kPlenum1Second}, {kGrainUpper, kGrainLower}},
        {1, 1, 0x02, dual, {kGrainUpper, kGrainLower}},
        // Drying mode 3 keeps the plenum buttons it had; its grain button edits the upper setpoint.
        {3, 4, 0x00, dual, {kGrain}},
        {0, 0, 0x00, {kPlenum1}, {kGrain}},
        {3, 4, 0x02, {kPlenum1}, {kGrain}},
    };
    // Every plenum button is checked in each row, so one left over from the row before fails as
    // surely as one that is missing.
    const int all_plenum[] = {kPlenum1, kPlenum2, kPlenum3, kPlenum4, kPlenum5, kPlenum6,
                              kDualPlenum1, kPlenum1Second, kDualPlenum2, kPlenum2Second};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        s().set(frame::drying_mode.offset, r.mode);
        s().set(frame::fan_heater_count_code.offset, r.code);
        s().set(frame::batch_options.offset, r.options);
        // The recorded drawing is thrown away. The call is here so that the window takes up the
        // new bytes and sets its buttons before they are looked at.
        paint(child(ScreenId::temp_select, "PLENUM_SETPOINT_CHILD_WINDOW"));
        paint(child(ScreenId::temp_select, "GRAIN_TEMP_SETPOINT_CHILD_WINDOW"));
        for (int id : all_plenum)
            EXPECT_EQ(visible(plenum_child(), id), r.plenum_buttons.count(id) == 1)
                << "row " << i << " button " << id;
        for (int id : {kGrain, kGrainUpper, kGrainLower})
            EXPECT_EQ(visible(grain_child(), id), r.grain_buttons.count(id) == 1)
                << "row " << i << " button " << id;
    }
}

TEST_F(SetupApp, PressesOnPlenumsTheDryerLacksDoNothing) {
    using namespace temp_page;
    s().set(frame::fan_heater_count_code.offset, 0);
    auto* plenum = child(ScreenId::temp_select, "PLENUM_SETPOINT_CHILD_WINDOW");
    // on_command is called directly because a hidden button cannot be clicked by an operator, yet
    // its command still has to be ignored. The result 0 means that no dialog opened. If one did,
    // the callback would end it and its number would be returned.
    for (int id : {kPlenum2, kPlenum3, kPlenum4, kPlenum5, kPlenum6, kDualPlenum2, kPlenum2Second}) {
        EXPECT_EQ(with_dialog([&] { plenum->on_command(id); }, [](ui::Dialog& d) { d.end(0); }), 0)
            << id;
    }
    // The same call for a plenum the dryer has does open the editor, so the zeros above come from
    // the missing plenums and not from a command that never arrives.
    EXPECT_EQ(with_dialog([&] { plenum->on_command(kPlenum1); }, [](ui::Dialog& d) { d.end(0); }),
              se::kDialog);
}

TEST_F(SetupApp, TemperatureValuesBesideTheirButtons) {
    s().set(frame::fan_heater_count_code.offset, 4);
    // Six different values, 201 to 206, tie each drawn text to one plenum; with equal values a
    // swapped pair would go unnoticed. plenum_index gives the place in the frame, which does not
    // run with the plenum number: plenum 1 is at address 69 and plenum 2 at 67.
    for (unsigned p = 1; p <= 6; ++p)
        s().set_s16le(frame::plenum_setpoint.at(frame::plenum_index(p)), static_cast<std::int16_t>(200 + p));
    s().set_s16le(frame::grain_temp_setpoint.offset, 105);
    ui::RecordingCanvas c = paint(child(ScreenId::temp_select, "PLENUM_SETPOINT_CHILD_WINDOW"));
    struct At {
        const char* text;
        int x, y;
    };
    // Plenums 6, 5 and 4 run down the right column and 3, 2 and 1 down the left, 65 pixels apart,
    // so the highest number of a column is at its top.
    for (const At& a : {At{" 206 \u00B0F ", 500, 10}, At{" 205 \u00B0F ", 500, 75},
                        At{" 204 \u00B0F ", 500, 140}, At{" 203 \u00B0F ", 180, 10},
                        At{" 202 \u00B0F ", 180, 75}, At{" 201 \u00B0F ", 180, 140}}) {
        const auto* t = c.find_text(a.text);
        ASSERT_NE(t, nullptr) << a.text;
        EXPECT_EQ(t->rect.left, a.x) << a.text;
        EXPECT_EQ(t->rect.top, a.y) << a.text;
        EXPECT_EQ(t->font, (ui::Font{30, 900}));
        EXPECT_EQ(t->color, (ui::Color{0, 0, 255}));
    }
    // In degrees C, converted; the grain window's hints change with the units.
    app->model().display_celsius.set();
    c = paint(child(ScreenId::temp_select, "PLENUM_SETPOINT_CHILD_WINDOW"));
    // (201 - 32) * 5 / 9 is 93.9 and is cut to 93. The pages pad with spaces, hence two of them
    // before the number; the editor pads with zeros instead.
    EXPECT_NE(c.find_text("  93 \u00B0C "), nullptr);  // 201 F
    ui::RecordingCanvas g = paint(child(ScreenId::temp_select, "GRAIN_TEMP_SETPOINT_CHILD_WINDOW"));
    // 73 * 5 / 9 is 40.6, again cut and not rounded.
    EXPECT_NE(g.find_text("  40 \u00B0C "), nullptr);  // 105 F
    EXPECT_NE(g.find_text("EACH 2.5 DEGREE CHANGE IN TEMPERATURE"), nullptr);
    EXPECT_NE(g.find_text("IN MOISTURE"), nullptr);
    app->model().display_celsius.clear();
    g = paint(child(ScreenId::temp_select, "GRAIN_TEMP_SETPOINT_CHILD_WINDOW"));
    EXPECT_NE(g.find_text("EACH 5 DEGREE CHANGE IN TEMPERATURE SETPOINT"), nullptr);
    EXPECT_NE(g.find_text(" 105 \u00B0F "), nullptr);
}

TEST_F(SetupApp, TemperatureTextsFitWithTheLongestValues) {
    // The two loops give four layouts: single and split setpoints, in both units. The value 2
    // serves as the option bit and also selects drying mode 1, because the split layout needs
    // both.
    for (std::uint8_t batch : {std::uint8_t{0}, std::uint8_t{2}}) {
        for (bool celsius : {false, true}) {
            app->model().display_celsius.assign(celsius);
            s().set(frame::drying_mode.offset, batch ? 1 : 0);
            s().set(frame::batch_options.offset, batch);
            s().set(frame::fan_heater_count_code.offset, 4);
            // -999 takes four characters, one more than the three the format reserves, and its
            // Celsius value, about -572, takes four as well. The loop covers the six first
            // setpoints at 59 to 69; the list after it covers the three grain setpoints and the
            // two second setpoints.
            for (std::size_t k = 59; k < 71; k += 2) s().set_s16le(k, -999);
            for (std::size_t k : {149u, 151u, 153u, 258u, 260u}) s().set_s16le(k, -999);
            for (const char* name : {"PLENUM_SETPOINT_CHILD_WINDOW", "GRAIN_TEMP_SETPOINT_CHILD_WINDOW"})
                expect_texts_fit(paint(child(ScreenId::temp_select, name)), name);
        }
    }
}

TEST_F(SetupApp, SetpointEditorInCelsiusStoresWhatReadsBack) {
    app->model().display_celsius.set();
    s().set_s16le(frame::plenum_setpoint.at(frame::plenum_index(1)), 180);
    click_main(cmd::temps);
    with_dialog([&] { click(plenum_child(), temp_page::kPlenum1); }, [&](ui::Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Modifying Temperature Setpoint - 22");
        ui::RecordingCanvas c = paint_dialog(d);
        EXPECT_NE(c.find_text(" 082 \u00B0C "), nullptr);  // 180 F shown in C
        // The editor opened on 82, and the first digit replaces it. The entry becomes 7 and then
        // 71, not 827.
        keys(d, {se::kDigitKeys[7], se::kDigitKeys[1]});
        screenshot("setpoint_editor_celsius.png");
        keys(d, {se::kAccept});
    });
    EXPECT_TRUE(pending().pending_plenum_setpoint_1.is_set());
    // 9 * 71 / 5 + 32 is 159, and 71 % 5 = 1 adds 2. The plain 159 would read back as 70, which is
    // what the next check guards against.
    EXPECT_EQ(req().s16le(69), 161);
    EXPECT_EQ(fahrenheit_to_celsius(req().s16le(69)), 71);
}

// Walks the Fahrenheit editor over both edges of its range and through CLEAR, DEFAULT and CANCEL.
// The prompter's list is not emptied in between, so the later count of two includes the first
// warning.
TEST_F(SetupApp, SetpointEditorRangeDefaultAndCancel) {
    s().set_s16le(frame::plenum_setpoint.at(frame::plenum_index(1)), 180);
    s().set_s16le(frame::grain_temp_setpoint.offset, 105);
    click_main(cmd::temps);
    // 251 F for a plenum is refused.
    with_dialog([&] { click(plenum_child(), temp_page::kPlenum1); }, [&](ui::Dialog& d) {
        keys(d, {se::kDigitKeys[2], se::kDigitKeys[5], se::kDigitKeys[1], se::kAccept});
    });
    EXPECT_EQ(captions(), std::vector<std::string>{"WARNING!"});
    EXPECT_FALSE(pending().pending_plenum_setpoint_1.is_set());
    // 180 was written to the status area only and reached the request area when the editor opened.
    // The refused 251 left it untouched.
    EXPECT_EQ(req().s16le(69), 180);
    // 161 F for the grain is refused, 160 taken.
    with_dialog([&] { click(grain_child(), temp_page::kGrain); }, [&](ui::Dialog& d) {
        keys(d, {se::kDigitKeys[1], se::kDigitKeys[6], se::kDigitKeys[1], se::kAccept});
    });
    EXPECT_EQ(prompter.asked.size(), 2u);
    with_dialog([&] { click(grain_child(), temp_page::kGrain); }, [&](ui::Dialog& d) {
        keys(d, {se::kDigitKeys[1], se::kDigitKeys[6], se::kDigitKeys[0]});
        ui::RecordingCanvas c = paint_dialog(d);
        EXPECT_NE(c.find_text(" 160 \u00B0F "), nullptr);
        expect_texts_fit(c, "setpoint editor");
        screenshot("setpoint_editor.png");
        keys(d, {se::kAccept});
    });
    // The grain setpoint is stored at 149. It was refused at 161 and taken at 160, so the maximum
    // belongs to the range.
    EXPECT_EQ(req().s16le(149), 160);
    EXPECT_TRUE(pending().pending_grain_temp_setpoint.is_set());
    // CLEAR, DEFAULT and CANCEL.
    with_dialog([&] { click(plenum_child(), temp_page::kPlenum1); }, [&](ui::Dialog& d) {
        keys(d, {se::kClear});
        EXPECT_NE(paint_dialog(d).find_text(" 000 \u00B0F "), nullptr);
        keys(d, {se::kDefault});
        EXPECT_NE(paint_dialog(d).find_text(" 180 \u00B0F "), nullptr);
        // DEFAULT left 180, which already has three digits, so the 9 is dropped. CANCEL then
        // closes with the flag clear and the request as it was.
        keys(d, {se::kDigitKeys[9], se::kCancel});
    });
    EXPECT_FALSE(pending().pending_plenum_setpoint_1.is_set());
    EXPECT_EQ(req().s16le(69), 180);
}

TEST_F(SetupApp, DualPlenumButtonsEditFirstAndSecondSetpoints) {
    using namespace temp_page;
    s().set(frame::drying_mode.offset, 1);
    s().set(frame::batch_options.offset, 0x02);
    s().set(frame::fan_heater_count_code.offset, 1);
    click_main(cmd::temps);
    // The bytes above select the split layout. Painting makes the window show the four dual
    // buttons, which have to be visible before they can be clicked.
    paint(child(ScreenId::temp_select, "PLENUM_SETPOINT_CHILD_WINDOW"));
    struct Row {
        int button;
        std::uint16_t address;
        Flag PendingFlags::*flag;
    };
    // Each row names a button, the address its value has to reach and the flag that has to rise.
    // First and second setpoints lie far apart in the frame, 69 and 260 for plenum 1, 67 and 258
    // for plenum 2. The flag is a pointer to member, so one loop can check four different flags.
    const Row rows[] = {
        {kDualPlenum1, 69, &PendingFlags::pending_plenum_setpoint_1},
        {kPlenum1Second, 260, &PendingFlags::pending_plenum_second_setpoint_1},
        {kDualPlenum2, 67, &PendingFlags::pending_plenum_setpoint_2},
        {kPlenum2Second, 258, &PendingFlags::pending_plenum_second_setpoint_2},
    };
    for (const Row& r : rows) {
        with_dialog([&] { click(plenum_child(), r.button); }, [&](ui::Dialog& d) {
            keys(d, {se::kDigitKeys[1], se::kDigitKeys[7], se::kDigitKeys[0], se::kAccept});
        });
        EXPECT_EQ(req().s16le(r.address), 170) << r.button;
        EXPECT_TRUE((pending().*r.flag).is_set()) << r.button;
    }
    screenshot("temp_page_dual_plenum.png");
}

// Checks where each grain button stores its value and the largest value it takes. The same button
// kGrain writes to 149 with a maximum of 160 in mode 0, but to 151 with a maximum of 180 in mode
// 3, so the target follows the mode and not just the button.
TEST_F(SetupApp, GrainButtonsEditTheirSetpoints) {
    using namespace temp_page;
    struct Row {
        std::uint8_t mode, options;
        int button;
        std::uint16_t address;
        int maximum;  // the largest value taken
    };
    const Row rows[] = {
        {0, 0x00, kGrain, 149, 160},
        {3, 0x00, kGrain, 151, 180},  // drying mode 3: the upper setpoint
        {1, 0x02, kGrainUpper, 151, 180},
        {1, 0x02, kGrainLower, 153, 180},
    };
    click_main(cmd::temps);
    for (const Row& r : rows) {
        s().set(frame::drying_mode.offset, r.mode);
        s().set(frame::batch_options.offset, r.options);
        paint(child(ScreenId::temp_select, "GRAIN_TEMP_SETPOINT_CHILD_WINDOW"));
        // The value one too high comes first and has to be refused; the maximum itself follows and
        // has to pass. After both, the request can hold only the maximum.
        for (int value : {r.maximum + 1, r.maximum}) {
            // Emptied before each value, so the count below is the number of warnings for that
            // value alone.
            prompter.asked.clear();
            with_dialog([&] { click(grain_child(), r.button); }, [&](ui::Dialog& d) {
                // Turns the number into key presses: 161 becomes the characters 1, 6 and 1, and
                // subtracting '0' gives the index into kDigitKeys.
                for (char ch : std::to_string(value)) keys(d, {se::kDigitKeys[ch - '0']});
                keys(d, {se::kAccept});
            });
            EXPECT_EQ(prompter.asked.size(), value > r.maximum ? 1u : 0u) << r.button << " " << value;
        }
        EXPECT_EQ(req().s16le(r.address), r.maximum) << r.button;
    }
}

TEST_F(SetupApp, TemperaturePageScreenshots) {
    s().set(frame::fan_heater_count_code.offset, 4);
    for (unsigned p = 1; p <= 6; ++p)
        s().set_s16le(frame::plenum_setpoint.at(frame::plenum_index(p)), 180);
    s().set_s16le(frame::grain_temp_setpoint.offset, 105);
    click_main(cmd::temps);
    const QImage image = screenshot("temp_page.png");
    // Plenum 6's face at (323, 5) of the plenum window's client.
    QWidget* six = ui::find_control(plenum_child(), temp_page::kPlenum6);
    ASSERT_NE(six, nullptr);
    EXPECT_TRUE(six->isVisible());
    EXPECT_EQ(six->geometry(), QRect(323, 5, 180, 50));
    app->model().display_celsius.set();
    // Changing the unit flag here does not go through a button, so the page and its two child
    // windows are told to redraw before the second picture is taken.
    window(ScreenId::temp_select)->update();
    child(ScreenId::temp_select, "PLENUM_SETPOINT_CHILD_WINDOW")->request_repaint();
    child(ScreenId::temp_select, "GRAIN_TEMP_SETPOINT_CHILD_WINDOW")->request_repaint();
    screenshot("temp_page_celsius.png");
}

// ---- M/C button -----------------------------------------------------------------------------

TEST_F(SetupApp, MoistureControlButtonEditsTheGrainSetpoint) {
    // With this control type the M/C button goes straight to the setpoint editor, the same dialog
    // 101 the temperatures page uses. The starting value of 100 differs from the 110 typed below,
    // so ACCEPT has a change to request.
    s().set(frame::moisture_control_type.offset, 5);  // TEMP-5SP
    s().set_s16le(frame::grain_temp_setpoint.offset, 100);
    const int opened = with_dialog([&] { click_main(cmd::misc); }, [&](ui::Dialog& d) {
        keys(d, {se::kDigitKeys[1], se::kDigitKeys[1], se::kDigitKeys[0], se::kAccept});
    });
    EXPECT_EQ(opened, se::kDialog);
    EXPECT_EQ(req().s16le(149), 110);
    EXPECT_TRUE(pending().pending_grain_temp_setpoint.is_set());
}

// ---- Hardware setup -------------------------------------------------------------------------

class Hardware : public SetupApp {
protected:
    // Brings every hardware test to the extended setup page. The permission bit is written first
    // and one_second is run so that the pages take it up; after that the main button and the setup
    // page's own button are clicked. A failed ASSERT in SetUp keeps the test body from running on
    // the wrong page.
    void SetUp() override {
        SetupApp::SetUp();
        s().set(frame::switch_inputs.at(4), 0x04);  // hardware setup allowed
        app->tasks().one_second();
        click_main(cmd::setup);
        ASSERT_TRUE(click(window(ScreenId::setup_selection)->client(), cmd::to_extended_setup));
    }
    // Writes the five codes side by side at offsets 3 to 7. The order fans, modules, fuel, load,
    // length is also that of flags below and of the lists compared with pending_codes.
    void codes(HardwareCodes c) {
        s().set(3, c.fans);
        s().set(4, c.modules);
        s().set(5, c.fuel);
        s().set(6, c.load);
        s().set(7, c.length);
    }
    // Opens the hardware dialog from the extended page, runs the given steps inside it and returns
    // the number of the dialog that opened.
    int open(const std::function<void(ui::Dialog&)>& inside) {
        return with_dialog(
            [&] { click(window(ScreenId::extended_setup_selection)->client(), setup_page::kHardwareSetup); },
            inside);
    }
    static bool checked(ui::Dialog& d, int id) { return ui::is_checked(d.client(), id); }
    static bool enabled(ui::Dialog& d, int id) { return ui::find_control(d.client(), id)->isEnabled(); }
    // isHidden tells whether the control itself was hidden, whatever its parents show; isVisible
    // would also be false for a control in a window that is not on screen.
    static bool shown(ui::Dialog& d, int id) { return !ui::find_control(d.client(), id)->isHidden(); }
    const std::array<Flag PendingFlags::*, 5> flags{
        &PendingFlags::pending_fan_heater_count, &PendingFlags::pending_module_count,
        &PendingFlags::pending_fuel, &PendingFlags::pending_load_system,
        &PendingFlags::pending_dryer_length};
    std::vector<bool> pending_codes() {
        std::vector<bool> out;
        for (auto f : flags) out.push_back((pending().*f).is_set());
        return out;
    }
};

// Steps through the SELECT buttons in the length layout and follows how a module count limits the
// fans. The starting codes are chosen so that every group ends on a different value, which lets
// the test expect all five flags. The checks build on each other, because each press starts from
// the state the last one left.
TEST_F(Hardware, LengthLayoutMarksTheBoxesAndCycles) {
    s().set(frame::dryer_family.offset, 0x80);
    codes({3, 1, 1, 2, 6});  // Four fans, Two modules, Natural Gas, Dual Fill, 20 ft
    const int opened = open([&](ui::Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "DRYER HARDWARE SETUP - 05");
        EXPECT_EQ(ui::control_text(d.client(), hardware::kLengthGroup), "Dryer Length (ft)");
        for (int id : {1053, 1055, 1061, 1059, 1067, 1294}) EXPECT_TRUE(checked(d, id)) << id;
        for (int id : {1051, 1048, 1049, 1050, 1054, 1056, 1060, 1057, 1066, 1052})
            EXPECT_FALSE(checked(d, id)) << id;
        // Two modules allow Three and Four fans.
        for (int id : {1048, 1053}) EXPECT_TRUE(enabled(d, id)) << id;
        // A disabled box marks a fan count that the present module count does not allow. After the
        // next press, Three modules, box 1051 becomes available.
        for (int id : {1050, 1049, 1051}) EXPECT_FALSE(enabled(d, id)) << id;
        // Touching a box changes nothing.
        click(d.client(), 1050);
        EXPECT_FALSE(checked(d, 1050));
        EXPECT_TRUE(checked(d, 1053));
        screenshot("hardware_setup_length.png");

        keys(d, {hardware::kSelectModules});  // Three modules keep Four fans
        EXPECT_TRUE(checked(d, 1054));
        EXPECT_TRUE(checked(d, 1053));
        for (int id : {1053, 1051}) EXPECT_TRUE(enabled(d, id)) << id;
        // The module count wraps from Three to One. Four fans do not go with one module, so the
        // dialog moves the fans itself, without a press of their own button.
        keys(d, {hardware::kSelectModules});  // One module forces Three fans
        EXPECT_TRUE(checked(d, 1056));
        EXPECT_TRUE(checked(d, 1048));
        keys(d, {hardware::kSelectFans});  // Three -> One
        EXPECT_TRUE(checked(d, 1050));
        // One press each moves fuel from Natural Gas to Vapor, load from Dual Fill round to End
        // Fill, and length from 20 to 22 ft.
        keys(d, {hardware::kSelectFuel, hardware::kSelectLoad, hardware::kSelectLength});
        EXPECT_TRUE(checked(d, 1062));  // Vapor
        EXPECT_TRUE(checked(d, 1057));  // End Fill
        EXPECT_TRUE(checked(d, 1068));  // 22 ft
        keys(d, {hardware::kAccept});
    });
    EXPECT_EQ(opened, hardware::kDialog);
    EXPECT_EQ(pending_codes(), (std::vector<bool>{true, true, true, true, true}));
    // In frame order: One fan is 0, One module is 0, fuel went from 1 to 2, load wrapped from 2 to
    // 0, and length went from 6 to 7. All five differ from the starting codes, hence the five
    // raised flags above.
    const std::uint8_t expected[] = {0, 0, 2, 0, 7};
    EXPECT_TRUE(req().equals(3, expected, 5));
    EXPECT_TRUE(app->tasks().state().delayed_repaint_request);
    EXPECT_FALSE(pending().pending_batch_options.is_set());  // one fan/heater keeps its options
}

TEST_F(Hardware, AcceptRequestsOnlyWhatChanged) {
    s().set(frame::dryer_family.offset, 0x80);
    // 0x13 has the dual plenum bit 0x02 set beside two others. Clearing that bit alone gives 0x11,
    // the value expected in the request.
    s().set(frame::batch_options.offset, 0x13);
    codes({1, 0, 0, 0, 0});
    // Accepts without touching a button, so the five code flags have to stay clear; the batch
    // options are the exception, as they go out even then.
    open([&](ui::Dialog& d) { keys(d, {hardware::kAccept}); });
    EXPECT_EQ(pending_codes(), (std::vector<bool>{false, false, false, false, false}));
    // More than one fan/heater: the options still go out, dual plenum cleared.
    EXPECT_TRUE(pending().pending_batch_options.is_set());
    EXPECT_EQ(req().get(257), 0x11);

    pending().pending_batch_options.clear();
    open([&](ui::Dialog& d) { keys(d, {hardware::kSelectLength, hardware::kAccept}); });
    // Length went from code 0 to 1. The other four codes were accepted as they stood, and their
    // flags stay clear.
    EXPECT_EQ(pending_codes(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(req().get(7), 1);
}

// Family byte 0x20 turns the length group into a list of models and hides the modules, the load
// system and the fan counts other than One and Three. The module code of 1 stays in the status
// bytes although its group is hidden; in the length layout it would rule out One fan.
TEST_F(Hardware, ModelLayoutOffersOneOrThreeFans) {
    s().set(frame::dryer_family.offset, 0x20);
    codes({0, 1, 0, 0, 13});
    open([&](ui::Dialog& d) {
        EXPECT_EQ(ui::control_text(d.client(), hardware::kLengthGroup), "Model Number");
        EXPECT_EQ(ui::control_text(d.client(), hardware::kFansGroup), "Number of Fans");
        EXPECT_EQ(ui::control_text(d.client(), 1078), "4742");
        EXPECT_EQ(ui::control_text(d.client(), 1045), "1008");
        for (int id : {hardware::kModulesGroup, hardware::kSelectModules, hardware::kLoadGroup,
                       hardware::kSelectLoad, hardware::kMeterRollGroup, 1051, 1053, 1049, 1054,
                       1055, 1056, 1057, 1058, 1059, 1052, 1294})
            EXPECT_FALSE(shown(d, id)) << id;
        for (int id : {1048, 1050, hardware::kSelectFans, hardware::kFuelGroup, hardware::kLengthGroup})
            EXPECT_TRUE(shown(d, id)) << id;
        // The groups it keeps do not overlap.
        const QRect fans = ui::find_control(d.client(), hardware::kFansGroup)->geometry();
        const QRect fuel = ui::find_control(d.client(), hardware::kFuelGroup)->geometry();
        const QRect model = ui::find_control(d.client(), hardware::kLengthGroup)->geometry();
        // Hiding groups leaves gaps, and the ones that remain are checked pair by pair, so that
        // moving one cannot cover another.
        EXPECT_FALSE(fans.intersects(fuel));
        EXPECT_FALSE(fans.intersects(model));
        EXPECT_FALSE(fuel.intersects(model));
        screenshot("hardware_setup_model.png");
        // One and Three alternate whatever the modules.
        keys(d, {hardware::kSelectFans});
        EXPECT_TRUE(checked(d, 1048));
        keys(d, {hardware::kSelectFans});
        EXPECT_TRUE(checked(d, 1050));
        keys(d, {hardware::kSelectLength});
        EXPECT_TRUE(checked(d, 1078));  // model 4742 is code 14
        keys(d, {hardware::kAccept});
    });
    EXPECT_EQ(req().get(7), 14);
    // The model shares the length code's byte and flag: 13 became 14, and nothing else changed.
    EXPECT_EQ(pending_codes(), (std::vector<bool>{false, false, false, false, true}));
}

// ---- Setup selection pages ------------------------------------------------------------------

TEST_F(SetupApp, SetupPageButtonsAtTheirPlaces) {
    using namespace setup_page;
    struct Row {
        ScreenId page;
        int id;
        QPoint at;
    };
    const ScreenId first = ScreenId::setup_selection, ext = ScreenId::extended_setup_selection;
    // The buttons sit on a grid with columns at 10, 222 and 440 and rows 70 pixels apart from 20
    // on; all have the size 175 by 50. The lookup does not ask whether a button is visible, so
    // those that depend on the dryer are checked here too.
    const Row rows[] = {
        {first, kDryingMode, {10, 20}},     {first, kMoistureControl, {10, 90}},
        {first, kUnloadParameters, {222, 20}}, {first, kPlenumManager, {222, 90}},
        {first, kBurnerMode, {222, 160}},   {first, kCalibration, {440, 20}},
        {first, cmd::to_extended_setup, {440, 90}}, {first, kAutoStart, {10, 160}},
        {first, kWatchdog, {222, 230}},     {ext, kDiagnostics, {10, 20}},
        {ext, kBurnerDifferential, {10, 90}}, {ext, kPrinter, {10, 160}},
        {ext, kMeterRollReverse, {10, 230}}, {ext, kUnloadBushels, {222, 20}},
        {ext, kClock, {222, 90}},           {ext, kUnits, {222, 160}},
        {ext, kHardwareSetup, {222, 230}},  {ext, kDayLogger, {440, 20}},
        {ext, kUserSettings, {440, 90}},    {ext, kClearBatchCounter, {440, 160}},
    };
    for (const Row& r : rows) {
        QWidget* b = ui::find_control(window(r.page)->client(), r.id);
        ASSERT_NE(b, nullptr) << r.id;
        EXPECT_EQ(b->geometry(), QRect(r.at, QSize(175, 50))) << r.id;
    }
    EXPECT_EQ(ui::control_text(window(first)->client(), kWatchdog), "MODEM_SETUP");

    // 0x06 sets both bits that reveal optional buttons, 0x02 for the meter roll reverse and 0x04
    // for the hardware setup, so the pictures show them. one_second has to run before the click
    // for the pages to notice.
    s().set(frame::switch_inputs.at(4), 0x06);
    app->tasks().one_second();
    click_main(cmd::setup);
    screenshot("setup_selection_page.png");
    ASSERT_TRUE(click(window(first)->client(), cmd::to_extended_setup));
    screenshot("extended_setup_page.png");
}

TEST_F(SetupApp, SetupPageVisibilityFollowsTheDryer) {
    using namespace setup_page;
    struct Row {
        std::uint8_t family, byte183;
        bool burner, reverse, hardware;
    };
    // Bit 0x02 offers the reverse button and bit 0x04 the hardware setup. The family 0x20 rows
    // show that a model dryer loses burner mode and reverse even with bit 0x02 set, while hardware
    // setup still follows its own bit. Family 0x00 behaves like 0x80.
    const Row rows[] = {
        {0x80, 0x00, true, false, false},  {0x80, 0x02, true, true, false},
        {0x80, 0x04, true, false, true},   {0x80, 0x06, true, true, true},
        {0x20, 0x06, false, false, true},  // the model family: no burner mode, no reverse
        {0x20, 0x02, false, false, false}, {0x00, 0x02, true, true, false},
    };
    QWidget* first = window(ScreenId::setup_selection)->client();
    QWidget* ext = window(ScreenId::extended_setup_selection)->client();
    for (const Row& r : rows) {
        s().set(frame::dryer_family.offset, r.family);
        s().set(frame::switch_inputs.at(4), r.byte183);
        app->tasks().one_second();
        // The bytes are widened to int for the message, because a stream would print a uint8_t as
        // a character.
        EXPECT_EQ(visible(first, kBurnerMode), r.burner) << int{r.family} << " " << int{r.byte183};
        EXPECT_EQ(visible(ext, kMeterRollReverse), r.reverse) << int{r.family} << " " << int{r.byte183};
        EXPECT_EQ(visible(ext, kHardwareSetup), r.hardware) << int{r.family} << " " << int{r.byte183};
        // The rest are always there.
        for (int id : {kDryingMode, kMoistureControl, kAutoStart, kWatchdog})
            EXPECT_TRUE(visible(first, id)) << id;
        for (int id : {kDiagnostics, kUnits, kClearBatchCounter, kUserSettings})
            EXPECT_TRUE(visible(ext, id)) << id;
    }
}

TEST_F(SetupApp, SetupButtonsOpenTheirDialogs) {
    using namespace setup_page;
    const ScreenId first = ScreenId::setup_selection, ext = ScreenId::extended_setup_selection;
    struct Opens {
        ScreenId page;
        int id;
        int dialog;
    };
    for (const Opens& o :
         {Opens{ext, kDayLogger, 258}, Opens{first, kCalibration, 223}, Opens{ext, kDiagnostics, 168},
          Opens{ext, kUnloadBushels, 226}, Opens{first, kWatchdog, 206}, Opens{ext, kPrinter, 322},
          Opens{ext, kClock, 199}, Opens{ext, kUserSettings, 479}}) {
        prompter.asked.clear();
        // The command is sent to the page directly, so a button need not be shown to be tested.
        // with_dialog returns the number of the dialog that opened, and the empty prompter below
        // shows that no question came first.
        EXPECT_EQ(with_dialog([&] { app->screens().screen_command(o.page, o.id); },
                              [](ui::Dialog&) {}),
                  o.dialog)
            << o.id;
        EXPECT_TRUE(prompter.asked.empty()) << o.id;
    }
    // A model-family dryer's burner mode does nothing at all.
    prompter.asked.clear();
    s().set(frame::dryer_family.offset, 0x20);
    // 0 means that no dialog opened. Together with the empty prompter it shows that the command is
    // ignored without a message.
    EXPECT_EQ(with_dialog([&] { app->screens().screen_command(first, kBurnerMode); },
                          [](ui::Dialog& d) { d.end(0); }),
              0);
    EXPECT_TRUE(prompter.asked.empty());
}

// Checks the units question in both directions. Bit 0x80 of the settings byte carries the unit,
// and the question's wording follows the unit in use. Only Yes switches; No and Cancel have to
// leave both the display flag and the request alone.
TEST_F(SetupApp, UnitsOfMeasureSwitch) {
    s().set(frame::display_settings.offset, 0x40);  // the graph chosen on the board
    for (Answer a : {Answer::no, Answer::cancel}) {
        prompter.script = {a};
        app->screens().screen_command(ScreenId::extended_setup_selection, setup_page::kUnits);
        EXPECT_FALSE(app->model().display_celsius.is_set());
        EXPECT_FALSE(pending().display_settings_request.is_set());
    }
    prompter.asked.clear();
    prompter.script = {Answer::yes};
    app->screens().screen_command(ScreenId::extended_setup_selection, setup_page::kUnits);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, "Switch to Metric (SI) Units (Celsius, metric ton, etc.)?");
    EXPECT_EQ(prompter.asked[0].caption, "SWITCH TO SI UNITS OF MEASURE");
    EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::yes_no_cancel);
    EXPECT_EQ(prompter.asked[0].icon, ui::Icon::information);
    EXPECT_TRUE(app->model().display_celsius.is_set());
    EXPECT_TRUE(pending().display_settings_request.is_set());
    // 0x40 | 0x80 is 0xC0: the unit bit is added and the graph choice stays.
    EXPECT_EQ(req().get(266), 0xC0);

    pending().display_settings_request.clear();
    // Plays the board's echo: the status takes the requested byte, and the flag was cleared just
    // above. The second switch then starts from a settled state, and its raised flag is its own.
    s().set(frame::display_settings.offset, 0xC0);
    prompter.asked.clear();
    prompter.script = {Answer::yes};
    app->screens().screen_command(ScreenId::extended_setup_selection, setup_page::kUnits);
    EXPECT_EQ(prompter.asked[0].text, "Switch to English Units (Fahrenheit, bushels, etc.)?");
    EXPECT_EQ(prompter.asked[0].caption, "SWITCH TO ENGLISH UNITS OF MEASURE");
    EXPECT_FALSE(app->model().display_celsius.is_set());
    // Back from 0xC0 to 0x40, so switching off removes the unit bit alone.
    EXPECT_EQ(req().get(266), 0x40);
    EXPECT_TRUE(pending().display_settings_request.is_set());
}

TEST_F(SetupApp, MeterRollReverseAndBatchCounter) {
    s().set(frame::option_flags.offset, 0x20);  // another option on
    // The answers are used in order: the first press is cancelled and the second confirmed. Both
    // presses ask, which gives the two questions counted below.
    prompter.script = {Answer::cancel, Answer::yes};
    for (int i = 0; i < 2; ++i)
        app->screens().screen_command(ScreenId::extended_setup_selection, setup_page::kMeterRollReverse);
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[1].text, "Do you wish to ACTIVATE the Metering Roll Reverse Option?");
    EXPECT_EQ(prompter.asked[1].caption, " METERING ROLL REVERSE OPTION");
    EXPECT_EQ(prompter.asked[1].icon, ui::Icon::question);
    EXPECT_TRUE(pending().pending_option_flags.is_set());
    // The reverse option is bit 0x10. 0x20 | 0x10 is 0x30, so the other option is carried along in
    // the same byte.
    EXPECT_EQ(req().get(49), 0x30);

    pending().pending_option_flags.clear();
    s().set(frame::option_flags.offset, 0x30);
    prompter.asked.clear();
    prompter.script = {Answer::yes};
    app->screens().screen_command(ScreenId::extended_setup_selection, setup_page::kMeterRollReverse);
    EXPECT_EQ(prompter.asked[0].text, "Do you wish to DEACTIVATE the Metering Roll Reverse Option?");
    // Switching off takes 0x10 out of 0x30 and again leaves 0x20.
    EXPECT_EQ(req().get(49), 0x20);

    s().set_u16be(frame::batch_count.offset, 17);
    // The request area gets 17 as well, so the 0 read at the end has to come from the confirmed
    // clear and not from an area that was empty to begin with.
    req().set_u16be(frame::batch_count.offset, 17);
    prompter.asked.clear();
    // No comes first and must not raise the flag; the same press answered with Yes then does.
    prompter.script = {Answer::no, Answer::yes};
    app->screens().screen_command(ScreenId::extended_setup_selection, setup_page::kClearBatchCounter);
    EXPECT_FALSE(pending().pending_batch_count.is_set());
    app->screens().screen_command(ScreenId::extended_setup_selection, setup_page::kClearBatchCounter);
    EXPECT_EQ(prompter.asked[0].text, "Do wish to clear the batch counter?");
    EXPECT_EQ(prompter.asked[0].caption, "BATCH COUNTER");
    EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::yes_no);
    EXPECT_EQ(prompter.asked[0].icon, ui::Icon::stop);
    EXPECT_TRUE(pending().pending_batch_count.is_set());
    EXPECT_EQ(req().u16be(221), 0);
}

// The same button does two things, depending on whether auto start is on. While it is off, the
// button opens the wizard without a question; while it is on, it asks whether to disable the mode
// and requests that after Yes.
TEST_F(SetupApp, AutoStartEntry) {
    // Off: the wizard takes the page's place, without its BACK button.
    click_main(cmd::setup);
    app->screens().screen_command(ScreenId::setup_selection, setup_page::kAutoStart);
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_TRUE(window(ScreenId::auto_start)->isVisible());
    EXPECT_FALSE(window(ScreenId::setup_selection)->isVisible());
    EXPECT_FALSE(visible(window(ScreenId::auto_start)->client(), 36999));
    // The exit command leads back to the setup page, which the wizard had replaced.
    app->screens().screen_command(ScreenId::auto_start, 37000);  // its exit
    EXPECT_TRUE(window(ScreenId::setup_selection)->isVisible());
    // On: the question; Yes clears bit 0 only.
    s().set(frame::auto_start_mode.offset, 0x03);
    prompter.asked.clear();
    prompter.script = {Answer::no, Answer::yes};
    app->screens().screen_command(ScreenId::setup_selection, setup_page::kAutoStart);
    EXPECT_FALSE(pending().pending_auto_start_mode.is_set());
    app->screens().screen_command(ScreenId::setup_selection, setup_page::kAutoStart);
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[0].text, "Do you wish to disable AUTO STARTUP MODE?");
    EXPECT_EQ(prompter.asked[0].caption, " AUTO START UP");
    EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::yes_no_cancel);
    EXPECT_TRUE(pending().pending_auto_start_mode.is_set());
    // 0x03 without bit 0 is 0x02. Starting with both bits set shows that the second one survives.
    EXPECT_EQ(req().get(279), 0x02);
}

TEST_F(SetupApp, ReturnFromTheExtendedPageLandsOnTheFirst) {
    click_main(cmd::setup);
    ASSERT_TRUE(click(window(ScreenId::setup_selection)->client(), cmd::to_extended_setup));
    // This press acts as the extended page's return, whatever its id suggests: the first setup
    // page comes back, not the dryer picture.
    ASSERT_TRUE(click(window(ScreenId::extended_setup_selection)->client(), cmd::to_hardware_setup));
    EXPECT_TRUE(window(ScreenId::setup_selection)->isVisible());
    EXPECT_FALSE(window(ScreenId::dryer_pic)->isVisible());
}

}  // namespace
}  // namespace orvane
