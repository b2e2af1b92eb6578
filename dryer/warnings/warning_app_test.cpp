/*
 * Tests how the dryer program announces, explains and records shutdown warnings, by driving a
 * started DryerApp through its task ticks and dialogs. A warning and its node are written into the
 * status model or decoded from a frame. The periodic tasks then show or hide the warning window,
 * and the records are read back from the database on the temporary disk. Dialogs block their
 * caller, so a test queues a lambda first and then opens the dialog; the lambda runs inside the
 * dialog's loop. The harness supplies a clock that moves when told to and a prompter that gives
 * scripted answers and keeps the questions asked.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QHeaderView>
#include <QListWidget>
#include <QTreeWidget>
#include <fstream>

#include "dryer/app/dryer_app.h"
#include "dryer/app/testing/app_harness.h"
#include "dryer/model/frame_layout.h"
#include "dryer/link/status_decoder.h"
#include "dryer/link/testing/recording_events.h"
#include "dryer/warnings/help_dialog.h"
#include "dryer/warnings/history_dialog.h"
#include "dryer/warnings/shutdown_history.h"
#include "dryer/warnings/warning_view.h"
#include "platform/core/testing/temp_folder.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/testing/ui_test_support.h"

namespace orvane {
namespace {

using ui::Answer;
namespace hc = history_control;

// The decoder's call-outs, with the shutdown recorder going where the program sends it.
class ToApp : public testing::RecordingEvents {
public:
    explicit ToApp(DryerApp& app) : app_(app) {}
    // Passes the pair on to the program's own on_shutdown handler, so a decoded frame takes the
    // same route to the database as record() does. An unset handler is skipped, because calling an
    // empty std::function would throw.
    void record_shutdown(std::uint8_t node, std::uint8_t warning) override {
        if (app_.on_shutdown) app_.on_shutdown(node, warning);
    }

private:
    DryerApp& app_;
};

// Shared fixture: it starts the program on a temporary folder and gives the tests short ways to
// raise warnings, place help files and read back lists and records.
class Warnings : public ::testing::Test, protected test::AppHarness {
protected:
    void SetUp() override {
        // Must exist before a test writes help files, since neither std::ofstream nor QImage::save
        // creates missing folders.
        std::filesystem::create_directories(dir.path() / "disk" / "WarningBitmaps");
        restart();
    }
    void restart() {
        start();
        // Only the tasks the test runs: the link and the timers stay out of it.
        app->link().state().link_alive = LinkState::kAliveReload;
    }
    ui::ScreenWindow* window() const { return app->screens().window(ScreenId::warning); }
    // Writes the pair straight into the model, warning first and node in the byte after it,
    // without going through decode_status_frame. A test that also needs a history entry calls
    // record() as well.
    void set_warning(std::uint8_t node, std::uint8_t id) {
        app->model().dryer_status.set(frame::active_warning.offset, id);
        app->model().dryer_status.set(frame::active_warning.offset + 1, node);
    }
    // Opens the database file afresh on each call, so the result is what has reached the disk and
    // not what the program holds in memory. Records come back oldest first; equal times are
    // ordered by message, so "0201 ..." precedes "0E01 ...".
    std::vector<PropertyRecord> stored() const {
        PropertyDatabase db(*app->disk().map(kHistoryVolume));
        return db.read(SortOrder::time_message_node, 1000).records;
    }
    std::vector<std::string> stored_messages() const {
        std::vector<std::string> out;
        for (const auto& r : stored()) out.push_back(r.message);
        return out;
    }
    // Binary mode keeps the bytes as given, so a test decides itself where CR and LF stand. The
    // temporary stream is closed at the end of the statement, before the program can read the
    // file.
    void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.path() / "disk" / "WarningBitmaps" / name, std::ios::binary) << bytes;
    }
    void write_picture(const std::string& name) {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        // ASSERT_TRUE returns from this helper only, so a failed save marks the test as failed but
        // does not stop it.
        ASSERT_TRUE(img.save(
            QString::fromStdString((dir.path() / "disk" / "WarningBitmaps" / name).string()),
            "BMP"));
    }
    static ui::Dialog* top() { return ui::Dialog::top(); }
    // Reads the help text as shown, one string per list row. The result is also empty if the
    // dialog has no such list.
    static std::vector<std::string> list_lines(ui::Dialog* d) {
        std::vector<std::string> out;
        auto* list = ui::find_control_as<QListWidget>(d->client(), kHelpTextList);
        if (list == nullptr) return out;
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
        return out;
    }
    // Collects one column from top to bottom in display order, which lets a test check sorting by
    // comparing whole vectors.
    static std::vector<std::string> history_column(ui::Dialog* d, int column) {
        std::vector<std::string> out;
        auto* list = ui::find_control_as<QTreeWidget>(d->client(), hc::list);
        if (list == nullptr) return out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out.push_back(list->topLevelItem(i)->text(column).toStdString());
        return out;
    }
    void record(std::uint8_t node, std::uint8_t warning) {
        // Moving the clock first gives successive records times one minute apart, so sorting by
        // date has a definite order. The first record of a test is shown as 2:04 PM, the second as
        // 2:05 PM.
        clock.advance(std::chrono::minutes(1));
        app->on_shutdown(node, warning);
    }
    // Runs the history dialog; `inside` runs in its loop and must end it.
    void run_history(std::function<void()> inside) {
        // Queued before run_dialog, which does not return until the dialog ends; queued
        // afterwards, the lambda would come too late to act on it.
        ui::test::soon(std::move(inside));
        EXPECT_TRUE(app->screens().run_dialog(dlg::shutdown_history, ScreenId::view_selection));
    }
};

TEST_F(Warnings, StartUpCreatesTheHistoryAndTheHelpButton) {
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "disk" / "ShutdownHistoryDB"));
    auto* button = ui::find_control_as<QAbstractButton>(window()->client(), kWarningHelpButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), QRect(110, 125, 200, 50));
    EXPECT_EQ(button->text().toStdString(), "");  // owner-drawn: the title is not shown
    // The title is still kept with the control and can be read through control_text, although the
    // button's own text is empty.
    EXPECT_EQ(ui::control_text(window()->client(), kWarningHelpButton), "WARNING_HELP");
}

TEST_F(Warnings, TheWindowShowsWhileAWarningIsActiveOrTheLinkIsLost) {
    struct Case {
        std::uint8_t node, warning;
        bool lost, shown;
        const char* title;
    };
    // A node with warning 0 still shows the window, so the node alone is enough. A lost link shows
    // it even with no node set, and its title wins over an active warning, as the 14/5 row checks.
    const Case cases[] = {
        {2, 1, false, true, kShuttingDownTitle},
        {2, 0, false, true, kShuttingDownTitle},
        {0, 0, false, false, nullptr},
        {0, 0, true, true, kConnectionLostTitle},
        {14, 5, true, true, kConnectionLostTitle},
    };
    for (const Case& c : cases) {
        set_warning(c.node, c.warning);
        app->link().state().link_alive = c.lost ? 0 : LinkState::kAliveReload;
        // Cleared for each case, so a flag found set below was raised in this case and not left
        // over from an earlier one.
        app->link().state().resync_request.clear();
        app->tasks().hundred_ms();
        EXPECT_EQ(window()->isVisible(), c.shown) << int{c.node} << '/' << int{c.warning};
        // The hidden case has a null title, which must not reach the comparison below.
        if (!c.shown) continue;
        ui::test::grab_image(*window());
        EXPECT_EQ(window()->title(), c.title);
        EXPECT_EQ(app->link().state().resync_request.is_set(), c.lost);
    }
}

TEST_F(Warnings, HelpOpenedFromTheWindowClosesWhenTheWarningClears) {
    // The expected list shows the reading rules: CR LF is dropped, a tab becomes four spaces, and
    // the last piece, which has no line feed, is not listed.
    write_file("NID_02_WARNING_ID_01.txt", "Check the fan motor.\r\n\tReset the overload.\nno LF");
    write_picture("NID_02_WARNING_ID_01.bmp");
    set_warning(3, 1);  // Fan/Heater #2 shares the files of node 2
    app->tasks().hundred_ms();
    ASSERT_TRUE(window()->isVisible());
    bool was_open = false;
    // Runs in the help dialog's loop, while the click below is still waiting to return.
    ui::test::soon([&] {
        ui::Dialog* d = top();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->resource(), dlg::shutdown_help);
        was_open = true;
        ui::test::grab_image(*d);
        EXPECT_EQ(list_lines(d),
                  (std::vector<std::string>{"Check the fan motor.", "    Reset the overload."}));
        // Clearing the warning and running one tick is all that ends the dialog here; nobody
        // presses its close button. If it stayed open, the click below would not return.
        set_warning(0, 0);
        app->tasks().hundred_ms();
    });
    ASSERT_TRUE(ui::click_control(window()->client(), kWarningHelpButton));
    EXPECT_TRUE(was_open);
    EXPECT_EQ(top(), nullptr);
    EXPECT_FALSE(window()->isVisible());
    // No question was asked, because the picture file was found.
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(Warnings, AMissingPictureAsksRetryOrCancel) {
    // No files are written for this node and warning, so both the picture and the text are
    // missing.
    set_warning(15, 2);
    app->tasks().hundred_ms();
    // Answers are used in order: Retry leads to a second look and a second question, Cancel stops
    // the asking. That makes the two questions counted below.
    prompter.script = {Answer::retry, Answer::cancel};
    ui::test::soon([&] {
        ui::Dialog* d = top();
        ASSERT_NE(d, nullptr);
        ui::test::grab_image(*d);
        QCoreApplication::processEvents();  // the question, answered Retry
        ui::test::grab_image(*d);
        QCoreApplication::processEvents();  // asked again, answered Cancel
        EXPECT_EQ(list_lines(d), std::vector<std::string>{"NO TEXT FILE AVAILABLE."});
    });
    ASSERT_TRUE(ui::click_control(window()->client(), kWarningHelpButton));
    // The lambda does not end the dialog itself, so getting here shows that cancelling the
    // question closes the help.
    EXPECT_EQ(top(), nullptr);
    ASSERT_EQ(prompter.asked.size(), 2u);
    for (const auto& q : prompter.asked) {
        EXPECT_EQ(q.text, "No help file available for this topic.");
        EXPECT_EQ(q.caption, " WARNING HELP FILE INFORMATION");
        EXPECT_EQ(q.buttons, ui::Buttons::retry_cancel);
        EXPECT_EQ(q.icon, ui::Icon::information);
    }
}

TEST_F(Warnings, AFullSizePictureShowsInItsBlockAboveTheText) {
    QImage img(640, 480, QImage::Format_RGB32);
    // With one solid colour, a single pixel at each corner tells whether the picture reaches that
    // far.
    img.fill(Qt::darkGreen);
    ASSERT_TRUE(img.save(
        QString::fromStdString(
            (dir.path() / "disk" / "WarningBitmaps" / "NID_15_WARNING_ID_02.bmp").string()),
        "BMP"));
    set_warning(15, 2);
    app->tasks().hundred_ms();
    bool seen = false;
    ui::test::soon([&] {
        ui::Dialog* d = top();
        ASSERT_NE(d, nullptr);
        seen = true;
        // Grabs the client area, not the whole dialog, so pixel positions match the coordinates of
        // the controls in it.
        const QImage shown = ui::test::grab_image(*d->client());
        const QColor green(Qt::darkGreen);
        // The block (10, 0)-(510, 400) holds the picture, and only it.
        for (const QPoint p : {QPoint(10, 0), QPoint(509, 0), QPoint(10, 399), QPoint(509, 399)})
            EXPECT_EQ(shown.pixelColor(p), green) << p.x() << "," << p.y();
        // The block is 500 by 400, so its last inside pixel is (509, 399). These points lie just
        // beyond the left, right and lower edges and must show something else.
        for (const QPoint p : {QPoint(9, 200), QPoint(511, 200), QPoint(200, 401)})
            EXPECT_NE(shown.pixelColor(p), green) << p.x() << "," << p.y();
        // The text list lies below it.
        EXPECT_GE(ui::find_control(d->client(), kHelpTextList)->geometry().top(), 400);
        // Nothing else closes this dialog, as the warning stays active; ending it lets the click
        // below return.
        d->end(kHelpCloseButton);
    });
    ASSERT_TRUE(ui::click_control(window()->client(), kWarningHelpButton));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(Warnings, HelpOpenedFromTheHistoryStaysWhenTheWarningClears) {
    for (int f = 141; f <= 144; ++f) write_picture("IMG_0" + std::to_string(f) + ".bmp");
    // Both are needed: record() puts the entry in the history list, while set_warning() makes the
    // same warning active so that it can clear later.
    record(14, 5);
    set_warning(14, 5);
    app->tasks().hundred_ms();
    bool help_seen = false;
    run_history([&] {
        ui::Dialog* history = top();
        ASSERT_NE(history, nullptr);
        auto* list = ui::find_control_as<QTreeWidget>(history->client(), hc::list);
        ASSERT_EQ(list->topLevelItemCount(), 1);
        list->topLevelItem(0)->setSelected(true);
        // Queued before "show help" is clicked, since that click blocks in the help dialog's own
        // loop, nested inside the history's loop.
        ui::test::soon([&] {
            ui::Dialog* help = top();
            ASSERT_NE(help, nullptr);
            ASSERT_EQ(help->resource(), dlg::shutdown_help);
            help_seen = true;
            ui::test::grab_image(*help);  // the door animation's pictures exist: no question
            // A dialog that has ended stays on top until its loop returns, so top() could not show
            // an early close. The close button's clicked signal is watched instead.
            bool closed = false;
            QObject::connect(ui::find_control_as<QAbstractButton>(help->client(), kHelpCloseButton),
                             &QAbstractButton::clicked, [&closed] { closed = true; });
            set_warning(0, 0);
            app->tasks().hundred_ms();
            EXPECT_FALSE(closed);
            EXPECT_FALSE(window()->isVisible());
            // This flag separates the two ways into the help: it is set while help opened from the
            // history is up, and is back to false once the dialogs have closed.
            EXPECT_TRUE(app->tasks().help_opened_from_history);
            ui::click_control(help->client(), kHelpCloseButton);
        });
        ui::click_control(history->client(), hc::show_help);
        // The click has returned, so the help is gone and the history dialog is on top again.
        EXPECT_EQ(top(), history);
        ui::click_control(history->client(), hc::exit);
    });
    EXPECT_TRUE(help_seen);
    EXPECT_FALSE(app->tasks().help_opened_from_history);
    EXPECT_TRUE(prompter.asked.empty());
}

// Recording and hold-off through the frame decoding, into the database file.
TEST_F(Warnings, ShutdownsAreRecordedOnceWithinTheHoldOff) {
    ToApp events(*app);
    struct Step {
        unsigned seconds_before;  // one-second ticks run before the frame
        std::uint8_t node, warning;
        const char* stored;  // the record this frame adds, or nullptr
    };
    // The hold-off covers the pair recorded last. Counting from 0, step 5 comes 61 s after 14/1
    // was stored and adds nothing; step 7 comes after 162 s and does. Step 14 stores 14/1 only 11
    // s after step 7, because 2/1 was recorded in between; step 15 stores 2/1 after 9 s for the
    // same reason.
    const Step steps[] = {
        {0, 2, 1, "0201 - FAN #1 MOTOR OVERLOAD"},
        {0, 14, 1, "0E01 - MAIN I/O - PRIMARY UNLOAD MOTOR OVERLOAD"},  // another pair at once
        {0, 14, 1, nullptr},                                            // stays in the frame
        {50, 14, 1, nullptr},
        {1, 0, 0, nullptr},
        {10, 14, 1, nullptr},  // back within 100 s
        {1, 0, 0, nullptr},
        {100, 14, 1, "0E01 - MAIN I/O - PRIMARY UNLOAD MOTOR OVERLOAD"},  // after 100 s
        {1, 0, 0, nullptr},
        {1, 2, 0, nullptr},  // a header pair is never recorded
        {1, 2, 1, "0201 - FAN #1 MOTOR OVERLOAD"},
        {1, 0, 0, nullptr},
        {5, 2, 1, nullptr},
        {1, 0, 0, nullptr},
        {1, 14, 1, "0E01 - MAIN I/O - PRIMARY UNLOAD MOTOR OVERLOAD"},
        {1, 2, 1, "0201 - FAN #1 MOTOR OVERLOAD"},
        {1, 9, 7, ""},  // an interface node's warning: an empty message
    };
    std::vector<std::string> expected;
    std::size_t i = 0;
    for (const Step& s : steps) {
        // Clock and tick move together, one second at a time, so the record times and the tasks'
        // own counting agree on how much time has passed.
        for (unsigned t = 0; t < s.seconds_before; ++t) {
            clock.advance(std::chrono::seconds(1));
            app->tasks().one_second();
        }
        // A fresh frame per step, so nothing but the pair set here differs from one frame to the
        // next.
        testing::FrameBytes f;
        f[frame::active_warning.offset] = s.warning;
        f[frame::active_warning.offset + 1] = s.node;
        decode_status_frame(app->model(), events, f.data());
        // Null means no record; an empty string means a record with an empty message, as for node
        // 9.
        if (s.stored) expected.push_back(s.stored);
        // Compares the whole database after each frame, so a surplus record is caught at the step
        // that made it. The message starts with node and warning in hex: 14/1 gives 0E01.
        EXPECT_EQ(stored_messages(), expected) << "step " << i;
        ++i;
    }
    const auto records = stored();
    ASSERT_EQ(records.size(), expected.size());
    EXPECT_EQ(records[0].node_name, "FAN/HEATER #1");
    EXPECT_EQ(records[1].node_name, "MAIN I/O");
    EXPECT_EQ(records.back().node_name, "FAN/HEATER INT #2");
    // The first two steps run no ticks, so both records carry the same time; the next one stored
    // is 162 s later.
    EXPECT_EQ(records[0].file_time, records[1].file_time);
    EXPECT_LT(records[1].file_time, records[2].file_time);

    // The records outlive the program.
    restart();
    EXPECT_EQ(stored().size(), expected.size());
}

TEST_F(Warnings, HistoryDialogSortsAndListsInReverse) {
    record(14, 1);  // oldest
    record(2, 1);
    record(15, 2);
    record(1, 9);  // newest
    run_history([&] {
        ui::Dialog* d = top();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle().toStdString(), "Shutdown History -29");
        auto* list = ui::find_control_as<QTreeWidget>(d->client(), hc::list);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->columnCount(), 4);
        const char* headers[] = {"Shutdown ID", "Node ID", "Date", "Time"};
        const int widths[] = {315, 100, 90, 90};  // the Node ID column holds its longest name
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(list->headerItem()->text(c).toStdString(), headers[c]);
            EXPECT_EQ(list->columnWidth(c), widths[c]);
        }
        using V = std::vector<std::string>;
        // Newest first: 1/9 at 2:07, 15/2 at 2:06, 2/1 at 2:05 and 14/1 at 2:04.
        EXPECT_EQ(history_column(d, 1),
                  (V{"DISPLAY I/O", "MOISTURE CONT", "FAN/HEATER #1", "MAIN I/O"}));
        EXPECT_EQ(history_column(d, 2).front(), "May 21, 2009");
        EXPECT_EQ(history_column(d, 3), (V{"2:07 PM", "2:06 PM", "2:05 PM", "2:04 PM"}));
        EXPECT_TRUE(ui::is_checked(d->client(), hc::sorted_by_date));
        EXPECT_FALSE(ui::is_checked(d->client(), hc::sorted_by_warning));

        struct Sort {
            int button, box;
            V nodes;
        };
        // The other two orders are reversed as well. By message, the codes run 0F02, 0E01, 0201,
        // 0109; by node name, from MOISTURE down to DISPLAY. These happen to give the same
        // sequence, so the check boxes tell the two sorts apart. Sorting by date comes last and
        // must restore the opening order.
        const Sort sorts[] = {
            {hc::sort_by_warning,
             hc::sorted_by_warning,
             {"MOISTURE CONT", "MAIN I/O", "FAN/HEATER #1", "DISPLAY I/O"}},
            {hc::sort_by_node,
             hc::sorted_by_node,
             {"MOISTURE CONT", "MAIN I/O", "FAN/HEATER #1", "DISPLAY I/O"}},
            {hc::sort_by_date,
             hc::sorted_by_date,
             {"DISPLAY I/O", "MOISTURE CONT", "FAN/HEATER #1", "MAIN I/O"}},
        };
        for (const Sort& s : sorts) {
            ui::click_control(d->client(), s.button);
            EXPECT_EQ(history_column(d, 1), s.nodes) << s.button;
            // Exactly one box may be checked after a sort: the one belonging to the button just
            // pressed.
            for (int box : {hc::sorted_by_warning, hc::sorted_by_date, hc::sorted_by_node})
                EXPECT_EQ(ui::is_checked(d->client(), box), box == s.box) << s.button;
        }
        // The list is sorted by date again, so the first row is the newest record, node 1 with
        // warning 9.
        EXPECT_EQ(history_column(d, 0).front(), "0109 - DRYER SELECTION IS INVALID");

        // No selection: the question, and no help.
        ui::click_control(d->client(), hc::show_help);
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].text, "Select an item, then press \"Show Help File\".");
        EXPECT_EQ(prompter.asked[0].caption, "NO ITEM SELECTED");
        EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::ok_cancel);
        EXPECT_EQ(top(), d);
        ui::click_control(d->client(), hc::exit);
    });
}

TEST_F(Warnings, ExportAsksForTheFlashCardUntilItIsThere) {
    record(2, 1);
    // The usb folder does not exist yet. Retry finds it still missing and asks again, Cancel gives
    // up: two questions.
    prompter.script = {Answer::retry, Answer::cancel};
    run_history([&] {
        ui::Dialog* d = top();
        ui::click_control(d->client(), hc::copy_to_usb);
        ASSERT_EQ(prompter.asked.size(), 2u);
        EXPECT_EQ(prompter.asked[1].text, "Please insert flash card into USB port.");
        EXPECT_EQ(prompter.asked[1].caption, "USB FLASH CARD NOT PRESENT");
        EXPECT_EQ(prompter.asked[1].icon, ui::Icon::stop);

        // Creating the folder stands for plugging in the card, so the next click gets as far as
        // the copy question.
        std::filesystem::create_directories(dir.path() / "usb");
        prompter.script = {Answer::no};
        ui::click_control(d->client(), hc::copy_to_usb);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "usb" / "DryerShutdownHistory.txt"));
        prompter.script = {Answer::yes};
        ui::click_control(d->client(), hc::copy_to_usb);
        // The prompter keeps all questions: two about the card, one answered No and one answered
        // Yes. The last is therefore at index 3.
        ASSERT_EQ(prompter.asked.size(), 4u);
        EXPECT_EQ(prompter.asked[3].text,
                  "Copy dryer shutdown history to USB flash card as file "
                  "\"DryerShutdownHistory.txt\".");
        EXPECT_EQ(prompter.asked[3].caption, "SHUTDOWN HISTORY TO USB FLASH CARD");
        EXPECT_EQ(prompter.asked[3].buttons, ui::Buttons::yes_no_cancel);
        ui::click_control(d->client(), hc::exit);
    });
    std::ifstream in(dir.path() / "usb" / "DryerShutdownHistory.txt");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // One record per line, with no heading before the first; each of the four fields ends in a
    // semicolon, the last one too.
    EXPECT_EQ(line, "0201 - FAN #1 MOTOR OVERLOAD;FAN/HEATER #1;May 21, 2009;2:04 PM;");
}

// Holding EXIT: released after four seconds it closes; after five it offers to clear.
TEST_F(Warnings, ClearGesture) {
    struct Case {
        unsigned held_seconds;
        bool asks;
    };
    // The two sides of the limit. The first case leaves its record in the database, so the second
    // starts with two records and must clear both.
    const Case cases[] = {{4, false}, {5, true}};
    for (const Case& c : cases) {
        record(2, 1);
        // The four-second case asks nothing and leaves its Yes unused, so questions and answers
        // are set afresh for each case.
        prompter.asked.clear();
        prompter.script = {Answer::yes};
        bool closed_by_release = true;
        run_history([&] {
            ui::Dialog* d = top();
            auto* exit = ui::find_control_as<QAbstractButton>(d->client(), hc::exit);
            ASSERT_NE(exit, nullptr);
            app->tasks().one_second();  // not held: the countdown starts over
            // setDown changes only the pressed state and emits no clicked signal, so the ticks see
            // a held button. The click further down stands for the release.
            exit->setDown(true);
            for (unsigned s = 0; s < c.held_seconds; ++s) app->tasks().one_second();
            exit->setDown(false);
            ui::click_control(d->client(), hc::exit);
            // A dialog that ends stays on top until its loop returns: the question tells.
            if (!prompter.asked.empty()) {
                closed_by_release = false;
                EXPECT_TRUE(history_column(d, 0).empty());
                EXPECT_EQ(app->tasks().state().clear_gesture_countdown, 10u);
                // After the question the dialog is still open, so the release did not close it; a
                // second press of EXIT is needed to leave.
                ui::click_control(d->client(), hc::exit);
            }
        });
        EXPECT_EQ(!closed_by_release, c.asks) << c.held_seconds;
        EXPECT_EQ(prompter.asked.size(), c.asks ? 1u : 0u) << c.held_seconds;
        if (c.asks) {
            EXPECT_EQ(prompter.asked[0].text,
                      "Are you sure you want to clear the Shutdown History?");
            EXPECT_EQ(prompter.asked[0].caption, "CLEARING SHUTDOWN HISTORY!");
            EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::yes_no);
            EXPECT_EQ(prompter.asked[0].icon, ui::Icon::exclamation);
            EXPECT_TRUE(stored().empty());
        } else {
            // A short hold must leave the history untouched, so the record made above is still
            // there.
            EXPECT_FALSE(stored().empty());
        }
    }
}

}  // namespace
}  // namespace orvane
