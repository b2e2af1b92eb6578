#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/registry.h"

namespace orvane {

// The four display preferences that survive a restart; everything else lives on the board.
struct DisplayPreferences {
    std::uint8_t graph_horizontal_scale = 0;          // 0-3: 1, 2, 4 or 8 hours
    std::array<bool, 6> graph_traces{};               // all off
    std::uint8_t temp_data_log_sample_time = 10;      // minutes
    std::uint8_t screen_view_selection = 0;           // 1: graph, 0: status chart

    // The traces as the stored byte: bit i for trace i, bits 6-7 clear.
    std::uint8_t traces_byte() const;
};

inline constexpr std::string_view kSettingsKey = "Software\\Tarsk\\OrvaneDryer";
inline constexpr std::string_view kGraphHorizontalScale = "GRAPH_HORIZONTAL_SCALE";
inline constexpr std::string_view kGraphTracesOnOff = "GRAPH_TRACES_ON_OFF";
inline constexpr std::string_view kTempDataLogSampleTime = "TEMP_DATA_LOG_SAMPLE_TIME";
inline constexpr std::string_view kScreenViewSelection = "SCREEN_VIEW_SELECTION";

// Reads the four values; a missing or unreadable one keeps its default, a read one is checked.
DisplayPreferences load_settings(const Registry& registry);
// Writes one value; a failure loses only the stored copy.
bool store_setting(Registry& registry, std::string_view value_name, std::uint8_t value);

}  // namespace orvane
