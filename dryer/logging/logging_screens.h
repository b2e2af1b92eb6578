#pragma once

#include "dryer/logging/day_log.h"
#include "dryer/logging/day_logger_setup.h"
#include "dryer/logging/graph_log.h"
#include "dryer/logging/graph_window.h"
#include "dryer/logging/long_term_log.h"
#include "dryer/logging/records.h"
#include "dryer/logging/status_chart.h"
#include "dryer/shell/dryer_screens.h"
#include "dryer/shell/periodic_tasks.h"

namespace orvane::logging {

// Everything data logging adds to the running program, made once at start-up: the three logs
// and their steps in the one-second task, the graph view, the status chart and the dialogs.
class LoggingScreens {
public:
    LoggingScreens(DryerModel& model, PeriodicTasks& tasks, DryerScreens& screens,
                   const Disk& disk, const Clock& clock, Registry& registry,
                   const DisplayPreferences& preferences, ui::Prompter& prompter);
    LoggingScreens(const LoggingScreens&) = delete;
    LoggingScreens& operator=(const LoggingScreens&) = delete;

    // Hooks the log steps into the tasks, paints the graph and the chart and registers
    // dialogs 196, 245 and 258. The tasks and screens keep references to this object: it must
    // outlive them.
    void attach();

    // The long-term step of the one-second task.
    void long_term_step();

    LongTermLog long_term;
    GraphLog graph_log;
    DayLog day_log;
    SampleRecord sample{};  // refilled in every unloading second
    GraphWindow graph;
    StatusChart chart;
    DayLoggerSetup setup;

private:
    DryerModel& model_;
    PeriodicTasks& tasks_;
    DryerScreens& screens_;
    const Clock& clock_;
    ui::Prompter& prompter_;
};

}  // namespace orvane::logging
