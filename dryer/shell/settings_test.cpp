/*
 * Checks loading and storing of the display preferences against a real settings file in a
 * temporary folder, covering defaults, range checks and the packing of the trace bits.
 */
#include "dryer/shell/settings.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/testing/temp_folder.h"

namespace orvane {
namespace {

// The file is never written, so each load comes back empty and the defaults of the struct must
// remain.
TEST(Settings, MissingKeyKeepsEveryDefault) {
    test::TempFolder dir;
    const Registry registry(dir.path() / "settings.ini");
    const DisplayPreferences p = load_settings(registry);
    EXPECT_EQ(p.graph_horizontal_scale, 0);
    EXPECT_EQ(p.traces_byte(), 0);
    EXPECT_EQ(p.temp_data_log_sample_time, 10);
    EXPECT_EQ(p.screen_view_selection, 0);
}

TEST(Settings, ReadChecks) {
    struct Case {
        std::string_view value_name;
        std::uint8_t stored;
        std::uint8_t DisplayPreferences::*field;  // null for the traces
        std::uint8_t loaded;
    };
    // Values sit on both sides of each limit: scale 3 stays while 4 falls to 0, and sample time 15
    // stays while 16 becomes 5, not the default 10. For the traces, 0xFF returns as 0x3F because
    // only six bits have a trace.
    const Case cases[] = {
        {kGraphHorizontalScale, 7, &DisplayPreferences::graph_horizontal_scale, 0},
        {kGraphHorizontalScale, 4, &DisplayPreferences::graph_horizontal_scale, 0},
        {kGraphHorizontalScale, 3, &DisplayPreferences::graph_horizontal_scale, 3},
        {kTempDataLogSampleTime, 16, &DisplayPreferences::temp_data_log_sample_time, 5},
        {kTempDataLogSampleTime, 15, &DisplayPreferences::temp_data_log_sample_time, 15},
        {kTempDataLogSampleTime, 0, &DisplayPreferences::temp_data_log_sample_time, 0},
        {kScreenViewSelection, 2, &DisplayPreferences::screen_view_selection, 0},
        {kScreenViewSelection, 1, &DisplayPreferences::screen_view_selection, 1},
        {kGraphTracesOnOff, 0xFF, nullptr, 0x3F},
        {kGraphTracesOnOff, 0x05, nullptr, 0x05},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case keeps an earlier stored value from reaching the next one.
        test::TempFolder dir;
        Registry registry(dir.path() / "settings.ini");
        ASSERT_TRUE(store_setting(registry, c.value_name, c.stored));
        const DisplayPreferences p = load_settings(registry);
        const std::uint8_t got = c.field ? p.*c.field : p.traces_byte();
        EXPECT_EQ(got, c.loaded) << c.value_name << " = " << int(c.stored);
    }
}

TEST(Settings, TracesTurnOnExactlyTheSetBits) {
    test::TempFolder dir;
    Registry registry(dir.path() / "settings.ini");
    store_setting(registry, kGraphTracesOnOff, 0xFF);
    const DisplayPreferences p = load_settings(registry);
    // Looks at the array itself, so a mistake made alike in unpacking and in traces_byte cannot
    // cancel out.
    for (bool on : p.graph_traces) EXPECT_TRUE(on);
}

}  // namespace
}  // namespace orvane
