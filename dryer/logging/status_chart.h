#pragma once

#include <QPointer>
#include <QScrollBar>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dryer/logging/day_log.h"
#include "dryer/logging/long_term_log.h"
#include "dryer/model/dryer_model.h"
#include "dryer/shell/periodic_tasks.h"
#include "dryer/shell/settings.h"
#include "dryer/shell/shell_host.h"
#include "platform/core/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"
#include "platform/ui/screen_window.h"

namespace orvane::logging {

namespace chart_control {
inline constexpr int scroll_bar = 36893;
inline constexpr int sample_time = 36900;
inline constexpr int sample_time_dialog = 245;
inline constexpr int one_minute = 1223;  // buttons 1223, 1225, 1227, 1229
inline constexpr int one_minute_mark = 1222;  // marks 1222, 1224, 1226, 1228
inline constexpr int accept = 1189;
inline constexpr int clear_table = 1190;
}  // namespace chart_control

// How the chart's scroll bar was moved; `to` carries the thumb's place.
enum class ChartScroll { line_up, line_down, page_up, page_down, thumb };

// "SAMPLE TIME 10 Min": the chart's button text.
std::string sample_time_text(unsigned minutes);

// The DRYER STATUS CHART: the day logger's records as a table of eight rows with a scroll bar,
// whether logging runs, and the sample time dialog.
class StatusChart {
public:
    StatusChart(DayLog& day_log, const LongTermLog& long_term, const DryerModel& model,
                TaskState& tasks, Registry& registry, ShellHost& host, ui::Prompter& prompter);

    // Adds the scroll bar and the SAMPLE TIME button to `window` and paints it. The window
    // keeps references to this object: it must outlive it.
    void attach(ui::ScreenWindow& window);

    void paint(ui::Canvas& canvas);
    // What paint draws, the scroll bar left as it is.
    void draw(ui::Canvas& canvas) const;
    void scroll(ChartScroll how, int to = 0);
    void sample_time_button();
    ui::DialogHandler sample_time_dialog();

    unsigned position() const { return position_; }
    bool scrolled_back() const { return scrolled_back_; }

private:
    void update_scroll_bar(unsigned count);
    void set_button_text();
    // The day log as last read. The chart is asked to repaint every second but its files change
    // when the day logger writes, so they are read again only after such a write or for a
    // paint, which also shows what another writer left.
    unsigned logged_count() const;
    const std::vector<SampleRecord>& logged_rows(unsigned skip) const;
    void forget_log() const;

    DayLog& day_log_;
    const LongTermLog& long_term_;
    const DryerModel& model_;
    TaskState& tasks_;
    Registry& registry_;
    ShellHost& host_;
    ui::Prompter& prompter_;
    ui::ScreenWindow* window_ = nullptr;
    QPointer<QScrollBar> bar_;
    mutable std::optional<std::uint64_t> read_at_;  // the log's change count when counted
    mutable unsigned count_ = 0;
    mutable std::optional<std::pair<unsigned, std::vector<SampleRecord>>> rows_;  // skip, rows
    unsigned position_ = 0;
    bool scrolled_back_ = false;
};

}  // namespace orvane::logging
