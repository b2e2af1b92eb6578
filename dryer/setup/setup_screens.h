#pragma once

#include "dryer/link/decoder_events.h"
#include "dryer/setup/auto_start_wizard.h"
#include "dryer/setup/bracketed_setup.h"
#include "dryer/setup/burner_differential.h"
#include "dryer/setup/burner_mode.h"
#include "dryer/setup/continuous_flow.h"
#include "dryer/setup/drying_mode.h"
#include "dryer/setup/hardware_setup.h"
#include "dryer/setup/plenum_manager.h"
#include "dryer/setup/staged_batch.h"
#include "dryer/setup/unload_parameters.h"
#include "dryer/setup/setpoint_editor.h"
#include "dryer/setup/setup_pages.h"
#include "dryer/setup/temp_page.h"
#include "dryer/setup/timer_editor.h"
#include "dryer/setup/timer_page.h"
#include "dryer/shell/dryer_screens.h"
#include "dryer/shell/periodic_tasks.h"

namespace orvane {

// Everything setpoint editing and setup add to the running program, made once at start-up:
// the two keypad editors, the timer and temperature pages, the setup dialogs, the two setup
// selection pages and the auto start-up wizard.
class SetupScreens {
public:
    SetupScreens(DryerModel& model, DryerScreens& screens, TaskState& tasks,
                 ui::Prompter& prompter);
    SetupScreens(const SetupScreens&) = delete;
    SetupScreens& operator=(const SetupScreens&) = delete;

    // Builds the pages' contents and the wizard, and registers the dialogs. The screens keep
    // references to this object: it must outlive them.
    void attach();
    // A page's or the wizard's button, before the shell sees it (the shell handles returns and
    // page changes).
    void command(ScreenId page, int id);
    // A status frame asked a child window or button of these pages to repaint.
    void repaint(Window window);

    TimerEditor timer_editor;
    SetpointEditor setpoint_editor;
    TimerPage timer_page;
    TempPage temp_page;
    HardwareSetup hardware_setup;
    SetupPages setup_pages;
    DryingModeSelection drying_mode;
    ContinuousFlowSetup continuous_flow;
    BracketedSetup bracketed_setup;
    StagedBatchSetup staged_batch;
    UnloadParameters unload_parameters;
    PlenumManager plenum_manager;
    BurnerDifferential burner_differential;
    BurnerMode burner_mode;
    AutoStartWizard auto_start_wizard;

private:
    DryerScreens& screens_;
};

}  // namespace orvane
