#pragma once

#include <cstdint>
#include <string>

#include "dryer/model/dryer_model.h"
#include "platform/ui/canvas.h"

namespace orvane {

// The one line the state bar shows; empty text while a flashing line is in its off phase.
struct StateLine {
    std::string text;
    ui::Color color;
    ui::Font font{34, 900};
};

// "DRYER_RIGHT_STATUS_BAR_WINDOW": what the dryer is doing, the first condition that holds.
class StateBar {
public:
    StateBar(const DryerModel& model, const std::uint8_t& blink_flags)
        : model_(model), blink_flags_(blink_flags) {}

    StateLine line() const;
    void paint(ui::Canvas& canvas) const;

private:
    bool blink_on() const;
    int hold_difference() const;

    const DryerModel& model_;
    const std::uint8_t& blink_flags_;
};

}  // namespace orvane
