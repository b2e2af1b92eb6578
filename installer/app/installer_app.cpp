/*
 * Runs the panel's installer window: its buttons and menu items all arrive at one command handler,
 * which starts a program, leaves for the desktop or begins looking for a program to copy. That
 * search either waits for a drive, offers a list or goes straight to the copy. Dialogs run modally
 * on the GUI thread while a separate thread does the copying and sends its lines back as queued
 * calls carrying a run number. Starting a program or leaving ends in one shutdown step, after
 * which further commands are ignored.
 */
#include "installer/app/installer_app.h"

#include <QProgressBar>
#include <algorithm>
#include <cstdio>

#include "installer/logic/clean_up.h"
#include "installer/logic/texts.h"
#include "installer/resources/installer_catalogue.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_box.h"
#include "platform/ui/qt_prompter.h"

namespace orvane::installer {
namespace {

struct MainButton {
    int id;
    const char* text;
    ui::Point at;
    int normal;
    int pressed;
};
// Each button is 60 pixels high, so the last three, at 200, 275 and 350, stand 15 apart, while
// START DRYER ends at 135 and is set off by 65.
constexpr MainButton kButtons[] = {
    {cmd::start_dryer, "START DRYER", {350, 75}, bmp::start, bmp::start_pressed},
    {cmd::install, "Install Dryer Software", {350, 200}, bmp::install, bmp::install_pressed},
    {cmd::get_program, "Get Program From USB Flash", {350, 275}, bmp::get_program,
     bmp::get_program_pressed},
    {cmd::exit_to_windows, "Exit To Windows", {350, 350}, bmp::exit, bmp::exit_pressed},
};
constexpr ui::Size kButtonSize{250, 60};
constexpr ui::Point kPictureAt{0, 40};

// The copy list's font: the lines of the usual names fit on one row, longer ones wrap.
constexpr ui::Font kCopyListFont{13, 400};
constexpr ui::Font kProgramListFont{18, 400};

// The copy dialog opens 20 pixels right of the centre, never off the left edge.
ui::Point copy_dialog_place(const ui::DialogTemplate& t) {
    // The template gives only the client area, so the frame on both sides, and the caption for the
    // height, are added before centring.
    const int width = t.client_size.width + 2 * ui::ScreenWindow::kFrame;
    const int height =
        t.client_size.height + ui::ScreenWindow::kCaptionHeight + 2 * ui::ScreenWindow::kFrame;
    // The shift is added before the clamp: a dialog 40 pixels wider than the surface gives -20 +
    // 20 = 0, and a wider one is held at 0.
    return {std::max(0, (ui::RootSurface::kWidth - width) / 2 + 20),
            std::max(0, (ui::RootSurface::kHeight - height) / 2)};
}

}  // namespace

// The job's output for one run: each line goes to the GUI thread as a queued call, tagged with
// the run, and is shown only if the copy dialog still shows that run.
class InstallerApp::RunOutput : public CopyOutput {
public:
    RunOutput(InstallerApp& app, std::uint64_t run) : app_(app), run_(run) {}
    // Called on the copy thread. The queued call owns its copy of the line and run number, because
    // this object lasts only as long as the job's run and may be gone when the GUI thread gets to
    // it.
    void add_line(std::string line) override {
        app_.poster_.post([&app = app_, run = run_, line = std::move(line)] { app.copy_line(run, line); });
    }
    // The result flag is not passed on: OK becomes available however the run ended.
    void finished(bool) override {
        app_.poster_.post([&app = app_, run = run_] { app.copy_finished(run); });
    }
    void report(std::string line) override { app_.report(line); }

private:
    InstallerApp& app_;
    std::uint64_t run_;
};

// Initialisation follows the order of the members in the class. The prompter made here needs the
// root surface, and the prompter reference needs that object to exist already. Services passed in
// are held by reference and not owned, so they must outlive this object.
InstallerApp::InstallerApp(const InstallerOptions& options, InstallerServices services)
    : options_(options),
      disk_(options.disk_root, options.usb_root),
      processes_(disk_, options.shell),
      own_prompter_(services.prompter ? nullptr : std::make_unique<ui::QtPrompter>(root_)),
      prompter_(services.prompter ? *services.prompter : *own_prompter_),
      free_space_(services.free_space ? *services.free_space : system_free_space_),
      job_(disk_, services.copier ? *services.copier : plain_copier_, services.pause),
      search_tick_(services.search_tick),
      main_window_(new ui::ScreenWindow(
          root_, ui::WindowLayout{"COPYORVANEFILES", "Copy Dryer Files", false, {0, 0, 640, 480},
                                ui::colors::white, false})),
      command_bar_(new ui::CommandBar(main_window_->client(),
                                      {{"File", {{"Exit", cmd::file_exit}}},
                                       {"Help", {{"About", cmd::help_about}}}})),
      copy_thread_([this](const std::string& program, std::uint64_t run, const StopToken& stop) {
          // One output object per run, so each line carries the number of the run that produced
          // it.
          RunOutput out(*this, run);
          job_.run(program, stop, out);
      }) {
    if (const QImage* icon = ui::catalogue().bitmap(bmp::icon))
        root_.setWindowIcon(QPixmap::fromImage(*icon));
    root_.setWindowTitle("Copy Dryer Files");
    for (const MainButton& b : kButtons) {
        ui::ControlTemplate t;
        t.type = ui::ControlType::bitmap_button;
        t.id = b.id;
        t.text = b.text;
        t.rect = {b.at.x, b.at.y, kButtonSize.width, kButtonSize.height};
        t.bitmap_normal = b.normal;
        t.bitmap_pressed = b.pressed;
        ui::create_control(main_window_->client(), t);
    }
    main_window_->on_paint = [this](ui::Canvas& c) { paint(c); };
    main_window_->on_command = [this](int id) { command(id); };
    main_window_->set_shown(true);
    // The timer runs from here until the end, not just during a search; ticks outside one come
    // back as idle and do nothing.
    timers_.start(kSearchTimerId, search_tick_, [this] { search_tick(); });
}

InstallerApp::~InstallerApp() {
    timers_.stop(kSearchTimerId);
}

void InstallerApp::paint(ui::Canvas& c) {
    c.bitmap(bmp::picture, kPictureAt);
}

void InstallerApp::command(int id) {
    // Commands that still arrive after the shutdown must not start a second program or open a
    // dialog.
    if (ended_) return;
    switch (id) {
        case cmd::start_dryer:
            start_program("\\Hard Disk\\Kestrun.exe", text::kKestrunFailed, text::kKestrunFailedCaption);
            break;
        case cmd::install:
            start_program("\\Hard Disk\\BootLoader.exe", text::kBootLoaderFailed,
                          text::kBootLoaderFailedCaption);
            break;
        case cmd::get_program: program_search(); break;
        case cmd::exit_to_windows: exit_to_windows(); break;
        case cmd::file_exit: end(); break;
        case cmd::help_about: about(); break;
        default: break;
    }
}

void InstallerApp::program_search() {
    // The namespace is needed: the bare name would find this member function instead of the free
    // one.
    const SearchDecision d = installer::program_search(disk_, prompter_);
    switch (d.next) {
        case SearchDecision::Next::nothing: break;
        case SearchDecision::Next::search_for_drive: search_for_drive(); break;
        case SearchDecision::Next::copy: copy_program(d.program); break;
        case SearchDecision::Next::choose_from_list: choose_from_list(d.programs); break;
    }
}

// The dialog's result carries the outcome: 1 when the timer found the drive, 0 for cancel or
// giving up, and no result counts as 0. Only after 1 is the user asked whether to go on, and a yes
// begins the whole program search again, which may lead back here.
void InstallerApp::search_for_drive() {
    drive_search_.begin();
    ui::DialogHandler h;
    h.init = [this](ui::Dialog& d) {
        search_dialog_ = &d;
        if (auto* bar = ui::find_control_as<QProgressBar>(d.client(), ctl::search_progress)) {
            bar->setRange(0, DriveSearch::kTicks);
            bar->setValue(0);
        }
    };
    h.command = [this](ui::Dialog& d, int id) {
        if (id != ctl::cancel_search) return;
        drive_search_.end();
        d.end(0);
    };
    const auto found = ui::Dialog::run(root_, dlg::search, h);
    search_dialog_ = nullptr;
    // Ends the search however the dialog closed, so that later ticks do not go on looking.
    drive_search_.end();
    if (found.value_or(0) != 1) return;
    if (prompter_.ask(text::kDriveFound, text::kDriveFoundCaption, ui::Buttons::yes_no,
                      ui::Icon::question) == ui::Answer::yes)
        program_search();
}

// Advances the drive search by one timer tick and shows the outcome in the dialog opened by
// search_for_drive(). It closes that dialog with a result and leaves the next step to the code
// waiting there.
void InstallerApp::search_tick() {
    auto progress = [this](int value) {
        // The dialog pointer is null before the dialog's init and after it has closed.
        if (!search_dialog_) return;
        if (auto* bar = ui::find_control_as<QProgressBar>(search_dialog_->client(), ctl::search_progress))
            bar->setValue(value);
    };
    switch (drive_search_.tick(disk_)) {
        case DriveSearch::Tick::idle: break;
        case DriveSearch::Tick::waiting: progress(drive_search_.seconds()); break;
        case DriveSearch::Tick::found:
            progress(drive_search_.seconds());
            if (search_dialog_) search_dialog_->end(1);
            break;
        case DriveSearch::Tick::gave_up:
            if (prompter_.ask(text::kGaveUp, text::kGaveUpCaption, ui::Buttons::retry_cancel,
                              ui::Icon::exclamation) == ui::Answer::retry) {
                // A retry keeps the same dialog open and starts both the count and the bar from
                // zero again.
                drive_search_.begin();
                progress(0);
            } else if (search_dialog_) {
                search_dialog_->end(0);
            }
            break;
    }
}

// Rows and programs share the same order, and the last entry is the one the newest button selects
// and the dialog opens on. With three programs it opens on row 2; up moves to row 1, and down on
// row 2 stays put. The local variables may be captured by reference because the dialog runs to its
// end inside this call.
void InstallerApp::choose_from_list(const std::vector<std::string>& programs) {
    std::string selected;
    ui::DialogHandler h;
    h.init = [&](ui::Dialog& d) {
        ui::set_list_font(d.client(), ctl::program_list, kProgramListFont);
        for (const std::string& name : programs) ui::list_add(d.client(), ctl::program_list, name);
        if (programs.empty()) return;
        ui::list_select(d.client(), ctl::program_list, static_cast<int>(programs.size()) - 1);
        selected = programs.back();
    };
    h.command = [&](ui::Dialog& d, int id) {
        const int last = static_cast<int>(programs.size()) - 1;
        const int row = ui::list_selected(d.client(), ctl::program_list);
        int to = row;
        if (id == ctl::newest) to = last;
        if (id == ctl::up && row > 0) to = row - 1;
        if (id == ctl::down && row < last) to = row + 1;
        // With an empty list the last row is -1, so the check for zero keeps the newest button
        // from indexing the vector.
        if (to != row && to >= 0) {
            ui::list_select(d.client(), ctl::program_list, to);
            selected = programs[static_cast<std::size_t>(to)];
        }
        if (id == ctl::copy_to_dryer) {
            if (row < 0) return;  // nothing listed, nothing to copy
            selected = programs[static_cast<std::size_t>(row)];
            // Blocks until the copy dialog has closed, with the list dialog still open meanwhile.
            copy_program(selected);
            d.end(1);  // closes together with the copy dialog
        }
        if (id == ctl::list_cancel) d.end(0);
    };
    ui::Dialog::run(root_, dlg::program_list, h);
}

// Cleans up old programs first, then starts the copy and shows its dialog. The lines and the done
// flag are reset before the thread starts, so nothing of an earlier run shows. Output that reaches
// the GUI thread before the dialog is ready is kept in the members, and init fills the list and
// sets the OK button from them.
void InstallerApp::copy_program(const std::string& program) {
    clean_up_old_programs(disk_, prompter_, free_space_, [this](std::string line) { report(line); });
    // The clean-up can put questions to the user, so the program may have been ended by the time
    // it returns.
    if (ended_) return;
    copy_lines_.clear();
    copy_done_ = false;
    shown_run_ = copy_thread_.start(program);

    const ui::DialogTemplate* t = ui::find_dialog_template(dlg::copy);
    if (t == nullptr) return;
    ui::DialogHandler h;
    h.init = [this](ui::Dialog& d) {
        copy_dialog_ = &d;
        ui::set_list_font(d.client(), ctl::copy_list, kCopyListFont);
        ui::set_list_wrap(d.client(), ctl::copy_list, true);
        for (const std::string& line : copy_lines_) ui::list_add(d.client(), ctl::copy_list, line);
        ui::enable_control(d.client(), ctl::copy_ok, copy_done_);
    };
    // The program name is captured by value, so the handler does not depend on the caller's
    // string.
    h.command = [this, program](ui::Dialog& d, int id) {
        if (id == ctl::copy_ok) d.end(1);
        if (id != ctl::copy_cancel) return;
        // Nothing more is copied once the job has let go, so the folder stays gone.
        copy_thread_.stop_and_wait();
        std::string why;
        // A folder that cannot be deleted is only reported; the dialog closes all the same.
        if (!delete_program_folder(disk_, program, &why))
            report("cannot delete \\Hard Disk\\" + program + " after CANCEL: " + why);
        d.end(0);
    };
    ui::Dialog::run(root_, *t, h, copy_dialog_place(*t));
    copy_dialog_ = nullptr;
    // From here on, calls still queued for this run no longer match and are dropped.
    shown_run_ = 0;
}

void InstallerApp::copy_line(std::uint64_t run, const std::string& line) {
    if (run != shown_run_) return;
    // Stored before the dialog is looked at, so a line that comes too early is not lost. It also
    // keeps the list's row numbers equal to the indexes here, which the selection below relies on.
    copy_lines_.push_back(line);
    if (!copy_dialog_) return;
    ui::list_add(copy_dialog_->client(), ctl::copy_list, line);
    ui::list_select(copy_dialog_->client(), ctl::copy_list,
                    static_cast<int>(copy_lines_.size()) - 1);
}

void InstallerApp::copy_finished(std::uint64_t run) {
    if (run != shown_run_) return;
    // Set even without a dialog: its init reads the flag to decide whether OK starts enabled.
    copy_done_ = true;
    if (copy_dialog_) ui::enable_control(copy_dialog_->client(), ctl::copy_ok, true);
}

// Ends the installer whether or not the program started; a failure is first logged with the mapped
// path and shown in a message box. This differs from exit_to_windows(), which stays open on
// failure.
void InstallerApp::start_program(const char* device_path, std::string_view text,
                                 std::string_view caption) {
    if (!processes_.start(device_path, "")) {
        const auto path = disk_.map(device_path);
        // A device path that maps to nothing is logged as "?".
        report(std::string("cannot start ") + device_path + " (" +
               (path ? path->string() : std::string("?")) + ")");
        prompter_.ask(text, caption, ui::Buttons::ok, ui::Icon::none);
    }
    end();
}

void InstallerApp::exit_to_windows() {
    if (prompter_.ask(text::kExit, text::kExitCaption, ui::Buttons::yes_no,
                      ui::Icon::exclamation) != ui::Answer::yes)
        return;
    std::string why;
    if (!processes_.start("\\windows\\explorer.exe", "\\hard disk\\", &why)) {
        // No desktop on this panel: say why and stay, so that START DRYER is still at hand.
        report("cannot start the desktop's opener " + options_.shell + ": " + why);
        prompter_.ask(text::no_desktop(why), text::kExplorerFailedCaption, ui::Buttons::ok,
                      ui::Icon::exclamation);
        return;
    }
    end();
}

void InstallerApp::about() {
    ui::DialogHandler h;
    h.paint = [](ui::Dialog&, ui::Canvas& c) { c.bitmap(bmp::icon, {14, 16}); };
    h.command = [](ui::Dialog& d, int id) {
        if (id == ctl::about_ok || id == ctl::about_cancel) d.end(id);
    };
    ui::Dialog::run(root_, dlg::about, h);
}

// The flag is set before anything else, so a second call, even one made from within on_quit,
// returns at once. The callback comes last, when the timer and the search have stopped and the
// window is hidden.
void InstallerApp::end() {
    if (ended_) return;
    ended_ = true;
    timers_.stop(kSearchTimerId);
    drive_search_.end();
    main_window_->set_shown(false);
    if (on_quit) on_quit();
}

// Uses no member, as the copy thread calls it directly through RunOutput. The precision in the
// format is needed because a string_view need not end in a null character.
void InstallerApp::report(std::string_view line) const {
    std::fprintf(stderr, "CopyOrvaneFiles: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace orvane::installer
