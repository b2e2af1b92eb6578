/*
 * Loads the display preferences from the registry, replacing out-of-range values, and writes them
 * back one at a time.
 */
#include "dryer/shell/settings.h"

namespace orvane {

// Traces 0 and 2 on give 0x05.
std::uint8_t DisplayPreferences::traces_byte() const {
    std::uint8_t b = 0;
    for (unsigned i = 0; i < graph_traces.size(); ++i)
        if (graph_traces[i]) b = static_cast<std::uint8_t>(b | 1u << i);
    return b;
}

DisplayPreferences load_settings(const Registry& registry) {
    DisplayPreferences p;
    if (auto v = registry.load(kSettingsKey, kGraphHorizontalScale))
        p.graph_horizontal_scale = *v >= 4 ? 0 : *v;
    if (auto v = registry.load(kSettingsKey, kGraphTracesOnOff))
        for (unsigned i = 0; i < p.graph_traces.size(); ++i) p.graph_traces[i] = (*v >> i) & 1u;
    // Two fallbacks differ: a missing value keeps 10 minutes, one above 15 becomes 5. Zero passes.
    if (auto v = registry.load(kSettingsKey, kTempDataLogSampleTime))
        p.temp_data_log_sample_time = *v > 15 ? 5 : *v;
    if (auto v = registry.load(kSettingsKey, kScreenViewSelection))
        p.screen_view_selection = *v == 1 ? 1 : 0;
    return p;
}

bool store_setting(Registry& registry, std::string_view value_name, std::uint8_t value) {
    return registry.store(kSettingsKey, value_name, value);
}

}  // namespace orvane
