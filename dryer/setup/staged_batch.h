/*
 * Gives the control ids and texts of the staged batch setup dialog and declares the class that
 * runs it. The class works on objects handed in by reference: the dryer model, the shell host, the
 * prompter, the time and setpoint editors and the drying mode selection. The choices concern the
 * batch_options byte of the dryer, whose bit 1 the temperature page also reads to decide between
 * single and dual plenum setpoints, so a change to that byte's layout touches both.
 */
#pragma once

#include <QPointer>
#include <cstdint>
#include <string>

#include "dryer/model/dryer_model.h"
#include "dryer/setup/drying_mode.h"
#include "dryer/setup/setpoint_editor.h"
#include "dryer/setup/timer_editor.h"
#include "dryer/shell/shell_host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane {

// Control ids of "STAGED BATCH SETUP - 09", dialog 516.
namespace staged_batch {
inline constexpr int kDialog = 516;
inline constexpr int kTime = 1311;
inline constexpr int kTemperature = 1312;
inline constexpr int kMoisture = 1045;
inline constexpr int kTimeIndicator = 1046;
inline constexpr int kTemperatureIndicator = 1047;
inline constexpr int kMoistureIndicator = 1048;
inline constexpr int kDescription = 1148;
inline constexpr int kTempGroup = 1323;
inline constexpr int kSingle = 1313;
inline constexpr int kDual = 1314;
inline constexpr int kSinglePlenum = 1049;
inline constexpr int kDualPlenum = 1050;
inline constexpr int kMoistureGroup = 1324;
inline constexpr int kFullHeatButton = 1315;
inline constexpr int kTwoThirdsButton = 1316;
inline constexpr int kHalfButton = 1317;
inline constexpr int kFullHeat = 1051;
inline constexpr int kTwoThirdsHeat = 1052;
inline constexpr int kHalfHeat = 1053;
inline constexpr int kSafety = 1321;
inline constexpr int kMaxTime = 1319;
inline constexpr int kMaxTimeField = 1146;
inline constexpr int kMaxGrainTemp = 1320;
inline constexpr int kMaxGrainTempField = 1147;
inline constexpr int kHelp = 1009;
inline constexpr int kAccept = 1008;

// These texts are string literals with static storage, so a pointer to one stays valid for the
// whole run and is never freed.
inline constexpr const char* kBoth = "Time and Temp must both be met for drying to be complete";
inline constexpr const char* kTemperatureOnly =
    "Temperature setpoint must be met for drying to be complete";
inline constexpr const char* kTimeOnly = "Time must be met for drying to be complete";
inline constexpr const char* kMoistureControl = "Batch Moisture Control";
inline constexpr const char* kNone = "Please Select Drying Criteria!";

inline constexpr const char* kDualRefused =
    "Dual-Plenum Temperature Mode is only available on single fan/heater models.";
inline constexpr const char* kDualRefusedCaption = "INVALID SELECTION";
// The line breaks and the leading spaces are part of the text and lay it out by hand. The pieces
// are joined with nothing between them, so each must carry its own space or newline at the joint:
// without the blank after "temperature", the second line would read "temperaturemust".
inline constexpr const char* kHelpText =
    "The following is a description of the function of each button.\n  TEMP:  Grain temperature "
    "must be met before moving on.\n  TIME:  Dry timer must expire before moving on.\n  "
    "MOISTURE:  Automatic moisture control will be used.\n  \nSafety Parameters  \n  MAX TIME: "
    "This is the maximum time allowed for grain to reach\n            temperature.\n  MAX TEMP: "
    "This is the maximum grain temperature allowed.\n  \nIf either the maximum time is exceeded "
    "or the maximum grain\ntemperature is exceeded the dryer will shutdown with an\nappropriate "
    "warning.\n";
inline constexpr const char* kHelpCaption = "Available Drying Modes Described";
// Broken by hand like the help text, so rewording a line means moving its newline too.
inline constexpr const char* kNoCriteria =
    "You must select a Staged Batch Drying Criteria.  You must select\nTIME and/or TEMPERATURE, "
    "or MOISTURE.  A maximum drying time\nshould also be programmed in using the MAX TIME "
    "button.  This\nis the maximum time allowed for the grain to reach temperature.\nA warning "
    "will be issued if the time is exceeded.  A maximum\nallowable grain temperature should also "
    "be programmed in  \nusing the MAX TEMP button.  This is the maximum temperature\nthe grain "
    "is allowed to reach before a warning is issued.\n";
inline constexpr const char* kNoCriteriaCaption = "Select Drying Criteria Help";
}  // namespace staged_batch

// The description of the chosen criteria, bits 4-6 of batch_options.
const char* criteria_description(std::uint8_t batch_options);

// The staged batch setup: the drying criteria, single or dual plenum temperature, the heat
// used with moisture control, and the two safety limits with their editors.
class StagedBatchSetup {
public:
    // Stores references and does nothing else, so it neither reads the model nor opens a dialog.
    // All six objects must outlive this one.
    StagedBatchSetup(DryerModel& model, ShellHost& host, ui::Prompter& prompter,
                     TimerEditor& timer_editor, SetpointEditor& setpoint_editor,
                     DryingModeSelection& mode_selection)
        : model_(model),
          host_(host),
          prompter_(prompter),
          timer_editor_(timer_editor),
          setpoint_editor_(setpoint_editor),
          mode_selection_(mode_selection) {}

    ui::DialogHandler handler();
    void init(ui::Dialog& dialog);
    void command(ui::Dialog& dialog, int id);
    void show_state(ui::Dialog& dialog);
    // Takes no dialog, unlike show_state, so a caller need not know whether the setup is open;
    // open_ is the member that can tell.
    void refresh();

private:
    void time();
    void temperature();
    void moisture();
    void dual();
    void heat(std::uint8_t bit);
    void safety();
    void accept(ui::Dialog& dialog);
    bool one_fan_heater() const;

    // Reference members cannot be rebound, so an object of this class cannot be assigned to
    // another and stays with the same model for life.
    DryerModel& model_;
    ShellHost& host_;
    ui::Prompter& prompter_;
    TimerEditor& timer_editor_;
    SetpointEditor& setpoint_editor_;
    DryingModeSelection& mode_selection_;
    // Does not own the dialog. A QPointer turns null by itself when its object is destroyed, so it
    // must be tested before each use, and a plain pointer in its place would be left dangling.
    QPointer<ui::Dialog> open_;
};

}  // namespace orvane
