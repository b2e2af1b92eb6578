/*
 * Drives the day logger setup dialog the way an operator would, by control clicks, and checks what
 * that does to the model, the files and the questions asked. The fixture writes a long-term log to
 * a scratch disk; run() opens the dialog and executes a test's body inside its loop. Message boxes
 * go to a scripted prompter that records them, so a test sets `answer` before the click and reads
 * `asked` afterwards. File names carry the fixture clock's time, which no test here advances, so
 * they can be written out literally.
 */
#include "dryer/logging/day_logger_setup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <functional>

#include "dryer/logging/testing/log_folder.h"
#include "dryer/model/frame_layout.h"
#include "platform/ui/controls.h"
#include "platform/ui/testing/ui_test_support.h"

namespace orvane::logging {
namespace {

namespace fs = std::filesystem;
namespace sc = setup_control;
using ui::Answer;

// Answers each message box through a function of its caption, and keeps every question.
class AnsweringPrompter : public ui::Prompter {
public:
    // Owns copies of the strings, since ask() receives views that may end with the call while the
    // tests read the questions much later.
    struct Question {
        std::string text;
        std::string caption;
        ui::Buttons buttons;
        ui::Icon icon;
    };
    Answer ask(std::string_view text, std::string_view caption, ui::Buttons buttons,
               ui::Icon icon) override {
        // Recorded before it is answered, so the answer function gets the stored entry. That
        // reference points into `asked` and must not be kept, as a later question may move the
        // elements.
        asked.push_back({std::string(text), std::string(caption), buttons, icon});
        return answer ? answer(asked.back()) : ui::cancelling_answer(buttons);
    }
    // Left unset, a box is answered with the cancelling answer for its buttons, so a test that
    // expects no question needs no script.
    std::function<Answer(const Question&)> answer;
    std::vector<Question> asked;
};

// The log folder is a protected base, so the test bodies, which derive from this class, can use
// its disk, clock and folder roots directly.
class Setup : public ::testing::Test, protected test::LogFolder {
protected:
    void SetUp() override {
        // Kept as well as written, so that a copy on the drive can be compared byte for byte even
        // after the log itself is deleted.
        log_bytes = test::numbered_records(400, 16);
        test::write_bytes(log_file(), log_bytes);
        root.show_on_panel(false);
    }
    fs::path log_file() const { return disk_root() / "DataLog" / "LongTermDataLog.dat"; }
    // Runs dialog 258 with `inside` done from within its loop, then closes it.
    void run(std::function<void(ui::Dialog&)> inside) {
        bool ran = false;
        // Queued before Dialog::run, which does not return until the dialog is closed; the body
        // therefore has to come from inside its event loop.
        ui::test::soon([&] {
            ui::Dialog* d = ui::Dialog::top();
            ASSERT_NE(d, nullptr);
            ASSERT_EQ(d->resource(), sc::dialog);
            // Set after both checks, so the EXPECT_TRUE(ran) at the end fails if the queued body
            // was not reached or met the wrong dialog.
            ran = true;
            inside(*d);
            // Skipped when the body has already closed the dialog, as `d` is then no longer the
            // top one.
            if (ui::Dialog::top() == d) ui::click_control(d->client(), sc::exit);
        });
        ASSERT_TRUE(ui::Dialog::run(root, sc::dialog, setup.handler()).has_value());
        EXPECT_TRUE(ran);
    }
    // A repaint, and the control changes it brings right after it.
    static void repaint(ui::Dialog& d) {
        d.request_repaint();
        // Several passes, because handling the repaint can queue further events that a single pass
        // may leave waiting.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    ui::RootSurface root;
    DryerModel model;
    LongTermLog log{disk};
    AnsweringPrompter prompter;
    // Has to stay below the members it is built from: members are initialised in the order of
    // declaration.
    DayLoggerSetup setup{model, log, disk, clock, prompter};
    std::vector<std::uint8_t> log_bytes;
};

TEST_F(Setup, OnAndOffGoToTheBoardAndTheMarksShowItsEcho) {
    // Status and requested byte start out different, so the first check in the body can tell that
    // opening the dialog copied one to the other.
    model.dryer_status.set(frame::data_log_settings.offset, 0x81);
    model.requested_params.set(frame::data_log_settings.offset, 0x00);
    run([&](ui::Dialog& d) {
        // The requested byte starts from the echo.
        EXPECT_EQ(model.requested_params.get(frame::data_log_settings.offset), 0x81);
        EXPECT_TRUE(ui::is_checked(d.client(), sc::on_mark));
        EXPECT_FALSE(ui::is_checked(d.client(), sc::off_mark));
        // Raised by 20 pixels from the centre.
        EXPECT_EQ(d.y(), (480 - d.height()) / 2 - 20);

        ui::click_control(d.client(), sc::off);
        // Just the lowest bit follows the buttons: 0x81 becomes 0x80 and later 0x81 again, with
        // the top bit kept.
        EXPECT_EQ(model.requested_params.get(frame::data_log_settings.offset), 0x80);
        // Taken rather than looked at, so that the is_set() check at the end speaks for the click
        // on `on`.
        EXPECT_TRUE(model.pending.pending_data_log_settings.take());
        EXPECT_TRUE(ui::is_checked(d.client(), sc::off_mark));
        EXPECT_FALSE(ui::is_checked(d.client(), sc::on_mark));
        // Until the board echoes it, a repaint shows the board's value.
        repaint(d);
        // The click moved the marks at once, but dryer_status still holds 0x81, and the repaint
        // goes by that byte.
        EXPECT_TRUE(ui::is_checked(d.client(), sc::on_mark));
        model.dryer_status.set(frame::data_log_settings.offset, 0x80);
        repaint(d);
        EXPECT_FALSE(ui::is_checked(d.client(), sc::on_mark));
        EXPECT_TRUE(ui::is_checked(d.client(), sc::off_mark));

        ui::click_control(d.client(), sc::on);
        EXPECT_EQ(model.requested_params.get(frame::data_log_settings.offset), 0x81);
        EXPECT_TRUE(model.pending.pending_data_log_settings.is_set());
    });
}

TEST_F(Setup, UsedSpaceFollowsTheLog) {
    // Half of the 5,242,880 bytes that count as full further down, hence 50 %.
    fs::resize_file(log_file(), 2'621'440);
    log.refresh_percent_full();
    run([&](ui::Dialog& d) {
        EXPECT_EQ(ui::control_text(d.client(), sc::used_space), "50 %");
        auto* bar = ui::find_control_as<QProgressBar>(d.client(), sc::progress);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->value(), 50);
        fs::resize_file(log_file(), 5'242'880);
        // The percentage is refreshed before the repaint, because the dialog shows the log's last
        // computed figure.
        log.refresh_percent_full();
        repaint(d);
        EXPECT_EQ(ui::control_text(d.client(), sc::used_space), "100 %");
        EXPECT_EQ(bar->value(), 100);
    });
}

TEST_F(Setup, DeleteAsksFirst) {
    run([&](ui::Dialog& d) {
        // Refusing first shows that the click alone deletes nothing; the second click then proves
        // that the file was still there to delete.
        prompter.answer = [](const auto&) { return Answer::no; };
        ui::click_control(d.client(), sc::delete_log);
        EXPECT_TRUE(fs::exists(log_file()));
        prompter.answer = [](const auto&) { return Answer::yes; };
        ui::click_control(d.client(), sc::delete_log);
        EXPECT_FALSE(fs::exists(log_file()));
    });
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[0].text, "Delete data log file?");
    EXPECT_EQ(prompter.asked[0].caption, "DELETE?");
    EXPECT_EQ(prompter.asked[0].icon, ui::Icon::question);
}

TEST_F(Setup, PluggingTheDriveInThenRetryGoesOnToTheCopy) {
    // fs::remove takes away a directory only if it is empty, so this must come before anything is
    // written to the drive.
    fs::remove(usb_root());
    // Chosen by caption, since one click leads through four boxes. The success message falls
    // through to ok.
    prompter.answer = [this](const AnsweringPrompter::Question& q) {
        if (q.caption == "USB FLASH CARD NOT PRESENT") {
            fs::create_directories(usb_root());  // the operator plugs it in
            return Answer::retry;
        }
        if (q.caption == "DATA LOG FILE TO USB FLASH CARD") return Answer::yes;
        if (q.caption == "DELETE?") return Answer::yes;
        return Answer::ok;
    };
    run([&](ui::Dialog& d) { ui::click_control(d.client(), sc::send_to_usb); });

    using Q = std::pair<std::string, std::string>;
    std::vector<Q> asked;
    for (const auto& q : prompter.asked) asked.emplace_back(q.text, q.caption);
    // One comparison covers the number of boxes, their order and their exact wording.
    EXPECT_EQ(asked, (std::vector<Q>{
                         {"Please instert flash card into USB port.", "USB FLASH CARD NOT PRESENT"},
                         {"Copy dryer data log file to usb flash drive as DryerDataLog.dat.",
                          "DATA LOG FILE TO USB FLASH CARD"},
                         {"LongTermDataLog09_05_21_14_03_22.DAT",
                          "Successfully copied following file to USB Flash Drive."},
                         {"Copy successful.  Delete old data log file?", "DELETE?"},
                     }));
    EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::retry_cancel);
    EXPECT_EQ(prompter.asked[0].icon, ui::Icon::stop);
    EXPECT_EQ(prompter.asked[1].buttons, ui::Buttons::yes_no_cancel);
    EXPECT_EQ(prompter.asked[1].icon, ui::Icon::information);
    // The original is gone by now, so the copy is checked against the bytes kept by SetUp.
    EXPECT_EQ(test::read_bytes(usb_root() / "LongTermDataLog09_05_21_14_03_22.DAT"), log_bytes);
    EXPECT_FALSE(fs::exists(log_file()));
}

TEST_F(Setup, OnlyYesCopies) {
    // Both answers must leave the drive empty, which also lets fs::remove take the folder away
    // below.
    for (Answer a : {Answer::no, Answer::cancel}) {
        prompter.answer = [a](const auto&) { return a; };
        run([&](ui::Dialog& d) { ui::click_control(d.client(), sc::send_to_usb); });
    }
    EXPECT_TRUE(test::names_in(usb_root()).empty());
    // Cancel with no drive ends it too.
    fs::remove(usb_root());
    // Cleared so that the count at the end covers the last run alone: one question means that
    // cancel did not ask again.
    prompter.asked.clear();
    prompter.answer = [](const auto&) { return Answer::cancel; };
    run([&](ui::Dialog& d) { ui::click_control(d.client(), sc::send_to_usb); });
    EXPECT_EQ(prompter.asked.size(), 1u);
}

TEST_F(Setup, AFailedCopyIsReportedNeverShownAsDone) {
    // A copy already made this second: the name exists, the copy fails.
    test::write_bytes(usb_root() / "LongTermDataLog09_05_21_14_03_22.DAT", {9, 9});
    prompter.answer = [](const auto& q) {
        return q.caption == "DATA LOG FILE TO USB FLASH CARD" ? Answer::yes : Answer::ok;
    };
    testing::internal::CaptureStderr();
    run([&](ui::Dialog& d) { ui::click_control(d.client(), sc::send_to_usb); });
    const std::string err = testing::internal::GetCapturedStderr();
    // Two boxes, the offer to copy and the failure; a third would be the question about deleting
    // the log.
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[1].text, "Could not copy file to flashdrive.");
    EXPECT_EQ(prompter.asked[1].caption, "FAILED TO COPY");
    EXPECT_EQ(prompter.asked[1].icon, ui::Icon::stop);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(err.rfind("OrvaneDryer: could not copy", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_TRUE(fs::exists(log_file()));  // nothing offered to delete
    // The file that was already there keeps its two bytes: the failed copy neither overwrites nor
    // removes it.
    EXPECT_EQ(test::read_bytes(usb_root() / "LongTermDataLog09_05_21_14_03_22.DAT"),
              (std::vector<std::uint8_t>{9, 9}));
}

}  // namespace
}  // namespace orvane::logging
