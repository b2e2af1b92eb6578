#include "platform/core/processes.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/disk.h"
#include "platform/core/testing/temp_folder.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr auto kPatience = std::chrono::seconds(5);

// A script that writes each of its arguments on a line of `record`; the rename makes the file
// appear complete or not at all.
void write_recorder(const fs::path& script, const fs::path& record, const std::string& extra = "") {
    std::ofstream(script) << "#!/bin/sh\n"
                          << extra << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                          << record.string() << ".part'\n"
                          << "mv '" << record.string() << ".part' '" << record.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::add);
}

// The recorded lines once the file appears; nullopt when it does not within the patience.
std::optional<std::vector<std::string>> wait_for_record(const fs::path& record) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!fs::exists(record)) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::ifstream in(record);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.path().empty());
        fs::create_directories(disk_root_);
    }

    test::TempFolder temp_;
    const fs::path disk_root_ = temp_.path() / "disk";
    const fs::path record_ = temp_.path() / "record.txt";
    Disk disk_{disk_root_, temp_.path() / "usb"};
};

TEST_F(ProcessesTest, StartsAProgramOnTheDiskWithItsCommandLineAsOneArgument) {
    write_recorder(disk_root_ / "BootLoader.exe", record_);
    const fs::path marker = temp_.path() / "shell-ran";
    const struct {
        const char* device_path;
        std::string command_line;
        std::vector<std::string> recorded;
    } cases[] = {
        {"\\Hard Disk\\BootLoader.exe", "", {}},
        {"\\hard disk\\bootloader.EXE", "SCAN", {"SCAN"}},
        // No shell ever sees the command line: its metacharacters stay plain text.
        {"\\Hard Disk\\BootLoader.exe",
         "two  words; $(touch " + marker.string() + ") `x` 'q' \"d\" *",
         {"two  words; $(touch " + marker.string() + ") `x` 'q' \"d\" *"}},
    };
    const Processes processes(disk_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command_line);
        fs::remove(record_);
        ASSERT_TRUE(processes.start(c.device_path, c.command_line));
        EXPECT_EQ(wait_for_record(record_), c.recorded);
    }
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(ProcessesTest, ReportsProgramsThatCannotStart) {
    std::ofstream(disk_root_ / "NotExecutable.exe") << "#!/bin/sh\n";
    std::ofstream(disk_root_ / "NoInterpreter.exe") << "#!/nonexistent/sh\n";
    fs::permissions(disk_root_ / "NoInterpreter.exe", fs::perms::owner_all);
    fs::create_directories(disk_root_ / "Folder.exe");
    // Each with the reason a message box and a line on stderr give.
    const struct {
        const char* device_path;
        const char* why;
    } cases[] = {
        {"\\Hard Disk\\Missing.exe", "Missing.exe: No such file or directory"},
        {"\\Hard Disk\\NotExecutable.exe", "NotExecutable.exe: Permission denied"},
        {"\\Hard Disk\\NoInterpreter.exe", "NoInterpreter.exe: No such file or directory"},
        {"\\Hard Disk\\Folder.exe", "Folder.exe: Permission denied"},
        {"\\Hard Disk\\..\\x.exe", "\"\\Hard Disk\\..\\x.exe\" is on no disk"},
        {"\\Other\\Kestrun.exe", "\"\\Other\\Kestrun.exe\" is on no disk"},
        {"Kestrun.exe", "\"Kestrun.exe\" is on no disk"},
        {"", "\"\" is on no disk"},
    };
    const Processes processes(disk_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device_path);
        std::string why;
        EXPECT_FALSE(processes.start(c.device_path, "", &why));
        EXPECT_EQ(why, c.why);
        EXPECT_FALSE(processes.start(c.device_path, ""));  // the reason is optional
    }
}

TEST_F(ProcessesTest, ExplorerRunsTheShellCommandOnTheMappedPlace) {
    fs::create_directories(disk_root_ / "Manuals");
    const fs::path opener = temp_.path() / "opener";
    write_recorder(opener, record_);
    const Processes processes(disk_, opener.string() + " --new-window");
    const struct {
        const char* device_path;
        const char* command_line;
        std::vector<std::string> recorded;
    } cases[] = {
        {"\\windows\\explorer.exe",
         "\\hard disk\\manuals",
         {"--new-window", (disk_root_ / "Manuals").string()}},
        {"\\Windows\\Explorer.EXE", "\\hard disk\\", {"--new-window", disk_root_.string()}},
        {"\\windows\\explorer.exe", "", {"--new-window"}},
        {"\\windows\\explorer.exe", "not a path", {"--new-window", "not a path"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command_line);
        fs::remove(record_);
        ASSERT_TRUE(processes.start(c.device_path, c.command_line));
        EXPECT_EQ(wait_for_record(record_), c.recorded);
    }
}

TEST_F(ProcessesTest, ExplorerFindsTheShellCommandOnThePath) {
    const fs::path bin = temp_.path() / "bin";
    fs::create_directories(bin);
    write_recorder(bin / "orvane-test-opener", record_);
    const char* const old_path = std::getenv("PATH");
    const std::string saved = old_path != nullptr ? old_path : "";
    ::setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);

    const bool started =
        Processes(disk_, "orvane-test-opener").start("\\windows\\explorer.exe", "\\hard disk");
    std::string missing_why;
    const bool missing_started = Processes(disk_, "orvane-no-such-opener")
                                     .start("\\windows\\explorer.exe", "\\hard disk", &missing_why);
    ::setenv("PATH", saved.c_str(), 1);

    ASSERT_TRUE(started);
    EXPECT_EQ(wait_for_record(record_), std::vector<std::string>{disk_root_.string()});
    EXPECT_FALSE(missing_started);
    EXPECT_EQ(missing_why, "orvane-no-such-opener was not found");
    const struct {
        const char* shell;
        const char* why;
    } cases[] = {
        {"", "no shell command is set"},
        {"   ", "no shell command is set"},
        {"/nonexistent/opener --new-window", "opener: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shell);
        std::string why;
        EXPECT_FALSE(Processes(disk_, c.shell).start("\\windows\\explorer.exe", "\\hard disk", &why));
        EXPECT_EQ(why, c.why);
    }
}

TEST_F(ProcessesTest, ProgramRunsDetachedInItsOwnSession) {
    // The program holds until the test lets it go, so start() must return while it still runs.
    const fs::path go = temp_.path() / "go";
    write_recorder(disk_root_ / "Kestrun.exe", record_,
                   "i=0\n"
                   "while [ ! -e '" +
                       go.string() +
                       "' ] && [ $i -lt 500 ]; do\n"
                       "  sleep 0.01; i=$((i+1))\n"
                       "done\n"
                       "set -- \"$(cut -d' ' -f6 /proc/$$/stat)\" \"$([ -e '" +
                       go.string() + "' ] && echo released || echo gave-up)\"\n");
    ASSERT_TRUE(Processes(disk_).start("\\Hard Disk\\Kestrun.exe", ""));
    EXPECT_FALSE(fs::exists(record_)) << "start() waited for the program to end";
    std::ofstream(go) << "";

    const auto recorded = wait_for_record(record_);
    ASSERT_TRUE(recorded.has_value());
    ASSERT_EQ(recorded->size(), 2u);
    EXPECT_NE((*recorded)[0], std::to_string(::getsid(0)));
    EXPECT_EQ((*recorded)[1], "released");
    // Nothing is left for this process to reap: neither the program nor a middle process.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace orvane
