/*
 * Connects the data logs to the running program through callbacks: attach() puts lambdas into the
 * task and screen objects, and from then on those objects drive the code. The sampling callback
 * refills one shared record, which the day log and the graph log then append, so it has to run
 * before them. The long-term log builds its own record from the dryer status and shares nothing
 * with that sample.
 */
#include "dryer/logging/logging_screens.h"

namespace orvane::logging {

// Members are built in the order the header declares them, whatever the order here. The chart and
// setup are handed day_log and long_term, so those logs must stay declared above them.
LoggingScreens::LoggingScreens(DryerModel& model, PeriodicTasks& tasks, DryerScreens& screens,
                               const Disk& disk, const Clock& clock, Registry& registry,
                               const DisplayPreferences& preferences, ui::Prompter& prompter)
    : long_term(disk),
      graph_log(disk),
      day_log(disk),
      graph(disk, preferences, registry, screens),
      chart(day_log, long_term, model, tasks.state(), registry, screens, prompter),
      setup(model, long_term, disk, clock, prompter),
      model_(model),
      tasks_(tasks),
      screens_(screens),
      clock_(clock),
      prompter_(prompter) {}

void LoggingScreens::attach() {
    tasks_.long_term_step = [this] { long_term_step(); };
    tasks_.sample_record_step = [this] {
        build_sample_record(model_.dryer_status, clock_.now(), sample);
    };
    // Both appends write whatever the sample holds at that moment; neither rebuilds it.
    tasks_.day_logger_record = [this] { day_log.append(sample, clock_.now()); };
    tasks_.graph_append = [this] { graph_log.append(sample, clock_.now()); };

    ui::ScreenWindow* graph_window = screens_.window(ScreenId::graph);
    ui::ScreenWindow* draw_window = screens_.window(ScreenId::draw_graph);
    // The graph needs both windows; with either one absent, neither is hooked up.
    if (graph_window && draw_window) graph.attach(*graph_window, *draw_window);
    if (ui::ScreenWindow* w = screens_.window(ScreenId::average_values)) chart.attach(*w);

    screens_.dialog_handlers[graph_control::setup_dialog] = [this] { return graph.setup_dialog(); };
    screens_.dialog_handlers[chart_control::sample_time_dialog] = [this] {
        return chart.sample_time_dialog();
    };
    screens_.dialog_handlers[setup_control::dialog] = [this] { return setup.handler(); };
}

void LoggingScreens::long_term_step() {
    const LongTermLog::Step step =
        long_term.tick(model_.dryer_status, clock_.now(), tasks_.state().unloading);
    // Eleven ticks out of twelve end here.
    if (!step.worked) return;
    // The repaint comes before the question and also runs with logging off, since the percentage
    // is refreshed then too.
    if (screens_.dialog_open(setup_control::dialog)) screens_.repaint_dialog(setup_control::dialog, std::nullopt);
    // tick() has already dropped its pending flag, so answering no does not bring the question
    // back twelve seconds later.
    if (step.ask_close_to_full &&
        prompter_.ask(kCloseToFullText, kCloseToFullCaption, ui::Buttons::yes_no,
                      ui::Icon::exclamation) == ui::Answer::yes)
        run_day_logger_setup(screens_, ScreenId::dryer_pic);
}

}  // namespace orvane::logging
