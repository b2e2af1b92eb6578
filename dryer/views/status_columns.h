#pragma once

#include <cstdint>
#include <string>

#include "dryer/model/dryer_model.h"
#include "dryer/views/dryer_pic.h"
#include "platform/ui/canvas.h"

namespace orvane::views {

// The texts of the status columns, shared by the four layouts.
struct ColouredText {
    std::string text;
    ui::Color color;
    friend bool operator==(const ColouredText&, const ColouredText&) = default;
};

std::string drying_type_cell(const ByteArea& s);
ColouredText control_state_cell(const ByteArea& s);
std::string metering_speed_cell(const ByteArea& s);
// Hundredths of an RPM on a tower dryer, tenths otherwise.
std::string roll_speed_cell(const ByteArea& s);
std::string throughput_cell(const DryerModel& m);
std::string total_cell(const DryerModel& m);
std::string temperature_cell(const DryerModel& m);
std::string discharge_moisture_cell(const ByteArea& s);
std::string moisture_setpoint_cell(const ByteArea& s);
// "12.3%" from tenths of a percent.
std::string tenths_percent(unsigned tenths);

// One ton per 39.37 bushels, truncated.
std::uint32_t bushels_to_metric_tons(std::uint32_t bushels);

// Draws the layout that goes with the picture, over it.
void paint_status_columns(ui::Canvas& canvas, const DryerModel& model, DryerPicture layout);

}  // namespace orvane::views
