// The main screen of an in-process OrvaneDryer for each plenum arrangement, written as PNGs to
// the build folder for review, with key pixels checked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <memory>
#include <string>

#include "dryer/app/dryer_app.h"
#include "dryer/app/testing/app_harness.h"
#include "dryer/model/frame_layout.h"
#include "dryer/views/batch_timers.h"
#include "dryer/views/testing/longest_values.h"
#include "dryer/warnings/warning_catalogue.h"
#include "platform/core/testing/temp_folder.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/testing/ui_test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

class MainScreen : public ::testing::Test, protected test::AppHarness {
protected:
    void SetUp() override { start(); }
    // Returns a reference, so the tests write straight into the running app's status bytes.
    ByteArea& s() { return app->model().dryer_status; }
    // Runs the pending events first, so a repaint requested just before is on the picture. Callers
    // rely on this: request_repaint() followed by screenshot() is how a changed byte reaches the
    // screen.
    QImage screenshot(const std::string& name) {
        QApplication::processEvents();
        const QImage image =
            ui::test::grab_image(app->root()).convertToFormat(QImage::Format_RGB32);
        const fs::path file = fs::path(ORVANE_SCREENSHOT_DIR) / name;
        // A name may carry a subfolder, as worst_case/ does below, and save() would fail if it did
        // not exist.
        fs::create_directories(file.parent_path());
        EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
        return image;
    }
    ui::ScreenWindow* window(ScreenId id) { return app->screens().window(id); }
    // A point of a window's client area on the surface.
    QPoint on_surface(ScreenId id, int x, int y) {
        // mapTo() needs the root to be an ancestor of the client widget. The position is worked
        // out at each call, so it follows a window that has moved.
        return window(id)->client()->mapTo(&app->root(), QPoint(x, y));
    }
    // Counts strongly red pixels in a rectangle given in client coordinates. The right and bottom
    // edges are excluded, and points that map outside the image are skipped rather than read.
    // (255, 0, 0) counts; the divider grey (150, 150, 150) does not.
    int red_pixels(const QImage& image, ScreenId id, ui::Rect client_rect) {
        int n = 0;
        for (int y = client_rect.top; y < client_rect.bottom(); ++y) {
            for (int x = client_rect.left; x < client_rect.right(); ++x) {
                const QPoint p = on_surface(id, x, y);
                if (!image.rect().contains(p)) continue;
                const QColor c = image.pixelColor(p);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++n;
            }
        }
        return n;
    }

};

TEST_F(MainScreen, PlenumArrangements) {
    struct Row {
        std::uint8_t code;
        int fans;
        ui::Point divider;     // a grey divider pixel, client coordinates
        ui::Rect temperature;  // where plenum 1's temperature is drawn
    };
    // The code is not the number of fans: 0 to 3 stand for one to four, and 4 stands for six. The
    // rectangles are given by two corners, so the first is 250 wide and 120 high.
    const Row rows[] = {
        {0, 1, {150, 100}, ui::Rect::from_corners(150, 0, 400, 120)},
        {1, 2, {60, 70}, ui::Rect::from_corners(150, 70, 400, 145)},
        {2, 3, {133, 100}, ui::Rect::from_corners(0, 70, 133, 140)},
        {3, 4, {50, 71}, ui::Rect::from_corners(0, 83, 195, 143)},
        {4, 6, {130, 30}, ui::Rect::from_corners(40, 110, 125, 145)},
    };
    // Gives the plenums different temperatures, 171 to 176, under a common setpoint of 180, and
    // alternates the burner bits between odd and even plenums.
    for (unsigned p = 1; p <= 6; ++p) {
        s().set_s16le(frame::plenum_setpoint.at(frame::plenum_index(p)), 180);
        s().set_s16le(frame::plenum_temperature.at(frame::plenum_index(p)),
                      static_cast<std::int16_t>(170 + p));
        s().set(frame::burner_status.at(frame::plenum_index(p)), p % 2 ? 0x06 : 0x02);
    }
    for (const Row& r : rows) {
        s().set(frame::fan_heater_count_code.offset, r.code);
        window(ScreenId::custom_view)->request_repaint();
        const QImage image = screenshot("plenum_panels_" + std::to_string(r.fans) + ".png");
        EXPECT_TRUE(window(ScreenId::custom_view)->isVisible());
        EXPECT_EQ(image.pixelColor(on_surface(ScreenId::custom_view, r.divider.x, r.divider.y)),
                  QColor(150, 150, 150))
            << r.fans << " fan/heaters";
        // A threshold instead of an exact count keeps the check independent of small differences
        // in font rendering.
        EXPECT_GT(red_pixels(image, ScreenId::custom_view, r.temperature), 50)
            << r.fans << " fan/heaters";
        // The state bar reads the stopped dryer in red.
        EXPECT_GT(red_pixels(image, ScreenId::right_status_bar, {5, 0, 385, 40}), 100);
    }
}

TEST_F(MainScreen, BatchTimersAndTheirButtons) {
    s().set(frame::drying_mode.offset, frame::kDryingBatch);
    s().set(frame::batch_options.offset, 0x02);
    s().set_min_sec(frame::cool_timer_setpoint.offset, {20, 0});
    s().set_min_sec(frame::cool_timer_remaining.offset, {5, 7});
    // The batch window is expected because of the drying mode written above, so this call has to
    // come after those bytes are set.
    app->shell().view_arrangement();
    QWidget* client = window(ScreenId::batch_drying)->client();
    // The returned image is not needed here, but the call lets pending paints run before the
    // visibility of the buttons is read.
    screenshot("batch_timers_two_stages.png");
    EXPECT_TRUE(window(ScreenId::batch_drying)->isVisible());
    EXPECT_TRUE(ui::find_control(client, cmd::batch_hi_heat)->isVisible());
    EXPECT_TRUE(ui::find_control(client, cmd::batch_lo_heat)->isVisible());
    EXPECT_FALSE(ui::find_control(client, cmd::batch_dry)->isVisible());

    // Clearing dual plenum swaps them at the next paint.
    s().set(frame::batch_options.offset, 0x00);
    window(ScreenId::batch_drying)->request_repaint();
    const QImage image = screenshot("batch_timers_one_stage.png");
    EXPECT_FALSE(ui::find_control(client, cmd::batch_hi_heat)->isVisible());
    EXPECT_TRUE(ui::find_control(client, cmd::batch_dry)->isVisible());
    EXPECT_EQ(image.pixelColor(on_surface(ScreenId::batch_drying, 126, 80)), QColor(150, 150, 150));

    // A timer button opens the timer editor on the confirmed value; CANCEL requests nothing.
    s().set_min_sec(frame::cool_timer_setpoint.offset, {25, 30});
    int opened = 0;
    // The click below returns only after the dialog has closed, so the code that inspects and
    // closes it has to be queued first. If no dialog is up when it runs, opened stays 0 and the
    // comparison after the click fails.
    ui::test::soon([&] {
        ui::Dialog* d = ui::Dialog::top();
        if (d == nullptr) return;
        opened = d->resource();
        ui::click_control(d->client(), 1089);  // CANCEL
    });
    ASSERT_TRUE(ui::click_control(client, cmd::batch_cool));
    EXPECT_EQ(opened, kTimerEditorDialog);
    const auto address = batch_timer_edit(cmd::batch_cool)->address;
    // Opening the editor loads the confirmed 25:30 into the requested value, and CANCEL must then
    // leave nothing pending.
    EXPECT_EQ(app->model().requested_params.min_sec(address), (MinSec{25, 30}));
    EXPECT_FALSE(app->model().pending.pending_cool_timer_setpoint.is_set());
}

TEST_F(MainScreen, MeterRollDialogOpensFromTheMiscButton) {
    app->model().touch_screen_metering_speed.set();
    s().set(frame::moisture_control_type.offset, 0x02);
    s().set(frame::meter_roll_speed_med.offset, 60);
    prompter.script = {ui::Answer::yes};
    bool seen = false;
    ui::test::soon([&] {
        ui::Dialog* d = ui::Dialog::top();
        if (d == nullptr) return;
        seen = d->resource() == dlg::meter_roll_speed;
        const QImage image = screenshot("meter_roll_dialog.png");
        // The selected main bar is red at its foot.
        const QPoint foot = d->client()->mapTo(&app->root(), QPoint(185, 345));
        EXPECT_EQ(image.pixelColor(foot), QColor(255, 0, 0));
        // The flag has to be set while the dialog runs and cleared afterwards, so it is read here
        // and again once the click has returned.
        EXPECT_TRUE(app->screens().meter_roll_dialog_open.load());
        // Without this the click that opened the dialog would not return and the test would hang.
        d->end(0);
    });
    app->model().requested_params.set(159, 1);
    app->screens().main_button(cmd::misc)->click();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(app->screens().meter_roll_dialog_open.load());
}

// Each plenum arrangement, and the other screens, with the longest values they can show, in
// both units: for review, every text must be whole (the text-fit test measures them).
TEST_F(MainScreen, WorstCaseScreens) {
    struct Row {
        const char* name;
        std::uint8_t fans_code, modules, family;
    };
    const Row rows[] = {
        {"one", 0, 0, 0x00},  {"two", 1, 1, 0x00}, {"three", 2, 0, 0x00},
        {"four", 3, 1, 0x00}, {"six", 4, 2, 0x00}, {"tower", 0, 0, 0x20},
    };
    // Fills in the general values first. The lines after it replace single bytes, so calling it
    // later could overwrite them.
    test::set_longest_values(s());
    s().set(frame::moisture_control_type.offset, 0x84);  // 5 SPEED, automatic
    s().set(frame::control_flags.offset, 0x80);          // AUTO CENTER
    s().set(frame::status_bar_bytes.offset, 0x20);       // ** AIRSWITCH DISABLED **
    app->tasks().state().blink_flags = TaskState::kSlowBlink;
    // Plenum 1 shorted, 2 open, 3 purging, the others firing high and low.
    const std::int16_t temperatures[] = {288, -40, 248, 248, 248, 248};
    for (unsigned p = 1; p <= 6; ++p) {
        const unsigned i = frame::plenum_index(p);
        s().set_s16le(frame::plenum_temperature.at(i), temperatures[p - 1]);
        s().set(frame::plenum_sensor_status.at(i), p == 1 ? 0x20 : p == 2 ? 0x10 : 0x00);
        s().set(frame::ignition_status.at(i), p == 3 ? 0x01 : 0x00);
        // Odd plenums also get bit 0x04, the high fire bit, so plenum 5 fires high while plenums 4
        // and 6 fire low.
        s().set(frame::burner_status.at(i), p % 2 ? 0x07 : 0x03);
    }
    // Six rows in two units make twelve pictures, with names such as plenums_six_C.png. The bytes
    // persist between rows, so each row writes all three.
    for (const Row& r : rows) {
        s().set(frame::fan_heater_count_code.offset, r.fans_code);
        s().set(frame::module_count_code.offset, r.modules);
        s().set(frame::dryer_family.offset, r.family);
        for (bool celsius : {false, true}) {
            app->model().display_celsius.assign(celsius);
            for (ScreenId id :
                 {ScreenId::custom_view, ScreenId::dryer_pic, ScreenId::right_status_bar})
                window(id)->request_repaint();
            screenshot(std::string("worst_case/plenums_") + r.name + (celsius ? "_C" : "_F") +
                       ".png");
        }
    }
    app->model().display_celsius.assign(false);

    // Batch timers at 200:00, one heat stage and two, beside the one-module dryer's batch
    // averages.
    s().set(frame::drying_mode.offset, frame::kDryingBatch);
    // The last row left the tower family together with module code 0, so clearing the family is
    // enough to return to the one-module picture.
    s().set(frame::dryer_family.offset, 0x00);
    s().set(frame::fan_heater_count_code.offset, 2);
    // Bit 0x02 selects two heat stages. The elements are spelled as std::uint8_t because plain
    // literals would make this a list of int.
    for (std::uint8_t o : {std::uint8_t{0x00}, std::uint8_t{0x02}}) {
        s().set(frame::batch_options.offset, o);
        app->shell().view_arrangement();
        window(ScreenId::batch_drying)->request_repaint();
        screenshot(o ? "worst_case/batch_two_stages.png" : "worst_case/batch_one_stage.png");
    }

    // A grain overheat during the cool-down, and the same in emergency cooling.
    s().set(frame::active_warning.offset, 5);
    s().set(frame::active_warning.offset + 1, 4);
    for (std::uint8_t run : {std::uint8_t{0x02}, std::uint8_t{0x10}}) {
        s().set(frame::run_flags.offset, run);
        // Runs the periodic work on the new bytes before the repaint, so the picture is taken
        // after the app has reacted to this pass.
        app->tasks().hundred_ms();
        window(ScreenId::warning)->request_repaint();
        screenshot(run == 0x02 ? "worst_case/warning_overheat_cool_down.png"
                               : "worst_case/warning_emergency_cooling.png");
    }
    // The pictures are written out but not compared, so this is the one check that a warning
    // window came up at all.
    EXPECT_TRUE(window(ScreenId::warning)->isVisible());
}

TEST_F(MainScreen, WorstCaseDialogs) {
    test::set_longest_values(s());
    app->model().touch_screen_metering_speed.set();
    s().set(frame::moisture_control_type.offset, 0xC1);  // TEMP, automatic, on/off: HIGH SPEED
    s().set(frame::meter_roll_speed_high.offset, 100);
    bool seen = false;
    // Queued before run_dialog(), which returns only once the dialog has ended.
    ui::test::soon([&] {
        ui::Dialog* d = ui::Dialog::top();
        if (d == nullptr) return;
        seen = true;
        screenshot("worst_case/meter_roll_high_speed.png");
        d->end(0);
    });
    app->screens().run_dialog(dlg::meter_roll_speed, ScreenId::count);
    EXPECT_TRUE(seen);

    // The time is set before the shutdowns are reported, so a time noted with them does not depend
    // on where the harness clock started.
    clock.set({2009, 5, 28, 4, 12, 58, 0, 0});
    for (auto [node, id] : {std::pair{14, 16}, std::pair{13, 0}, std::pair{7, 18}})
        app->on_shutdown(static_cast<std::uint8_t>(node), static_cast<std::uint8_t>(id));
    // Has to be reset: the value left by the first dialog would let the last check pass even if
    // the history had not opened.
    seen = false;
    ui::test::soon([&] {
        ui::Dialog* d = ui::Dialog::top();
        if (d == nullptr) return;
        seen = true;
        screenshot("worst_case/history.png");
        d->end(0);
    });
    app->screens().run_dialog(dlg::shutdown_history, ScreenId::view_selection);
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace orvane
