#pragma once

#include <cstdint>
#include <functional>

#include "dryer/model/dryer_model.h"
#include "platform/ui/dialog.h"

namespace orvane {

// Control ids of "DRYER HARDWARE SETUP - 05", dialog 164.
namespace hardware {
inline constexpr int kDialog = 164;
inline constexpr int kSelectFans = 1008;
inline constexpr int kSelectModules = 1009;
inline constexpr int kSelectLoad = 1010;
inline constexpr int kSelectFuel = 1011;
inline constexpr int kSelectLength = 1012;
inline constexpr int kAccept = 1013;
// Option boxes by code.
inline constexpr int kFanBoxes[5] = {1050, 1049, 1048, 1053, 1051};  // One .. Six
inline constexpr int kModuleBoxes[3] = {1056, 1055, 1054};           // One .. Three
inline constexpr int kFuelBoxes[4] = {1060, 1061, 1062, 1063};       // LP .. Diesel
inline constexpr int kLoadBoxes[3] = {1057, 1058, 1059};             // End .. Dual Fill
inline constexpr int kLengthBoxes[15] = {1045, 1046, 1047, 1064, 1065, 1066, 1067, 1068,
                                         1069, 1073, 1074, 1075, 1076, 1077, 1078};
inline constexpr int kFourInch = 1052;
inline constexpr int kSevenInch = 1294;
inline constexpr int kLengthGroup = 1266;
inline constexpr int kLoadGroup = 1267;
inline constexpr int kModulesGroup = 1268;
inline constexpr int kFansGroup = 1269;
inline constexpr int kFuelGroup = 1270;
inline constexpr int kMeterRollGroup = 1290;
}  // namespace hardware

// The codes the hardware setup edits, each one byte of the frame at offsets 3-7.
struct HardwareCodes {
    std::uint8_t fans;     // 0 One, 1 Two, 2 Three, 3 Four, 4 Six
    std::uint8_t modules;  // 0 One, 1 Two, 2 Three
    std::uint8_t fuel;     // 0 LP, 1 Natural Gas, 2 Vapor, 3 Diesel
    std::uint8_t load;     // 0 End, 1 Center, 2 Dual Fill
    std::uint8_t length;   // 0-14
    friend constexpr bool operator==(HardwareCodes, HardwareCodes) = default;
};

// What each SELECT does to the codes. `model_family` is bit 5 of the dryer family.
HardwareCodes select_fans(HardwareCodes c, bool model_family);
HardwareCodes select_modules(HardwareCodes c);
HardwareCodes select_load(HardwareCodes c);
HardwareCodes select_fuel(HardwareCodes c);
HardwareCodes select_length(HardwareCodes c);

// The dialog: option boxes marked from the requested codes, SELECT steps them, ACCEPT/EXIT
// sends what changed.
class HardwareSetup {
public:
    // `delayed_repaint` asks the periodic tasks to redraw the plenum panels a little later.
    HardwareSetup(DryerModel& model, std::function<void()> delayed_repaint)
        : model_(model), delayed_repaint_(std::move(delayed_repaint)) {}

    ui::DialogHandler handler();
    void init(ui::Dialog& dialog);
    void command(ui::Dialog& dialog, int id);
    // Marks the boxes from the requested codes, as every paint does.
    void mark_boxes(ui::Dialog& dialog) const;

    HardwareCodes requested() const;

private:
    void set_requested(HardwareCodes c);
    void accept(ui::Dialog& dialog);

    DryerModel& model_;
    std::function<void()> delayed_repaint_;
};

}  // namespace orvane
