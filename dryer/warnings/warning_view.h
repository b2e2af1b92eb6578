#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dryer/link/display_link.h"
#include "dryer/model/dryer_model.h"
#include "dryer/shell/periodic_tasks.h"
#include "platform/ui/canvas.h"

namespace orvane {

inline constexpr const char* kConnectionLostTitle = " CONNECTION TO DRYER LOST!";
inline constexpr const char* kShuttingDownTitle = " WARNING - DRYER SHUTTING DOWN!";
inline constexpr int kWarningHelpButton = 34884;

// The warning window's drawing: the reconnect screen while the link is lost, else the active
// warning with its headline and prompts. Free of the toolkit; the window hands it a canvas.
class WarningView {
public:
    static constexpr unsigned kLastBarPosition = 13;

    WarningView(const DryerModel& model, LinkState& link, TaskState& tasks);

    void paint(ui::Canvas& canvas);

    // Called on every paint with the window's new title.
    std::function<void(const std::string& title)> set_title;

    unsigned bar_position() const { return bar_position_; }
    bool bar_forward() const { return bar_forward_; }

private:
    void paint_connection_lost(ui::Canvas& canvas);
    void paint_warning(ui::Canvas& canvas, std::uint8_t node_id, std::uint8_t warning_id);
    void step_bar();
    void title(const char* text);

    const DryerModel& model_;
    LinkState& link_;
    TaskState& tasks_;
    unsigned bar_position_ = 0;
    bool bar_forward_ = true;
};

}  // namespace orvane
