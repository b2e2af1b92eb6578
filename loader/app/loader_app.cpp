/*
 * Connects the bootloader's window, dialogs, serial port and timer to a Loader, which does the
 * work and answers through the LoaderScreens callbacks. start() opens the port, starts the tick
 * and then blocks in the splash dialog; the other dialogs block in the same way while ticks go on
 * arriving in their nested loops. The splash, scan and upload dialogs leave a pointer behind for
 * the callbacks, which do nothing while that pointer is null. exit_to_dryer ends the run by giving
 * up the port and starting the dryer program.
 */
#include "loader/app/loader_app.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "loader/resources/loader_catalogue.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_box.h"
#include "platform/ui/qt_prompter.h"

namespace orvane::loader {
namespace {

using ui::Rect;

// The lists show their lines in this font; the scan report's widest line (107 characters)
// fits the scan list at this size.
constexpr ui::Font kListFont{13, 400};
// The main window's explanatory texts.
constexpr ui::Font kTextFont{15, 400};
// The buttons end at x = 15 + 200 = 215, which leaves 10 pixels before the text.
constexpr int kTextLeft = 225;
constexpr int kTextRight = 630;  // inside the panels
// The folder name starts at 225 + 150 = 375, so the arrow text before it has to be narrower than
// 150 pixels.
constexpr int kFolderOffset = 150;

constexpr ui::Color kGreen{20, 220, 20};
constexpr ui::Color kYellow{255, 255, 0};
constexpr ui::Color kBlue{50, 50, 220};
constexpr ui::Color kRed{255, 25, 50};

// The enabled flag is just the state at start-up; refresh_buttons later sets the two middle
// buttons.
struct MainButton {
    int id;
    const char* text;
    ui::Point at;
    bool enabled;
};
// Rows are 125 pixels apart, which puts each 50 pixel high button inside its coloured panel in
// paint().
constexpr MainButton kButtons[] = {
    {cmd::scan_network, "SCAN NETWORK", {15, 25}, true},
    {cmd::select_program, "SELECT PROGRAM", {15, 150}, false},
    {cmd::start_upload, "START UPLOAD", {15, 275}, false},
    {cmd::exit_to_dryer, "EXIT TO DRYER", {15, 400}, true},
};

constexpr std::chrono::milliseconds kHandOffPause{2500};

void text(ui::Canvas& c, std::string_view s, int x, int top, int bottom) {
    c.text(s, Rect::from_corners(x, top, kTextRight, bottom), kTextFont, ui::colors::black,
           ui::align_left | ui::align_vcenter | ui::align_single_line);
}

}  // namespace

// Member order matters here: the root surface exists before the prompter built on it, and the
// prompter reference is bound after the object it may refer to. A prompter passed in stays the
// caller's.
LoaderApp::LoaderApp(const LoaderOptions& options, ui::Prompter* prompter)
    : options_(options),
      // The loader never reaches the USB flash drive; its root is a folder that is never made.
      disk_(options.disk_root, options.disk_root + "/.no-usb-drive"),
      processes_(disk_),
      own_prompter_(prompter ? nullptr : std::make_unique<ui::QtPrompter>(root_)),
      prompter_(prompter ? *prompter : *own_prompter_),
      main_window_(new ui::ScreenWindow(
          root_, ui::WindowLayout{"BOOTLOADER", "Bootloader", false, {0, 0, 640, 480},
                                ui::colors::white, false})),
      loader_(port_, *this, disk_) {
    // The icon is optional: when the catalogue has no such bitmap, the window is left without it.
    if (const QImage* icon = ui::catalogue().bitmap(kIconBitmap))
        root_.setWindowIcon(QPixmap::fromImage(*icon));
    root_.setWindowTitle("Bootloader");
    for (const MainButton& b : kButtons) {
        ui::ControlTemplate t;
        t.type = ui::ControlType::push_button;
        t.id = b.id;
        t.text = b.text;
        // Position and size, unlike the corner pairs used in paint().
        t.rect = {b.at.x, b.at.y, 200, 50};
        t.disabled = !b.enabled;
        ui::create_control(main_window_->client(), t)->show();
    }
    // Both handlers are in place before the window is shown, so the first paint already finds its
    // function.
    main_window_->on_paint = [this](ui::Canvas& c) { paint(c); };
    main_window_->on_command = [this](int id) { command(id); };
    main_window_->set_shown(true);
    loader_.set_startup_word(options_.word);
}

LoaderApp::~LoaderApp() {
    // The tick's callback captures this object, so it is stopped before the members go away.
    timers_.stop(kTickTimerId);
}

void LoaderApp::start() {
    // A port that fails to open is reported but does not end the start-up, so the exit button
    // stays usable.
    if (!serial_.open(options_.port)) {
        report("cannot open the serial port " + options_.port);
        prompter_.ask("COULD NOT OPEN SERIAL PORT", "", ui::Buttons::ok, ui::Icon::none);
    }
    // The tick starts before the splash because Dialog::run blocks; otherwise the loader would get
    // no ticks while the splash is up.
    timers_.start(kTickTimerId, kTickPeriod, [this] { loader_.tick(); });
    ui::DialogHandler splash;
    // This pointer is what close_splash uses to end the dialog.
    splash.init = [this](ui::Dialog& d) { splash_ = &d; };
    splash.paint = [](ui::Dialog&, ui::Canvas& c) { c.bitmap(kSplashBitmap, {110, 72}); };
    ui::Dialog::run(root_, dlg::splash, splash);
    // A hand-off can happen inside the splash's nested loop, and then no scan dialog may open on
    // top of it.
    if (ended_) return;
    if (loader_.startup_scan_requested()) command(cmd::scan_network);
}

void LoaderApp::paint(ui::Canvas& c) {
    c.fill_rect({0, 0, 640, 480}, ui::colors::white);
    c.fill_rect(Rect::from_corners(10, 5, 630, 105), kGreen);
    text(c, "Scan the network for all nodes present.", kTextLeft, 30, 55);
    text(c, "This will also report address conflicts for Fan/Heaters.", kTextLeft, 55, 80);

    c.fill_rect(Rect::from_corners(10, 125, 630, 225), kYellow);
    text(c, "Select program to upload.", kTextLeft, 155, 180);
    // With a program selected, two texts share this row, at x = 225 and x = 375; otherwise one
    // text fills it.
    if (loader_.program_selected()) {
        text(c, "PROGRAM TO UPLOAD -->", kTextLeft, 180, 205);
        text(c, loader_.program_folder(), kTextLeft + kFolderOffset, 180, 205);
    } else {
        text(c, "Must select PROGRAM prior to upload.", kTextLeft, 180, 205);
    }

    c.fill_rect(Rect::from_corners(10, 248, 630, 348), kBlue);
    text(c, "Start uploading new program to dryer.", kTextLeft, 280, 305);
    text(c, "Once started this cannot be cancelled!", kTextLeft, 305, 330);

    c.fill_rect(Rect::from_corners(10, 373, 630, 470), kRed);
    text(c, "Exit Bootloader and Start Dryer.", kTextLeft, 405, 430);

    // The separators lie in the gaps between panels, for example 112 between the edges at 105 and
    // 125.
    for (int y : {112, 237, 362}) c.line({10, y}, {630, y}, 2, ui::colors::black);
}

// Brings the two middle buttons into line with the current state. The repaint is needed because
// the yellow panel's text also depends on the selection.
void LoaderApp::refresh_buttons() {
    ui::enable_control(main_window_->client(), cmd::select_program, select_enabled_);
    ui::enable_control(main_window_->client(), cmd::start_upload, loader_.program_selected());
    main_window_->request_repaint();
}

// Ids are dispatched without a look at the button's enabled state, and unknown ids are ignored.
void LoaderApp::command(int id) {
    switch (id) {
        case cmd::scan_network: scan_network(); break;
        case cmd::select_program: select_program(); break;
        case cmd::start_upload: start_upload(); break;
        case cmd::exit_to_dryer: exit_to_dryer(); break;
        default: break;
    }
}

void LoaderApp::scan_network() {
    // Opening the scan is enough to unlock program selection; neither a finished scan nor a found
    // board is required.
    select_enabled_ = true;
    refresh_buttons();
    ui::DialogHandler h;
    h.init = [this](ui::Dialog& d) {
        // The pointer is set before open_scan_dialog, so that lines the loader adds during that
        // call find their list.
        scan_dialog_ = &d;
        ui::set_list_font(d.client(), ctl::scan_list, kListFont);
        loader_.open_scan_dialog();
    };
    h.command = [this](ui::Dialog& d, int id) {
        if (id == ctl::scan_again) loader_.start_scan();
        if (id == ctl::scan_exit) d.end(0);
    };
    ui::Dialog::run(root_, dlg::scan, h);
    // From here on, lines meant for the scan list are dropped.
    scan_dialog_ = nullptr;
}

// The handlers capture the local folder list by reference, which works because run() returns only
// after the dialog has ended.
void LoaderApp::select_program() {
    std::vector<std::string> folders;
    ui::DialogHandler h;
    h.init = [&](ui::Dialog& d) {
        folders = list_program_folders(disk_);
        ui::set_list_font(d.client(), ctl::folder_list, {16, 400});
        int selected = 0;
        for (std::size_t i = 0; i < folders.size(); ++i) {
            ui::list_add(d.client(), ctl::folder_list, folders[i]);
            // Reopening the dialog puts the selection on the folder chosen before, or on the first
            // row if there is none.
            if (folders[i] == loader_.program_folder()) selected = static_cast<int>(i);
        }
        ui::list_select(d.client(), ctl::folder_list, selected);
    };
    h.command = [&](ui::Dialog& d, int id) {
        const int row = ui::list_selected(d.client(), ctl::folder_list);
        if (id == ctl::move_up && row > 0) ui::list_select(d.client(), ctl::folder_list, row - 1);
        if (id == ctl::move_down) ui::list_select(d.client(), ctl::folder_list, row + 1);
        if (id != ctl::accept_exit) return;
        // The negative test comes first, so the cast sees only rows from zero up.
        if (row < 0 || static_cast<std::size_t>(row) >= folders.size()) {
            // Nothing to accept: the main window keeps asking for a program.
            report("no program folder CAN_DRYER_P??? in " + options_.disk_root);
            d.end(0);
            return;
        }
        const std::string& name = folders[static_cast<std::size_t>(row)];
        loader_.select_program(name, list_program_files(disk_, name));
        d.end(1);
    };
    ui::Dialog::run(root_, dlg::select_program, h);
    refresh_buttons();
}

void LoaderApp::start_upload() {
    if (!loader_.program_selected()) return;
    // The firmware files as they are on the disk now.
    const std::string folder = loader_.program_folder();
    // Selecting the same folder again rereads its files, so changes made since the selection count
    // for the warning and the upload.
    loader_.select_program(folder, list_program_files(disk_, folder));
    const std::vector<std::string> missing = loader_.missing_file_lines();
    // The warning only informs: once it closes, the upload dialog opens in any case.
    if (!missing.empty()) {
        ui::DialogHandler h;
        h.init = [&](ui::Dialog& d) {
            ui::set_list_font(d.client(), ctl::warning_list, kListFont);
            for (const std::string& line : missing) ui::list_add(d.client(), ctl::warning_list, line);
        };
        h.command = [](ui::Dialog& d, int id) {
            if (id == ctl::warning_ok) d.end(0);
        };
        ui::Dialog::run(root_, dlg::warning, h);
    }
    run_upload_dialog();
}

// Opening this dialog sends nothing by itself; the upload begins with its own start button.
void LoaderApp::run_upload_dialog() {
    ui::DialogHandler h;
    h.init = [this](ui::Dialog& d) {
        upload_dialog_ = &d;
        ui::set_list_font(d.client(), ctl::upload_log, kListFont);
        ui::set_list_font(d.client(), ctl::board_list, {14, 400});
        // Rows follow the loader's board order, because highlight_board_row selects by row number.
        for (const std::string& name : loader_.boards_to_program())
            ui::list_add(d.client(), ctl::board_list, name);
    };
    h.command = [this](ui::Dialog& d, int id) {
        if (id == ctl::start_upload) {
            // Disabled before the call so that a second press cannot start another upload, and
            // enabled again if the loader refuses.
            ui::enable_control(d.client(), ctl::start_upload, false);
            if (!loader_.start_upload()) ui::enable_control(d.client(), ctl::start_upload, true);
        } else if (id == ctl::upload_exit) {
            ui::enable_control(d.client(), ctl::start_upload, true);
            // The loader stops while the dialog still exists, so its last lines can still be
            // shown.
            loader_.stop_upload();
            d.end(0);
        }
    };
    ui::Dialog::run(root_, dlg::upload, h);
    upload_dialog_ = nullptr;
}

// The tick stops before the port closes, so the loader is not driven on a closed line. The port is
// closed before the dryer program starts, since that program opens it itself. The pause blocks
// this thread, so the window does not react for 2.5 seconds.
void LoaderApp::exit_to_dryer() {
    timers_.stop(kTickTimerId);
    serial_.close();
    // The Display I/O board settles before the dryer program opens the line again.
    std::this_thread::sleep_for(kHandOffPause);
    // A failed start is logged and shown, but the bootloader still ends afterwards.
    if (!processes_.start("\\Hard Disk\\Kestrun.exe", "")) {
        const auto path = disk_.map("\\Hard Disk\\Kestrun.exe");
        report("cannot start \\Hard Disk\\Kestrun.exe (" + (path ? path->string() : "?") + ")");
        prompter_.ask("Make sure Kestrun.exe file is properly installed in directory \"Hard Disk\".",
                      " Could not execute Dryer Program!       ", ui::Buttons::ok, ui::Icon::none);
    }
    ended_ = true;
    main_window_->set_shown(false);
    // Calling an empty std::function would throw, so a missing handler is skipped.
    if (on_quit) on_quit();
}

// Returns null when the dialog is not open; the callbacks below then drop their line.
ui::Dialog* LoaderApp::list_dialog(LogList list) const {
    return list == LogList::scan ? scan_dialog_.data() : upload_dialog_.data();
}

void LoaderApp::add_line(LogList list, std::string_view line) {
    if (ui::Dialog* d = list_dialog(list))
        ui::list_add(d->client(), list == LogList::scan ? ctl::scan_list : ctl::upload_log, line);
}

void LoaderApp::replace_last_line(LogList list, std::string_view line) {
    if (ui::Dialog* d = list_dialog(list))
        ui::list_replace_last(d->client(), list == LogList::scan ? ctl::scan_list : ctl::upload_log,
                              line);
}

void LoaderApp::clear_list(LogList list) {
    if (ui::Dialog* d = list_dialog(list))
        ui::list_clear(d->client(), list == LogList::scan ? ctl::scan_list : ctl::upload_log);
}

void LoaderApp::highlight_board_row(int row) {
    if (upload_dialog_) ui::list_select(upload_dialog_->client(), ctl::board_list, row);
}

void LoaderApp::close_upload_dialog() {
    // Ending the dialog here lets the run() call in run_upload_dialog return.
    if (upload_dialog_) upload_dialog_->end(0);
}

void LoaderApp::close_splash() {
    if (splash_) splash_->end(1);
}

void LoaderApp::message_box(std::string_view text, std::string_view caption) {
    prompter_.ask(text, caption, ui::Buttons::ok, ui::Icon::none);
}

void LoaderApp::report(std::string_view line) {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "BootLoader: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace orvane::loader
