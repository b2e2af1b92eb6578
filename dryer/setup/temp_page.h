#pragma once

#include <array>
#include <optional>

#include "dryer/link/decoder_events.h"
#include "dryer/model/dryer_model.h"
#include "dryer/setup/setpoint_editor.h"
#include "dryer/shell/shell_host.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_window.h"

namespace orvane {

// Ids of the setpoint buttons of "TEMP_SELECT_WINDOW".
namespace temp_page {
inline constexpr int kPlenum1 = 34853;
inline constexpr int kPlenum2 = 34852;
inline constexpr int kPlenum3 = 34851;
inline constexpr int kPlenum4 = 34850;
inline constexpr int kPlenum5 = 34849;
inline constexpr int kPlenum6 = 34848;
inline constexpr int kDualPlenum1 = 36970;
inline constexpr int kPlenum1Second = 36969;
inline constexpr int kDualPlenum2 = 36972;
inline constexpr int kPlenum2Second = 36971;
inline constexpr int kGrain = 34854;
inline constexpr int kGrainUpper = 36966;
inline constexpr int kGrainLower = 36967;
}  // namespace temp_page

// "SELECT TEMPERATURE SETPOINT TO MODIFY - 02": the plenum setpoints (single, or first and
// second in staged batch with two plenum temperatures) and the grain temperature setpoints,
// each a button that opens the setpoint editor.
class TempPage {
public:
    enum class Child : std::uint8_t { plenum, grain, count };

    TempPage(DryerModel& model, SetpointEditor& editor, ShellHost& host)
        : model_(model), editor_(editor), host_(host) {}

    void attach(ui::ScreenWindow& page);

    // Shows the buttons that suit the drying mode and the dryer, as each paint does.
    void arrange_buttons();
    void press(int id);
    void paint(Child child, ui::Canvas& canvas);
    void repaint(Child child);
    ui::ScreenWindow* child(Child c) const { return children_[static_cast<std::size_t>(c)]; }

    // What a button edits with the dryer as it is now; nullopt when the button does nothing.
    std::optional<SetpointTarget> target_of(int id) const;

private:
    void show(Child child, int id, bool shown);
    bool shown(Child child, int id) const;

    DryerModel& model_;
    SetpointEditor& editor_;
    ShellHost& host_;
    std::array<ui::ScreenWindow*, static_cast<std::size_t>(Child::count)> children_{};
};

std::optional<TempPage::Child> temp_child_of(Window w);

}  // namespace orvane
