// The screen windows as the panel creates them, against the window table written out here.
#include <gtest/gtest.h>

#include <QApplication>

#include "dryer/shell/dryer_screens.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/testing/ui_test_support.h"

namespace orvane {
namespace {

using ui::Color;
using ui::Rect;

// Colours are spelled out here instead of taken from the program's constants, so that a change to
// one of those makes the comparison fail.
constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};
constexpr Color kGrey{0xC0, 0xC0, 0xC0};

// An expected window without its ScreenId: rows are matched by class name, so this table does not
// check the order of the enum.
struct Row {
    const char* class_name;
    const char* title;
    bool caption;
    Rect rect;
    Color background;
    bool shown;    // right after creation, before the view arrangement
    bool topmost;  // the four selection screens
};

// clang-format off
const Row kTable[] = {
    {"AUTO_START_WINDOW", " AUTO-START UP WIZARD - 36", true, {20, 20, 600, 430}, kWhite, false, false},
    {"VIEW_SELECTION_WINDOW", "  VIEW SELECTION WINDOW - 04", true, {100, 50, 450, 275}, kWhite, false, false},
    {"WARNING_WINDOW", " WARNING - DRYER SHUTTING DOWN! - 05", true, {10, 20, 430, 325}, kWhite, false, false},
    {"LINE_GRAPH_WINDOW", " GRAIN TEMPERATURE / MOISTURE", true, {0, 40, 240, 205}, kBlack, false, false},
    {"AVERAGE_VALUES_WINDOW", " DRYER STATUS CHART", true, {240, 40, 400, 205}, kBlack, false, false},
    {"CUSTOM_VIEW_WINDOW", " PLENUM(S)", true, {240, 245, 400, 175}, kBlack, false, false},
    {"DRYER_RIGHT_STATUS_BAR_WINDOW", " DRYER BAR STATUS", false, {240, 0, 400, 40}, kBlack, true, false},
    {"BUTTON_BAR_WINDOW", " DRYER BAR STATUS", false, {0, 420, 640, 55}, kGrey, true, false},
    {"TIMER_SELECT_WINDOW", " SELECT TIMER TO MODIFY - 01", true, {0, 0, 640, 475}, kBlack, false, true},
    {"TEMP_SELECT_WINDOW", " SELECT TEMPERATURE SETPOINT TO MODIFY - 02", true, {0, 0, 640, 475}, kBlack, false, true},
    {"SETUP_SELECTION_WINDOW", " SELECT HARDWARE SETUP PARAMETER TO MODIFY - 03", true, {0, 0, 640, 475}, kBlack, false, true},
    {"EXTENDED_SETUP_SELECTION_WINDOW_NEW", " SELECT SETUP PARAMETER TO MODIFY - 06", true, {0, 0, 640, 475}, kBlack, false, true},
    {"GRAPH_WINDOW", " GRAPH OF SELECTED DRYER VARIABLES", false, {240, 40, 400, 380}, kGrey, false, false},
    {"DRYER_PIC_WINDOW", " SYSTEM STATUS", false, {0, 0, 240, 420}, kGrey, true, false},
    {"BATCH_DRYING_WINDOW", " BATCH DRYING TIMERS", true, {240, 40, 400, 205}, kBlack, false, false},
};
// clang-format on

class Screens : public ::testing::Test {
protected:
    // Runs after the members are built, so the windows already exist when the root is shown. Qt
    // reports a child as visible only if its parents are visible too, which the shown column
    // relies on.
    void SetUp() override { root.show_on_panel(false); }

    // The screens keep references to the root and the model, so both are declared first and
    // outlive them.
    ui::RootSurface root;
    DryerModel model;
    DryerScreens screens{root, model};
};

TEST_F(Screens, EveryWindowOfTheTableWithItsTitlePlaceAndLook) {
    // Only direct children of the root are counted. The graph's drawing area is a child of the
    // graph window, so the expected number is the 15 rows, not 16.
    std::size_t made = 0;
    for (QObject* o : root.children())
        if (dynamic_cast<const ui::ScreenWindow*>(o) != nullptr) ++made;
    EXPECT_EQ(made, std::size(kTable));
    for (const Row& row : kTable) {
        SCOPED_TRACE(row.class_name);
        const auto* w = root.findChild<const ui::ScreenWindow*>(row.class_name);
        // Stops the test here, because the lines below use the pointer.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->class_name(), row.class_name);
        EXPECT_EQ(w->title(), row.title);
        // The title is checked twice: as the window object keeps it and as Qt holds it.
        EXPECT_EQ(w->windowTitle().toStdString(), row.title);
        EXPECT_EQ(w->description().caption, row.caption);
        EXPECT_EQ(w->geometry(), ui::test::qrect(row.rect));
        EXPECT_EQ(w->description().background, row.background);
        EXPECT_EQ(w->description().topmost, row.topmost);
        // No Shell exists in this fixture, so nothing has rearranged the windows since their
        // creation.
        EXPECT_EQ(w->isVisible(), row.shown);
    }
}

// The table gives this window a white background, yet its client area must come out black where no
// button lies; only a grab of the painted pixels can show that.
TEST_F(Screens, ViewSelectionIsBlackBetweenItsButtons) {
    ui::ScreenWindow* w = screens.window(ScreenId::view_selection);
    // The window starts hidden and is brought up before its client area is grabbed.
    w->set_shown(true);
    const QImage shown = ui::test::grab_image(*w->client());
    // Between the two button columns and below the exit button.
    for (const QPoint p : {QPoint(220, 100), QPoint(5, 5), QPoint(100, 240)})
        EXPECT_EQ(shown.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
}

// Checks the text in two ways: first the recorded drawing call with its place and colour, then red
// pixels in a real grab of the root.
TEST_F(Screens, MainWindowSaysBetaVersionWhereNoWindowCoversIt) {
    ui::RecordingCanvas canvas({640, 480});
    // Calling an empty std::function would throw, so a missing paint handler ends the test here.
    ASSERT_TRUE(root.on_paint);
    root.on_paint(canvas);
    const auto* text = canvas.find_text("BETA VERSION OF SOFTWARE");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rect, Rect::from_corners(25, 250, 200, 300));
    EXPECT_EQ(text->color, (Color{255, 0, 0}));

    // The dryer picture covers x 0 to 240 and y 0 to 420, and with it the whole text area, so it
    // has to go before the grab.
    screens.window(ScreenId::dryer_pic)->set_shown(false);
    const QImage shown = ui::test::grab_image(root);
    // Counts clearly red pixels within the text's rectangle. The limits leave room for blended
    // glyph edges, and 50 of 8750 pixels is enough to prove that text was drawn, whatever the
    // font.
    int red = 0;
    for (int y = 250; y < 300; ++y)
        for (int x = 25; x < 200; ++x)
            if (shown.pixelColor(x, y).red() > 200 && shown.pixelColor(x, y).green() < 60) ++red;
    EXPECT_GT(red, 50);
}

}  // namespace
}  // namespace orvane
