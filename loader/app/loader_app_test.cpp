// BootLoader's window on the offscreen platform, against `dryer-sim nodes` over a pty.

#include "loader/app/loader_app.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "loader/resources/loader_catalogue.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/temp_folder.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_box.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/recording_canvas.h"

namespace orvane::loader {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Steps a test takes through the window, each once its condition holds. They run from a
// timer, and each action is posted, so that an action that opens a dialog does not keep the
// next step from running inside the dialog's loop.
class Script {
public:
    // The timer polls every 20 milliseconds, but it fires only while run() is processing events.
    Script() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    }
    // Queues a step without running anything. The description is what waiting_for reports if the
    // script gets stuck there.
    void then(std::string what, std::function<bool()> ready, std::function<void()> act) {
        steps_.push_back({std::move(what), std::move(ready), std::move(act)});
    }
    // Runs the steps; true when all of them ran within the bound.
    bool run(std::chrono::milliseconds bound = 100s) {
        // qWaitFor keeps the event loop going, so the timer, the posted actions and the dialogs
        // all run inside this call. A step counts as done once its action is posted; a test that
        // depends on the effect of its last action waits for that effect separately, as the
        // hand-off tests do with the quit flag.
        timer_.start();
        const bool done = QTest::qWaitFor([this] { return next_ == steps_.size(); },
                                          static_cast<int>(bound.count()));
        timer_.stop();
        return done;
    }
    // The range check covers the finished script, where next_ equals the number of steps.
    std::string waiting_for() const { return next_ < steps_.size() ? steps_[next_].what : "nothing"; }

private:
    // One step: a label for failure messages, a condition that is polled, and an action that is
    // posted once.
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void poll() {
        // At most one step is taken per timer tick, and a condition that does not hold yet is
        // simply asked again on the next tick.
        if (next_ >= steps_.size() || !steps_[next_].ready()) return;
        QTimer::singleShot(0, steps_[next_].act);
        // The index moves on right after posting, so the following tick already looks at the next
        // step even while the action sits in a dialog's nested loop.
        ++next_;
    }
    QTimer timer_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

// Zero means that no dialog is open, which the scripts use as the sign that the main window is in
// front.
int top_dialog() {
    const ui::Dialog* d = ui::Dialog::top();
    return d ? d->resource() : 0;
}

// Gives an empty list when no dialog is open, so conditions built on it just stay false until one
// appears.
std::vector<std::string> dialog_lines(int id) {
    const ui::Dialog* d = ui::Dialog::top();
    return d ? ui::list_lines(d->client(), id) : std::vector<std::string>{};
}

// Compares whole lines; has_line_starting is for lines whose end varies or does not matter.
bool has_line(int id, const std::string& line) {
    const auto lines = dialog_lines(id);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool has_line_starting(int id, const std::string& start) {
    for (const std::string& l : dialog_lines(id))
        if (l.rfind(start, 0) == 0) return true;
    return false;
}

// Reads the whole file unchanged; a file that cannot be opened yields an empty vector.
std::vector<std::uint8_t> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test its own temporary disk folder, a scripted prompter that records the messages
// asked, and optionally a simulated network. Tests prepare files and options first, then call
// make_app, then run a Script.
class LoaderAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before any LoaderApp exists, because its constructor already asks the
        // catalogue for the icon.
        ui::install_catalogue(loader_catalogue());
        ASSERT_FALSE(dir.path().empty());
        options.disk_root = (dir.path() / "disk").string();
        // This path does not exist, so unless start_network replaces it the port fails to open and
        // the prompter records one message.
        options.port = (dir.path() / "no-port").string();
        fs::create_directories(options.disk_root);
        fs::create_directories(ORVANE_SCREENSHOT_DIR);
    }

    void copy_sample(const std::string& folder) {
        // The folder keeps its name on the test disk, so the program selection lists it like an
        // installed one.
        fs::copy(fs::path(LOADER_SAMPLE_DIR) / folder, fs::path(options.disk_root) / folder,
                 fs::copy_options::recursive);
    }

    // `dryer-sim nodes` on a pty with these boards; the loader's port becomes its pty.
    void start_network(std::vector<std::string> boards) {
        // The image folder is where the simulator leaves each board's flash contents, which the
        // upload tests read back or expect to be empty.
        std::vector<std::string> args = {"nodes", "--pty", "--image-dir", images().string()};
        fs::create_directories(images());
        // Each board becomes its own --board argument pair.
        for (std::string& b : boards) args.insert(args.end(), {"--board", std::move(b)});
        sim = std::make_unique<test::ChildProcess>(DRYER_SIM_PATH, args, true);
        // The simulator's first output line is the path of its pty. It has to be read before
        // make_app, which takes the port from these options.
        options.port = sim->read_line();
        ASSERT_FALSE(options.port.empty());
    }
    fs::path images() const { return dir.path() / "images"; }

    void make_app() {
        // LoaderApp copies the options here, so later changes to them have no effect on it.
        app = std::make_unique<LoaderApp>(options, &prompter);
        app->on_quit = [this] { quit = true; };
        app->root().show_on_panel(false);
        // start() blocks in the splash's loop, so it is posted and runs only when the test begins
        // to process events. A test that never does so has the window without start-up.
        QTimer::singleShot(0, [this] { app->start(); });
    }
    QWidget* window() { return app->main_window().client(); }
    void shot(const char* name) {
        EXPECT_TRUE(app->root().save_screenshot(std::string(ORVANE_SCREENSHOT_DIR) + "/" + name));
    }
    // Clicks a control of the top dialog.
    static void press(int id) {
        // Scripts press from posted actions, so the dialog they waited for should still be on top;
        // if none is open, the test fails here instead of using a null pointer.
        ui::Dialog* d = ui::Dialog::top();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(ui::click_control(d->client(), id)) << id;
    }

    // Members are destroyed from the bottom up, so the app goes before the prompter it refers to
    // and before the simulator, and the temporary folder goes last.
    test::TempFolder dir;
    LoaderOptions options;
    ui::ScriptedPrompter prompter;
    std::unique_ptr<test::ChildProcess> sim;
    std::unique_ptr<LoaderApp> app;
    bool quit = false;
};

TEST_F(LoaderAppTest, StartsWithTheSplashThenOnlyScanAndExitAreUsable) {
    make_app();
    Script s;
    // The message about the port comes before the splash, because start() asks it first.
    s.then("the splash", [] { return top_dialog() == dlg::splash; }, [&] {
        EXPECT_EQ(ui::control_text(ui::Dialog::top()->client(), ctl::splash_version),
                  "Bootloader Version 0.02");
        shot("loader_splash.png");
    });
    // An empty action makes this a pure wait: the step checks that the splash goes away without
    // any press.
    s.then("the splash to close by itself", [] { return top_dialog() == 0; }, [] {});
    ASSERT_TRUE(s.run()) << s.waiting_for();
    // Exactly one message is expected, caused by the missing port.
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, "COULD NOT OPEN SERIAL PORT");
    EXPECT_EQ(prompter.asked[0].caption, "");
    // The expected state before any scan: the two middle buttons are locked.
    const std::pair<int, bool> buttons[] = {{cmd::scan_network, true},
                                            {cmd::select_program, false},
                                            {cmd::start_upload, false},
                                            {cmd::exit_to_dryer, true}};
    for (const auto& [id, enabled] : buttons) {
        // The button is looked up by command id, the same number that the window passes to
        // LoaderApp::command.
        QWidget* b = ui::find_control(window(), id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_EQ(b->isEnabled(), enabled) << id;
        EXPECT_EQ(b->geometry().size(), QSize(200, 50)) << id;
    }
}

TEST_F(LoaderAppTest, EveryTextOfTheMainWindowFitsItsPanel) {
    make_app();
    fs::create_directories(fs::path(options.disk_root) / "CAN_DRYER_PWWW");
    // An empty file list is enough here, as painting uses only the folder name. The name ends in
    // wide letters to take up as much room as a suffix of that length is likely to need.
    app->loader().select_program("CAN_DRYER_PWWW", {});
    for (bool selected : {true, false}) {
        // An empty name clears the selection, which switches the yellow panel to its single line.
        if (!selected) app->loader().select_program("", {});
        ui::RecordingCanvas canvas;
        // Painting goes straight to a recording canvas, so neither the splash nor the event loop
        // is involved.
        app->main_window().on_paint(canvas);
        int texts = 0;
        for (const auto& call : canvas.calls()) {
            if (call.kind != ui::RecordingCanvas::Kind::text) continue;
            ++texts;
            const int width = QFontMetrics(ui::panel_font(call.font)).horizontalAdvance(
                QString::fromStdString(call.text));
            // 630 is the right edge of the coloured panels.
            EXPECT_LE(call.rect.left + width, 630) << call.text;
            // The arrow ends before the folder name starts, 150 pixels to its right.
            if (call.text == "PROGRAM TO UPLOAD -->") {
                // Allows 146 pixels, which leaves a gap of at least 4 before the folder name.
                EXPECT_LE(width, 150 - 4);
            }
        }
        // Seven texts are fixed or take the place of one another, and a selected program adds one:
        // its panel then shows the arrow and the folder name instead of a single request.
        EXPECT_EQ(texts, selected ? 8 : 7) << selected;
    }
}

TEST_F(LoaderAppTest, AStartUpWordOpensTheScanOnceTheSplashHasClosed) {
    // Set before make_app, because the constructor hands the word to the loader.
    options.word = "DISPLAY_IO_MISSING";
    make_app();
    Script s;
    s.then("the splash", [] { return top_dialog() == dlg::splash; }, [] {});
    // No button is pressed to get here: start() opens the scan itself after the splash has closed.
    s.then("the scan dialog", [] { return top_dialog() == dlg::scan; }, [] {
        const auto lines = dialog_lines(ctl::scan_list);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Could not locate Display I/O.");
        EXPECT_EQ(lines[2], "    Searching for it now...");
        press(ctl::scan_exit);
    });
    s.then("the main window", [] { return top_dialog() == 0; }, [] {});
    ASSERT_TRUE(s.run()) << s.waiting_for();
    // The scan was left at once, and still selection is unlocked, since opening the dialog is what
    // counts.
    EXPECT_TRUE(ui::find_control(window(), cmd::select_program)->isEnabled());
}

TEST_F(LoaderAppTest, ExitToDryerWithoutTheDryerProgramSaysSoAndEnds) {
    make_app();
    Script s;
    s.then("the main window", [] { return top_dialog() == 0; }, [&] {
        EXPECT_TRUE(ui::click_control(window(), cmd::exit_to_dryer));
    });
    ASSERT_TRUE(s.run()) << s.waiting_for();
    // The script ends when the click is posted. The hand-off then pauses for 2.5 seconds before it
    // tries to start the program, so the quit flag is awaited separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return quit; }, 30000));
    // The first message is about the missing port, the second about the missing program. The run
    // ends despite the failure.
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[1].text,
              "Make sure Kestrun.exe file is properly installed in directory \"Hard Disk\".");
    EXPECT_EQ(prompter.asked[1].caption, " Could not execute Dryer Program!       ");
    EXPECT_FALSE(app->port_open());
}

TEST_F(LoaderAppTest, ProgramSelectionMovesAndAccepts) {
    for (const char* f : {"CAN_DRYER_P001", "CAN_DRYER_P002", "CAN_DRYER_P003"})
        fs::create_directories(fs::path(options.disk_root) / f);
    // The content is a lone Intel HEX end record: no data bytes, address 0, type 01, and checksum
    // FF, since 01 + FF gives a low byte of 00. The lower-case name also shows that the file is
    // found regardless of case.
    std::ofstream(fs::path(options.disk_root) / "CAN_DRYER_P002" / "mi.hex") << ":00000001FF\n";
    make_app();
    Script s;
    s.then("the main window", [] { return top_dialog() == 0; }, [&] {
        // Clicking a disabled button reports false and opens nothing.
        EXPECT_FALSE(ui::click_control(window(), cmd::select_program));  // not before a scan
        EXPECT_TRUE(ui::click_control(window(), cmd::scan_network));
    });
    s.then("the scan dialog", [] { return top_dialog() == dlg::scan; }, [] { press(ctl::scan_exit); });
    s.then("the main window", [] { return top_dialog() == 0; },
           [&] { EXPECT_TRUE(ui::click_control(window(), cmd::select_program)); });
    s.then("the selection", [] { return top_dialog() == dlg::select_program; }, [] {
        EXPECT_EQ(dialog_lines(ctl::folder_list),
                  (std::vector<std::string>{"CAN_DRYER_P001", "CAN_DRYER_P002", "CAN_DRYER_P003"}));
        // The selected row goes 0, 0, 1, 2, 2, 1, so both ends hold and the second folder is
        // accepted.
        press(ctl::move_up);  // already at the top
        press(ctl::move_down);
        press(ctl::move_down);
        press(ctl::move_down);  // already at the bottom
        press(ctl::move_up);
        press(ctl::accept_exit);
    });
    s.then("the main window", [] { return top_dialog() == 0; }, [] {});
    ASSERT_TRUE(s.run()) << s.waiting_for();
    EXPECT_EQ(app->loader().program_folder(), "CAN_DRYER_P002");
    // The file mi.hex in the chosen folder is what sets this flag.
    EXPECT_TRUE(app->loader().program_files().main_io);
    EXPECT_TRUE(ui::find_control(window(), cmd::start_upload)->isEnabled());
    ui::RecordingCanvas canvas;
    app->main_window().on_paint(canvas);
    bool shown = false;
    // The folder name belongs at x = 225 + 150 = 375 on the row that starts at 180.
    for (const auto& call : canvas.calls())
        if (call.text == "CAN_DRYER_P002" && call.rect.left == 375 && call.rect.top == 180) shown = true;
    EXPECT_TRUE(shown);
}

TEST_F(LoaderAppTest, AcceptingAnEmptyListSelectsNothing) {
    make_app();
    Script s;
    s.then("the main window", [] { return top_dialog() == 0; },
           [&] { ui::click_control(window(), cmd::scan_network); });
    // The scan dialog is opened and left again only to unlock the selection button.
    s.then("the scan dialog", [] { return top_dialog() == dlg::scan; }, [] { press(ctl::scan_exit); });
    s.then("the main window", [] { return top_dialog() == 0; },
           [&] { ui::click_control(window(), cmd::select_program); });
    // The disk has no program folder, so the list is empty and accepting takes the branch that
    // closes the dialog without a choice.
    s.then("the selection", [] { return top_dialog() == dlg::select_program; },
           [] { press(ctl::accept_exit); });
    s.then("the main window", [] { return top_dialog() == 0; }, [] {});
    ASSERT_TRUE(s.run()) << s.waiting_for();
    EXPECT_FALSE(app->loader().program_selected());
    // The upload button follows the loader's selection, so it stays locked.
    EXPECT_FALSE(ui::find_control(window(), cmd::start_upload)->isEnabled());
}

// Scan, select, upload the sample folder to three boards and hand off, as a technician would.
TEST_F(LoaderAppTest, UploadsTheSampleFolderToThreeBoardsAndHandsOff) {
    copy_sample("CAN_DRYER_P001");
    // Removing this file makes the moisture board the one that has to be warned about and skipped.
    fs::remove(fs::path(options.disk_root) / "CAN_DRYER_P001" / "MC.HEX");
    // Each entry is a board type and node number, optionally followed by the two versions shown in
    // the first columns of the report. Two fan/heaters share node 2 on purpose, to bring up the
    // address conflict.
    start_network({"di:1", "fh:2:1.01:2.15", "fh:2", "mi:14", "mc:15"});
    make_app();
    Script s;
    s.then("the main window", [] { return top_dialog() == 0; },
           [&] { ui::click_control(window(), cmd::scan_network); });
    // Waits for both the ruled line and the moisture row, so that the rows checked below have
    // arrived.
    s.then("the scan report", [] { return has_line(ctl::scan_list, std::string(107, '-')) &&
                                          has_line_starting(ctl::scan_list, "1.02 .... 2.15 ........ NA .......... MOISTURE"); },
           [&] {
               const auto lines = dialog_lines(ctl::scan_list);
               const std::vector<std::string> rows = {
                   "1.02 .... 2.15 ........ NA .......... DISPLAY IO .......... NOTHING TO REPORT",
                   "1.01 .... 2.15 ........ 01 .......... FAN/HEATER ......... NOTHING TO REPORT",
                   "1.02 .... 2.15 ........ 01 .......... FAN/HEATER ......... ** CONFLICTING ADDRESS",
                   "1.02 .... 2.15 ........ NA .......... MAIN IO ............... NOTHING TO REPORT",
                   "1.02 .... 2.15 ........ NA .......... MOISTURE CON ..... NOTHING TO REPORT",
               };
               for (const std::string& r : rows) EXPECT_TRUE(has_line(ctl::scan_list, r)) << r;
               // Checks the widths as well, because the report's widest line is meant to fit the
               // list.
               EXPECT_TRUE(ui::list_lines_fit(ui::Dialog::top()->client(), ctl::scan_list));
               shot("loader_scan_dialog.png");
               press(ctl::scan_exit);
           });
    s.then("the main window", [] { return top_dialog() == 0; },
           [&] { ui::click_control(window(), cmd::select_program); });
    // There is just one folder, so the preselected first row is the right one to accept.
    s.then("the selection", [] { return top_dialog() == dlg::select_program; },
           [] { press(ctl::accept_exit); });
    s.then("the main window", [] { return top_dialog() == 0; }, [&] {
        shot("loader_main_window.png");
        ui::click_control(window(), cmd::start_upload);
    });
    s.then("the warning", [] { return top_dialog() == dlg::warning; }, [&] {
        // Only the removed file is named, which also shows that the other files were found.
        EXPECT_EQ(dialog_lines(ctl::warning_list),
                  std::vector<std::string>{
                      "Moisture Control Program File not present... M/C will not be programmed!"});
        EXPECT_TRUE(ui::list_lines_fit(ui::Dialog::top()->client(), ctl::warning_list));
        shot("loader_warning_dialog.png");
        press(ctl::warning_ok);
    });
    s.then("the upload dialog", [] { return top_dialog() == dlg::upload; }, [] {
        // The moisture board is missing from this list for lack of a file, and the two fan/heaters
        // at one address appear as a single entry.
        EXPECT_EQ(dialog_lines(ctl::board_list),
                  (std::vector<std::string>{"Display I/O", "Fan/Heater #1", "Main I/O"}));
        press(ctl::start_upload);
    });
    // Reaching this point means that the first board is finished and the second is under way.
    s.then("the second board's progress", [] {
        return top_dialog() == dlg::upload && has_line(ctl::upload_log, "***** UPLOADING PROGRAM TO FAN/HEATER NODE *****") &&
               has_line_starting(ctl::upload_log, " >> File Upload Progress:  5");
    }, [&] {
        EXPECT_TRUE(ui::list_lines_fit(ui::Dialog::top()->client(), ctl::upload_log));
        // Rows count from zero, so 1 is the fan/heater.
        EXPECT_EQ(ui::list_selected(ui::Dialog::top()->client(), ctl::board_list), 1);
        shot("loader_upload_dialog.png");
    });
    // Nothing is pressed here: the loader closes the dialog itself through close_upload_dialog.
    s.then("the upload to end and close its dialog", [] { return top_dialog() == 0; }, [&] {
        EXPECT_TRUE(app->loader().failed_boards().empty());
        ui::click_control(window(), cmd::exit_to_dryer);
    });
    ASSERT_TRUE(s.run(110s)) << s.waiting_for();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quit; }, 30000));
    // No message at all means that the port opened and the dryer program could be started.
    EXPECT_TRUE(prompter.asked.empty());

    // The dryer program ran from the disk, copied there with the others.
    const fs::path disk = options.disk_root;
    // The program runs as a separate process, so its marker file may appear some time after the
    // loader has quit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(disk / "Kestrun.ran"); }, 20000));
    for (const char* p : {"Dryer.exe", "OrvaneDryer.exe", "Kestrun.exe"})
        EXPECT_EQ(read_bytes(disk / p), read_bytes(disk / "CAN_DRYER_P001" / p)) << p;

    // Each board's flash holds its HEX file as an independent reader sees it.
    EXPECT_EQ(sim->terminate(), 0);
    // The numbers are the node addresses given to start_network, and they select the image files
    // below.
    const std::pair<const char*, int> boards[] = {{"DI.HEX", 1}, {"FH.HEX", 2}, {"MI.HEX", 14}};
    for (const auto& [file, node] : boards) {
        const fs::path expected = dir.path() / (std::string(file) + ".bin");
        // The converter writes addresses 0 to 65534 and fills the gaps between records, so the
        // result can be compared byte by byte with a flash image.
        const std::string command =
            std::string(PYTHON3) + " -c 'import sys; from intelhex import IntelHex; "
            "IntelHex(sys.argv[1]).tobinfile(sys.argv[2], start=0, size=65535)' '" +
            (disk / "CAN_DRYER_P001" / file).string() + "' '" + expected.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const auto want = read_bytes(expected);
        auto got = read_bytes(images() / ("node-" + std::to_string(node) + ".bin"));
        // The flash image is one byte longer than the converted file. That last byte must still
        // read FF, and it is dropped before the comparison.
        ASSERT_EQ(want.size(), 65535u);
        ASSERT_EQ(got.size(), 65536u) << node;
        EXPECT_EQ(got.back(), 0xFF);
        got.pop_back();
        EXPECT_TRUE(got == want) << file;
    }
    // No image for node 15 confirms that the skipped moisture board was not written.
    EXPECT_FALSE(fs::exists(images() / "node-15.bin"));
}

TEST_F(LoaderAppTest, ACorruptFirmwareFileIsRefusedAndNoBoardIsWritten) {
    copy_sample("CAN_DRYER_P002");
    // Every board here could be programmed, so the refusal comes from the file and not from a
    // missing node.
    start_network({"di:1", "fh:2", "mi:14"});
    make_app();
    Script s;
    s.then("the main window", [] { return top_dialog() == 0; },
           [&] { ui::click_control(window(), cmd::scan_network); });
    s.then("the scan report", [] { return has_line(ctl::scan_list, std::string(107, '-')); },
           [] { press(ctl::scan_exit); });
    s.then("the main window", [] { return top_dialog() == 0; },
           [&] { ui::click_control(window(), cmd::select_program); });
    s.then("the selection", [] { return top_dialog() == dlg::select_program; },
           [] { press(ctl::accept_exit); });
    s.then("the main window", [] { return top_dialog() == 0; },
           [&] { ui::click_control(window(), cmd::start_upload); });
    s.then("the upload dialog", [] { return top_dialog() == dlg::upload; },
           [] { press(ctl::start_upload); });
    s.then("the refusal", [] { return has_line(ctl::upload_log, "UPLOAD NOT STARTED: NO BOARD HAS BEEN PROGRAMMED."); },
           [&] {
               // Only the start of the message is compared; the checksum value that the record
               // needs follows it.
               EXPECT_TRUE(has_line_starting(ctl::upload_log,
                                             "FH.HEX refused, line 41: record checksum is 5C, the record needs"));
               EXPECT_TRUE(ui::list_lines_fit(ui::Dialog::top()->client(), ctl::upload_log));
               // The loader refused to start, so the dialog has enabled its button again for
               // another try.
               EXPECT_TRUE(ui::find_control(ui::Dialog::top()->client(), ctl::start_upload)->isEnabled());
               shot("loader_upload_refused.png");
           });
    // Long enough for a board's first requests, had any been sent.
    s.then("a while", [start = std::chrono::steady_clock::now()] {
        return std::chrono::steady_clock::now() - start > 3s;
    }, [] { press(ctl::upload_exit); });
    s.then("the main window", [] { return top_dialog() == 0; }, [] {});
    ASSERT_TRUE(s.run()) << s.waiting_for();
    // The display board comes first in the upload order and its file is not the refused one, yet
    // it has no image either: the files are checked before the first board is touched.
    EXPECT_TRUE(fs::is_empty(images()));
    EXPECT_FALSE(app->loader().awaiting_reply());
}

}  // namespace
}  // namespace orvane::loader
