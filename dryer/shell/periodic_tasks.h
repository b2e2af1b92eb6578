#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "dryer/link/display_link.h"
#include "dryer/model/dryer_model.h"
#include "dryer/shell/shell_host.h"
#include "platform/core/clock.h"
#include "platform/ui/prompter.h"

namespace orvane {

// State the three timed tasks keep for the screens; GUI thread only.
struct TaskState {
    static constexpr std::uint8_t kSlowBlink = 0x01;
    static constexpr std::uint8_t kFastBlink = 0x02;

    unsigned blink_phase = 0;
    std::uint8_t blink_flags = 0;
    bool delayed_repaint_request = false;  // set by the hardware setup on acceptance
    unsigned delayed_repaint_countdown = 25;
    unsigned day_logger_countdown = 0;
    unsigned graph_countdown = 10;
    unsigned day_logger_interval_minutes = 10;
    bool unloading = false;
    std::array<unsigned, 4> reload_hold{1, 1, 1, 1};  // HI-HEAT, LO-HEAT, COOL, UNLOAD
    std::array<std::uint8_t, 6> fan_phase{};          // plenum 1 first
    std::uint8_t fill_phase = 0;
    std::uint8_t unload_phase = 0;
    std::uint8_t hopper_phase = 0;
    std::uint8_t meter_roll_phase_a = 0;
    std::uint8_t meter_roll_phase_b = 0;
    std::array<unsigned, 4> repeat_countdown{};  // one per repeating screen
    std::uint8_t warning_picture_frame = 0;
    unsigned fast_ticks = 0;  // 100 ms ticks since start
    unsigned clear_gesture_countdown = 5;
};


// The three window-timer tasks: 175 ms (link pacing, blink), 1 s (clock, watchdog, logs,
// reload by holding a timer button) and 100 ms (warning window, animation, press-and-hold).
class PeriodicTasks {
public:
    PeriodicTasks(DryerModel& model, DisplayLink& link, ShellHost& host, ui::Prompter& prompter,
                  const Clock& clock);

    void link_timer();
    void one_second();
    void hundred_ms();

    TaskState& state() { return state_; }

    // Log steps that later parts of the program attach; each is skipped while empty.
    std::function<void()> long_term_step;
    std::function<void()> sample_record_step;  // builds the sample of this unloading second
    std::function<void()> day_logger_record;
    std::function<void()> graph_append;
    // The help dialog was opened from the shutdown history: it stays when the warning clears.
    bool help_opened_from_history = false;

private:
    void store_clock();
    void reload_by_holding();
    void warning_window();
    void animate();
    void press_and_hold();

    DryerModel& model_;
    DisplayLink& link_;
    ShellHost& host_;
    ui::Prompter& prompter_;
    const Clock& clock_;
    TaskState state_;
};

}  // namespace orvane
