#pragma once

#include <cstdint>

#include "dryer/model/dryer_model.h"

namespace orvane::service::airswitch {

// Fan/heaters the dryer has for its fan_heater_count_code: 1, 2, 3, 4 or 6; none for a code
// above 4.
unsigned fitted_fan_heaters(std::uint8_t count_code);
// Option byte of fan/heater n (1-6): 106 for fan/heater 1 down to 101 for fan/heater 6.
std::uint16_t option_byte(unsigned fan_heater);
Flag& pending_flag(PendingFlags& pending, unsigned fan_heater);

// Some fan/heater reports airswitch testing disabled (bit 2 of bytes 101-106).
bool testing_disabled_somewhere(const ByteArea& status);
// The board will not let testing be disabled until its power is recycled (byte 148 bit 3).
bool disabling_locked(const ByteArea& status);

// Sets (disabled) or clears bit 2 of the requested option bytes of the fitted fan/heaters and
// raises their pending flags; their other bits keep their requested values.
void request_testing(DryerModel& model, bool disabled);

// What the airswitch group of System Diagnostics shows, and whether testing must be enabled
// again because the board holds it disabled without reporting so.
struct Group {
    bool disabled_mark;       // check box "Air Switch Testing Disabled"
    const char* button_text;  // "DISABLE Testing" or "ENABLE Testing"
    bool enable_again;
};
Group group(const ByteArea& status);

}  // namespace orvane::service::airswitch
