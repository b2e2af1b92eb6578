// The dryer picture as the operator sees it, in a running DryerApp on the offscreen surface:
// one PNG per picture in the build folder for review, with a few pixels checked.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <memory>
#include <string>

#include "dryer/app/dryer_app.h"
#include "dryer/app/testing/app_harness.h"
#include "dryer/model/frame_layout.h"
#include "dryer/views/dryer_pic.h"
#include "platform/core/testing/temp_folder.h"
#include "platform/ui/prompter.h"

namespace orvane {
namespace {

// Separates the grain colour from white, grey and black: red and green high, blue low, and red
// more than 60 above blue. (200, 150, 60) passes; (150, 130, 100) fails, because 150 is not above
// 160.
bool golden(QColor c) {
    return c.red() > 140 && c.green() > 90 && c.blue() < 110 && c.red() > c.blue() + 60;
}
bool black(QColor c) {
    return c.red() < 16 && c.green() < 16 && c.blue() < 16;
}
// Works on the sum of the channels, so pure red, with a sum of 255, is not bright. EveryPicture
// therefore accepts red separately for the remote indicator.
bool bright(QColor c) {
    return c.red() + c.green() + c.blue() > 300;
}

class DryerPicScreenshot : public ::testing::Test, protected test::AppHarness {
protected:
    void SetUp() override {
        start();
        // QImage::save does not create folders, so this one must exist before the first shot. A
        // folder that is already there is no error.
        std::filesystem::create_directories(ORVANE_SCREENSHOT_DIR);
    }
    void set(std::size_t k, std::uint8_t v) { app->model().dryer_status.set(k, v); }
    void configure(std::uint8_t modules, std::uint8_t fans, std::uint8_t family) {
        set(frame::module_count_code.offset, modules);
        set(frame::fan_heater_count_code.offset, fans);
        set(frame::dryer_family.offset, family);
        set(frame::moisture_control_type.offset, 0x81);
        // The moistures and the outlet temperature go in through the big-endian setter, the two
        // values after them through the little-endian one. With the orders mixed up, 215 (0x00D7)
        // would read back as 0xD700, which is 55040.
        app->model().dryer_status.set_u16be(frame::moisture_in.offset, 215);
        app->model().dryer_status.set_u16be(frame::moisture_out.offset, 152);
        app->model().dryer_status.set_u16be(frame::grain_temp_out.offset, 1085);
        app->model().dryer_status.set_s16le(frame::grain_temp_setpoint.offset, 110);
        app->model().dryer_status.set_s16le(
            frame::grain_temperature.at(frame::grain_temperature_index(0)), 108);
        set(frame::run_flags.offset, 0x80);
        // Plenum 1 at high fire, plenum 2 on low heat, the others running.
        for (unsigned p = 1; p <= 6; ++p) {
            const unsigned i = frame::plenum_index(p);
            set(frame::plenum_sensor_status.at(i), p <= 2 ? 0x03 : 0x01);
            set(frame::burner_status.at(i), p == 1 ? 0x05 : 0x01);
        }
    }
    // The picture window after a few animation steps, saved under `name`.
    QImage shot(const std::string& name) {
        // Calls the periodic work directly instead of waiting for a timer, then lets Qt deliver
        // pending events so that the grab shows the latest state.
        for (int i = 0; i < 4; ++i) app->tasks().hundred_ms();
        QApplication::processEvents();
        // Grabs the client area alone, so pixel coordinates in the image are the picture's own,
        // from (0, 0) to (239, 419).
        const QImage image = window()->client()->grab().toImage();
        const auto file =
            std::filesystem::path(ORVANE_SCREENSHOT_DIR) / ("dryer_pic_" + name + ".png");
        EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
        EXPECT_TRUE(app->root().save_screenshot(
            (std::filesystem::path(ORVANE_SCREENSHOT_DIR) / ("main_screen_" + name + ".png"))
                .string()));
        return image;
    }
    ui::ScreenWindow* window() { return app->screens().window(ScreenId::dryer_pic); }

};

TEST_F(DryerPicScreenshot, EveryPicture) {
    struct Case {
        const char* name;
        std::uint8_t modules, fans, family;
        QPoint grain, outside, flame;  // a grain column, beside the picture, plenum 1's fire
    };
    // The flame points lie inside plenum 1's icon, the lowest one on the module pictures. For
    // one_module that icon is the 83 by 84 bitmap at (48, 190), so (89, 268) falls in its bottom
    // rows. The outside points lie to the right of the background: two modules end at 15 + 122 =
    // 137, and 148 is beyond that.
    const Case cases[] = {
        {"one_module", 0, 1, 0x00, {20, 150}, {230, 150}, {89, 268}},
        {"two_modules", 1, 3, 0x00, {28, 100}, {148, 100}, {76, 362}},
        {"three_modules", 2, 4, 0x00, {33, 100}, {125, 100}, {68, 380}},
        {"tower", 0, 0, 0x20, {25, 150}, {160, 150}, {75, 215}},
    };
    for (const Case& c : cases) {
        configure(c.modules, c.fans, c.family);
        const QImage image = shot(c.name);
        ASSERT_EQ(image.size(), QSize(240, 420)) << c.name;
        EXPECT_TRUE(golden(image.pixelColor(c.grain))) << c.name;
        EXPECT_TRUE(black(image.pixelColor(c.outside))) << c.name;
        const QColor fire = image.pixelColor(c.flame);
        EXPECT_TRUE(fire.red() > 200 && fire.blue() < 120) << c.name;
        EXPECT_TRUE(bright(image.pixelColor(12, 12)) || image.pixelColor(12, 12).red() > 200)
            << c.name;  // the remote indicator
    }
    // Without the remote flag the corner stays black on a module picture.
    configure(1, 1, 0);
    set(frame::run_flags.offset, 0);
    // The two-module background starts at x = 15, so (4, 4) keeps the black fill unless the
    // indicator is drawn. The flag has to be cleared after configure(), which sets it.
    EXPECT_TRUE(black(shot("two_modules_local").pixelColor(4, 4)));
}

TEST_F(DryerPicScreenshot, BatchUnloadWarningAskedOncePerOccurrence) {
    configure(0, 1, 0);
    set(frame::drying_mode.offset, 1);
    auto repaint = [&] {
        window()->request_repaint();
        window()->client()->repaint();
        QApplication::processEvents();
    };
    set(frame::switch_inputs.at(0), 0x02);
    repaint();
    repaint();
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, views::kUnloadManualText);
    EXPECT_EQ(prompter.asked[0].caption, "CONTINUE?");
    EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::ok);
    set(frame::switch_inputs.at(0), 0x00);
    // A paint has to see the cleared bit: without this repaint the latch would stay set and the
    // count would remain 1.
    repaint();
    set(frame::switch_inputs.at(0), 0x02);
    repaint();
    repaint();
    EXPECT_EQ(prompter.asked.size(), 2u);
}

}  // namespace
}  // namespace orvane
