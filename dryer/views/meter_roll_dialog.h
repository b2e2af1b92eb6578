#pragma once

#include <cstdint>

#include "dryer/model/dryer_model.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane {

// Control ids of the meter roll speed dialog.
namespace meter_roll {
inline constexpr int accept = 1043;
inline constexpr int cancel = 1044;
inline constexpr int decrease = 1046;
inline constexpr int increase = 1047;
inline constexpr int select = 1048;
inline constexpr int mode = 1049;  // on/off or 15 % tracking, relabelled per type
inline constexpr int first_box = 1221;
inline constexpr int second_box = 1222;
inline constexpr int mode_group = 1226;
inline constexpr int speed_group = 1234;

// The working block in the requested values: selection, then high, medium and low speeds.
inline constexpr std::uint16_t kSelection = 159;
inline constexpr std::uint16_t kHigh = 160;
inline constexpr std::uint16_t kMedium = 161;
inline constexpr std::uint16_t kLow = 162;
}  // namespace meter_roll

// Dialog 166: the metering-roll speed setpoints as bar gauges, changed by the knob on the control
// panel or, when the speed is set on the touch screen, by INCREASE, DECREASE and SELECT.
class MeterRollDialog {
public:
    MeterRollDialog(DryerModel& model, ui::Prompter& prompter)
        : model_(model), prompter_(prompter) {}

    // A handler for one run of the dialog; it shares one MeterRollDialog across its hooks.
    static ui::DialogHandler handler(DryerModel& model, ui::Prompter& prompter);

    void init(ui::Dialog& dialog);
    void command(ui::Dialog& dialog, int id);
    void paint(ui::Dialog& dialog, ui::Canvas& canvas);

    // Keeps the selection in step with the type's switches (two-speed and on/off operation).
    void selection_adjust();
    unsigned selection() const;

private:
    std::uint8_t type_byte() const;
    void step_selected(ui::Dialog& dialog, int delta);
    void mode_button(ui::Dialog& dialog);
    void accept_and_close(ui::Dialog& dialog);

    DryerModel& model_;
    ui::Prompter& prompter_;
};

}  // namespace orvane
