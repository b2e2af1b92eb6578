#pragma once

#include <array>
#include <string>

#include "dryer/link/decoder_events.h"
#include "dryer/model/dryer_model.h"
#include "dryer/setup/timer_editor.h"
#include "dryer/shell/shell_host.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_window.h"

namespace orvane {

// Ids of the timer buttons of "TIMER_SELECT_WINDOW".
namespace timer_page {
inline constexpr int kLoadDelay = 34832;
inline constexpr int kOutOfGrain = 34833;
inline constexpr int kFanStagger = 34834;
inline constexpr int kUnloadCleanout = 34835;
inline constexpr int kFanRunOn = 34838;
}  // namespace timer_page

// "SELECT TIMER TO MODIFY - 01": four child windows, each with its timers' buttons, the
// confirmed values and what each timer does; a button opens the timer editor on its timer.
class TimerPage {
public:
    enum class Child : std::uint8_t { load_delay, out_of_grain, fan_delay, unload_delay, count };

    TimerPage(DryerModel& model, TimerEditor& editor, ShellHost& host)
        : model_(model), editor_(editor), host_(host) {}

    // Makes the child windows and their buttons inside the page's client area.
    void attach(ui::ScreenWindow& page);

    void press(int id);
    void paint(Child child, ui::Canvas& canvas) const;
    void repaint(Child child);
    ui::ScreenWindow* child(Child c) const { return children_[static_cast<std::size_t>(c)]; }

    // The timer behind a button; nullopt for another id.
    static std::optional<TimerEdit> edit_of(int id);

private:
    DryerModel& model_;
    TimerEditor& editor_;
    ShellHost& host_;
    std::array<ui::ScreenWindow*, static_cast<std::size_t>(Child::count)> children_{};
};

// The child window a status frame's repaint names, if it is one of this page's.
std::optional<TimerPage::Child> timer_child_of(Window w);

}  // namespace orvane
