// OrvaneDryer as a whole process against the serial lines an installer gets wrong: a path that
// is no line, a line that is missing, not permitted or in use.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dryer/link/command_packet.h"
#include "dryer/link/crc16.h"
#include "dryer/link/testing/pty_board.h"
#include "platform/core/property_database.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/temp_folder.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

std::string content_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One OrvaneDryer with its own folders and its stderr in a file.
struct Display {
    Display(const fs::path& dir, const std::string& port, std::vector<std::string> prefix = {})
        : err(dir / "stderr.txt") {
        fs::create_directories(dir);
        std::vector<std::string> args = {"--disk-root", (dir / "disk").string(),
                                         "--settings",  (dir / "settings.ini").string(),
                                         "--port",      port};
        std::string program = ORVANE_DRYER_PATH;
        if (!prefix.empty()) {
            // Run through a wrapper (setpriv): it takes the program as its first argument.
            program = prefix.front();
            prefix.erase(prefix.begin());
            prefix.push_back(ORVANE_DRYER_PATH);
            args.insert(args.begin(), prefix.begin(), prefix.end());
        }
        process = std::make_unique<test::ChildProcess>(program, args, false, err.string());
    }

    std::string said() const { return content_of(err); }

    // Waits, bounded, until stderr holds `text`.
    bool says(const std::string& text, std::chrono::seconds bound = 30s) const {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (said().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    fs::path err;
    std::unique_ptr<test::ChildProcess> process;
};

// True once the display sends packets on the board's line (it polls every 350 ms).
bool polls(testing::PtyBoard& board, std::chrono::seconds bound = 30s) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < until) {
        const Bytes got = board.receive_if_any(500ms);
        if (got.size() >= sizeof kIdlePacket) return true;
    }
    return false;
}

// Never a line: refused before any window, the file untouched.
TEST(OrvaneDryerPort, WhatIsNoLineIsRefusedWithExitTwo) {
    test::TempFolder dir;
    const fs::path file = dir.path() / "settings-not-a-port.txt";
    const std::string kept = "a file that must stay as it is\n";
    std::ofstream(file) << kept;
    const struct {
        std::string port;
        std::string message;
    } cases[] = {
        {file.string(), file.string() + " is not a serial line but a regular file"},
        {dir.path().string(), dir.path().string() + " is not a serial line but a folder"},
        {"/dev/null", "/dev/null is not a serial line but a device that is not a terminal"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        Display d(dir.path() / ("run" + std::to_string(n++)), c.port);
        EXPECT_EQ(d.process->wait(), 2);
        EXPECT_EQ(d.said(), "OrvaneDryer: " + c.message + "\n");
    }
    EXPECT_EQ(content_of(file), kept);
}

// A line that is not there yet: the program runs, says why, and uses the line once it appears.
TEST(OrvaneDryerPort, AMissingLineIsToldAndUsedOnceItAppears) {
    test::TempFolder dir;
    // Made first so it outlives the display: a pseudo-terminal freed while a display still
    // looks for it could be handed to another test's board.
    testing::PtyBoard board;
    ASSERT_TRUE(board.ok());
    const fs::path port = dir.path() / "ttyUSB0";
    Display d(dir.path() / "display", port.string());
    ASSERT_TRUE(d.says("OrvaneDryer: the serial line " + port.string() +
                       " does not exist; trying again every 3.5 s\n"))
        << d.said();
    EXPECT_TRUE(d.process->running());

    fs::create_symlink(board.slave_path(), port);  // the adapter is plugged in
    EXPECT_TRUE(polls(board));
    EXPECT_TRUE(d.says("OrvaneDryer: the serial line " + port.string() + " is open\n")) << d.said();
    EXPECT_TRUE(d.process->running());
}

// The commonest install mistake: the user may not use the device. The message names the group
// to join; once the permission is there, the line is used.
TEST(OrvaneDryerPort, NoPermissionNamesTheGroupAndTheLineIsUsedOnceAllowed) {
    test::TempFolder dir;
    testing::PtyBoard board;
    ASSERT_TRUE(board.ok());
    const std::string port = board.slave_path();
    ASSERT_EQ(::chmod(port.c_str(), 0), 0);
    struct stat st {};
    ASSERT_EQ(::stat(port.c_str(), &st), 0);
    const group* g = ::getgrgid(st.st_gid);
    ASSERT_NE(g, nullptr);
    const std::string group_name = g->gr_name;

    // Root opens any device; run it without the capabilities that let it.
    std::vector<std::string> prefix;
    if (::geteuid() == 0)
        prefix = {"/usr/bin/setpriv", "--bounding-set",
                  "-dac_override,-dac_read_search,-fowner,-sys_admin", "--"};
    Display d(dir.path() / "display", port, prefix);
    const std::string expected =
        group_name == "root"
            ? "no permission to use the serial line " + port + " (it belongs to root alone)"
            : "no permission to use the serial line " + port + ": join the group " + group_name +
                  " (usermod -aG " + group_name + " ";
    ASSERT_TRUE(d.says("OrvaneDryer: " + expected)) << d.said();
    EXPECT_TRUE(d.process->running());

    ASSERT_EQ(::chmod(port.c_str(), 0666), 0);
    EXPECT_TRUE(polls(board));
    EXPECT_TRUE(d.says("OrvaneDryer: the serial line " + port + " is open\n")) << d.said();
}

// Two displays (different settings, so both start) pointed at one line: the second is told who
// holds it, and takes it over once the first has gone.
TEST(OrvaneDryerPort, ALineInUseNamesItsHolderAndIsUsedOnceFree) {
    test::TempFolder dir;
    testing::PtyBoard board;
    ASSERT_TRUE(board.ok());
    Display first(dir.path() / "first", board.slave_path());
    ASSERT_TRUE(polls(board));

    Display second(dir.path() / "second", board.slave_path());
    ASSERT_TRUE(second.says("OrvaneDryer: the serial line " + board.slave_path() +
                            " is in use by process " + std::to_string(first.process->pid()) +
                            " (OrvaneDryer); trying again every 3.5 s\n"))
        << second.said();
    EXPECT_TRUE(second.process->running());

    EXPECT_EQ(first.process->terminate(), 0);
    board.receive_if_any(500ms);  // what the first sent before it went
    EXPECT_TRUE(polls(board));
    EXPECT_TRUE(second.says("OrvaneDryer: the serial line " + board.slave_path() + " is open\n"))
        << second.said();
}

// A display stopped and started again while the board's answer to its last packet waits on the
// line: that frame belongs to the run that has gone. Decoded, its warning (long cleared) would be
// recorded again at the restart's time, and its hold-off would swallow the next real one.
TEST(OrvaneDryerPort, ARestartDoesNotDecodeTheFrameLeftOnTheLine) {
    test::TempFolder dir;
    testing::PtyBoard board;
    ASSERT_TRUE(board.ok());
    auto frame_with = [](std::uint8_t node, std::uint8_t warning) {
        Bytes f(302, 0);
        f[185] = warning;
        f[186] = node;
        crc16_append(f.data(), 300);
        return f;
    };
    const fs::path home = dir.path() / "display";
    {
        Display first(home, board.slave_path());
        ASSERT_TRUE(polls(board));
        EXPECT_EQ(first.process->terminate(), 0);
    }
    board.receive_if_any(300ms);
    board.send(frame_with(2, 1));  // the answer to its last packet, too late for it
    ASSERT_TRUE(board.wait_until_waiting(302));

    Display second(home, board.slave_path());
    // The board answers the new run's packets with a shutdown of its own.
    const PropertyDatabase history(home / "disk" / "ShutdownHistoryDB");
    for (int i = 0; i < 100 && history.record_count().value_or(0) == 0; ++i) {
        if (board.receive_if_any(1s).size() >= sizeof kIdlePacket) board.send(frame_with(14, 5));
    }
    EXPECT_EQ(second.process->terminate(), 0);
    const auto stored = history.read(SortOrder::time_message_node, 10);
    ASSERT_TRUE(stored.ok());
    std::vector<std::string> messages;
    for (const auto& r : stored.records) messages.push_back(r.message);
    EXPECT_EQ(messages, std::vector<std::string>{"0E05 - MAIN I/O - REAR DISCHARGE DOOR OPENED"});
}

}  // namespace
}  // namespace orvane
