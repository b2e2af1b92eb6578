#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "loader/app/options.h"
#include "loader/logic/loader.h"
#include "platform/core/disk.h"
#include "platform/core/processes.h"
#include "platform/core/serial_port.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gui_thread.h"
#include "platform/ui/prompter.h"
#include "platform/ui/screen_window.h"

namespace orvane::loader {

// Main window buttons.
namespace cmd {
inline constexpr int scan_network = 34817;
inline constexpr int select_program = 34818;
inline constexpr int start_upload = 34819;
inline constexpr int exit_to_dryer = 34820;
}  // namespace cmd

// The serial line as the loader link uses it.
class SerialLoaderPort : public LoaderPort {
public:
    explicit SerialLoaderPort(SerialPort& port) : port_(port) {}
    std::size_t read(std::uint8_t* buf, std::size_t max) override { return port_.read(buf, max); }
    std::size_t write(const std::uint8_t* data, std::size_t n) override {
        return port_.write(data, n);
    }
    void purge() override { port_.purge(); }

private:
    SerialPort& port_;
};

// The running BootLoader: its main window with the four buttons, the splash, the scan,
// program selection, warning and upload dialogs, the loader tick and the hand-off.
class LoaderApp : private LoaderScreens {
public:
    // `prompter` replaces the panel's message boxes for tests; may be null.
    explicit LoaderApp(const LoaderOptions& options, ui::Prompter* prompter = nullptr);
    ~LoaderApp() override;

    // Start-up after the surface is shown: port, tick, splash, the scan a start-up word asks
    // for. Runs the splash's nested loop, so call it from the event loop.
    void start();

    // Called once the loader has handed off and its window is gone.
    std::function<void()> on_quit;

    ui::RootSurface& root() { return root_; }
    ui::ScreenWindow& main_window() { return *main_window_; }
    Loader& loader() { return loader_; }
    bool port_open() const { return serial_.is_open(); }
    bool ended() const { return ended_; }
    // The top dialog on the surface, if any.
    ui::Dialog* open_dialog() const { return ui::Dialog::top(); }

    void command(int id);

private:
    void paint(ui::Canvas& canvas);
    void refresh_buttons();
    void scan_network();
    void select_program();
    void start_upload();
    void run_upload_dialog();
    void exit_to_dryer();

    // LoaderScreens
    void add_line(LogList list, std::string_view line) override;
    void replace_last_line(LogList list, std::string_view line) override;
    void clear_list(LogList list) override;
    void highlight_board_row(int row) override;
    void close_upload_dialog() override;
    void close_splash() override;
    void message_box(std::string_view text, std::string_view caption) override;
    void report(std::string_view line) override;
    ui::Dialog* list_dialog(LogList list) const;

    LoaderOptions options_;
    Disk disk_;
    Processes processes_;
    SerialPort serial_;
    SerialLoaderPort port_{serial_};
    ui::RootSurface root_;
    std::unique_ptr<ui::Prompter> own_prompter_;
    ui::Prompter& prompter_;
    ui::ScreenWindow* main_window_;
    Loader loader_;
    ui::WindowTimers timers_;
    QPointer<ui::Dialog> splash_;
    QPointer<ui::Dialog> scan_dialog_;
    QPointer<ui::Dialog> upload_dialog_;
    bool select_enabled_ = false;
    bool ended_ = false;
};

}  // namespace orvane::loader
