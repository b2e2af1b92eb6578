#pragma once

#include <array>
#include <cstdint>

#include "dryer/logging/graph_log.h"
#include "dryer/shell/settings.h"
#include "dryer/shell/shell_host.h"
#include "platform/core/disk.h"
#include "platform/core/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/screen_window.h"

namespace orvane::logging {

namespace graph_control {
inline constexpr int moisture_in = 36872;  // the six toggles, in trace order
inline constexpr int scroll_bar = 36899;
inline constexpr int setup = 36879;
inline constexpr int setup_dialog = 196;
inline constexpr int one_hour = 1103;
inline constexpr int two_hours = 1044;
inline constexpr int four_hours = 1045;
inline constexpr int eight_hours = 1046;
inline constexpr int accept = 1008;
inline constexpr int one_hour_mark = 1049;  // 1049-1052, one per scale
}  // namespace graph_control

// How a scroll bar was moved.
enum class ScrollAction { line_back, line_forward, page_back, page_forward };

// Draws the drawing window of the graph from a loaded view: grid, value labels and traces of
// the traces switched on, the frame, the times and how far back the view looks.
void paint_graph(ui::Canvas& canvas, const GraphView& view, const std::array<bool, 6>& traces,
                 unsigned scroll_offset);

// The graph view: its drawing window, the six trace toggles, the scroll bar by whole hours and
// the GRAPH SETUP dialog with its scale.
class GraphWindow {
public:
    GraphWindow(const Disk& disk, const DisplayPreferences& preferences, Registry& registry,
                ShellHost& host);

    // Creates the toggles, the scroll bar and the SETUP button on `graph` and paints `draw`.
    // Both windows keep references to this object: it must outlive them.
    void attach(ui::ScreenWindow& graph, ui::ScreenWindow& draw);

    void paint(ui::Canvas& canvas);
    // A button of the graph window (toggles and SETUP).
    void command(int id);
    void scroll(ScrollAction action);
    ui::DialogHandler setup_dialog();

    unsigned scale() const { return scale_; }
    unsigned scroll_offset() const { return scroll_offset_; }
    const std::array<bool, 6>& traces() const { return traces_; }
    const GraphViewLoader& loader() const { return loader_; }

private:
    void update_scroll_bar();
    void repaint_both();

    const Disk& disk_;
    Registry& registry_;
    ShellHost& host_;
    GraphViewLoader loader_;
    unsigned scale_;
    std::array<bool, 6> traces_;
    unsigned scroll_offset_ = 0;
    unsigned max_scroll_ = 0;    // as the last repaint found it
    unsigned stored_hours_ = 0;  // likewise
    ui::ScreenWindow* graph_ = nullptr;
};

}  // namespace orvane::logging
