/*
 * Exercises the controls on a shown window: creation from templates, access by id, painting, click
 * routing, marking and touches that pass through frames. The tests share Panel, which supplies a
 * surface and a window and collects the command numbers that arrive, so a test can act on a
 * control and then compare the list. Clicks come either from click_control or from simulated mouse
 * events, the latter where the held state or Qt's own choice of the touched widget matters.
 */
#include "platform/ui/controls.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <vector>

#include "platform/ui/screen_window.h"
#include "platform/ui/testing/ui_test_support.h"
#include "resources/bitmaps.h"

namespace orvane::ui {
namespace {

using test::grab_image;

// A shown window on a shown surface that records the commands of its controls.
struct Panel {
    // The members are built before this body runs, so the window is already there to be given its
    // handler. The handler captures this, so a Panel must stay where it was created. Showing both
    // surface and window lets the tests use isVisible.
    Panel() {
        root.show_on_panel(false);
        window.on_command = [this](int id) { commands.push_back(id); };
        window.set_shown(true);
    }
    // Declared before the window because the window is built on it; destruction runs the other way
    // round, so the window goes first.
    RootSurface root;
    ScreenWindow window{root,
                        {.class_name = "VIEW_SELECTION_WINDOW",
                         .title = "  VIEW SELECTION WINDOW - 04",
                         .caption = true,
                         .rect = {100, 50, 450, 275}}};
    std::vector<int> commands;
};

struct TypeCase {
    ControlTemplate t;
    // Compared with inherits, so the name of a base class will do: the bitmap button is listed as
    // QAbstractButton.
    const char* qt_class;
    std::string text;  // what control_text reads back
};

// One case, built in a call: GCC's optimiser otherwise reports the strings of a brace-built
// array of these as maybe uninitialized.
TypeCase type_case(ControlType type, int id, const char* text, Rect rect, const char* qt_class,
                   int normal = 0, int pressed = 0) {
    // Fields not set below, such as hidden and disabled, keep the defaults of the template.
    TypeCase c;
    c.t.type = type;
    c.t.id = id;
    c.t.text = text;
    c.t.rect = rect;
    c.t.bitmap_normal = normal;
    c.t.bitmap_pressed = pressed;
    c.qt_class = qt_class;
    c.text = text;
    return c;
}

TEST(ControlsTest, CreatesEachControlTypeWithItsIdTextAndPlace) {
    const TypeCase cases[] = {
        type_case(ControlType::push_button, 1001, "ACCEPT", {5, 5, 80, 30}, "QPushButton"),
        type_case(ControlType::bitmap_button, 36898, "CHART VIEW BUTTON", {10, 10, 200, 50},
                  "QAbstractButton", 283, 282),
        type_case(ControlType::check_box, 1045, "Sorted by warning.", {5, 40, 150, 20},
                  "QCheckBox"),
        type_case(ControlType::option_box, 1049, "1 HOUR", {5, 60, 100, 20}, "QRadioButton"),
        type_case(ControlType::group_box, 1234, "Speed Adjust", {0, 0, 200, 100}, "QGroupBox"),
        type_case(ControlType::static_text, 1263, "Used Space:", {5, 80, 100, 20}, "QLabel"),
        type_case(ControlType::edit_readonly, 1050, "180", {5, 100, 60, 22}, "QLineEdit"),
        type_case(ControlType::list_box, 1051, "", {5, 130, 100, 60}, "QListWidget"),
        type_case(ControlType::list_view, 1105, "", {110, 130, 200, 60}, "QTreeWidget"),
        type_case(ControlType::progress_bar, 1030, "", {5, 200, 200, 16}, "QProgressBar"),
        type_case(ControlType::scroll_bar, 1031, "", {5, 220, 200, 16}, "QScrollBar"),
    };
    Panel panel;
    // The controls are all created before the first lookup, so each id has to be picked out from
    // among the others.
    for (const TypeCase& c : cases) create_control(panel.window.client(), c.t);
    for (const TypeCase& c : cases) {
        // Adds the id to a failure message, which otherwise would not tell which case of the loop
        // failed.
        SCOPED_TRACE(c.t.id);
        QWidget* w = find_control(panel.window.client(), c.t.id);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->inherits(c.qt_class)) << w->metaObject()->className();
        EXPECT_EQ(control_id(w), c.t.id);
        EXPECT_EQ(w->geometry(), test::qrect(c.t.rect));
        EXPECT_EQ(w->parentWidget(), panel.window.client());
        EXPECT_EQ(control_text(panel.window.client(), c.t.id), c.text);
        EXPECT_TRUE(w->isVisible());
    }
    // The next three checks cover the empty answers: an id nobody has, a null container, and a
    // widget that was never given an id.
    EXPECT_EQ(find_control(panel.window.client(), 4242), nullptr);
    EXPECT_EQ(find_control(nullptr, 1001), nullptr);
    EXPECT_EQ(control_id(panel.window.client()), -1);
    // The object name is taken from the window text when the id is set.
    EXPECT_EQ(find_control(panel.window.client(), 1001)->objectName(), "ACCEPT");
    EXPECT_EQ(find_control_as<QTreeWidget>(panel.window.client(), 1105)->rootIsDecorated(), false);
    // The template is 200 wide and 16 high, so the bar must lie flat.
    EXPECT_EQ(find_control_as<QScrollBar>(panel.window.client(), 1031)->orientation(),
              Qt::Horizontal);
    // A control with id 1105 exists but is a tree, so the typed lookup has to give nullptr instead
    // of a wrong cast.
    EXPECT_EQ(find_control_as<QProgressBar>(panel.window.client(), 1105), nullptr);
    EXPECT_TRUE(find_control_as<QLineEdit>(panel.window.client(), 1050)->isReadOnly());
}

// The templates are filled by position: hidden is the eighth value and disabled the ninth, so the
// values before them have to be spelled out.
TEST(ControlsTest, TemplateFlagsHideAndDisable) {
    Panel panel;
    create_control(panel.window.client(), {ControlType::push_button,
                                           1108,
                                           "CLEAR HISTORY",
                                           {0, 0, 80, 30},
                                           0,
                                           0,
                                           false,
                                           /*hidden=*/true});
    create_control(panel.window.client(), {ControlType::option_box,
                                           1195,
                                           "ETHERNET",
                                           {0, 40, 80, 30},
                                           0,
                                           0,
                                           false,
                                           false,
                                           /*disabled=*/true});
    EXPECT_FALSE(find_control(panel.window.client(), 1108)->isVisible());
    EXPECT_FALSE(find_control(panel.window.client(), 1195)->isEnabled());
    // One control is refused for being hidden and the other for being disabled; the empty list
    // shows that neither sent its command.
    EXPECT_FALSE(click_control(panel.window.client(), 1108));
    EXPECT_FALSE(click_control(panel.window.client(), 1195));
    EXPECT_TRUE(panel.commands.empty());
}

TEST(ControlsTest, TextEnableShowAndCheckByIdOnEveryKindOfControl) {
    Panel panel;
    QWidget* c = panel.window.client();
    const ControlTemplate controls[] = {
        {ControlType::push_button, 1, "A", {0, 0, 80, 30}},
        {ControlType::static_text, 2, "B", {0, 40, 80, 20}},
        {ControlType::edit_readonly, 3, "C", {0, 70, 80, 20}},
        {ControlType::group_box, 4, "D", {100, 0, 100, 100}},
        {ControlType::bitmap_button, 5, "E", {220, 0, 105, 40}, 111, 110},
        {ControlType::check_box, 6, "F", {0, 100, 80, 20}},
        {ControlType::progress_bar, 7, "", {0, 130, 80, 20}},
    };
    for (const ControlTemplate& t : controls) create_control(c, t);

    // These six ids go through every text branch: 5 uses the stored property, 1 and 6 the button
    // text, 2 the label, 3 the edit field and 4 the group title.
    for (int id : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(set_control_text(c, id, "SAMPLE TIME 5 Min"));
        EXPECT_EQ(control_text(c, id), "SAMPLE TIME 5 Min");
    }
    // The control is found here, so the failure comes from its type; for id 99 below it comes from
    // the lookup.
    EXPECT_FALSE(set_control_text(c, 7, "x")) << "a progress bar has no text";
    EXPECT_FALSE(set_control_text(c, 99, "x"));
    EXPECT_EQ(control_text(c, 99), "");
    // Reads the widgets directly, so the check does not rest on control_text agreeing with
    // set_control_text.
    EXPECT_EQ(find_control_as<QLabel>(c, 2)->text(), "SAMPLE TIME 5 Min");
    EXPECT_EQ(find_control_as<QGroupBox>(c, 4)->title(), "SAMPLE TIME 5 Min");

    EXPECT_TRUE(enable_control(c, 1, false));
    EXPECT_FALSE(find_control(c, 1)->isEnabled());
    EXPECT_TRUE(enable_control(c, 1, true));
    EXPECT_TRUE(find_control(c, 1)->isEnabled());
    EXPECT_FALSE(enable_control(c, 99, true));

    EXPECT_TRUE(show_control(c, 2, false));
    // The window is shown, so isVisible reflects the control's own setting here.
    EXPECT_FALSE(find_control(c, 2)->isVisible());
    EXPECT_TRUE(show_control(c, 2, true));
    EXPECT_TRUE(find_control(c, 2)->isVisible());
    EXPECT_FALSE(show_control(c, 99, true));

    EXPECT_TRUE(check_control(c, 6, true));
    EXPECT_TRUE(is_checked(c, 6));
    EXPECT_TRUE(check_control(c, 6, false));
    EXPECT_FALSE(is_checked(c, 6));
    EXPECT_FALSE(check_control(c, 1, true)) << "a push button does not check";
    // The refused call must also have left the button unmarked.
    EXPECT_FALSE(is_checked(c, 1));
    EXPECT_FALSE(check_control(c, 99, true));
}

TEST(ControlsTest, BitmapButtonShowsItsFaceForItsStateAndNeverItsText) {
    Panel panel;
    // The window's client owns the button, so the test does not delete it. Bitmap 105 is the idle
    // face and 104 the pressed one.
    auto* b = new BitmapButton(panel.window.client(), 34821, "MISC", {10, 10, 105, 40}, 105, 104);
    EXPECT_EQ(b->id(), 34821);
    EXPECT_EQ(b->objectName(), "MISC");
    EXPECT_EQ(b->geometry(), QRect(10, 10, 105, 40));
    // Expected and grabbed images are both converted to RGB32, so the comparison is about pixels
    // and not about how they are stored.
    const QImage normal = resources::bitmap(105)->convertToFormat(QImage::Format_RGB32);
    const QImage pressed = resources::bitmap(104)->convertToFormat(QImage::Format_RGB32);
    // Grabs the button anew on every call, so each check sees the face for the state at that
    // moment.
    auto shown = [b] { return grab_image(*b).convertToFormat(QImage::Format_RGB32); };

    EXPECT_EQ(shown(), normal);
    EXPECT_FALSE(is_pushed(panel.window.client(), 34821));
    // Press and release are sent separately to look at the button while it is held. The point 50,
    // 20 lies inside the 105 by 40 face; a release outside it would not count as a click.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_TRUE(is_pushed(panel.window.client(), 34821));
    EXPECT_EQ(shown(), pressed);
    EXPECT_TRUE(panel.commands.empty()) << "the command comes on release";
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_FALSE(is_pushed(panel.window.client(), 34821));
    EXPECT_EQ(panel.commands, std::vector<int>{34821});

    ASSERT_TRUE(set_control_text(panel.window.client(), 34821, "SOMETHING ELSE"));
    EXPECT_EQ(shown(), normal) << "the window text is not drawn";

    // This function ignores the state, so bitmap 320 must appear both idle and held, in place of
    // the pair.
    b->face = [](bool) { return 320; };
    EXPECT_EQ(shown(), resources::bitmap(320)->convertToFormat(QImage::Format_RGB32));
    // Sets the held state without a mouse event; is_pushed reads that state, whatever caused it.
    b->setDown(true);
    EXPECT_TRUE(is_pushed(panel.window.client(), 34821));
    EXPECT_EQ(shown(), resources::bitmap(320)->convertToFormat(QImage::Format_RGB32));
}

// Two handlers record into separate lists, so a command that reaches the wrong one shows up as an
// extra entry there and a missing one here.
TEST(ControlsTest, ClicksReachTheCommandOfTheWindowOrSurfaceTheyAreIn) {
    Panel panel;
    std::vector<int> root_commands;
    panel.root.on_command = [&root_commands](int id) { root_commands.push_back(id); };
    // Nested inside a plain widget of the client: still the window's command.
    auto* holder = new QWidget(panel.window.client());
    holder->setGeometry(0, 0, 300, 200);
    // Sits one level below the client, so both the search by id and the command routing have to
    // cross the holder.
    new BitmapButton(holder, 36896, "EXIT VIEW BUTTON", {151, 100, 158, 41}, 137, 136);
    create_control(panel.window.client(),
                   {ControlType::push_button, 1013, "ACCEPT/EXIT", {300, 150, 100, 30}});
    // A direct child of the surface, outside the window, so its command belongs to the surface's
    // handler.
    new BitmapButton(&panel.root, 34817, "TIMERS", {20, 427, 105, 40}, 111, 110);
    // The holder was added after the window was shown and starts hidden. Without this call,
    // click_control would refuse the button inside it.
    holder->show();

    EXPECT_TRUE(click_control(panel.window.client(), 36896));
    EXPECT_TRUE(click_control(panel.window.client(), 1013));
    EXPECT_FALSE(click_control(panel.window.client(), 34817)) << "not in this window";
    // The same id that failed from the client is found when the search starts at the surface.
    EXPECT_TRUE(click_control(&panel.root, 34817));
    EXPECT_FALSE(click_control(panel.window.client(), 4242));
    EXPECT_EQ(panel.commands, (std::vector<int>{36896, 1013}));
    EXPECT_EQ(root_commands, std::vector<int>{34817});

    // Hides the window but not the button itself, so the refusal must come from the check on the
    // button's parents.
    panel.window.set_shown(false);
    EXPECT_FALSE(click_control(panel.window.client(), 1013)) << "a hidden window takes no touch";
}

TEST(ControlsTest, CheckAndOptionBoxesToggleThemselvesOnlyWhenAutomatic) {
    // The click is reported in every case; what differs is whether the mark follows it.
    struct Case {
        ControlType type;
        bool automatic;
        bool checked_after_click;
    };
    const Case cases[] = {
        {ControlType::check_box, false, false},
        {ControlType::check_box, true, true},
        {ControlType::option_box, false, false},
        {ControlType::option_box, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.type) << " automatic " << c.automatic);
        // A new panel for each case starts with an empty command list and no box left over from
        // the case before.
        Panel panel;
        create_control(panel.window.client(),
                       {c.type, 1045, "box", {0, 0, 100, 20}, 0, 0, c.automatic});
        EXPECT_TRUE(click_control(panel.window.client(), 1045));
        EXPECT_EQ(is_checked(panel.window.client(), 1045), c.checked_after_click);
        EXPECT_EQ(panel.commands, std::vector<int>{1045});
    }
}

TEST(ControlsTest, OptionBoxesExcludeEachOtherOnlyWhenAutomatic) {
    Panel panel;
    QWidget* c = panel.window.client();
    for (int id : {1, 2}) {
        // Multiplying the id by 20 stacks the boxes without overlap: box 1 starts at 20 and box 2
        // at 40.
        create_control(c, {ControlType::option_box, id, "auto", {0, id * 20, 100, 20}, 0, 0, true});
    }
    for (int id : {3, 4}) {
        create_control(c, {ControlType::option_box, id, "marked", {0, id * 20, 100, 20}});
    }
    // The first click marks box 1; the second marks box 2, and Qt then clears box 1 because both
    // are automatic and share a parent.
    click_control(c, 1);
    click_control(c, 2);
    EXPECT_FALSE(is_checked(c, 1));
    EXPECT_TRUE(is_checked(c, 2));
    // Boxes 3 and 4 have the same parent too, but are not automatic, so marking one leaves the
    // other alone.
    check_control(c, 3, true);
    check_control(c, 4, true);
    EXPECT_TRUE(is_checked(c, 3)) << "the program marks each box itself";
    EXPECT_TRUE(is_checked(c, 4));
}

TEST(ControlsTest, GroupBoxAndStaticTextLetTouchesThroughToTheControlsTheyFrame) {
    Panel panel;
    QWidget* c = panel.window.client();
    // The button comes first and the label last on the same rectangle, so the label lies on top
    // and would take the click if it accepted mouse events.
    create_control(c, {ControlType::push_button, 1009, "SELECT", {20, 30, 80, 30}});
    create_control(c, {ControlType::group_box, 1268, "Number Modules", {10, 10, 200, 100}});
    create_control(c, {ControlType::static_text, 1300, "label over it", {20, 30, 80, 30}});
    // The click below is sent to the native window, which must be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel.root));
    // 40, 15 is the middle of the 80 by 30 button, converted to the coordinates of the surface.
    const QPoint at = find_control(c, 1009)->mapTo(&panel.root, QPoint(40, 15));
    // Sent to the window and not to the button, so that Qt itself has to find the widget under the
    // point. A click sent straight to the button would pass even with the label in the way.
    QTest::mouseClick(panel.root.windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(panel.commands, std::vector<int>{1009});
}

}  // namespace
}  // namespace orvane::ui
