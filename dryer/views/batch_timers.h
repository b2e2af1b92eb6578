#pragma once

#include <functional>
#include <optional>

#include "dryer/model/dryer_model.h"
#include "platform/ui/canvas.h"

namespace orvane {

// What the timer editor is given for one batch timer button.
struct BatchTimerEdit {
    int button;
    std::uint16_t address;  // the timer setpoint, minutes then seconds
    MinSec maximum;
    MinSec default_value;
    MinSec minimum;
    Flag PendingFlags::*flag;
};

inline constexpr int kTimerEditorDialog = 165;

// The edit behind a button of the batch drying window; nullopt for any other id.
std::optional<BatchTimerEdit> batch_timer_edit(int button);

// "BATCH_DRYING_WINDOW": the drying (or HI-HEAT and LO-HEAT), COOL and UNLOAD timers with their
// setpoints and running times.
class BatchTimers {
public:
    // `arrange_buttons` shows the heat buttons that suit the drying mode; it runs first in
    // every paint.
    BatchTimers(const DryerModel& model, std::function<void()> arrange_buttons)
        : model_(model), arrange_buttons_(std::move(arrange_buttons)) {}

    void paint(ui::Canvas& canvas) const;

private:
    const DryerModel& model_;
    std::function<void()> arrange_buttons_;
};

}  // namespace orvane
