/*
 * Describes dialog 515, the continuous flow setup: its control ids, help text, moisture control
 * scheme codes and the class that runs it. The class hands out its callbacks through handler();
 * init, command and show_state work on the dialog they are given, while refresh takes none and has
 * to rely on the remembered open_. It keeps references to the model and the mode selection, so its
 * choices land in the same model that the other setups edit.
 */
#pragma once

#include <QPointer>
#include <cstdint>

#include "dryer/model/dryer_model.h"
#include "dryer/setup/drying_mode.h"
#include "dryer/setup/setpoint_editor.h"
#include "dryer/shell/shell_host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane {

// Control ids of "CONTINUOUS FLOW SETUP - 08", dialog 515.
namespace continuous_flow {
// DryingModeSelection opens this dialog through its own constant, kContinuousFlowSetup, which is
// also 515, so the two numbers must change together.
inline constexpr int kDialog = 515;
inline constexpr int kTemperature = 1308;
inline constexpr int kMoisture = 1309;
inline constexpr int kTemperatureIndicator = 1310;
inline constexpr int kMoistureIndicator = 1311;
inline constexpr int kTempGroup = 1320;
inline constexpr int kTwoSpeed = 1312;
inline constexpr int kTempFiveSpeed = 1313;
// Ids are unique only within one dialog: 1046 is also the staged batch indicator of dialog 512, so
// a lookup must start from the right dialog.
inline constexpr int kTwoSpeedIndicator = 1046;
inline constexpr int kTempFiveSpeedIndicator = 1047;
inline constexpr int kMoistureGroup = 1321;
inline constexpr int kVariable = 1314;
inline constexpr int kMoistureFiveSpeed = 1315;
inline constexpr int kVariableIndicator = 1048;
inline constexpr int kMoistureFiveSpeedIndicator = 1050;
inline constexpr int kFiveSpeedGroup = 1322;
inline constexpr int kAutoCentering = 1316;
inline constexpr int kAutoCenteringIndicator = 1051;
inline constexpr int kFiveSpeedSetup = 1317;
inline constexpr int kSensorSelect = 1333;
inline constexpr int kSensorEnabled = 1334;
inline constexpr int kSensorDisabled = 1049;
inline constexpr int kSafety = 1326;
inline constexpr int kMaxGrainTemp = 1325;
inline constexpr int kMaxGrainTempField = 1330;
inline constexpr int kHelp = 1009;
inline constexpr int kAccept = 1008;

inline constexpr int kBracketedSetup = 435;

// Adjacent literals join into one string, and only the \n marks break its lines, so added wording
// needs its own breaks.
inline constexpr const char* kHelpText =
    "There are two different continuous flow moisture control\nschemes that can be selected.  "
    "One is indirect TEMPERATURE\ncontrol which regulates moisture by regulating grain\n"
    "temperature.  If this is chosen there are two sub-categories\navailable: 2 speed and 5 "
    "speed.  The 2 speed toggles between\na low speed when the grain temperature is less than "
    "the setpoint\nand a high speed when the grain temperature is above the \nsetpoint.  The 5 "
    "speed works the same except it can switch \nbetween 5 speed setpoints to regulate the grain "
    "temperature. \n\nSelecting moisture will use a rear discharge moisture sensor \nto regulate "
    "the grain moisture.  The 5 speed moisture \nselection works exactly like the 5 speed "
    "temperature selection\nexcept it changes the unload rate based upon whether the exiting\n"
    "grain moisture is above the setpoint or below it.\n\nThe advanced selection varies the "
    "unload rate to regulate\nthe exiting moisture.  It watches the incoming moisture, the\ngrain "
    "column temperature and the exiting grain moisture \nto decide what the unload rate should "
    "be.\n";
inline constexpr const char* kHelpCaption = "Select Drying Criteria Help";
}  // namespace continuous_flow

// Moisture control schemes, bits 0-2 of moisture_control_type.
namespace scheme {
// The codes fit in three bits, 0 to 7; 6, for example, is binary 110. drying_mode.cpp keeps its
// own copies of 1 and 6, which must stay equal to these.
inline constexpr std::uint8_t kTemperatureTwoSpeed = 1;
inline constexpr std::uint8_t kMoistureVariable = 3;
inline constexpr std::uint8_t kMoistureFiveSpeed = 4;
inline constexpr std::uint8_t kTemperatureFiveSpeed = 5;
inline constexpr std::uint8_t kStagedWithMoisture = 6;
}  // namespace scheme

// The continuous flow setup: the moisture control scheme (each choice sent at once), automatic
// centering, the upper moisture sensor and the maximum grain temperature safety.
class ContinuousFlowSetup {
public:
    // Only references are stored, so all five objects must outlive this one. open_ starts out
    // null.
    ContinuousFlowSetup(DryerModel& model, ShellHost& host, ui::Prompter& prompter,
                        SetpointEditor& setpoint_editor, DryingModeSelection& mode_selection)
        : model_(model),
          host_(host),
          prompter_(prompter),
          setpoint_editor_(setpoint_editor),
          mode_selection_(mode_selection) {}

    ui::DialogHandler handler();
    void init(ui::Dialog& dialog);
    void command(ui::Dialog& dialog, int id);
    // Sets every control from the requested values.
    void show_state(ui::Dialog& dialog);
    // A status frame asked for a repaint while the dialog is open.
    void refresh();

private:
    void choose_scheme(std::uint8_t scheme);
    void accept(ui::Dialog& dialog);

    DryerModel& model_;
    ShellHost& host_;
    ui::Prompter& prompter_;
    SetpointEditor& setpoint_editor_;
    DryingModeSelection& mode_selection_;
    // A QPointer turns null when its dialog is destroyed, so a test before use is enough to avoid
    // a dangling pointer.
    QPointer<ui::Dialog> open_;
};

}  // namespace orvane
