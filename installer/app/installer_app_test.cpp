// CopyOrvaneFiles's windows on the offscreen platform, over real folders standing for the disk
// and the flash drive, with the panel's own message boxes answered by touch.

#include "installer/app/installer_app.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "installer/logic/file_copier.h"
#include "installer/resources/installer_catalogue.h"
#include "platform/core/testing/temp_folder.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_box.h"
#include "platform/ui/qt_prompter.h"
#include "platform/ui/testing/ui_script.h"
#include "platform/ui/testing/ui_test_support.h"

namespace orvane::installer {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ui::test::UiScript;

// Runs a real InstallerApp over temporary folders and checks both what its windows show and what
// ends up on the disk. A typical test fills the folders, calls make_app, queues UiScript steps,
// plays them with run() and then inspects the files. A step pairs a condition to wait for with an
// action, so the order of steps is the order in which the windows must appear. Dialogs are found
// through ui::Dialog::top(), message boxes among the children of the root surface, so the two can
// be open together and are checked separately. Fixture fields such as copier and search_tick take
// effect only if set before make_app.
int top_dialog() {
    const ui::Dialog* d = ui::Dialog::top();
    return d ? d->resource() : 0;
}

// Gives an empty vector when no dialog is open, so a caller that takes back() or [0] must already
// know that one is; the steps make sure of it in their conditions.
std::vector<std::string> top_lines(int id) {
    const ui::Dialog* d = ui::Dialog::top();
    return d ? ui::list_lines(d->client(), id) : std::vector<std::string>{};
}

// A file that cannot be opened reads as an empty string. Comparing with "" therefore proves
// nothing by itself, and the tests wait for appears() first.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The parent folders are made first because an ofstream creates none. The stream is a temporary,
// so the file is flushed and closed before this returns and a program may read or run it at once.
void write(const fs::path& p, std::string_view content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

// A program that writes its arguments, one a line, to `record` when it runs.
void write_recorder(const fs::path& program, const fs::path& record) {
    // The arguments go to a ".part" file that is renamed when complete, so `record` never exists
    // half written and can be read as soon as it appears. Without arguments the loop prints
    // nothing, but the redirection still makes an empty file.
    write(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                       record.string() + ".part'\nmv '" + record.string() + ".part' '" +
                       record.string() + "'\n");
    // A file made by ofstream has no execute permission; `add` grants the owner's without clearing
    // the other bits.
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
}

// The recorder runs as a process of its own and may finish after the click that started it has
// returned. qWaitFor keeps the event loop turning and returns as soon as the file exists, or false
// after 30 seconds.
bool appears(const fs::path& p) {
    return QTest::qWaitFor([&] { return fs::exists(p); }, 30000);
}

// The message box open on the surface, if any, with its caption, text and buttons.
QWidget* message_box(ui::RootSurface& root) {
    // Walked from the back, so that of several boxes the one added last is found. The visibility
    // test passes over a box that is hidden but still a child.
    const QObjectList& children = root.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* w = qobject_cast<QWidget*>(*it);
        if (w && w->objectName() == "message_box" && w->isVisible()) return w;
    }
    return nullptr;
}

// Every text of a box or dialog is shown whole: labels and buttons inside their rectangles,
// and the box itself on the 640 x 480 surface.
void expect_texts_fit(QWidget* box, const std::string& what) {
    // A fatal assertion in a helper leaves only the helper; the step that called it goes on.
    ASSERT_NE(box, nullptr) << what;
    // mapTo gives the position within the top-level window, so the check holds for a box nested at
    // any depth.
    const QRect on_surface(box->mapTo(box->window(), QPoint(0, 0)), box->size());
    EXPECT_TRUE(QRect(0, 0, 640, 480).contains(on_surface)) << what;
    for (QLabel* l : box->findChildren<QLabel*>()) {
        if (!l->isVisible()) continue;
        // A wrapping label can run out of height, a single-line one only out of width, so each is
        // measured in its own direction.
        if (l->wordWrap()) {
            EXPECT_LE(l->heightForWidth(l->width()), l->height()) << what << ": " << l->text().toStdString();
        } else {
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width())
                << what << ": " << l->text().toStdString();
        }
    }
    // Unlike labels, hidden buttons are measured too. The 8 pixels are a margin beyond the text: a
    // text 92 pixels wide needs a button of at least 100.
    for (QPushButton* b : box->findChildren<QPushButton*>()) {
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 8, b->width())
            << what << ": " << b->text().toStdString();
    }
}

// A flash drive whose DI.HEX is slow: its copy goes on once a stop was asked for, or once the
// test lets it, and then completes.
class SlowFile : public FileCopier {
public:
    // Runs off the UI thread: the cancel test goes on handling its dialog while this waits. Only
    // DI.HEX is held up; every other file goes straight to the real copier with the caller's stop
    // token.
    CopyOutcome copy(const fs::path& from, const fs::path& to,
                     const StopToken& stop) const override {
        if (from.filename() == "DI.HEX") {
            // Set before the wait begins, so that a test which sees it knows the copy is inside
            // this file and not ahead of it.
            reached = true;
            // The deadline lets the copy go on after 60 seconds even when a failed test neither
            // stops nor releases it.
            const auto until = std::chrono::steady_clock::now() + 60s;
            while (!stop.stop_requested() && !released && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(2ms);
            // NeverStop makes this file complete even though a stop was asked for. The job then
            // has a freshly written file to deal with after Cancel, which is the case the cancel
            // test is after.
            return FileCopier::copy(from, to, NeverStop());
        }
        return FileCopier::copy(from, to, stop);
    }
    // Mutable because copy() is const. Both flags are atomic since the copying thread and the
    // test's thread use them at the same time.
    mutable std::atomic<bool> reached{false};
    std::atomic<bool> released{false};
};

// Gives each test its own temporary folder with the disk, the drive and the shell inside. SetUp
// makes the disk but not the drive, so the drive counts as unplugged until a test creates the usb
// folder, which writing a program to it does. The shell does not exist either unless a test writes
// it.
class InstallerAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::install_catalogue(installer_catalogue());
        // A fatal failure in SetUp keeps the test body from running, so no test builds its folders
        // on an empty path.
        ASSERT_FALSE(dir.path().empty());
        options.disk_root = disk().string();
        options.usb_root = usb().string();
        options.shell = (dir.path() / "shell").string();
        fs::create_directories(disk());
        fs::create_directories(ORVANE_SCREENSHOT_DIR);
    }
    fs::path disk() const { return dir.path() / "disk"; }
    fs::path usb() const { return dir.path() / "usb"; }

    // A program folder on the drive; its BootLoader.exe records that it ran.
    void drive_program(const std::string& name) {
        // Every program made here has the same contents and its loader records to the same
        // "loader-ran", so a test that needs to tell two programs apart must go by their folder
        // names.
        const fs::path p = usb() / name;
        write(p / "DI.HEX", ":0300300002337A1E\n:00000001FF\n");
        write(p / "FH.HEX", ":00000001FF\n");
        write(p / "Kestrun.exe", "#!/bin/sh\n");
        write_recorder(p / "BootLoader.exe", dir.path() / "loader-ran");
        write(p / "SystemFiles" / "nk.bin", "new kernel image");
        write(p / "SystemFiles" / "config.sys", "new configuration");
        write(p / "WarningBitmaps" / "NID_02_WARNING_ID_05.txt", "help");
        write(p / "Manuals" / "Operator Manual.pdf", "%PDF");
    }

    // The times always come from the fixture's fields, whatever the argument holds, while a copier
    // passed in the argument wins over the field.
    void make_app(InstallerServices services = {}) {
        services.pause = pause;
        services.search_tick = search_tick;
        if (!services.copier) services.copier = copier;
        // On a second call the new app is built before the old one is destroyed, so for a moment
        // both exist over the same folders.
        app = std::make_unique<InstallerApp>(options, services);
        // Quitting only sets a flag, so the test outlives the installer's end and can look at it.
        // It is connected before the window is shown, ahead of any click.
        app->on_quit = [this] { quit = true; };
        app->root().show_on_panel(false);
    }
    QWidget* window() { return app->main_window().client(); }
    void shot(const std::string& name) {
        EXPECT_TRUE(app->root().save_screenshot(std::string(ORVANE_SCREENSHOT_DIR) + "/" + name));
    }
    QWidget* box() { return message_box(app->root()); }
    // The whole caption must match, including the leading and trailing spaces that many of them
    // have.
    bool box_says(const std::string& caption) {
        QWidget* b = box();
        return b && b->windowTitle().toStdString() == caption;
    }
    // Does not check that a box is open, so it belongs in a step whose condition has just seen
    // one.
    std::string box_text() { return ui::control_text(box(), ui::QtPrompter::kTextId); }
    void answer(int button) {
        QWidget* b = box();
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(ui::click_control(b, button)) << button;
    }
    // Presses a button of the topmost dialog, whereas click() goes to the main window and answer()
    // to the message box.
    static void press(int id) {
        ui::Dialog* d = ui::Dialog::top();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(ui::click_control(d->client(), id)) << id;
    }
    void click(int id) { EXPECT_TRUE(ui::click_control(window(), id)) << id; }

    // Declared before `app` and so destroyed after it: the folders stay in place until the
    // installer is gone.
    orvane::test::TempFolder dir;
    InstallerOptions options;
    std::chrono::milliseconds pause = 5ms;
    // A search lasts 90 ticks, so 50 ms gives 90 x 50 = 4.5 seconds, enough for a step to plug the
    // drive in while it runs.
    std::chrono::milliseconds search_tick = 50ms;
    // Not owned. The object must stay alive until the copy job that uses it has ended.
    const FileCopier* copier = nullptr;
    std::unique_ptr<InstallerApp> app;
    bool quit = false;
};

TEST_F(InstallerAppTest, MainWindowShowsThePictureTheFourButtonsAndTheMenus) {
    make_app();
    const struct {
        int id;
        QPoint at;
        const char* text;
    } buttons[] = {{cmd::start_dryer, {350, 75}, "START DRYER"},
                   {cmd::install, {350, 200}, "Install Dryer Software"},
                   {cmd::get_program, {350, 275}, "Get Program From USB Flash"},
                   {cmd::exit_to_windows, {350, 350}, "Exit To Windows"}};
    for (const auto& b : buttons) {
        QWidget* w = ui::find_control(window(), b.id);
        ASSERT_NE(w, nullptr) << b.id;
        // A button is 250 x 60, so with tops at 200, 275 and 350 the lower three stand 15 pixels
        // apart.
        EXPECT_EQ(w->geometry(), QRect(b.at, QSize(250, 60))) << b.id;
        EXPECT_EQ(ui::control_text(window(), b.id), b.text);
    }
    EXPECT_EQ(app->command_bar().menu_titles(), (std::vector<std::string>{"File", "Help"}));
    EXPECT_EQ(app->command_bar().items("File"), std::vector<std::string>{"Exit"});
    EXPECT_EQ(app->command_bar().items("Help"), std::vector<std::string>{"About"});
    EXPECT_EQ(app->root().windowTitle().toStdString(), "Copy Dryer Files");
    EXPECT_EQ(app->main_window().class_name(), "COPYORVANEFILES");

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->root()));
    shot("installer_main.png");
    // Drawn from the widgets themselves, so the colours do not depend on the saved picture. The
    // points on the buttons lie towards the right end of the faces, which run from x 350 to 599,
    // to meet plain colour and not text.
    const QImage img = app->root().grab().toImage();
    // Each button face in its own colour, the picture's sky above the dryer, white below it.
    EXPECT_EQ(img.pixelColor(560, 90), QColor(0x8C, 0xD8, 0x8C));
    EXPECT_EQ(img.pixelColor(590, 215), QColor(0xA8, 0xC4, 0xEC));
    EXPECT_EQ(img.pixelColor(590, 290), QColor(0xF4, 0xD4, 0x84));
    EXPECT_EQ(img.pixelColor(590, 365), QColor(0xD8, 0xD8, 0xD8));
    EXPECT_LT(img.pixelColor(5, 45).red(), 0xC0) << "the sky of picture 113 starts at y 40";
    EXPECT_EQ(img.pixelColor(5, 470), QColor(Qt::white));
}

TEST_F(InstallerAppTest, PickCopyCleanUpAndStartTheLoader) {
    drive_program("CAN_DRYER_P003");
    drive_program("CAN_DRYER_P004");
    // Two programs already on the disk are enough to bring up the clean-up question before a third
    // is copied.
    write(disk() / "CAN_DRYER_P001" / "DI.HEX", "old");
    write(disk() / "CAN_DRYER_P002" / "DI.HEX", "old");
    make_app();
    // The steps run inside run(), not when they are queued, so the locals they capture by
    // reference, such as `picked` and `offered`, must live until it returns and hold their values
    // only after it.
    UiScript s;
    std::string picked;
    s.then("the main window", [&] { return app->root().isVisible(); },
           [&] { click(cmd::get_program); });
    s.then("the proposal", [&] { return box_says(" COPY PROGRAM FILE FROM USB FLASH DRIVE?"); }, [&] {
        // rfind with position 0 looks only at the start of the text, so this is a test for a
        // prefix; the rest of the message is left open.
        EXPECT_EQ(box_text().rfind("Multiple (2) program files were found on USB flash drive.", 0), 0u);
        expect_texts_fit(box(), "the proposal");
        shot("installer_proposal.png");
        // No turns down only the program proposed; the list for choosing another one follows.
        answer(ui::QtPrompter::kNoId);
    });
    s.then("the program list", [] { return top_dialog() == dlg::program_list; }, [&] {
        ui::Dialog* d = ui::Dialog::top();
        auto lines = top_lines(ctl::program_list);
        const std::string last = lines.back();
        EXPECT_EQ(ui::list_selected(d->client(), ctl::program_list), 1) << "the newest, at the bottom";
        // The two folders are made moments apart and either may be listed last. The names are
        // therefore compared sorted, and the selection by its index.
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines, (std::vector<std::string>{"CAN_DRYER_P003", "CAN_DRYER_P004"}));
        EXPECT_EQ(d->windowTitle().toStdString(), "Select file to copy from USB to Dryer");
        expect_texts_fit(d, "the program list");
        shot("installer_program_list.png");
        // With two lines the selection goes 1, 0, 0 on Up, back to 1 on Newest, stays at 1 on Down
        // and ends at 0 on the last Up: it stops at both ends and does not wrap round.
        press(ctl::up);
        EXPECT_EQ(ui::list_selected(d->client(), ctl::program_list), 0);
        press(ctl::up);
        EXPECT_EQ(ui::list_selected(d->client(), ctl::program_list), 0);
        press(ctl::newest);
        EXPECT_EQ(ui::list_selected(d->client(), ctl::program_list), 1);
        press(ctl::down);
        EXPECT_EQ(ui::list_selected(d->client(), ctl::program_list), 1);
        press(ctl::up);
        picked = top_lines(ctl::program_list)[0];
        press(ctl::copy_to_dryer);
    });
    s.then("the clean-up question", [&] { return box_says(" TOO MANY OLD DRYER PROGRAM FILES!"); }, [&] {
        expect_texts_fit(box(), "too many");
        shot("installer_too_many.png");
        answer(ui::QtPrompter::kYesId);
    });
    std::string offered;
    s.then("the folder offered", [&] { return box_says("Delete the following?"); }, [&] {
        // Which of the two comes first is the disk's own order; the last listed is kept.
        offered = box_text();
        answer(ui::QtPrompter::kYesId);
    });
    s.then("the copy dialog, finished", [&] {
        ui::Dialog* d = ui::Dialog::top();
        // OK is disabled while files are being copied, so its being enabled is the sign that the
        // job has ended.
        return d && d->resource() == dlg::copy && ui::find_control(d->client(), ctl::copy_ok)->isEnabled();
    }, [&] {
        ui::Dialog* d = ui::Dialog::top();
        EXPECT_EQ(d->windowTitle().toStdString(), "Copying dryer files from USB flash drive.");
        EXPECT_EQ(d->geometry().left(), 40) << "20 pixels right of the centre";
        // Centred, the dialog would start at 40 - 20 = 20, which makes it 640 - 2 x 20 = 600 wide.
        // Moved to 40 it ends at 40 + 600 - 1 = 639, the last column of the surface, so there is
        // no room to move it further.
        EXPECT_LE(d->geometry().right(), 639);
        const auto lines = top_lines(ctl::copy_list);
        // Nine lines begin with "Copying " for the eight files of drive_program, so they are not
        // simply one a file.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.rfind("Copying " , 0) == 0; }),
                  7 + 1 + 1);
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "Copying " + picked + "\\DI.HEX to Hard Disk of Dryer.  Please wait."),
                  lines.end());
        // The size is unsigned: with fewer than three lines, size() - 3 would wrap round to a huge
        // index.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[lines.size() - 3], "       Dryer program transfer is complete.  PRESS OK.");
        EXPECT_EQ(lines.back(), "NOTE:  Remove USB flash drive!");
        // The selection follows the newest line, which keeps the end of the list in view.
        EXPECT_EQ(ui::list_selected(d->client(), ctl::copy_list), static_cast<int>(lines.size()) - 1);
        EXPECT_TRUE(ui::list_lines_fit(d->client(), ctl::copy_list)) << "no line needs to wrap";
        expect_texts_fit(d, "the copy dialog");
        shot("installer_copy_done.png");
        press(ctl::copy_ok);
    });
    s.then("both dialogs closed", [] { return top_dialog() == 0; }, [&] {
        shot("installer_after_copy.png");
        click(cmd::install);
    });
    // When a step's condition never comes true, run() fails and waiting_for() names that step.
    ASSERT_TRUE(s.run()) << s.waiting_for();

    // Must hold before `kept` is derived from it: any other text, an empty one included, would
    // make the next checks look at the wrong folder.
    ASSERT_TRUE(offered == "CAN_DRYER_P001" || offered == "CAN_DRYER_P002") << offered;
    const std::string kept = offered == "CAN_DRYER_P001" ? "CAN_DRYER_P002" : "CAN_DRYER_P001";
    EXPECT_FALSE(fs::exists(disk() / offered));
    EXPECT_EQ(read(disk() / kept / "DI.HEX"), "old");
    EXPECT_EQ(read(disk() / picked / "DI.HEX"), ":0300300002337A1E\n:00000001FF\n");
    // The files of SystemFiles go to the root of the disk, not into the program's folder there.
    EXPECT_EQ(read(disk() / "nk.bin"), "new kernel image");
    EXPECT_EQ(read(disk() / "Manuals" / "Operator Manual.pdf"), "%PDF");
    // Install Dryer Software started the loader just copied, by its place on the disk.
    ASSERT_TRUE(appears(dir.path() / "loader-ran"));
    EXPECT_EQ(read(dir.path() / "loader-ran"), "") << "an empty command line";
    EXPECT_TRUE(quit);
    EXPECT_TRUE(app->ended());
}

TEST_F(InstallerAppTest, StartDryerStartsKestrunOnTheDiskAndEnds) {
    write_recorder(disk() / "Kestrun.exe", dir.path() / "kestrun-ran");
    make_app();
    click(cmd::start_dryer);
    // The installer has already ended by its own account when the program gets round to writing
    // its record, hence the wait.
    ASSERT_TRUE(appears(dir.path() / "kestrun-ran"));
    EXPECT_EQ(read(dir.path() / "kestrun-ran"), "");
    EXPECT_TRUE(quit);
}

TEST_F(InstallerAppTest, AProgramThatCannotStartIsSaidAndTheInstallerEndsAnyway) {
    const struct {
        int button;
        const char* caption;
        const char* text;
    } cases[] = {
        {cmd::start_dryer, " Could not execute Kestrun Program!       ",
         "Make sure Kestrun.exe file is properly installed in directory \"Hard Disk\"."},
        {cmd::install, " Could not execute BootLoader Program!       ",
         "Make sure BootLoader.exe file is properly installed in directory \"Hard Disk\"."},
    };
    // The disk is empty, so neither program exists. Both cases must show their own message and
    // still end the installer once it is answered.
    for (const auto& c : cases) {
        // The first round leaves this true; without the reset the step "the end" would hold at
        // once in the second.
        quit = false;
        make_app();
        UiScript s;
        s.then("the main window", [&] { return app->root().isVisible(); }, [&] { click(c.button); });
        s.then("the failure", [&] { return box_says(c.caption); }, [&] {
            EXPECT_EQ(box_text(), c.text);
            expect_texts_fit(box(), c.caption);
            shot(c.button == cmd::start_dryer ? "installer_no_kestrun.png" : "installer_no_loader.png");
            answer(ui::QtPrompter::kOkId);
        });
        s.then("the end", [&] { return quit; }, [] {});
        ASSERT_TRUE(s.run()) << s.waiting_for();
    }
}

TEST_F(InstallerAppTest, ExitToWindowsAsksAndOnYesOpensTheDiskWithTheShell) {
    // Placed at the path SetUp chose for the shell, where nothing exists otherwise.
    write_recorder(options.shell, dir.path() / "shell-ran");
    make_app();
    UiScript s;
    s.then("the main window", [&] { return app->root().isVisible(); },
           [&] { click(cmd::exit_to_windows); });
    s.then("the question", [&] { return box_says(" EXITING TO WINDOWS"); }, [&] {
        EXPECT_EQ(box_text(),
                  "Exit to windows? (Dryer Program will not Start.)\n \t\t\t\t\t\t\t\t\t\t  To start "
                  "dryer later, either: \n\t\t\t\t\t\t\t\t\t\t      1. Cycle power, or,\n "
                  "\t\t\t\t\t\t\t\t\t\t\t  2. Use Dryer Icon on desktop.");
        expect_texts_fit(box(), "exit to windows");
        shot("installer_exit_question.png");
        answer(ui::QtPrompter::kNoId);
    });
    // Waiting for the box to go first means that the answer No has been dealt with when the checks
    // for "nothing happened" are made.
    s.then("still running", [&] { return box() == nullptr; }, [&] {
        EXPECT_FALSE(quit);
        EXPECT_FALSE(fs::exists(dir.path() / "shell-ran"));
        click(cmd::exit_to_windows);
    });
    s.then("the question again", [&] { return box_says(" EXITING TO WINDOWS"); },
           [&] { answer(ui::QtPrompter::kYesId); });
    ASSERT_TRUE(s.run()) << s.waiting_for();
    ASSERT_TRUE(appears(dir.path() / "shell-ran"));
    // The recorder writes one line an argument, so this also proves that the shell was given
    // exactly one.
    EXPECT_EQ(read(dir.path() / "shell-ran"), disk().string() + "\n") << "the disk, by its host path";
    EXPECT_TRUE(quit);
}

TEST_F(InstallerAppTest, ExitToWindowsWithoutADesktopSaysWhyAndStays) {
    // The setting is a command with an argument. The box is expected to name just "opener",
    // without folder or argument, while stderr repeats the setting in full.
    options.shell = (dir.path() / "no-desktop" / "opener").string() + " --new-window";
    make_app();
    testing::internal::CaptureStderr();
    UiScript s;
    s.then("the main window", [&] { return app->root().isVisible(); },
           [&] { click(cmd::exit_to_windows); });
    s.then("the question", [&] { return box_says(" EXITING TO WINDOWS"); },
           [&] { answer(ui::QtPrompter::kYesId); });
    s.then("why not", [&] { return box_says(" Could not execute Explorer Program!"); }, [&] {
        EXPECT_EQ(box_text(),
                  "The desktop could not be started (opener: No such file or directory).\n"
                  "START DRYER goes back to the dryer program.");
        expect_texts_fit(box(), "no desktop");
        shot("installer_no_desktop.png");
        answer(ui::QtPrompter::kOkId);
    });
    s.then("still running", [&] { return box() == nullptr; }, [&] {
        EXPECT_FALSE(quit);
        EXPECT_TRUE(app->main_window().shown());
    });
    // The result is kept and the capture ended before anything is asserted. ASSERT_TRUE returns
    // from the test on failure and would leave stderr captured.
    const bool ran = s.run();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ran) << s.waiting_for();
    // The whole of stderr is compared, so anything else printed during the run fails the test as
    // well.
    EXPECT_EQ(err, "CopyOrvaneFiles: cannot start the desktop's opener " + options.shell +
                       ": opener: No such file or directory\n");
}

TEST_F(InstallerAppTest, CancelDuringACopyStopsItAndRemovesTheFolder) {
    drive_program("CAN_DRYER_P007");
    // Tells afterwards whether the cancelled job went on to the system files: they would overwrite
    // this text.
    write(disk() / "nk.bin", "old kernel image");
    SlowFile slow;
    copier = &slow;
    make_app();
    UiScript s;
    s.then("the main window", [&] { return app->root().isVisible(); },
           [&] { click(cmd::get_program); });
    s.then("the one program", [&] { return box_says(" COPY PROGRAM FILE FROM USB FLASH DRIVE?"); }, [&] {
        EXPECT_EQ(box_text(),
                  "One program file was found on USB flash drive.\n \t\t\t\t\t\t\t\t\t\tDo you wish to "
                  "copy this dryer program to the dryer hard drive?\n \t\t\t\t\t\t\t\t\t\tONLY PROGRAM "
                  "FOUND: CAN_DRYER_P007 \n\n ");
        expect_texts_fit(box(), "one program");
        shot("installer_one_program.png");
        answer(ui::QtPrompter::kYesId);
    });
    std::size_t lines_at_cancel = 0;
    // Waiting for `reached` as well as for the dialog puts the Cancel in the middle of a file.
    s.then("the copy on the slow file", [&] { return top_dialog() == dlg::copy && slow.reached; }, [&] {
        ui::Dialog* d = ui::Dialog::top();
        EXPECT_FALSE(ui::find_control(d->client(), ctl::copy_ok)->isEnabled());
        shot("installer_copying.png");
        lines_at_cancel = top_lines(ctl::copy_list).size();
        press(ctl::copy_cancel);
    });
    s.then("the dialog closed", [] { return top_dialog() == 0; }, [] {});
    ASSERT_TRUE(s.run()) << s.waiting_for();

    EXPECT_FALSE(fs::exists(disk() / "CAN_DRYER_P007"));
    // The slow read ends now in any case; a job that ran on would copy the rest.
    slow.released = true;
    // `slow` is a local and is destroyed before the fixture's app, so the job that uses it must be
    // over before this test returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->copying(); }, 60000));
    QTest::qWait(50);  // lines still queued for the closed dialog are dropped
    EXPECT_EQ(top_dialog(), 0);
    // Asked a second time because DI.HEX is written to the end even after Cancel; the folder must
    // not have come back with it.
    EXPECT_FALSE(fs::exists(disk() / "CAN_DRYER_P007"));
    EXPECT_FALSE(fs::exists(disk() / "BootLoader.exe"));
    EXPECT_EQ(read(disk() / "nk.bin"), "old kernel image");
    EXPECT_FALSE(fs::exists(disk() / "WarningBitmaps"));
    EXPECT_GE(lines_at_cancel, 1u);
    EXPECT_FALSE(quit);
}

TEST_F(InstallerAppTest, AFileThatCannotBeCopiedIsShownAndTheCopyIsNotCalledComplete) {
    drive_program("CAN_DRYER_P008");
    // A file cannot be copied over a folder, and this one is not empty, so a plain remove would
    // not clear it either. Just this one copy fails while the others go through.
    fs::create_directories(disk() / "nk.bin" / "in the way");  // a folder where the kernel goes
    make_app();
    UiScript s;
    s.then("the main window", [&] { return app->root().isVisible(); },
           [&] { click(cmd::get_program); });
    s.then("the one program", [&] { return box_says(" COPY PROGRAM FILE FROM USB FLASH DRIVE?"); },
           [&] { answer(ui::QtPrompter::kYesId); });
    s.then("the copy ended", [&] {
        ui::Dialog* d = ui::Dialog::top();
        return d && d->resource() == dlg::copy && ui::find_control(d->client(), ctl::copy_ok)->isEnabled();
    }, [&] {
        const auto lines = top_lines(ctl::copy_list);
        const auto nk = std::find(lines.begin(), lines.end(), "Installing \\Hard Disk\\nk.bin");
        ASSERT_NE(nk, lines.end());
        // The reason is expected on the line right after the file's own, so that line must exist
        // before it is read.
        ASSERT_NE(nk + 1, lines.end());
        // Compared only up to the bracket, since what follows is the reason for the failure and
        // its wording is not fixed here.
        EXPECT_EQ((nk + 1)->rfind("   NOT COPIED: CAN_DRYER_P008\\SystemFiles\\nk.bin (", 0), 0u) << *(nk + 1);
        EXPECT_EQ(std::find(lines.begin(), lines.end(),
                            "       Dryer program transfer is complete.  PRESS OK."),
                  lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "       Dryer program transfer is NOT complete: 1 not copied."),
                  lines.end());
        shot("installer_copy_failed.png");
        press(ctl::copy_ok);
    });
    s.then("closed", [] { return top_dialog() == 0; }, [] {});
    ASSERT_TRUE(s.run()) << s.waiting_for();
    // The folder in the way must be left as it was, contents included.
    EXPECT_TRUE(fs::is_directory(disk() / "nk.bin" / "in the way"));
}

TEST_F(InstallerAppTest, WithoutADriveItSearchesAndFindsOnePluggedIn) {
    make_app();
    UiScript s;
    s.then("the main window", [&] { return app->root().isVisible(); },
           [&] { click(cmd::get_program); });
    s.then("no drive", [&] { return box_says(" NO USB FLASH DRIVE FOUND"); }, [&] {
        expect_texts_fit(box(), "no drive");
        shot("installer_no_drive.png");
        answer(ui::QtPrompter::kYesId);
    });
    s.then("the search", [&] {
        ui::Dialog* d = ui::Dialog::top();
        auto* bar = d ? ui::find_control_as<QProgressBar>(d->client(), ctl::search_progress) : nullptr;
        // A value of at least 1 shows that the search is ticking and the dialog has not merely
        // opened.
        return d && d->resource() == dlg::search && bar && bar->value() >= 1;
    }, [&] {
        ui::Dialog* d = ui::Dialog::top();
        auto* bar = ui::find_control_as<QProgressBar>(d->client(), ctl::search_progress);
        EXPECT_EQ(bar->maximum(), 90);
        EXPECT_EQ(d->windowTitle().toStdString(), "Searching for USB flash drive...");
        for (const auto& [id, text] : std::vector<std::pair<int, std::string>>{
                 {ctl::search_text, "Searching... Please wait."},
                 {ctl::search_hint, "Make sure drive is plugged into display.  If not,"},
                 {ctl::search_hint2, "please insert drive and wait."},
                 {ctl::cancel_search, "CANCEL SEARCH"}})
            EXPECT_EQ(ui::control_text(d->client(), id), text);
        expect_texts_fit(d, "the search");
        shot("installer_search.png");
        // Making the usb folder is what plugs the drive in. The program lies one level down, so
        // the drive is found but has no program to offer.
        fs::create_directories(usb() / "Programs" / "CAN_DRYER_P009");  // not in the root
    });
    s.then("the drive found", [&] { return box_says(" USB FLASH CARD FOUND"); }, [&] {
        EXPECT_EQ(top_dialog(), 0) << "the search dialog has closed";
        EXPECT_EQ(box_text(),
                  "A USB flash drive was found. \n Do you wish to search for dryer program files now?");
        expect_texts_fit(box(), "drive found");
        answer(ui::QtPrompter::kYesId);
    });
    s.then("no programs in its root", [&] { return box_says(" NO PROGRAM FILES FOUND ON USB FLASH DRIVE."); }, [&] {
        expect_texts_fit(box(), "no programs");
        shot("installer_no_programs.png");
        // Nothing on the drive has changed, so Retry has to end in the same question; Cancel then
        // leaves it.
        answer(ui::QtPrompter::kRetryId);
    });
    s.then("asked again after Retry", [&] { return box_says(" NO PROGRAM FILES FOUND ON USB FLASH DRIVE."); },
           [&] { answer(ui::QtPrompter::kCancelId); });
    s.then("back at the main window", [&] { return box() == nullptr && top_dialog() == 0; }, [] {});
    ASSERT_TRUE(s.run()) << s.waiting_for();
    EXPECT_FALSE(quit);
}

TEST_F(InstallerAppTest, ASearchInVainOffersRetryAndCancelSearchEndsIt) {
    // Set before make_app, which hands it on. The search now gives up after 90 x 10 ms, about 0.9
    // seconds.
    search_tick = 10ms;
    make_app();
    UiScript s;
    int searches = 0;
    s.then("the main window", [&] { return app->root().isVisible(); },
           [&] { click(cmd::get_program); });
    s.then("no drive", [&] { return box_says(" NO USB FLASH DRIVE FOUND"); },
           [&] { answer(ui::QtPrompter::kYesId); });
    // Ninety ticks, short ones here.
    s.then("the search given up", [&] { return box_says(" COULD NOT DETECT A USB FLASH DRIVE"); }, [&] {
        ++searches;
        EXPECT_EQ(top_dialog(), dlg::search) << "the search dialog stays under the question";
        auto* bar = ui::find_control_as<QProgressBar>(ui::Dialog::top()->client(), ctl::search_progress);
        EXPECT_EQ(bar->value(), 90);
        EXPECT_EQ(box_text(),
                  "A USB flash drive cannot be found.\n Some large flash drives can take in excess of "
                  "90 seconds to detect. \n\n Press RETRY if you suspect this is the problem.");
        expect_texts_fit(box(), "gave up");
        shot("installer_search_gave_up.png");
        answer(ui::QtPrompter::kRetryId);
    });
    // Retry must start from the beginning: the bar, full at 90 a moment ago, has to be below it
    // again with the box gone. The step has one short search to press Cancel in, before the box
    // would return.
    s.then("a new search", [&] {
        auto* d = ui::Dialog::top();
        auto* bar = d ? ui::find_control_as<QProgressBar>(d->client(), ctl::search_progress) : nullptr;
        return box() == nullptr && bar && bar->value() < 90 && app->drive_search().searching();
    }, [&] { press(ctl::cancel_search); });
    s.then("back at the main window", [] { return top_dialog() == 0; }, [&] {
        EXPECT_FALSE(app->drive_search().searching());
    });
    ASSERT_TRUE(s.run(300s)) << s.waiting_for();
    EXPECT_EQ(searches, 1);
}

TEST_F(InstallerAppTest, AboutShowsTheVersionAndFileExitEnds) {
    make_app();
    UiScript s;
    s.then("the main window", [&] { return app->root().isVisible(); },
           [&] { EXPECT_TRUE(app->command_bar().choose(cmd::help_about)); });
    s.then("the about dialog", [] { return top_dialog() == dlg::about; }, [&] {
        ui::Dialog* d = ui::Dialog::top();
        EXPECT_EQ(d->windowTitle().toStdString(), "About CopyOrvaneFiles");
        EXPECT_EQ(ui::control_text(d->client(), ctl::about_text), "Copy Dryer Files Ver 0.02");
        expect_texts_fit(d, "about");
        shot("installer_about.png");
        press(ctl::about_cancel);
    });
    // The dialog is opened twice so that both of its buttons are shown to close it.
    s.then("closed by Cancel", [] { return top_dialog() == 0; },
           [&] { EXPECT_TRUE(app->command_bar().choose(cmd::help_about)); });
    s.then("the about dialog again", [] { return top_dialog() == dlg::about; },
           [&] { press(ctl::about_ok); });
    s.then("closed by OK", [] { return top_dialog() == 0; },
           [&] { EXPECT_TRUE(app->command_bar().choose(cmd::file_exit)); });
    ASSERT_TRUE(s.run()) << s.waiting_for();
    EXPECT_TRUE(quit);
}

TEST_F(InstallerAppTest, TheSampleFolderCopiesWithEveryLineShown) {
    fs::create_directories(usb());
    // The sample is copied to the drive's folder, so the manual added below does not touch the
    // sample itself. The usb folder is made first because fs::copy does not create missing
    // parents.
    fs::copy(fs::path(INSTALLER_SAMPLE_DIR) / "CAN_DRYER_P005", usb() / "CAN_DRYER_P005",
             fs::copy_options::recursive);
    // A manual with a long name: its line wraps and is still shown whole.
    write(usb() / "CAN_DRYER_P005" / "Manuals" /
              "Continuous flow tower dryer operation and maintenance manual, 2024 edition.pdf",
          "%PDF");
    make_app();
    UiScript s;
    s.then("the main window", [&] { return app->root().isVisible(); },
           [&] { click(cmd::get_program); });
    s.then("the one program", [&] { return box_says(" COPY PROGRAM FILE FROM USB FLASH DRIVE?"); },
           [&] { answer(ui::QtPrompter::kYesId); });
    s.then("the copy finished", [&] {
        ui::Dialog* d = ui::Dialog::top();
        return d && d->resource() == dlg::copy && ui::find_control(d->client(), ctl::copy_ok)->isEnabled();
    }, [&] {
        ui::Dialog* d = ui::Dialog::top();
        auto* list = ui::find_control_as<QListWidget>(d->client(), ctl::copy_list);
        const auto lines = top_lines(ctl::copy_list);
        // 25 lines in all. A change to the sample folder or to the manual added above can change
        // this sum.
        EXPECT_EQ(lines.size(), 11u + 4u + 3u + 3u + 4u);
        for (int i = 0; i < list->count(); ++i) {
            const QRect r = list->visualItemRect(list->item(i));
            // A line too long for the list must wrap within the viewport and not run past its
            // right edge.
            EXPECT_LE(r.right(), list->viewport()->width()) << list->item(i)->text().toStdString();
        }
        // The list stands at its last line when a copy ends; the picture is meant to show the
        // first ones.
        list->scrollToTop();
        shot("installer_copy_sample.png");
        press(ctl::copy_ok);
    });
    s.then("closed", [] { return top_dialog() == 0; }, [] {});
    ASSERT_TRUE(s.run()) << s.waiting_for();
    for (const char* f : {"DI.HEX", "FH.HEX", "MI.HEX", "MC.HEX", "Dryer.exe", "OrvaneDryer.exe",
                          "Kestrun.exe", "BootLoader.exe"})
        EXPECT_TRUE(fs::is_regular_file(disk() / "CAN_DRYER_P005" / f)) << f;
    // These two belong to the disk's root, the files above to the program's own folder.
    EXPECT_TRUE(fs::is_regular_file(disk() / "WarningBitmaps" / "NID_02_WARNING_ID_05.txt"));
    EXPECT_TRUE(fs::is_regular_file(disk() / "config.sys"));
}

}  // namespace
}  // namespace orvane::installer
