#pragma once

#include <cstdint>
#include <string>

#include "dryer/model/dryer_model.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane {

// Control ids of "PLENUM TEMPERATURE MANAGER - 12", dialog 514.
namespace plenum_manager {
inline constexpr int kDialog = 514;
inline constexpr int kOnOff = 1304;
inline constexpr int kOn = 1305;
inline constexpr int kOff = 1306;
inline constexpr int kTimeUp = 1307;
inline constexpr int kTimeDown = 1045;
inline constexpr int kTimeField = 1146;
inline constexpr int kStepUp = 1308;
inline constexpr int kStepDown = 1046;
inline constexpr int kStepField = 1147;
inline constexpr int kCancel = 1010;
inline constexpr int kHelp = 1011;
inline constexpr int kAccept = 1008;

inline constexpr const char* kHelpText =
    "The Plenum Temp Manager will reduce the plenum\ntemperature setpoint(s) if the unload "
    "rate\nreaches its maximum allowable value for the\ntime specified by the Time Between Steps "
    "menu.\nOnce the time has been exceeded the dryer\nwill reduce the temp setpoint by the "
    "amount \ngiven in the Size of Temperature Steps menu.\n\nIf the time given by the Time "
    "Between Steps \nmenu without the unload rate at its maximum\nvalue, the dryer will increase "
    "the plenum \nsetpoint in the selected increments until \neither the original setpoint is "
    "reached, or\nthe maximum unload rate is reached.\n";
inline constexpr const char* kHelpCaption = "Plenum Temperature Manager";
}  // namespace plenum_manager

// The manager's byte: bit 7 on, bits 3-5 the time between steps, bits 0-2 the step size.
struct PlenumManagerSetting {
    bool on;
    std::uint8_t time_index;  // 0-7
    std::uint8_t step_index;  // 0-7

    static PlenumManagerSetting from_byte(std::uint8_t b);
    // Bit 6 is not the manager's and is kept as it was.
    std::uint8_t to_byte(std::uint8_t previous) const;
};

// The texts of the two settings, padded with spaces to their field widths (10 and 8).
std::string time_between_steps_text(std::uint8_t index);
std::string step_size_text(std::uint8_t index);

// The plenum temperature manager: on or off, the time between steps and the size of a step.
class PlenumManager {
public:
    PlenumManager(DryerModel& model, ui::Prompter& prompter) : model_(model), prompter_(prompter) {}

    ui::DialogHandler handler();
    void init(ui::Dialog& dialog);
    void command(ui::Dialog& dialog, int id);
    void show_state(ui::Dialog& dialog) const;
    const PlenumManagerSetting& setting() const { return setting_; }

private:
    DryerModel& model_;
    ui::Prompter& prompter_;
    PlenumManagerSetting setting_{};
    std::uint8_t start_byte_ = 0;
};

}  // namespace orvane
