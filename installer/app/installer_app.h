#pragma once

#include <QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installer/app/options.h"
#include "installer/logic/copy_job.h"
#include "installer/logic/copy_thread.h"
#include "installer/logic/free_space.h"
#include "installer/logic/program_search.h"
#include "platform/core/disk.h"
#include "platform/core/processes.h"
#include "platform/ui/command_bar.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gui_thread.h"
#include "platform/ui/prompter.h"
#include "platform/ui/screen_window.h"

namespace orvane::installer {

// Main window commands: the four buttons and the menu items.
namespace cmd {
inline constexpr int install = 8000;
inline constexpr int exit_to_windows = 8001;
inline constexpr int get_program = 8002;
inline constexpr int start_dryer = 8003;
inline constexpr int file_exit = 40002;
inline constexpr int help_about = 40003;
}  // namespace cmd

inline constexpr int kSearchTimerId = 8004;
inline constexpr std::chrono::milliseconds kSearchTick{1000};

// What a test may put in place of the real thing; null means the real one.
struct InstallerServices {
    ui::Prompter* prompter = nullptr;             // the panel's message boxes
    const FreeSpaceSource* free_space = nullptr;  // the operating system's figure
    const FileCopier* copier = nullptr;           // files copied as they are
    std::chrono::milliseconds pause = CopyJob::kPause;
    std::chrono::milliseconds search_tick = kSearchTick;  // the drive search's timer
};

// The running CopyOrvaneFiles: its main window with the command bar and the four buttons, the
// search for the drive, the program list, the copy dialog fed by the copy thread, the clean-up
// questions and the programs it starts.
class InstallerApp {
public:
    explicit InstallerApp(const InstallerOptions& options, InstallerServices services = {});
    ~InstallerApp();
    InstallerApp(const InstallerApp&) = delete;
    InstallerApp& operator=(const InstallerApp&) = delete;

    // Called once the main window is gone: the program ends.
    std::function<void()> on_quit;

    ui::RootSurface& root() { return root_; }
    ui::ScreenWindow& main_window() { return *main_window_; }
    ui::CommandBar& command_bar() { return *command_bar_; }
    const DriveSearch& drive_search() const { return drive_search_; }
    bool ended() const { return ended_; }
    bool copying() const { return copy_thread_.busy(); }  // a copy job is running

    void command(int id);

private:
    class RunOutput;

    void paint(ui::Canvas& canvas);
    void program_search();
    void search_for_drive();
    void search_tick();
    void choose_from_list(const std::vector<std::string>& programs);
    void copy_program(const std::string& program);
    void start_program(const char* device_path, std::string_view text, std::string_view caption);
    void exit_to_windows();
    void about();
    void end();
    void report(std::string_view line) const;

    // GUI thread: what the copy thread said for one run.
    void copy_line(std::uint64_t run, const std::string& line);
    void copy_finished(std::uint64_t run);

    InstallerOptions options_;
    Disk disk_;
    Processes processes_;
    ui::RootSurface root_;
    std::unique_ptr<ui::Prompter> own_prompter_;
    ui::Prompter& prompter_;
    SystemFreeSpace system_free_space_;
    const FreeSpaceSource& free_space_;
    FileCopier plain_copier_;
    CopyJob job_;
    std::chrono::milliseconds search_tick_;
    ui::ScreenWindow* main_window_;
    ui::CommandBar* command_bar_;
    ui::WindowTimers timers_;
    DriveSearch drive_search_;
    QPointer<ui::Dialog> search_dialog_;
    QPointer<ui::Dialog> copy_dialog_;
    // The run the copy dialog shows: its lines so far (kept while the dialog is not open yet)
    // and whether it has ended. Lines of any other run are dropped.
    std::uint64_t shown_run_ = 0;
    std::vector<std::string> copy_lines_;
    bool copy_done_ = false;
    bool ended_ = false;
    ui::GuiPoster poster_;
    CopyThread copy_thread_;  // last: it stops and ends before anything it uses goes
};

}  // namespace orvane::installer
