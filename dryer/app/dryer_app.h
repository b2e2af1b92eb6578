#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include "dryer/app/options.h"
#include "dryer/link/decoder_events.h"
#include "dryer/link/display_link.h"
#include "dryer/model/dryer_model.h"
#include "dryer/service/kept_clock.h"
#include "dryer/shell/dryer_screens.h"
#include "dryer/shell/periodic_tasks.h"
#include "dryer/shell/settings.h"
#include "dryer/shell/shell.h"
#include "platform/core/clock.h"
#include "platform/core/disk.h"
#include "platform/core/processes.h"
#include "platform/core/registry.h"
#include "platform/ui/gui_thread.h"
#include "platform/ui/prompter.h"
#include "platform/ui/screen_window.h"

namespace orvane {

// Window timer ids of the main window.
inline constexpr int kLinkTimer = 36865;
inline constexpr int kSecondTimer = 36866;
inline constexpr int kFastTimer = 36894;

// The running OrvaneDryer: the model, the link, the screens and the three timed tasks, built in
// the start-up order and kept for the run.
class DryerApp : private DecoderEvents {
public:
    // `prompter` and `clock` replace the panel's own for tests; both may be null.
    DryerApp(const AppOptions& options, ui::Prompter* prompter = nullptr,
             Clock* clock = nullptr);
    ~DryerApp() override;

    // Start-up: settings, screens, link, timers, first paint. False when the main surface could
    // not be made.
    bool start();
    // The message loop's request checks, run whenever the outermost loop goes idle.
    void check_requests();

    DryerModel& model() { return model_; }
    DisplayLink& link() { return link_; }
    DryerScreens& screens() { return screens_; }
    Shell& shell() { return shell_; }
    PeriodicTasks& tasks() { return tasks_; }
    ui::RootSurface& root() { return root_; }
    const DisplayPreferences& preferences() const { return preferences_; }
    ui::Prompter& prompter() { return prompter_; }
    const Clock& clock() const { return clock_; }
    Clock& clock() { return clock_; }
    const Disk& disk() const { return disk_; }
    Registry& registry() { return registry_; }

    // A screen window's own buttons, by screen, before the shell's navigation sees them.
    std::map<ScreenId, std::function<void(int id)>> screen_commands;
    // A frame's repaint of a child window or control that a family of screens made itself.
    std::map<Window, std::function<void()>> window_repaints;
    // A new shutdown reported by the board, on the GUI thread.
    std::function<void(std::uint8_t node_id, std::uint8_t warning_id)> on_shutdown;
    // After the 1 s task, on the GUI thread.
    std::function<void()> on_second;
    bool timers_running() const;

private:
    // What the frame decoding asks of the screens, posted to the GUI thread.
    void repaint(Window window, unsigned plenum) override;
    bool main_screen_active() override;
    void view_arrangement() override;
    void batch_button_arrangement() override;
    void record_shutdown(std::uint8_t node_id, std::uint8_t warning_id) override;
    bool meter_roll_dialog_open() override;
    void flush_repaints();
    void on_screen_command(ScreenId screen, int id);

    AppOptions options_;
    Disk disk_;
    Registry registry_;
    Processes processes_;
    DisplayPreferences preferences_;
    service::KeptClock kept_clock_;
    Clock& clock_;
    DryerModel model_;
    ui::RootSurface root_;
    std::unique_ptr<ui::Prompter> own_prompter_;
    ui::Prompter& prompter_;
    DryerScreens screens_;
    DisplayLink link_;
    Shell shell_;
    PeriodicTasks tasks_;
    ui::GuiPoster poster_;
    ui::WindowTimers timers_;

    std::array<std::atomic<std::uint8_t>, static_cast<std::size_t>(Window::count)> repaints_{};
    std::atomic<bool> repaint_posted_{false};
    bool misc_greyed_drawn_ = false;
};

}  // namespace orvane
