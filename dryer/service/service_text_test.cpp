// Values the service dialogs compute without a screen: the watchdog byte and the system
// information lines.
#include <gtest/gtest.h>

#include "dryer/service/system_information.h"
#include "dryer/service/watchdog_setup.h"

namespace orvane::service {
namespace {

// The rows pin the layout of the byte: rings in bits 0 and 1, connection in bits 2 and 3, the
// upper four bits taken from kept. Rings 1 with connection 2 gives 1 + 8 = 0x09, and a kept 0xA5
// with rings 3 and connection 1 gives 0xA0 + 0x07 = 0xA7.
TEST(WatchdogSetting, ChoicesIntoTheByte) {
    const struct {
        const char* what;
        std::uint8_t kept;
        int rings, connection;
        std::uint8_t expected;
    } rows[] = {
        {"15 RINGS and MODEM", 0x00, 3, 1, 0x07},
        {"1 RING and direct serial", 0x00, 0, 0, 0x00},
        {"5 RINGS and ETHERNET", 0x00, 1, 2, 0x09},
        {"10 RINGS and MODEM", 0x00, 2, 1, 0x06},
        {"the upper four bits stay", 0xA5, 3, 1, 0xA7},
        {"the old lower bits go", 0x0F, 0, 0, 0x00},
    };
    for (const auto& r : rows)
        EXPECT_EQ(watchdog_setting(r.kept, r.rings, r.connection), r.expected) << r.what;
}

TEST(SystemInformation, TheLines) {
    // The fourth number is the day of the week, counted from Sunday as 0, so 4 is Thursday.
    const SystemInformationText t = system_information_text(
        LocalTime{2009, 5, 21, 4, 14, 3, 22, 0}, MemoryStatus{8245895168ull, 4123456789ull});
    EXPECT_EQ(t.version, "VER: 1.06");
    EXPECT_EQ(t.time, "2:03:22 PM");
    EXPECT_EQ(t.date, "Thursday  May 21, 2009");
    EXPECT_EQ(t.memory_size, "RAM MEMORY SIZE: 8245895168 Bytes");
    EXPECT_EQ(t.free_memory, "FREE RAM MEMORY: 4123456789 Bytes");

    // Hour 0 has to read as 12 AM, the day is padded to two digits, and an empty MemoryStatus
    // still prints a figure, 0.
    const SystemInformationText midnight =
        system_information_text(LocalTime{2031, 7, 4, 5, 0, 5, 9, 0}, MemoryStatus{});
    EXPECT_EQ(midnight.time, "12:05:09 AM");
    EXPECT_EQ(midnight.date, "Friday  Jul 04, 2031");
    EXPECT_EQ(midnight.memory_size, "RAM MEMORY SIZE: 0 Bytes");
}

}  // namespace
}  // namespace orvane::service
