#pragma once

#include "dryer/link/display_link.h"
#include "dryer/shell/dryer_screens.h"
#include "dryer/shell/periodic_tasks.h"
#include "dryer/warnings/help_dialog.h"
#include "dryer/warnings/history_dialog.h"
#include "dryer/warnings/shutdown_history.h"
#include "dryer/warnings/warning_view.h"

namespace orvane {

// Everything the warnings add to the running program, made once at start-up: the warning
// window's drawing and help button, the help and history dialogs and the shutdown history.
class WarningScreens {
public:
    WarningScreens(const DryerModel& model, LinkState& link, PeriodicTasks& tasks,
                   DryerScreens& screens, const Disk& disk, const Clock& clock,
                   ui::Prompter& prompter);
    WarningScreens(const WarningScreens&) = delete;
    WarningScreens& operator=(const WarningScreens&) = delete;

    // Paints the warning window, adds its help button and registers dialogs 169 and 197.
    // The screens keep references to this object: it must outlive them.
    void attach();
    // The help button of the warning window: the help of the active warning.
    void help_button();

    ShutdownHistory history;
    WarningView view;
    HelpDialog help;
    HistoryDialog history_dialog;

private:
    const DryerModel& model_;
    DryerScreens& screens_;
};

}  // namespace orvane
