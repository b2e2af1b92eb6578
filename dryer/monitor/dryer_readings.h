#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/clock.h"

namespace orvane {

// One plenum as its panel shows it, in the display's units.
struct PlenumReading {
    int temperature = 0;
    int setpoint = 0;
    std::string burner;  // "HIGH FIRE", "BURNER OFF", ...
    friend bool operator==(const PlenumReading&, const PlenumReading&) = default;
};

// What the operator reads on the main screen, as text and numbers in the display's own units.
struct DryerReadings {
    bool link_online = false;  // the board is answering
    bool known = false;        // a status frame has arrived; before it nothing below is true
    std::string state;         // the state bar's line
    std::string mode;          // the drying type: "TEMP", "BATCH", ...
    std::string control;       // the control state: "AUTO", "MANUAL", ...
    bool si_units = false;     // degrees C and metric tons instead of degrees F and bushels
    std::vector<PlenumReading> plenums;  // plenum 1 first, as many as the panels show
    int grain_temperature = 0;
    std::string moisture_in;   // "21.4"
    std::string moisture_out;  // "15.2"
    int grain_temp_in = 0;
    int grain_temp_out = 0;
    std::string roll_speed;    // "12.3" (RPM), or "DISABLED" as the status column says
    std::string throughput;    // per hour, or "DISABLED"
    std::string bushels;       // the total counter, or "DISABLED"
    std::string warning_code;  // "0405"; empty while no warning is active
    std::string warning_text;  // the catalogue's line
    friend bool operator==(const DryerReadings&, const DryerReadings&) = default;
};

// A shutdown as the history records it.
struct ShutdownRecord {
    std::uint8_t node_id = 0;
    std::uint8_t warning_id = 0;
    std::string message;    // the catalogue's line
    std::string node_name;  // "FAN/HEATER #3"
    LocalTime time;         // the display's clock when it was recorded
};

}  // namespace orvane
