/*
 * Turns tenths of a percent into text by quotient and remainder, without rounding: 5 reads 00.5 %
 * while typed and 0.5 % once confirmed.
 */
#include "dryer/service/moisture_entry.h"

#include <cstdio>

namespace orvane::service {

std::string typed_moisture_text(std::uint32_t tenths) {
    char text[32];
    std::snprintf(text, sizeof text, "%02u.%01u %%", tenths / 10, tenths % 10);
    return text;
}

std::string moisture_setpoint_text(std::uint16_t tenths) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%01u %%", tenths / 10u, tenths % 10u);
    return text;
}

}  // namespace orvane::service
