/*
 * Drives a running DryerApp without a board and checks how it reacts. Tests write bytes and flags
 * straight into the model, click real Qt buttons or call a periodic task by hand, then look at
 * window visibility, the questions the scripted prompter recorded and the values left in
 * requested_params and the pending flags. Order matters: status bytes go in before the call that
 * reads them, and options before the start() that builds the app. Where a click or a request check
 * opens a modal dialog, a short timer must already be running to close it, because the call does
 * not return until the dialog ends.
 */
#include "dryer/app/dryer_app.h"
#include "dryer/app/testing/app_harness.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTimer>
#include <fstream>
#include <set>
#include <thread>
#include <sstream>

#include "dryer/model/frame_layout.h"
#include "platform/core/testing/temp_folder.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace orvane {
namespace {

using ui::Answer;

// A DryerApp on the offscreen surface, without a board, with a scripted prompter and a fake
// clock; tests run its commands and tasks directly.
class App : public ::testing::Test, protected test::AppHarness {
protected:
    // Runs before each test, so there is an app from the first line. DryerApp copies its options
    // when it is constructed, so a test that changes them calls start() again.
    void SetUp() override { start(); }
    // Qt reports a widget as visible only when its ancestors are shown too, so this tells what can
    // be seen on the surface, not just the window's own flag.
    bool shown(ScreenId id) const { return app->screens().window(id)->isVisible(); }
    ui::ScreenWindow* window(ScreenId id) const { return app->screens().window(id); }
    // Writes the model directly and bypasses the link, so no decoder event follows and nothing is
    // rearranged by the write. The test must then call the shell or task that reads the byte.
    void set_status(std::size_t k, std::uint8_t v) { app->model().dryer_status.set(k, v); }
    void click_main(int id) { app->screens().main_button(id)->click(); }
    // ASSERT_TRUE returns from this helper only. If the control is missing, the failure is
    // recorded but the calling test carries on.
    void click(ScreenId screen, int id) { ASSERT_TRUE(ui::click_control(window(screen)->client(), id)); }
    // True only when all of them are visible, so a test expecting false is satisfied as soon as
    // one main button is hidden.
    bool main_buttons_shown() const {
        for (int id : kMainButtons)
            if (!app->screens().main_button(id)->isVisible()) return false;
        return true;
    }

};

TEST_F(App, StartUpCreatesEveryWindowOfTheTable) {
    // Shown after start-up: the fixed ones, and the status chart with the plenum panels that
    // the view arrangement picks for continuous flow with the chart chosen.
    const std::set<ScreenId> visible = {ScreenId::right_status_bar, ScreenId::button_bar,
                                        ScreenId::dryer_pic, ScreenId::average_values,
                                        ScreenId::custom_view};
    // Going through the whole table also catches windows that should be hidden: a screen outside
    // the visible set fails if start-up leaves it showing.
    for (const ScreenEntry& s : kScreens) {
        ui::ScreenWindow* w = window(s.id);
        ASSERT_NE(w, nullptr) << s.class_name;
        EXPECT_EQ(w->class_name(), s.class_name);
        EXPECT_EQ(w->title(), s.title);
        EXPECT_EQ(w->description().caption, s.caption) << s.class_name;
        EXPECT_EQ(w->geometry(), QRect(s.rect.left, s.rect.top, s.rect.width, s.rect.height))
            << s.class_name;
        // A set holds an id at most once, so the count is 0 or 1 and turns into the expected
        // visibility for both groups of windows.
        EXPECT_EQ(shown(s.id), visible.count(s.id) == 1) << s.class_name;
    }
    EXPECT_TRUE(main_buttons_shown());
    EXPECT_TRUE(app->timers_running());
    // start() writes this byte as its last step, after the first view arrangement, so finding it
    // also shows that start-up ran to its end.
    EXPECT_EQ(app->model().dryer_status.get(frame::dryer_state_a.offset), 0xA0);
}

TEST_F(App, MainButtonsSitOnTheBarAtTheirPlaces) {
    // The buttons are 124 apart: 105 of width and a gap of 19, so 20, 144, 268 and so on. The
    // array is indexed in step with kMainButtons and must keep the same length and order.
    const int lefts[] = {20, 144, 268, 392, 516};
    for (std::size_t i = 0; i < kMainButtons.size(); ++i) {
        const QAbstractButton* b = app->screens().main_button(kMainButtons[i]);
        // A widget's own position is relative to its parent, so the corner is mapped to the root
        // surface to compare it in screen coordinates. mapTo needs the root to be an ancestor of
        // the button.
        const QPoint at = b->mapTo(&app->root(), QPoint(0, 0));
        EXPECT_EQ(at, QPoint(lefts[i], 427)) << kMainButtons[i];
        EXPECT_EQ(b->size(), QSize(105, 40));
    }
}

TEST_F(App, ViewArrangement) {
    struct Row {
        std::uint8_t mode;
        std::uint8_t display_settings;
        bool graph, chart, panels, batch;
    };
    // A batch mode (1 or 3) overrides the graph bit: the panels and the batch window show and both
    // graph and chart go. In mode 0 the bit decides: 0x40 gives the graph alone, 0x00 the chart
    // with the panels.
    const Row rows[] = {
        {1, 0x40, false, false, true, true},  // staged batch: no graph, no chart
        {1, 0x00, false, false, true, true},
        {3, 0x40, false, false, true, true},
        {0, 0x40, true, false, false, false},
        {0, 0x00, false, true, true, false},
    };
    for (const Row& r : rows) {
        set_status(frame::drying_mode.offset, r.mode);
        set_status(frame::display_settings.offset, r.display_settings);
        app->shell().view_arrangement();
        const std::string what = "mode " + std::to_string(r.mode) + " graph bit " +
                                 std::to_string(r.display_settings >> 6);
        EXPECT_EQ(shown(ScreenId::graph), r.graph) << what;
        EXPECT_EQ(shown(ScreenId::average_values), r.chart) << what;
        EXPECT_EQ(shown(ScreenId::custom_view), r.panels) << what;
        EXPECT_EQ(shown(ScreenId::batch_drying), r.batch) << what;
        // The choice follows the board's byte even where the mode keeps the graph hidden: the
        // first row expects no graph window but a chosen graph view. The rows use only 0x00 and
        // 0x40, so a nonzero test is the same as testing bit 6.
        EXPECT_EQ(app->shell().graph_view_chosen(), r.display_settings != 0) << what;
    }
}

TEST_F(App, BatchButtonArrangement) {
    struct Row {
        std::uint8_t mode, options;
        bool heat_stages;
    };
    // Mode 3 shows the two heat stages whatever the options say, mode 1 needs option bit 0x02 for
    // them, and mode 0 ignores that bit.
    const Row rows[] = {{0, 0x02, false}, {3, 0x00, true}, {1, 0x02, true}, {1, 0x00, false}};
    QWidget* client = window(ScreenId::batch_drying)->client();
    for (const Row& r : rows) {
        set_status(frame::drying_mode.offset, r.mode);
        set_status(frame::batch_options.offset, r.options);
        app->shell().batch_button_arrangement();
        // isHidden looks at the control's own state. The batch window is not shown in this test,
        // so isVisible would be false for all of these buttons and prove nothing.
        EXPECT_EQ(!ui::find_control(client, cmd::batch_hi_heat)->isHidden(), r.heat_stages);
        EXPECT_EQ(!ui::find_control(client, cmd::batch_lo_heat)->isHidden(), r.heat_stages);
        EXPECT_EQ(!ui::find_control(client, cmd::batch_dry)->isHidden(), !r.heat_stages);
        EXPECT_TRUE(ui::find_control(client, cmd::batch_dry)->isEnabled());
    }
}

TEST_F(App, LeavingAndReturningToTheMainScreen) {
    struct Path {
        int button;
        ScreenId selection;
        int return_button;
        bool hides_warning;
        bool clears_main_screen_active;
    };
    // Timers and temperatures leave the warning window up and the main screen counted as active.
    // The setup page hides the warning and clears the active state until its return button is
    // clicked.
    const Path paths[] = {
        {cmd::timers, ScreenId::timer_select, cmd::timer_select_return, false, false},
        {cmd::temps, ScreenId::temp_select, cmd::temp_select_return, false, false},
        {cmd::setup, ScreenId::setup_selection, cmd::setup_select_return, true, true},
    };
    for (const Path& p : paths) {
        // The warning is raised by hand first. Otherwise it would be hidden anyway and the test
        // could not tell whether the click took it down.
        window(ScreenId::warning)->set_shown(true);
        click_main(p.button);
        for (ScreenId gone : {ScreenId::right_status_bar, ScreenId::custom_view,
                              ScreenId::average_values, ScreenId::button_bar, ScreenId::dryer_pic,
                              ScreenId::batch_drying})
            EXPECT_FALSE(shown(gone)) << p.button;
        EXPECT_FALSE(main_buttons_shown());
        EXPECT_TRUE(shown(p.selection));
        EXPECT_EQ(shown(ScreenId::warning), !p.hides_warning) << p.button;
        EXPECT_EQ(app->shell().main_screen_active(), !p.clears_main_screen_active) << p.button;

        // The confirmed and requested flags start out different, 0x82 against 0, so a copy made on
        // the way back is visible in the requested byte.
        set_status(frame::control_flags.offset, 0x82);
        app->model().requested_params.set(frame::control_flags.offset, 0);
        click(p.selection, p.return_button);
        EXPECT_FALSE(shown(p.selection));
        for (ScreenId back : {ScreenId::dryer_pic, ScreenId::right_status_bar, ScreenId::button_bar,
                              ScreenId::average_values, ScreenId::custom_view})
            EXPECT_TRUE(shown(back)) << p.button;
        EXPECT_TRUE(main_buttons_shown());
        EXPECT_TRUE(app->shell().main_screen_active());
        // Only the return from the hardware setup copies the confirmed control flags.
        EXPECT_EQ(app->model().requested_params.get(frame::control_flags.offset),
                  p.clears_main_screen_active ? 0x82 : 0x00)
            << p.button;
        // Copying the flags must not raise their pending flag, on this path or the others.
        EXPECT_FALSE(app->model().pending.pending_control_flags.is_set());
        window(ScreenId::warning)->set_shown(false);
    }
}

TEST_F(App, SetupPagesSwitchBetweenEachOther) {
    click_main(cmd::setup);
    click(ScreenId::setup_selection, cmd::to_extended_setup);
    EXPECT_TRUE(shown(ScreenId::extended_setup_selection));
    EXPECT_FALSE(shown(ScreenId::setup_selection));
    click(ScreenId::extended_setup_selection, cmd::to_hardware_setup);
    EXPECT_TRUE(shown(ScreenId::setup_selection));
    EXPECT_FALSE(shown(ScreenId::extended_setup_selection));
    // Moving between the two setup pages does not count as a return, so the main screen stays
    // inactive until a return button is used.
    EXPECT_FALSE(app->shell().main_screen_active());
}

TEST_F(App, ViewChoiceRefusedInBatchDrying) {
    struct Case {
        int button;
        const char* text;
        bool graph_bit;
    };
    const Case cases[] = {{cmd::graph_view, "Graph is not available in Batch Drying.", true},
                          {cmd::chart_view, "Status Chart is not available in Batch Drying.", false}};
    // Mode 1 is a batch mode, in which the arrangement shows neither graph nor chart. That is why
    // both choices are refused below.
    set_status(frame::drying_mode.offset, 1);
    app->shell().view_arrangement();
    for (const Case& c : cases) {
        // Both cases raise the same request flag and add to the same list of questions, so these
        // are emptied on each pass. Without that, the second case could pass on what the first one
        // left.
        prompter.asked.clear();
        app->model().pending.display_settings_request.clear();
        click_main(cmd::view);
        click(ScreenId::view_selection, c.button);
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].text, c.text);
        EXPECT_EQ(prompter.asked[0].caption, " REQUESTED FUNCTION NOT PERMITTED");
        EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::ok);
        EXPECT_TRUE(shown(ScreenId::view_selection));  // stays open
        // The choice still goes to the board.
        EXPECT_TRUE(app->model().pending.display_settings_request.is_set());
        // Bit 6 is the 0x40 of the display settings byte: set for the graph, clear for the chart.
        // The request carries the choice although the screen did not change.
        EXPECT_EQ(app->model().requested_params.bit(frame::display_settings.offset, 6), c.graph_bit);
        EXPECT_FALSE(shown(ScreenId::graph));
    }
}

TEST_F(App, ViewChoiceInContinuousFlowSwitchesAtOnceAndIsStored) {
    click_main(cmd::view);
    click(ScreenId::view_selection, cmd::graph_view);
    EXPECT_TRUE(shown(ScreenId::graph));
    EXPECT_FALSE(shown(ScreenId::custom_view));
    EXPECT_FALSE(shown(ScreenId::average_values));
    EXPECT_FALSE(shown(ScreenId::view_selection));
    EXPECT_TRUE(app->shell().graph_view_chosen());
    EXPECT_TRUE(prompter.asked.empty());
    // A second registry object on the same settings file checks what was stored, not what the app
    // holds in memory. It is used again after the chart choice and must then return 0, so load has
    // to give the current value.
    const Registry registry(options.settings_file);
    EXPECT_EQ(registry.load(kSettingsKey, kScreenViewSelection), std::optional<std::uint8_t>(1));

    click_main(cmd::view);
    click(ScreenId::view_selection, cmd::chart_view);
    EXPECT_FALSE(shown(ScreenId::graph));
    EXPECT_TRUE(shown(ScreenId::custom_view));
    EXPECT_TRUE(shown(ScreenId::average_values));
    EXPECT_EQ(registry.load(kSettingsKey, kScreenViewSelection), std::optional<std::uint8_t>(0));
}

TEST_F(App, StoredViewChoiceIsReadAtStartUpThenTheBoardDecides) {
    Registry registry(options.settings_file);
    // The setting is stored before the second start() because the preferences are loaded in the
    // DryerApp constructor. The app built by SetUp came too early to see it.
    store_setting(registry, kScreenViewSelection, 1);
    start();
    EXPECT_EQ(app->preferences().screen_view_selection, 1);
    // The first view arrangement takes the choice from the board's byte, still zero.
    EXPECT_FALSE(app->shell().graph_view_chosen());
    EXPECT_TRUE(shown(ScreenId::average_values));
}

TEST_F(App, OtherViewSelectionButtonsHideTheWindowThenOpenTheirDialog) {
    struct Case {
        int button;
        int dialog;  // 0: none
    };
    const Case cases[] = {{cmd::history, dlg::shutdown_history},
                          {cmd::system_info, dlg::system_information},
                          {cmd::software_info, dlg::software_release},
                          {cmd::exit_view, 0}};
    for (const Case& c : cases) {
        click_main(cmd::view);
        ASSERT_TRUE(shown(ScreenId::view_selection));
        // A dialog that exists opens modally: note it, and close it from inside its loop.
        int opened = 0;
        // Noted while the dialog is open, since after the click the window is hidden either way
        // and the order could no longer be told.
        bool hidden_first = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (ui::Dialog* d = ui::Dialog::top()) {
                opened = d->resource();
                hidden_first = !shown(ScreenId::view_selection);
                d->end(0);
            }
        });
        // Started before the click because a modal dialog keeps the click from returning. The
        // timer fires inside the dialog's own loop and ends it there.
        closer.start(5);
        click(ScreenId::view_selection, c.button);
        closer.stop();
        // A button whose dialog has no template is expected to open nothing, and the check for
        // hiding first is then skipped. Once a template is there, both checks apply to it without
        // a change here.
        const bool exists = c.dialog && ui::find_dialog_template(c.dialog) != nullptr;
        EXPECT_EQ(opened, exists ? c.dialog : 0) << c.button;
        EXPECT_TRUE(hidden_first || !exists) << c.button;
        EXPECT_FALSE(shown(ScreenId::view_selection)) << c.button;
        EXPECT_TRUE(shown(ScreenId::dryer_pic)) << c.button;  // the main screen stays
    }
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(App, ManualsStartTheShellOnTheManualsFolder) {
    // The desktop's opener stands in as a script that notes what it was asked to open.
    const auto opener = dir.path() / "opener.sh";
    const auto note = dir.path() / "opened.txt";
    {
        std::ofstream f(opener);
        // The script writes its first argument to the note file, which lets the test read back the
        // path that the app passed.
        f << "#!/bin/sh\necho \"$1\" > '" << note.string() << "'\n";
    }
    // The stream creates an ordinary file, so the owner needs execute permission before the script
    // can be started as a program.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    options.shell = opener.string();
    // The app from SetUp holds the old shell option, so a new one is built now that the script is
    // ready.
    start();
    click_main(cmd::view);
    click(ScreenId::view_selection, cmd::manuals);
    EXPECT_FALSE(shown(ScreenId::view_selection));
    // The opener runs on its own; on a loaded machine it may take a while.
    std::string opened;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The shell creates the note file before echo fills it, so an empty line means not yet rather
    // than failure. The loop ends at the first text read or after 30 seconds, in which case the
    // comparison below fails.
    while (opened.empty() && std::chrono::steady_clock::now() < deadline) {
        std::ifstream f(note);
        std::getline(f, opened);
        if (opened.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(std::filesystem::path(opened), std::filesystem::path(options.disk_root) / "manuals");
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(App, ManualsThatCannotStartAreReported) {
    options.shell = (dir.path() / "no-such-opener").string();
    start();
    click_main(cmd::view);
    // Capturing begins after the new app has started and the view window is open, so the text
    // collected comes from the manuals click. It must name the opener by file name, without its
    // folder.
    testing::internal::CaptureStderr();
    click(ScreenId::view_selection, cmd::manuals);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("OrvaneDryer: cannot open the manuals: no-such-opener: No such file or "
                       "directory\n"),
              std::string::npos)
        << err;
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, " Trying to Open Manuals");
    EXPECT_EQ(prompter.asked[0].caption, " Could not execute Explorer Program!");
}

TEST_F(App, MoistureControlButton) {
    struct Case {
        const char* what;
        bool touch_metering;
        bool unavailable;
        std::uint8_t type, learning;
        std::vector<Answer> answers;
        std::vector<std::string> captions;  // of the questions asked, in order
        int dialog;                         // 0: none opens
    };
    const std::string metering = " SET METERING SPEED VIA DISPLAY?";
    const std::string learning = "MOISTURE CONTROL LEARNING PERIOD STILL ACTIVE";
    // The first case also has type 3 and learning time left, yet only the metering question is
    // expected: unavailability is dealt with before the learning period. Type 3 asks while minutes
    // remain and opens the dialog directly at 0, whereas type 4 opens it even with 5 minutes left.
    const Case cases[] = {
        {"unavailable: asks about metering, then nothing", true, true, 3, 5, {Answer::no}, {metering}, 0},
        {"variable during learning, No", false, false, 3, 5, {Answer::no}, {learning}, 0},
        {"variable after learning", false, false, 3, 0, {}, {}, dlg::moisture_setpoint},
        {"5 speed", false, false, 4, 5, {}, {}, dlg::moisture_setpoint},
    };
    for (const Case& c : cases) {
        prompter.asked.clear();
        // The script is replaced on each pass, so an unused answer from one case cannot reply to a
        // question in the next.
        prompter.script.assign(c.answers.begin(), c.answers.end());
        app->model().touch_screen_metering_speed.assign(c.touch_metering);
        app->model().moisture_control_unavailable.assign(c.unavailable);
        set_status(frame::moisture_control_type.offset, c.type);
        set_status(frame::mc_learning_minutes.offset, c.learning);
        int opened = 0;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (ui::Dialog* d = ui::Dialog::top()) {
                opened = d->resource();
                d->end(0);
            }
        });
        closer.start(5);
        click_main(cmd::misc);
        closer.stop();
        std::vector<std::string> captions;
        for (const auto& q : prompter.asked) captions.push_back(q.caption);
        // Comparing whole lists checks the number and order of the questions as well as their
        // captions, so an extra question fails too.
        EXPECT_EQ(captions, c.captions) << c.what;
        EXPECT_EQ(opened, c.dialog) << c.what;
    }
}

TEST_F(App, TempModeInDryingModeThreeEditsLowerThenUpper) {
    std::vector<std::uint16_t> edited;
    // The hook takes the place of the setpoint editor and records the address of each edit, so no
    // dialog opens. The limits 50 to 160 and the default 105 are the same for all three addresses
    // used here.
    app->shell().open_setpoint_editor = [&](const SetpointEdit& e) {
        edited.push_back(e.address);
        EXPECT_EQ(e.upper, 160);
        EXPECT_EQ(e.lower, 50);
        EXPECT_EQ(e.default_value, 105);
        return true;
    };
    set_status(frame::moisture_control_type.offset, 1);
    set_status(frame::drying_mode.offset, 3);
    click_main(cmd::misc);
    // Mode 3 leads to two edits, 153 and then 151, and the order is part of the check. In mode 0
    // the same button makes a single edit, at 149.
    EXPECT_EQ(edited, (std::vector<std::uint16_t>{153, 151}));
    edited.clear();
    set_status(frame::drying_mode.offset, 0);
    click_main(cmd::misc);
    EXPECT_EQ(edited, (std::vector<std::uint16_t>{149}));
}

TEST_F(App, MisButtonGreysOutWhileMoistureControlIsUnavailable) {
    auto* button = app->screens().main_button(cmd::misc);
    // The button is compared by its pixels, as grab renders it into an image. Matching the first
    // image again at the end shows that the grey state leaves nothing behind.
    const QImage normal = button->grab().toImage();
    app->model().moisture_control_unavailable.set();
    // The test repaints the button itself. In the running app the link timer's posted call does
    // this, and only when the flag differs from the state last drawn.
    button->repaint();
    EXPECT_NE(button->grab().toImage(), normal);
    app->model().moisture_control_unavailable.clear();
    button->repaint();
    EXPECT_EQ(button->grab().toImage(), normal);
}

TEST_F(App, MessageLoopRequests) {
    // A knob turn on a VARIABLE control past its learning period opens nothing and asks
    // nothing, but the request is consumed.
    set_status(frame::moisture_control_type.offset, 3);
    // The learning minutes are still at their starting value here, which is what puts the control
    // past its learning period.
    app->model().meter_roll_dialog_request.set();
    app->check_requests();
    EXPECT_FALSE(app->model().meter_roll_dialog_request.is_set());

    // During learning it asks first.
    set_status(frame::mc_learning_minutes.offset, 9);
    // The answer No also keeps a dialog from opening. No closing timer is running yet, so a modal
    // dialog would hold up check_requests.
    prompter.script = {Answer::no};
    app->model().meter_roll_dialog_request.set();
    app->check_requests();
    ASSERT_EQ(prompter.asked.size(), 1u);

    // The defaults switch request waits while the technician has acknowledged it.
    app->model().defaults_switch_acknowledged.set();
    app->model().defaults_switch_request.set();
    app->check_requests();
    EXPECT_TRUE(app->model().defaults_switch_request.is_set());
    app->model().defaults_switch_acknowledged.clear();
    int opened = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (ui::Dialog* d = ui::Dialog::top()) {
            opened = d->resource();
            d->end(0);
        }
    });
    closer.start(5);
    // The request is not set again: it has to survive the earlier check, which was held back by
    // the acknowledgement, and be served by this one.
    app->check_requests();
    closer.stop();
    EXPECT_EQ(opened, dlg::defaults_switch);
    EXPECT_FALSE(app->model().defaults_switch_request.is_set());
}

TEST_F(App, SlowBlinkFromStart) {
    // Clear for two ticks, set from the third to the seventh, clear at the eighth.
    const bool expected[] = {false, false, true, true, true, true, true, false, false, false, true};
    for (std::size_t tick = 0; tick < std::size(expected); ++tick) {
        app->tasks().link_timer();
        EXPECT_EQ((app->tasks().state().blink_flags & TaskState::kSlowBlink) != 0, expected[tick])
            << "tick " << tick + 1;
    }
    // Exactly one link tick for each direct call, eleven in all. A tick from the app's own timer
    // in between would upset both this count and the blink pattern.
    EXPECT_EQ(app->link().tick_count(), std::size(expected));
}

TEST_F(App, LinkWatchdogShowsTheWarningWindow) {
    // Nine seconds without a frame are still tolerated and the tenth makes the link lost. The 100
    // ms task is run before each look at the window.
    for (int second = 0; second < 9; ++second) app->tasks().one_second();
    app->tasks().hundred_ms();
    EXPECT_FALSE(shown(ScreenId::warning));
    app->tasks().one_second();
    EXPECT_TRUE(app->link().state().lost());
    app->tasks().hundred_ms();
    EXPECT_TRUE(shown(ScreenId::warning));

    app->link().state().link_alive = 10;  // a good frame
    app->tasks().hundred_ms();
    EXPECT_FALSE(shown(ScreenId::warning));

    // The link is alive again at this point, so the warning byte alone must bring the window back.
    set_status(frame::active_warning.offset, 5);  // a warning keeps it up
    app->tasks().hundred_ms();
    EXPECT_TRUE(shown(ScreenId::warning));
}

TEST_F(App, ClockGoesToTheBoardEverySecond) {
    app->tasks().one_second();
    EXPECT_TRUE(app->model().pending.clock_request.is_set());
    const std::uint8_t expected[] = {3, 14, 21, 5, 9};
    // The five bytes start at offset 53. Advancing the fake clock by one minute turns the 3 there
    // into 4, which shows that the minutes come first and that the clock is read anew every
    // second.
    EXPECT_TRUE(app->model().requested_params.equals(53, expected, 5));
    clock.advance(std::chrono::minutes(1));
    app->tasks().one_second();
    EXPECT_EQ(app->model().requested_params.get(53), 4);
}

// Brings the app into batch drying with two known timer setpoints, so that holding a timer button
// down can lead to a reload question.
class HoldToReload : public App {
protected:
    void SetUp() override {
        // The base SetUp comes first because it creates the app whose model is filled in next.
        App::SetUp();
        set_status(frame::drying_mode.offset, 1);
        app->model().dryer_status.set_min_sec(frame::cool_timer_setpoint.offset, {20, 0});
        app->model().dryer_status.set_min_sec(frame::hi_heat_timer_setpoint.offset, {45, 30});
        app->shell().view_arrangement();
        // The reload is offered only while this window is shown, so the tests on this fixture
        // would mean nothing without it.
        ASSERT_TRUE(shown(ScreenId::batch_drying));
    }
    // setDown changes the pressed state without emitting a click, so only the one-second task,
    // which samples that state, can react. The id must belong to a button of the batch window,
    // since the result is cast without a check.
    void hold(int id, bool down) {
        auto* b = static_cast<QAbstractButton*>(
            ui::find_control(window(ScreenId::batch_drying)->client(), id));
        b->setDown(down);
    }
};

TEST_F(HoldToReload, AsksAfterTwoSamplesAndAgainTwoSamplesAfterTheAnswer) {
    hold(cmd::batch_cool, true);
    prompter.script = {Answer::yes, Answer::yes};
    // The first sample only counts, the second asks, and the count then starts over: the third
    // sample is silent and the fourth asks again. The script therefore needs two answers.
    const std::size_t asked_after[] = {0, 1, 1, 2};
    for (std::size_t sample = 0; sample < std::size(asked_after); ++sample) {
        app->tasks().one_second();
        EXPECT_EQ(prompter.asked.size(), asked_after[sample]) << "sample " << sample + 1;
    }
    EXPECT_EQ(prompter.asked[0].text, "Reload COOL TIMER with 20 minutes and 00 seconds?");
    EXPECT_EQ(prompter.asked[0].caption, "RELOAD TIMER REQUEST");
    EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::yes_no);
    EXPECT_EQ(prompter.asked[0].icon, ui::Icon::question);
    EXPECT_TRUE(app->model().pending.pending_cool_timer_reload.is_set());
    EXPECT_EQ(app->model().requested_params.min_sec(14), (MinSec{20, 0}));
}

TEST_F(HoldToReload, OneSampleAsksNothingAndNoChangesNothing) {
    hold(cmd::batch_dry, true);
    app->tasks().one_second();
    hold(cmd::batch_dry, false);
    // This sample sees the button released, so the single sample before it must not lead to a
    // question.
    app->tasks().one_second();
    EXPECT_TRUE(prompter.asked.empty());

    hold(cmd::batch_dry, true);
    prompter.script = {Answer::no};
    app->tasks().one_second();
    app->tasks().one_second();
    ASSERT_EQ(prompter.asked.size(), 1u);
    // The plain DRY button shares the hi-heat timer: its question quotes the hi-heat setpoint of
    // 45:30, and a Yes would concern the hi-heat flag and the running time at 9, both checked as
    // untouched.
    EXPECT_EQ(prompter.asked[0].text, "Reload DRY TIMER with 45 minutes and 30 seconds?");
    EXPECT_FALSE(app->model().pending.pending_hi_heat_timer_reload.is_set());
    EXPECT_EQ(app->model().requested_params.min_sec(9), (MinSec{0, 0}));
}

TEST_F(HoldToReload, EachButtonReloadsItsOwnTimerFromItsOwnSetpoint) {
    struct Row {
        int button;
        const char* question;
        unsigned running;
        MinSec value;
        Flag PendingFlags::*flag;
    };
    // Each setpoint has its own value, so a button wired to another timer shows up in the
    // question, in the running time or in the flag. The 10:05 row also checks that seconds are
    // padded to two digits.
    const Row rows[] = {
        {cmd::batch_hi_heat,
         "Reload HI-HEAT DRY TIMER with 45 minutes and 30 seconds?",
         9,
         {45, 30},
         &PendingFlags::pending_hi_heat_timer_reload},
        {cmd::batch_lo_heat,
         "Reload LO-HEAT DRY TIMER with 33 minutes and 10 seconds?",
         252,
         {33, 10},
         &PendingFlags::pending_lo_heat_timer_reload},
        {cmd::batch_cool,
         "Reload COOL TIMER with 20 minutes and 00 seconds?",
         14,
         {20, 0},
         &PendingFlags::pending_cool_timer_reload},
        {cmd::batch_unload,
         "Reload UNLOAD TIMER with 10 minutes and 05 seconds?",
         19,
         {10, 5},
         &PendingFlags::pending_unload_timer_reload},
    };
    app->model().dryer_status.set_min_sec(frame::lo_heat_timer_setpoint.offset, {33, 10});
    app->model().dryer_status.set_min_sec(frame::unload_timer_setpoint.offset, {10, 5});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.question);
        // All four flags are cleared first, so a flag found set afterwards belongs to the button
        // held in this pass.
        for (const Row& other : rows) (app->model().pending.*other.flag).clear();
        prompter.asked.clear();
        prompter.script = {Answer::yes};
        hold(r.button, true);
        app->tasks().one_second();
        app->tasks().one_second();
        hold(r.button, false);
        // A sample with the button released closes the pass. It must add no question, and it ends
        // this hold before the next button goes down.
        app->tasks().one_second();
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].text, r.question);
        EXPECT_EQ(app->model().requested_params.min_sec(r.running), r.value);
        // Comparing addresses picks out the current row, so exactly its flag must be set and the
        // other three clear. This works only while both loops take the rows by reference.
        for (const Row& other : rows)
            EXPECT_EQ((app->model().pending.*other.flag).is_set(), &other == &r) << other.question;
    }
}

TEST_F(App, ReloadOnlyWhileTheBatchWindowIsShown) {
    auto* b = static_cast<QAbstractButton*>(
        ui::find_control(window(ScreenId::batch_drying)->client(), cmd::batch_cool));
    b->setDown(true);
    // Four samples would be enough for two questions if the window were shown. After a start in
    // continuous flow it is hidden, yet its button can still be found and held down.
    for (int i = 0; i < 4; ++i) app->tasks().one_second();
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(App, FansTurnOnlyWhileRunning) {
    set_status(frame::burner_status.at(frame::plenum_index(1)), 0x01);
    // The phase runs over three values, so four ticks end on 1. With three ticks a turning fan
    // would be back at 0 and look the same as a stopped one.
    for (int i = 0; i < 4; ++i) app->tasks().hundred_ms();
    EXPECT_EQ(app->tasks().state().fan_phase[0], 1);  // 0,1,2,0,1
    // The second plenum's burner status was not set, so its fan must stay at 0 while the first one
    // turns.
    EXPECT_EQ(app->tasks().state().fan_phase[1], 0);
}

}  // namespace
}  // namespace orvane
