/*
 * Checks the meminfo reader twice over: against the running machine's own /proc/meminfo, where
 * only plausible bounds can be tested, and against small written files whose exact result is
 * known. The table covers the fallbacks and the refusals, and a missing file is tried last.
 */
#include "platform/core/memory_status.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/testing/temp_folder.h"

namespace orvane {
namespace {

TEST(MemoryStatus, ReadsTheKernelsFigures) {
    const std::optional<MemoryStatus> m = memory_status();
    ASSERT_TRUE(m.has_value()) << "/proc/meminfo";
    // Every machine this runs on has more than 16 MB, and never more free than it has.
    EXPECT_GT(m->total, 16u << 20);
    EXPECT_GT(m->available, 0u);
    EXPECT_LE(m->available, m->total);
}

// An expected nullopt means the whole file is refused. In the look-alike case only the 7 kB line
// counts, giving 7168 bytes.
TEST(MemoryStatus, FilesOfDifferentKernels) {
    const struct {
        const char* name;
        const char* text;
        std::optional<MemoryStatus> expected;
    } cases[] = {
        {"current",
         "MemTotal:        8052316 kB\nMemFree:          512000 kB\n"
         "MemAvailable:    4026158 kB\nBuffers:           1 kB\n",
         MemoryStatus{8052316ull * 1024, 4026158ull * 1024}},
        {"no estimate", "MemTotal:  262144 kB\nMemFree:  131072 kB\n",
         MemoryStatus{262144ull * 1024, 131072ull * 1024}},
        {"total only", "MemTotal: 1024 kB\n", MemoryStatus{1024ull * 1024, 0}},
        {"look-alike names", "MemTotalX: 5 kB\nMemTotal: 7 kB\nSwapFree: 9 kB\n",
         MemoryStatus{7 * 1024, 0}},
        {"no total", "MemFree: 100 kB\n", std::nullopt},
        {"not a number", "MemTotal: lots kB\n", std::nullopt},
        {"other unit", "MemTotal: 100 MB\n", std::nullopt},
        {"too large", "MemTotal: 18446744073709551615 kB\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    test::TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / "meminfo";
        // The temporary stream truncates the previous case's text and is closed at the end of this
        // statement, so the text is complete before it is read.
        std::ofstream(file) << c.text;
        const std::optional<MemoryStatus> m = memory_status(file);
        ASSERT_EQ(m.has_value(), c.expected.has_value());
        // Both sides are empty here, as the assertion above has compared them.
        if (!m) continue;
        EXPECT_EQ(m->total, c.expected->total);
        EXPECT_EQ(m->available, c.expected->available);
    }
    EXPECT_FALSE(memory_status(dir.path() / "missing").has_value());
}

}  // namespace
}  // namespace orvane
