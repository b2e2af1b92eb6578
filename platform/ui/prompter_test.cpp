/*
 * Checks both prompters: the scripted one by calling it directly, the Qt one by driving real boxes
 * on a 640 x 480 surface. Because the Qt prompter's ask() blocks until a button is chosen, each of
 * those tests arranges its click beforehand, through soon() or a timer, and that callback runs
 * inside ask()'s own event loop. What the box looked like has to be copied out in the callback,
 * since the box is gone once ask() returns. The expectations on those copies follow afterwards.
 */
#include "platform/ui/prompter.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <set>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/gui_thread.h"
#include "platform/ui/qt_prompter.h"
#include "platform/ui/testing/ui_test_support.h"

namespace orvane::ui {
namespace {

using namespace std::chrono_literals;
using test::color_at;
using test::grab_image;
using test::soon;

struct DefaultCase {
    Buttons buttons;
    Answer expected;
};

TEST(ScriptedPrompterTest, AnswersFromTheScriptThenWithTheCancellingChoice) {
    const DefaultCase defaults[] = {
        {Buttons::ok, Answer::ok},
        {Buttons::ok_cancel, Answer::cancel},
        {Buttons::yes_no, Answer::no},
        {Buttons::yes_no_cancel, Answer::cancel},
        {Buttons::retry_cancel, Answer::cancel},
    };
    // A new prompter for each case keeps the script empty, so ask() must take the fallback; the
    // second check ties that to cancelling_answer().
    for (const DefaultCase& c : defaults) {
        ScriptedPrompter p;
        EXPECT_EQ(p.ask("t", "c", c.buttons, Icon::none), c.expected);
        EXPECT_EQ(cancelling_answer(c.buttons), c.expected);
    }

    ScriptedPrompter p;
    p.script = {Answer::yes, Answer::retry};
    EXPECT_EQ(p.ask("Do you wish to set the metering rolls speed?",
                    " SET METERING SPEED VIA DISPLAY?", Buttons::yes_no_cancel, Icon::question),
              Answer::yes);
    // The script is not matched against the buttons: Retry comes back although this box offers
    // only OK.
    EXPECT_EQ(p.ask("b", "B", Buttons::ok, Icon::stop), Answer::retry);
    // Both scripted answers are used up by now, so Yes/No falls back to No.
    EXPECT_EQ(p.ask("c", "C", Buttons::yes_no, Icon::exclamation), Answer::no);
    ASSERT_EQ(p.asked.size(), 3u);
    EXPECT_EQ(p.asked[0].text, "Do you wish to set the metering rolls speed?");
    EXPECT_EQ(p.asked[0].caption, " SET METERING SPEED VIA DISPLAY?");
    EXPECT_EQ(p.asked[0].buttons, Buttons::yes_no_cancel);
    EXPECT_EQ(p.asked[0].icon, Icon::question);
    EXPECT_EQ(p.asked[2].icon, Icon::exclamation);
    EXPECT_TRUE(p.script.empty());
}

// One kind of box with the complete set of buttons it should have; the test derives the expected
// ids from the choices.
struct BoxCase {
    Buttons buttons;
    std::vector<std::pair<int, Answer>> choices;  // button id and its answer
};

TEST(QtPrompterTest, EachButtonOfEachBoxGivesItsAnswer) {
    const BoxCase cases[] = {
        {Buttons::ok, {{QtPrompter::kOkId, Answer::ok}}},
        {Buttons::ok_cancel, {{1, Answer::ok}, {2, Answer::cancel}}},
        {Buttons::yes_no, {{6, Answer::yes}, {7, Answer::no}}},
        {Buttons::yes_no_cancel, {{6, Answer::yes}, {7, Answer::no}, {2, Answer::cancel}}},
        {Buttons::retry_cancel, {{4, Answer::retry}, {2, Answer::cancel}}},
    };
    // Every box is probed for all of these ids, so a button that does not belong is noticed as
    // well as one that is absent. For Yes/No the probe must leave exactly 6 and 7.
    const int all_ids[] = {1, 2, 4, 6, 7};
    RootSurface root;
    root.show_on_panel(false);
    QtPrompter prompter(root);
    for (const BoxCase& c : cases) {
        for (const auto& [id, answer] : c.choices) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(c.buttons) << " id " << id);
            std::set<int> present;
            // The id is copied under its own name because structured bindings could not be
            // captured directly before C++20.
            soon([&, id = id] {
                QWidget* box = prompter.box();
                ASSERT_NE(box, nullptr);
                for (int any : all_ids) {
                    if (find_control(box, any) != nullptr) present.insert(any);
                }
                // This click is what lets the ask() below return.
                click_control(box, id);
            });
            EXPECT_EQ(prompter.ask("Text", "Caption", c.buttons, Icon::none), answer);
            std::set<int> expected;
            for (const auto& choice : c.choices) expected.insert(choice.first);
            EXPECT_EQ(present, expected);
            EXPECT_EQ(prompter.box(), nullptr);
        }
    }
}

// Here ask() is called from a posted call, so its loop runs nested inside the event processing of
// qWaitFor below. The answer is empty until the nested loop has ended, which makes it the signal
// to wait for.
TEST(QtPrompterTest, ShowsCaptionAndTextAndIsAskedFromAPostedCall) {
    RootSurface root;
    root.show_on_panel(false);
    QtPrompter prompter(root);
    GuiPoster poster;
    const std::string text = "Graph is not available in Batch Drying. Please choose another view.";
    std::optional<Answer> answer;
    QImage shot;
    QRect box_rect;
    std::string shown_text;
    QString caption;
    poster.post([&] {
        soon([&] {
            QWidget* box = prompter.box();
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            shown_text = control_text(box, QtPrompter::kTextId);
            box_rect = box->geometry();
            // The picture is taken before the click, while the box is still on the surface.
            shot = grab_image(root);
            ASSERT_TRUE(click_control(box, QtPrompter::kYesId));
        });
        answer = prompter.ask(text, " REQUESTED FUNCTION NOT PERMITTED", Buttons::yes_no,
                              Icon::exclamation);
    });
    ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }));
    EXPECT_EQ(answer, Answer::yes);
    EXPECT_EQ(caption, " REQUESTED FUNCTION NOT PERMITTED");
    EXPECT_EQ(shown_text, text);
    ASSERT_FALSE(shot.isNull());
    // QRect::right() is the last pixel inside, hence the + 1. An odd width cannot be centred
    // exactly: 301 wide at left 169 leaves 170 on the right, a difference of 1.
    EXPECT_LE(std::abs(box_rect.left() - (640 - (box_rect.right() + 1))), 1) << "centred";
    EXPECT_LE(box_rect.width(), 640);
    // A point near the right end of the caption bar, away from the start of the text, shows the
    // bar's plain colour.
    EXPECT_EQ(color_at(shot, box_rect.right() - 4, box_rect.top() + 10), (Color{0, 0, 0x80}));
    int white = 0;
    // Counts white pixels in a 20-row band at the top of the box, leaving out two pixels at either
    // side.
    for (int x = box_rect.left() + 2; x < box_rect.right() - 2; ++x) {
        for (int y = box_rect.top() + 2; y < box_rect.top() + 22; ++y) {
            if (color_at(shot, x, y) == colors::white) ++white;
        }
    }
    EXPECT_GT(white, 50) << "the caption text is drawn";
    EXPECT_EQ(color_at(shot, 5, 5), colors::black) << "the surface around it is unchanged";
}

TEST(QtPrompterTest, LinesIndentedWithRunsOfTabsAreShownWhole) {
    RootSurface root;
    root.show_on_panel(false);
    QtPrompter prompter(root);
    const std::string text =
        "Exit to windows? (Dryer Program will not Start.)\n \t\t\t\t\t\t\t\t\t\t  To start "
        "dryer later, either: \n\t\t\t\t\t\t\t\t\t\t      1. Cycle power, or,\n "
        "\t\t\t\t\t\t\t\t\t\t\t  2. Use Dryer Icon on desktop.";
    std::string shown_text;
    int need = 0;
    QRect label_rect;
    QRect box_rect;
    soon([&] {
        QWidget* box = prompter.box();
        ASSERT_NE(box, nullptr);
        shown_text = control_text(box, QtPrompter::kTextId);
        QWidget* label = find_control(box, QtPrompter::kTextId);
        ASSERT_NE(label, nullptr);
        // The label is asked how much height its text takes at the width it really got, to compare
        // with the height it was given.
        need = label->heightForWidth(label->width());
        label_rect = label->geometry();
        box_rect = box->geometry();
        click_control(box, QtPrompter::kNoId);
    });
    prompter.ask(text, " EXITING TO WINDOWS", Buttons::yes_no, Icon::exclamation);
    EXPECT_EQ(shown_text, text) << "the text itself is kept";
    EXPECT_LE(need, label_rect.height()) << "no line is cut off";
    // Four lines with small indents: a run of ten tabs does not push words across the box.
    EXPECT_LT(label_rect.height(), 6 * 16);
    EXPECT_TRUE(QRect(0, 0, 640, 480).contains(box_rect));
}

// A window timer started before ask() keeps firing in its loop, and its ticks act as the user: the
// first presses the button under the box, the third closes the box.
TEST(QtPrompterTest, WindowTimersRunAndTouchesBeneathAreBlockedWhileItAsks) {
    RootSurface root;
    std::vector<int> commands;
    root.on_command = [&commands](int id) { commands.push_back(id); };
    auto* below = new BitmapButton(&root, 34820, "VIEW", {0, 0, 105, 40}, 113, 112);
    root.show_on_panel(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    QtPrompter prompter(root);
    WindowTimers timers;
    int ticks = 0;
    timers.start(1, 1ms, [&] {
        if (++ticks == 1) {
            // The click goes to the native window at the button's centre, so Qt's own hit testing
            // decides which widget receives it.
            QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, below->geometry().center());
        }
        // Stopping the timer before the box closes keeps the count at exactly 3.
        if (ticks == 3) {
            timers.stop(1);
            click_control(prompter.box(), QtPrompter::kOkId);
        }
    });
    EXPECT_EQ(prompter.ask("Stopping", "STOP", Buttons::ok, Icon::stop), Answer::ok);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(commands.empty());
}

}  // namespace
}  // namespace orvane::ui
