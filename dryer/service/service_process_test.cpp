// OrvaneDryer as a whole process, restarted on a settings file that keeps a time set on the
// display: its new log files are named by that time, and the machine's clock is untouched.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "dryer/service/kept_clock.h"
#include "platform/core/clock.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/temp_folder.h"

namespace orvane::service {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Process = test::ChildProcess;

std::string first_file(const fs::path& folder) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) return e.path().filename().string();
    return {};
}

TEST(ServiceProcess, LogNamesFollowTheTimeKeptInTheSettings) {
    test::TempFolder dir;
    // 10:15 on 4 July 2031, as Set Time / Date would have left it on an earlier run.
    const LocalTime set{2031, 7, 4, 5, 10, 15, 0, 0};
    const auto offset_ms = (static_cast<long long>(to_file_time(set)) -
                            static_cast<long long>(to_file_time(RealClock().now()))) /
                           10'000;
    const fs::path settings = dir.path() / "settings.ini";
    std::ofstream(settings) << "[" << kClockKey << "]\n"
                            << kClockOffset << "=" << offset_ms << "\n";

    Process sim(DRYER_SIM_PATH, {"display", "--pty"}, true);
    const std::string device = sim.read_line(30s);
    ASSERT_FALSE(device.empty());
    Process dryer(ORVANE_DRYER_PATH, {"--disk-root", (dir.path() / "disk").string(), "--usb-root",
                                      (dir.path() / "usb").string(), "--settings",
                                      settings.string(), "--port", device});
    ASSERT_TRUE(dryer.started());

    // The simulated dryer unloads: the day logger starts its file in the first unloading second.
    const fs::path day_logs = dir.path() / "disk" / "ShortTermDataLog";
    const auto until = std::chrono::steady_clock::now() + 100s;
    while (first_file(day_logs).empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(100ms);
    const std::string name = first_file(day_logs);
    EXPECT_EQ(name.rfind("DATA_LOG_24HR31_07_04_10_", 0), 0u) << name;
    EXPECT_TRUE(dryer.running());
    dryer.terminate();
    EXPECT_EQ(sim.terminate(), 0);

    // Only the display's own time moved.
    EXPECT_NE(format_date(RealClock().now(), "yyyy"), "2031");
}

}  // namespace
}  // namespace orvane::service
