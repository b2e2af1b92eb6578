#include "dryer/app/dryer_app.h"

#include <cstdio>

#include "dryer/model/frame_layout.h"
#include "dryer/app/wiring.h"
#include "platform/ui/qt_prompter.h"

namespace orvane {
namespace {

constexpr std::uint8_t kWhole = 0x01;  // repaint bit 0: the whole window; bits 1-6: plenums

// Where a frame's repaint lands on this screen: a screen window, a dialog or a main button.
struct RepaintTarget {
    ScreenId screen = ScreenId::count;
    int dialog = 0;
    int main_button = 0;
};

RepaintTarget target_of(Window w) {
    switch (w) {
        case Window::custom_view: return {ScreenId::custom_view};
        case Window::batch_drying: return {ScreenId::batch_drying};
        case Window::setup_selection: return {ScreenId::setup_selection};
        case Window::right_status_bar: return {ScreenId::right_status_bar};
        case Window::dryer_pic: return {ScreenId::dryer_pic};
        case Window::average_values: return {ScreenId::average_values};
        case Window::misc_button: return {ScreenId::count, 0, cmd::misc};
        case Window::meter_roll_dialog: return {ScreenId::count, dlg::meter_roll_speed};
        case Window::unload_bushels_dialog: return {ScreenId::count, dlg::unload_bushels_setup};
        case Window::moisture_sensor_cal_dialog:
            return {ScreenId::count, dlg::moisture_sensor_calibration};
        case Window::mc_setpoint_dialog: return {ScreenId::count, dlg::moisture_setpoint};
        // The timer and setpoint child windows and the remaining dialogs come with their
        // screens; until then there is nothing to repaint.
        default: return {};
    }
}

}  // namespace

DryerApp::DryerApp(const AppOptions& options, ui::Prompter* prompter, Clock* clock)
    : options_(options),
      disk_(options.disk_root, options.usb_root),
      registry_(options.settings_file),
      processes_(disk_, options.shell),
      preferences_(load_settings(registry_)),
      kept_clock_(registry_, options.system_clock ? SystemClock::set_when_permitted
                                                  : SystemClock::untouched),
      clock_(clock ? *clock : static_cast<Clock&>(kept_clock_)),
      own_prompter_(prompter ? nullptr : std::make_unique<ui::QtPrompter>(root_)),
      prompter_(prompter ? *prompter : *own_prompter_),
      screens_(root_, model_),
      link_(model_, *this),
      shell_(model_, screens_, prompter_, registry_, processes_, preferences_),
      tasks_(model_, link_, screens_, prompter_, clock_) {}

DryerApp::~DryerApp() {
    // The link thread posts to the screens: it ends before any of them goes.
    link_.stop();
    timers_.stop(kLinkTimer);
    timers_.stop(kSecondTimer);
    timers_.stop(kFastTimer);
}

bool DryerApp::start() {
    // Settings were read before the surface and its windows were made; from here on the order
    // is the panel's: view arrangement, link, timers, first paint.
    tasks_.state().day_logger_interval_minutes = preferences_.temp_data_log_sample_time;
    screens_.on_screen_command = [this](ScreenId screen, int id) { on_screen_command(screen, id); };
    wire_main_views(*this);
    wire_dryer_picture(*this);
    wire_warnings(*this);
    wire_setup(*this);
    wire_mqtt(*this, options_);
    wire_logging(*this);
    wire_diagnostics(*this);
    wire_service(*this);
    shell_.view_arrangement();

    // Without a line the link shows as lost and keeps trying; stderr says why.
    link_.set_reporter([](std::string_view line) {
        std::fprintf(stderr, "OrvaneDryer: %.*s\n", static_cast<int>(line.size()), line.data());
    });
    link_.open_display_link(options_.port);

    // Each task runs from a posted call, so a message box it opens leaves the timers running,
    // this one included, as on the panel.
    timers_.start(kLinkTimer, std::chrono::milliseconds(175), [this] {
        poster_.post([this] {
            tasks_.link_timer();
            const bool greyed = model_.moisture_control_unavailable.is_set();
            if (greyed != misc_greyed_drawn_) {
                misc_greyed_drawn_ = greyed;
                screens_.repaint_main_button(cmd::misc);
            }
        });
    });
    timers_.start(kSecondTimer, std::chrono::milliseconds(1000), [this] {
        poster_.post([this] {
            tasks_.one_second();
            if (on_second) on_second();
        });
    });
    timers_.start(kFastTimer, std::chrono::milliseconds(100),
                  [this] { poster_.post([this] { tasks_.hundred_ms(); }); });

    root_.update();
    // Not loading until the board says otherwise.
    model_.dryer_status.set(frame::dryer_state_a.offset, 0xA0);
    return true;
}

bool DryerApp::timers_running() const {
    return timers_.running(kLinkTimer) && timers_.running(kSecondTimer) &&
           timers_.running(kFastTimer);
}

void DryerApp::check_requests() { shell_.after_message(); }

void DryerApp::on_screen_command(ScreenId screen, int id) {
    if (auto it = screen_commands.find(screen); it != screen_commands.end()) it->second(id);
    if (screen == ScreenId::button_bar)
        shell_.main_command(id);
    else if (screen == ScreenId::view_selection)
        shell_.view_selection_command(id);
    else
        shell_.selection_command(screen, id);
}

void DryerApp::repaint(Window window, unsigned plenum) {
    const auto bit = static_cast<std::uint8_t>(plenum == 0 ? kWhole : 1u << plenum);
    repaints_[static_cast<std::size_t>(window)].fetch_or(bit, std::memory_order_relaxed);
    // One posted call carries every repaint the frame asked for.
    if (!repaint_posted_.exchange(true, std::memory_order_acq_rel))
        poster_.post([this] { flush_repaints(); });
}

void DryerApp::flush_repaints() {
    repaint_posted_.store(false, std::memory_order_release);
    for (std::size_t w = 0; w < repaints_.size(); ++w) {
        if (repaints_[w].exchange(0, std::memory_order_relaxed) == 0) continue;
        // The panels repaint whole until they know where each plenum is drawn.
        const RepaintTarget t = target_of(static_cast<Window>(w));
        if (auto hook = window_repaints.find(static_cast<Window>(w)); hook != window_repaints.end())
            hook->second();
        if (t.screen != ScreenId::count) screens_.repaint(t.screen, std::nullopt);
        if (t.dialog) screens_.repaint_dialog(t.dialog, std::nullopt);
        if (t.main_button) screens_.repaint_main_button(t.main_button);
    }
}

bool DryerApp::main_screen_active() { return shell_.main_screen_active(); }

void DryerApp::view_arrangement() {
    poster_.post([this] { shell_.view_arrangement(); });
}

void DryerApp::batch_button_arrangement() {
    poster_.post([this] { shell_.batch_button_arrangement(); });
}

void DryerApp::record_shutdown(std::uint8_t node_id, std::uint8_t warning_id) {
    poster_.post([this, node_id, warning_id] {
        if (on_shutdown) on_shutdown(node_id, warning_id);
    });
}

bool DryerApp::meter_roll_dialog_open() {
    return screens_.meter_roll_dialog_open.load(std::memory_order_relaxed);
}

}  // namespace orvane
