/*
 * Runs dialogs through their whole life on a RootSurface and checks the results, the geometry, the
 * pixels drawn and where touches go. Since Dialog::run() blocks until end() is called, a test sets
 * its work going beforehand: the init hook hands a lambda to soon(), which runs it inside the
 * dialog's own loop, or a timer started earlier fires there. That work must lead to end(), or
 * run() would not return.
 */
#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include <QTest>
#include <chrono>
#include <optional>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/gui_thread.h"
#include "platform/ui/testing/ui_test_support.h"

namespace orvane::ui {
namespace {

using namespace std::chrono_literals;
using test::color_at;
using test::grab_image;
using test::soon;

// Five kinds of control in one template, so that the build test covers a check box, a group box
// and a bitmap pair besides plain buttons. Overall the dialog measures 304 x 224.
const DialogTemplate kMeterRoll{
    .resource = 166,
    .title = "MODIFYING METER ROLL SPEED SETPOINTS - 23",
    .client_size = {300, 200},
    .controls =
        {
            {ControlType::push_button, 1043, "ACCEPT / EXIT", {10, 160, 120, 30}},
            {ControlType::push_button, 1044, "CANCEL / EXIT", {170, 160, 120, 30}},
            {ControlType::check_box, 1221, "ONE SPEED", {10, 10, 120, 20}},
            {ControlType::group_box, 1234, "Speed Adjust", {150, 10, 140, 100}},
            {ControlType::static_text, 1263, "Used Space:", {10, 40, 120, 20}},
            {ControlType::bitmap_button, 36896, "EXIT", {10, 70, 105, 40}, 111, 110},
        },
};

// With the frame and caption this is 104 x 84 overall, which centres at (268, 198) and spans x 268
// to 371 and y 198 to 281.
const DialogTemplate kSmall{.resource = 900, .title = "INNER", .client_size = {100, 60}};

// Looks at the root's direct children only, where both the dialog and its blocker are placed.
bool has_dialog_parts(const RootSurface& root) {
    for (QObject* o : root.children()) {
        if (dynamic_cast<Dialog*>(o) != nullptr || o->objectName() == "modal_blocker") return true;
    }
    return false;
}

TEST(DialogTest, MissingTemplateShowsNothingAndGivesNothing) {
    RootSurface root;
    bool init_ran = false;
    const auto result =
        Dialog::run(root, 99999, {.init = [&init_ran](Dialog&) { init_ran = true; }});
    EXPECT_EQ(result, std::nullopt);
    EXPECT_FALSE(init_ran);
    EXPECT_FALSE(has_dialog_parts(root));
    EXPECT_EQ(Dialog::top(), nullptr);
    EXPECT_EQ(find_dialog_template(99999), nullptr);
}

TEST(DialogTest, BuildsItsControlsCentredAndEndsWithTheCommandOfAButton) {
    RootSurface root;
    root.show_on_panel(false);
    std::vector<int> commands;
    DialogHandler handler{
        .init =
            [](Dialog& d) {
                EXPECT_FALSE(d.isVisible()) << "init runs before the dialog shows";
                EXPECT_EQ(Dialog::top(), &d);
                EXPECT_EQ(d.resource(), 166);
                EXPECT_EQ(d.windowTitle(), "MODIFYING METER ROLL SPEED SETPOINTS - 23");
                // 300 x 200 client, 2 px frame and 20 px caption: centred on 640 x 480.
                EXPECT_EQ(d.geometry(), QRect(168, 128, 304, 224));
                EXPECT_EQ(d.client()->geometry(), QRect(2, 22, 300, 200));
                for (const ControlTemplate& t : kMeterRoll.controls) {
                    QWidget* w = find_control(d.client(), t.id);
                    ASSERT_NE(w, nullptr) << t.id;
                    EXPECT_EQ(control_text(d.client(), t.id), t.text);
                    EXPECT_EQ(w->geometry(), test::qrect(t.rect));
                }
                // Queued rather than called, because the dialog is not yet visible and the loop
                // not yet running. The clicks go in order, and only the last one, 1044, makes the
                // command hook call end().
                soon([&d] {
                    EXPECT_TRUE(d.isVisible());
                    click_control(d.client(), 1221);
                    click_control(d.client(), 36896);
                    click_control(d.client(), 1044);
                });
            },
        .command =
            [&commands](Dialog& d, int id) {
                commands.push_back(id);
                if (id == 1044) d.end(2);
            },
    };
    EXPECT_EQ(Dialog::run(root, kMeterRoll, handler), 2);
    EXPECT_EQ(commands, (std::vector<int>{1221, 36896, 1044}));
    EXPECT_FALSE(has_dialog_parts(root)) << "the dialog and its blocker are gone";
    EXPECT_EQ(Dialog::top(), nullptr);
}

// No soon() is needed: the result is stored before run() reaches its loop, so run() skips showing
// and cleans up at once.
TEST(DialogTest, EndInInitReturnsWithoutShowing) {
    RootSurface root;
    EXPECT_EQ(Dialog::run(root, kSmall, {.init = [](Dialog& d) { d.end(5); }}), 5);
    EXPECT_FALSE(has_dialog_parts(root));
}

TEST(DialogTest, DrawsCaptionAndPaintsItsClientAtTheGivenPlace) {
    RootSurface root;
    root.show_on_panel(false);
    QImage shot;
    DialogHandler handler{
        .init =
            [&shot](Dialog& d) {
                d.set_title("RETITLED");
                soon([&shot, &d] {
                    shot = grab_image(*d.parentWidget());
                    d.end(0);
                });
            },
        .paint =
            [](Dialog&, Canvas& c) {
                c.fill_rect({0, 0, 10, 10}, colors::red);
            },
    };
    // At (20, 30) the dialog covers x 20 to 123 and y 30 to 113, and its client starts at (22,
    // 52). The probe at (27, 57) is client point (5, 5), inside the 10 x 10 red square; (72, 82)
    // is client point (50, 30), outside it.
    ASSERT_EQ(Dialog::run(root, kSmall, handler, Point{20, 30}), 0);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(color_at(shot, 20 + 90, 30 + 10), (Color{0x00, 0x00, 0x80})) << "caption bar";
    EXPECT_EQ(color_at(shot, 20 + 2 + 5, 30 + 22 + 5), colors::red) << "painted client";
    EXPECT_EQ(color_at(shot, 20 + 2 + 50, 30 + 22 + 30), colors::grey) << "dialog background";
    EXPECT_EQ(color_at(shot, 400, 300), colors::black) << "the surface beneath";
}

TEST(DialogTest, WindowTimersKeepFiringWhileItRuns) {
    RootSurface root;
    WindowTimers timers;
    int ticks = 0;
    // Timer events are delivered only by a running event loop, and the first one here is the
    // dialog's. The third tick ends it with 3, so the test would not finish if the timers stalled.
    timers.start(36894, 1ms, [&ticks] {
        if (++ticks == 3 && Dialog::top() != nullptr) Dialog::top()->end(ticks);
    });
    EXPECT_EQ(Dialog::run(root, kSmall, {}), 3);
}

TEST(DialogTest, NestedDialogRunsAboveTheOuterOne) {
    RootSurface root;
    root.show_on_panel(false);
    Dialog* outer_seen = nullptr;
    Color inner_pixel;
    DialogHandler inner{
        .init =
            [&root, &inner_pixel](Dialog& d) {
                soon([&root, &inner_pixel, &d] {
                    EXPECT_EQ(Dialog::top(), &d);
                    const QPoint mid = d.geometry().center();
                    // The outer dialog fills its client red and lies under this point, so blue
                    // here means the inner one was drawn above it.
                    inner_pixel = color_at(grab_image(root), mid.x(), mid.y());
                    d.end(7);
                });
            },
        .paint =
            [](Dialog&, Canvas& c) {
                c.fill_rect({0, 0, 100, 60}, colors::blue);
            },
    };
    DialogHandler outer{
        .init =
            [&](Dialog& d) {
                outer_seen = &d;
                soon([&root, &inner, &d] {
                    const auto r = Dialog::run(root, kSmall, inner);
                    EXPECT_EQ(Dialog::top(), &d) << "the outer one is on top again";
                    // The inner 7 becomes 8, while a nested run() without a result would give 1.
                    d.end(r.value_or(0) + 1);
                });
            },
        .paint =
            [](Dialog&, Canvas& c) {
                c.fill_rect({0, 0, 300, 200}, colors::red);
            },
    };
    EXPECT_EQ(Dialog::run(root, kMeterRoll, outer), 8);
    EXPECT_NE(outer_seen, nullptr);
    EXPECT_EQ(inner_pixel, colors::blue);
}

TEST(DialogTest, NothingBeneathTakesTouchesWhileItRuns) {
    RootSurface root;
    std::vector<int> commands;
    root.on_command = [&commands](int id) { commands.push_back(id); };
    auto* button = new BitmapButton(&root, 34817, "TIMERS", {20, 427, 105, 40}, 111, 110);
    root.show_on_panel(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    // The centre is (72, 446), far below the small dialog, so a touch there can be stopped only by
    // the blocker and not by the dialog itself.
    const QPoint on_button = button->geometry().center();
    auto touch = [&root, on_button] {
        // Sent to the native window and not to the button, so that Qt picks the receiver by what
        // lies on top.
        QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, on_button);
    };

    DialogHandler handler{.init = [&touch, &commands](Dialog& d) {
        soon([&touch, &commands, &d] {
            touch();
            EXPECT_TRUE(commands.empty()) << "the blocker took the touch";
            d.end(0);
        });
    }};
    EXPECT_EQ(Dialog::run(root, kSmall, handler), 0);
    touch();
    EXPECT_EQ(commands, std::vector<int>{34817}) << "after the dialog the button works again";
}

TEST(DialogTest, WindowsShownWhileItRunsStayBeneathIt) {
    RootSurface root;
    root.show_on_panel(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    // It spans x 10 to 439 and y 20 to 344, so it overlaps the centred dialog, whose middle is at
    // (319, 239), and would hide it if stacked above.
    ScreenWindow warning(root, {.class_name = "WARNING_WINDOW",
                                .title = " WARNING - DRYER SHUTTING DOWN! - 05",
                                .caption = true,
                                .rect = {10, 20, 430, 325},
                                .background = colors::white,
                                .topmost = true});
    std::vector<int> commands;
    warning.on_command = [&commands](int id) { commands.push_back(id); };
    auto* help = new BitmapButton(warning.client(), 1100, "HELP", {0, 0, 105, 40}, 109, 108);
    Color at_dialog;
    DialogHandler handler{
        .init = [&](Dialog& d) {
            soon([&] {
                warning.set_shown(true);
                const QPoint mid = d.geometry().center();
                at_dialog = color_at(grab_image(root), mid.x(), mid.y());
                // HELP sits at the window's top left, clear of the dialog, so this checks the
                // blocker's place above a window shown late.
                QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {},
                                  help->mapTo(&root, QPoint(50, 20)));
                d.end(0);
            });
        },
        .paint = [](Dialog&, Canvas& c) { c.fill_rect({0, 0, 100, 60}, colors::blue); },
    };
    ASSERT_EQ(Dialog::run(root, kSmall, handler), 0);
    EXPECT_EQ(at_dialog, colors::blue);
    EXPECT_TRUE(commands.empty());
}

}  // namespace
}  // namespace orvane::ui
