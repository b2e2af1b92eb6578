// OrvaneDryer as a whole process against the simulator: the dryer unloads and the three logs
// fill on the disk; dryer-logs reads them back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "dryer/logging/log_files.h"
#include "dryer/logging/testing/log_folder.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/temp_folder.h"

namespace orvane::logging {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using Process = orvane::test::ChildProcess;

// The simulated board, its pseudo-terminal named on its first line.
struct Board {
    explicit Board(const char* data_log)
        : sim(DRYER_SIM_PATH, {"display", "--pty", "--data-log", data_log}, true),
          device(sim.read_line(std::chrono::seconds(30))) {}
    Process sim;
    std::string device;
};

std::unique_ptr<Process> start_dryer(const fs::path& home, const std::string& device) {
    return std::make_unique<Process>(
        ORVANE_DRYER_PATH,
        std::vector<std::string>{"--disk-root", (home / "disk").string(), "--usb-root",
                                 (home / "usb").string(), "--settings",
                                 (home / "settings.ini").string(), "--port", device});
}

std::uint64_t first_file_size(const fs::path& folder) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) return e.file_size(ec);
    return 0;
}

TEST(LoggingProcess, TheLogsFillWhileTheSimulatorUnloads) {
    orvane::test::TempFolder dir;
    const fs::path on = dir.path() / "on";
    const fs::path off = dir.path() / "off";
    Board board_on("on");
    Board board_off("off");
    ASSERT_FALSE(board_on.device.empty());
    ASSERT_FALSE(board_off.device.empty());
    auto logging = start_dryer(on, board_on.device);
    auto not_logging = start_dryer(off, board_off.device);
    ASSERT_TRUE(logging->started());
    ASSERT_TRUE(not_logging->started());

    const fs::path long_term = on / "disk" / "DataLog" / "LongTermDataLog.dat";
    const auto filled = [&] {
        std::error_code ec;
        return fs::file_size(long_term, ec) >= 16 && !ec &&
               first_file_size(on / "disk" / "GraphDataLog") >= 18 &&
               first_file_size(on / "disk" / "ShortTermDataLog") >= 18 &&
               first_file_size(off / "disk" / "GraphDataLog") >= 18;
    };
    // The first long-term record comes 13 s after start and the first graph sample in the
    // 11th second of unloading; a loaded machine may take much longer.
    const auto until = std::chrono::steady_clock::now() + 120s;
    while (!filled() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(filled()) << "the logs did not fill within two minutes";
    EXPECT_TRUE(logging->running());

    // With the board's logging bit off the long-term log is made but stays empty; the graph
    // and the day logger do not depend on it.
    EXPECT_TRUE(fs::exists(off / "disk" / "DataLog" / "LongTermDataLog.dat"));
    EXPECT_EQ(fs::file_size(off / "disk" / "DataLog" / "LongTermDataLog.dat"), 0u);
    EXPECT_GE(first_file_size(off / "disk" / "ShortTermDataLog"), 18u);
    logging->terminate();
    not_logging->terminate();
    EXPECT_EQ(board_on.sim.terminate(), 0);
    EXPECT_EQ(board_off.sim.terminate(), 0);

    for (const fs::path& file : {long_term,
                                 on / "disk" / "GraphDataLog" /
                                     list_log_files(on / "disk" / "GraphDataLog",
                                                    "GRAPH_DATA_LOG_24HR").entries[0].name}) {
        const fs::path csv = dir.path() / "out.csv";
        const std::string command = std::string(DRYER_LOGS_PATH) + " -o '" + csv.string() +
                                    "' '" + file.string() + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        const auto bytes = test::read_bytes(csv);
        const std::string text(bytes.begin(), bytes.end());
        // A header and at least one row; the simulated dryer's grain is warm.
        EXPECT_NE(text.find("Grain Temp (F)"), std::string::npos) << text;
        EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 2) << text;
    }
}

}  // namespace
}  // namespace orvane::logging
