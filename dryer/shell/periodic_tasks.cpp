/*
 * Carries out the timed work of the operator's display through three entry points, one for each
 * window timer. Each entry reads the last board status from the model, steps countdowns and
 * animation phases in the shared TaskState, and asks the host to repaint, show or operate windows.
 * Values meant for the board go into the model's requested data together with a pending mark. The
 * three entries share their state without locks, so they have to run on the same thread.
 */
#include "dryer/shell/periodic_tasks.h"

#include <cstdio>
#include <string>

#include "dryer/model/frame_layout.h"

namespace orvane {
namespace {

constexpr ui::Rect kFastBlinkArea = ui::Rect::from_corners(105, 65, 260, 75);
constexpr ui::Rect kHelpPictureArea = ui::Rect::from_corners(150, 20, 400, 150);
constexpr int kHelpClose = 1224;
constexpr int kHistoryExit = 1107;
constexpr std::uint8_t kMainIoNode = 14;

// Ties a timer's setpoint address to the address of its running value, which lies two lower in
// each row of the table. The text is a printf format that takes minutes first and seconds second.
// A row's position also picks its counter in reload_hold, so the table and that array must stay
// the same length.
struct ReloadGroup {
    std::uint16_t setpoint;
    std::uint16_t running;
    Flag PendingFlags::*flag;
    const char* text;
    int button;
};

// In the order the task tests them; the HI-HEAT group also answers to the DRY button.
constexpr ReloadGroup kReloadGroups[] = {
    {11, 9, &PendingFlags::pending_hi_heat_timer_reload,
     "Reload HI-HEAT DRY TIMER with %d minutes and %02d seconds?", cmd::batch_hi_heat},
    {254, 252, &PendingFlags::pending_lo_heat_timer_reload,
     "Reload LO-HEAT DRY TIMER with %d minutes and %02d seconds?", cmd::batch_lo_heat},
    {16, 14, &PendingFlags::pending_cool_timer_reload,
     "Reload COOL TIMER with %d minutes and %02d seconds?", cmd::batch_cool},
    {21, 19, &PendingFlags::pending_unload_timer_reload,
     "Reload UNLOAD TIMER with %d minutes and %02d seconds?", cmd::batch_unload},
};

// Screens whose held buttons repeat, with their buttons in test order.
struct RepeatScreen {
    int dialog;       // dialog resource, or 0 for a screen window
    ScreenId screen;  // when not a dialog
    // Slots past button_count are zero, and zero also stands for "nothing held" in the scan, so
    // the count must cover real ids only.
    std::array<int, 8> buttons;
    unsigned button_count;
};
// The row number indexes repeat_countdown, which has four slots; a further row needs a further
// slot there.
constexpr RepeatScreen kRepeatScreens[] = {
    {dlg::moisture_sensor_calibration, ScreenId::count,
     {1149, 1150, 1045, 1046, 1154, 1155, 1047, 1048}, 8},
    {dlg::meter_roll_speed, ScreenId::count, {1047, 1046}, 2},
    {0, ScreenId::auto_start, {37008, 37009}, 2},
    {dlg::unload_bushels_setup, ScreenId::count, {1171, 1172}, 2},
};

// A setpoint of 12 minutes 5 seconds gives "... with 12 minutes and 05 seconds?". Text beyond 95
// characters would be cut off by snprintf, not written past the buffer.
std::string format_reload(const char* text, MinSec t) {
    char buf[96];
    std::snprintf(buf, sizeof buf, text, t.minutes, t.seconds);
    return buf;
}

std::uint8_t next_phase(std::uint8_t p) { return static_cast<std::uint8_t>((p + 1) % 3); }
// Adding 2 steps back by one modulo 3 without a negative remainder: 0 becomes 2, 2 becomes 1, 1
// becomes 0.
std::uint8_t previous_phase(std::uint8_t p) { return static_cast<std::uint8_t>((p + 2) % 3); }

}  // namespace

PeriodicTasks::PeriodicTasks(DryerModel& model, DisplayLink& link, ShellHost& host,
                             ui::Prompter& prompter, const Clock& clock)
    : model_(model), link_(link), host_(host), prompter_(prompter), clock_(clock) {}

void PeriodicTasks::link_timer() {
    host_.repaint(ScreenId::right_status_bar);

    // Runs 0 to 7, so one slow blink takes eight ticks, 1.4 s at 175 ms. The flag is clear in
    // phases 0 to 2 and set in phases 3 to 7; the warning is repainted only at these two changes.
    state_.blink_phase = state_.blink_phase == 7 ? 0 : state_.blink_phase + 1;
    if (state_.blink_phase == 0 || state_.blink_phase == 3) {
        if (state_.blink_phase == 0)
            state_.blink_flags &= static_cast<std::uint8_t>(~TaskState::kSlowBlink);
        else
            state_.blink_flags |= TaskState::kSlowBlink;
        if (warning_active(model_.dryer_status)) host_.repaint(ScreenId::warning);
    }

    link_.link_timer_tick();

    // A request is served on the 26th tick: 25 ticks count down to zero, the next one repaints and
    // rearms the countdown. Raising the request again meanwhile does not restart the wait.
    if (state_.delayed_repaint_request) {
        if (state_.delayed_repaint_countdown > 0) {
            --state_.delayed_repaint_countdown;
        } else {
            state_.delayed_repaint_request = false;
            state_.delayed_repaint_countdown = 25;
            host_.repaint(ScreenId::custom_view);
        }
    }
}

// The byte order is minute, hour, day, month, two-digit year; 2031 is sent as 31. Seconds are not
// sent.
void PeriodicTasks::store_clock() {
    const LocalTime t = clock_.now();
    const std::uint8_t bytes[5] = {
        static_cast<std::uint8_t>(t.minute), static_cast<std::uint8_t>(t.hour),
        static_cast<std::uint8_t>(t.day), static_cast<std::uint8_t>(t.month),
        static_cast<std::uint8_t>(t.year % 100)};
    model_.request(model_.pending.clock_request, frame::clock.offset, bytes, sizeof bytes);
}

void PeriodicTasks::one_second() {
    store_clock();
    decrement_to_zero(model_.record_hold_off);
    decrement_to_zero(link_.state().link_alive);
    if (long_term_step) long_term_step();

    const ByteArea& s = model_.dryer_status;
    // Either status bit counts as unloading. The log and graph countdowns below stand still while
    // neither is set and resume where they stopped.
    state_.unloading = s.bit(frame::dryer_state_b.offset, 0) || s.bit(frame::dryer_state_a.offset, 6);
    host_.repaint(ScreenId::average_values);
    if (state_.unloading) {
        if (sample_record_step) sample_record_step();
        // The countdown starts at zero, so the first unloading second records at once; after that
        // the interval in minutes is turned into seconds.
        if (state_.day_logger_countdown > 0) {
            --state_.day_logger_countdown;
        } else {
            state_.day_logger_countdown = state_.day_logger_interval_minutes * 60;
            if (day_logger_record) day_logger_record();
            host_.repaint(ScreenId::average_values);
        }
        if (state_.graph_countdown > 0) {
            --state_.graph_countdown;
        } else {
            // Nine counting seconds and the one that appends make a point every ten unloading
            // seconds.
            state_.graph_countdown = 9;
            if (graph_append) graph_append();
            host_.repaint(ScreenId::draw_graph);
        }
    }

    const std::uint8_t switches = s.get(frame::switch_inputs.at(4));  // byte 183
    const bool tower = s.bit(frame::dryer_family.offset, 5);
    // These buttons are set anew every second, so a switch changed on the dryer shows up without
    // reopening the page. Two of them stay hidden when the tower bit is set.
    host_.show_control(ScreenId::extended_setup_selection, 36982, switches & 0x04);
    host_.show_control(ScreenId::extended_setup_selection, 36991, (switches & 0x02) && !tower);
    host_.show_control(ScreenId::setup_selection, 34867, !tower);

    if (host_.dialog_open(dlg::system_information)) host_.repaint_dialog(dlg::system_information);

    // Counts seconds for which the Exit button is held without a break. A sample that finds it
    // released starts again from 5, and the count rests at zero while the hold goes on.
    if (host_.dialog_open(dlg::shutdown_history)) {
        if (!host_.dialog_control_pushed(dlg::shutdown_history, kHistoryExit))
            state_.clear_gesture_countdown = 5;
        else if (state_.clear_gesture_countdown > 0)
            --state_.clear_gesture_countdown;
    }

    if (host_.visible(ScreenId::batch_drying)) reload_by_holding();
}

// Holding a timer button through two one-second samples offers to restart that timer.
void PeriodicTasks::reload_by_holding() {
    for (std::size_t g = 0; g < std::size(kReloadGroups); ++g) {
        const ReloadGroup& group = kReloadGroups[g];
        // Only the first group looks at the DRY button. It then uses the HI-HEAT addresses and
        // flag, with the question worded for DRY.
        const bool dry = g == 0 && host_.control_pushed(ScreenId::batch_drying, cmd::batch_dry);
        const bool pushed = dry || host_.control_pushed(ScreenId::batch_drying, group.button);
        // Starts at 1: the first pushed sample takes it to 0, the second asks, and a released
        // sample in between sets it back.
        unsigned& hold = state_.reload_hold[g];
        if (!pushed) {
            hold = 1;
            continue;
        }
        if (hold > 0) {
            --hold;
            continue;
        }
        // Rearmed before the question is asked, so a button still held afterwards needs two more
        // samples to ask again.
        hold = 1;
        const MinSec setpoint = model_.dryer_status.min_sec(group.setpoint);
        const std::string text = format_reload(
            dry ? "Reload DRY TIMER with %d minutes and %02d seconds?" : group.text, setpoint);
        if (prompter_.ask(text, "RELOAD TIMER REQUEST", ui::Buttons::yes_no, ui::Icon::question) ==
            ui::Answer::yes) {
            // The setpoint reported by the board becomes the requested running value; it is stored
            // before the flag announces it.
            model_.requested_params.set_min_sec(group.running, setpoint);
            (model_.pending.*group.flag).set();
        }
    }
}

// The warning window follows the state on every tick: it is up while a warning is active or the
// link is lost. Once both are over, the help dialog is closed too, unless it was opened from the
// history.
void PeriodicTasks::warning_window() {
    const ByteArea& s = model_.dryer_status;
    if (!warning_active(s) && !link_.state().lost()) {
        if (host_.dialog_open(dlg::shutdown_help) && !help_opened_from_history)
            host_.dialog_command(dlg::shutdown_help, kHelpClose);
        host_.show(ScreenId::warning, false);
        return;
    }
    host_.show(ScreenId::warning, true);
    if (s.get(frame::active_warning.offset + 1) == kMainIoNode &&
        s.get(frame::active_warning.offset) == 5) {
        host_.repaint_dialog(dlg::shutdown_help, kHelpPictureArea);
        // Seven frames, 0 to 6, advanced only while this particular warning is active.
        state_.warning_picture_frame =
            static_cast<std::uint8_t>(state_.warning_picture_frame == 6 ? 0 : state_.warning_picture_frame + 1);
    }
}

// Moves each picture phase by one of three steps while its status bit allows it. Fans, fill and
// unload step on every tick, the hopper on every fifth and the meter rolls on every third.
void PeriodicTasks::animate() {
    const ByteArea& s = model_.dryer_status;
    for (unsigned plenum = 1; plenum <= 6; ++plenum) {
        if (s.bit(frame::burner_status.at(frame::plenum_index(plenum)), 0))
            state_.fan_phase[plenum - 1] = next_phase(state_.fan_phase[plenum - 1]);
    }
    if (!s.bit(frame::dryer_state_a.offset, 7)) state_.fill_phase = previous_phase(state_.fill_phase);
    const bool unloading =
        s.bit(frame::dryer_state_b.offset, 0) || s.bit(frame::dryer_state_a.offset, 6);
    if (unloading) {
        state_.unload_phase = next_phase(state_.unload_phase);
        if (state_.fast_ticks % 5 == 0) state_.hopper_phase = next_phase(state_.hopper_phase);
    }
    if (state_.fast_ticks % 3 == 0 && s.bit(frame::load_motor_flags.offset, 3)) {
        // The two rolls always step in opposite senses; the status bit decides which of them goes
        // forward.
        if (s.bit(frame::load_motor_flags.offset, 2)) {
            state_.meter_roll_phase_a = next_phase(state_.meter_roll_phase_a);
            state_.meter_roll_phase_b = previous_phase(state_.meter_roll_phase_b);
        } else {
            state_.meter_roll_phase_b = next_phase(state_.meter_roll_phase_b);
            state_.meter_roll_phase_a = previous_phase(state_.meter_roll_phase_a);
        }
    }
    host_.repaint(ScreenId::dryer_pic);
}

// Repeats a held button as if it were clicked again and again. After a released tick the countdown
// is 5, so five held ticks pass, the sixth sends the command, and each later tick sends another
// until release.
void PeriodicTasks::press_and_hold() {
    for (std::size_t i = 0; i < std::size(kRepeatScreens); ++i) {
        const RepeatScreen& r = kRepeatScreens[i];
        const bool shown = r.dialog ? host_.dialog_open(r.dialog) : host_.visible(r.screen);
        if (!shown) continue;
        int held = 0;
        // The scan stops at the first pushed button, so with two held at once the earlier in the
        // table wins.
        for (unsigned b = 0; b < r.button_count && !held; ++b) {
            const bool pushed = r.dialog ? host_.dialog_control_pushed(r.dialog, r.buttons[b])
                                         : host_.control_pushed(r.screen, r.buttons[b]);
            if (pushed) held = r.buttons[b];
        }
        unsigned& countdown = state_.repeat_countdown[i];
        if (!held) {
            countdown = 5;
        } else if (countdown > 0) {
            --countdown;
        } else if (r.dialog) {
            host_.dialog_command(r.dialog, held);
        } else {
            host_.screen_command(r.screen, held);
        }
    }
}

void PeriodicTasks::hundred_ms() {
    // Counted before the rest runs, because the every-third and every-fifth tests here and in
    // animate use this same tick number.
    ++state_.fast_ticks;
    warning_window();
    if (state_.fast_ticks % 3 == 0) {
        state_.blink_flags |= TaskState::kFastBlink;
        host_.repaint(ScreenId::warning, kFastBlinkArea);
    }
    animate();
    press_and_hold();
}

}  // namespace orvane
