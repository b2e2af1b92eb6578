#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

#include "installer/logic/copy_job.h"
#include "installer/logic/free_space.h"
#include "platform/core/disk.h"
#include "platform/core/testing/temp_folder.h"

namespace orvane::installer::test {

namespace fs = std::filesystem;

// A display disk and a flash drive as two real folders; the drive is plugged in once its
// folder exists.
class DriveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty temp path the two roots would be the relative paths disk and usb, and the
        // tests would write into the working directory. The fatal assertion ends the setup before
        // a folder is created.
        ASSERT_FALSE(temp.path().empty());
        // usb_root is left out here, so a test starts with the drive unplugged until it creates
        // that folder or writes a file below it.
        fs::create_directories(disk_root);
    }

    static void write(const fs::path& file, std::string_view content) {
        // Creating the parent folders first lets a test name a deep path at once, since ofstream
        // does not create folders.
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The folder of the Part's example: five files, SystemFiles, WarningBitmaps with three
    // files and Manuals with two.
    void write_example_program(const std::string& name) {
        const fs::path p = usb_root / name;
        write(p / "DI.HEX", ":0300300002337A1E\n:00000001FF\n");
        write(p / "FH.HEX", ":00000001FF\n");
        write(p / "MI.HEX", ":00000001FF\n");
        write(p / "BootLoader.exe", "#!/bin/sh\necho loader\n");
        // A file made by ofstream carries no execute permission. Adding the owner's bit leaves the
        // other permissions as they are.
        fs::permissions(p / "BootLoader.exe", fs::perms::owner_exec, fs::perm_options::add);
        write(p / "Kestrun.exe", "#!/bin/sh\necho kestrun\n");
        write(p / "SystemFiles" / "nk.bin", "new kernel image");
        write(p / "SystemFiles" / "config.sys", "new configuration");
        write(p / "WarningBitmaps" / "IMG_0141.bmp", "BM one");
        write(p / "WarningBitmaps" / "NID_02_WARNING_ID_05.bmp", "BM two");
        write(p / "WarningBitmaps" / "NID_02_WARNING_ID_05.txt", "help text");
        write(p / "Manuals" / "Operation.pdf", "%PDF manual");
        write(p / "Manuals" / "Wiring.pdf", "%PDF wiring");
    }

    // Members are initialised in the order they are declared: the roots need temp, and disk needs
    // the roots, so this order has to stay.
    orvane::test::TempFolder temp;
    const fs::path disk_root = temp.path() / "disk";
    const fs::path usb_root = temp.path() / "usb";
    Disk disk{disk_root, usb_root};
};

// Keeps what a copy job says, from any thread.
class RecordedOutput : public CopyOutput {
public:
    void add_line(std::string line) override {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    void finished(bool complete) override {
        std::lock_guard lock(mutex_);
        finished_.push_back(complete);
    }
    void report(std::string line) override {
        std::lock_guard lock(mutex_);
        reports_.push_back(std::move(line));
    }
    std::vector<std::string> lines() const {
        // The copy is made under the lock, so the caller can walk through it while the job goes on
        // adding lines.
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<bool> finished_calls() const {
        std::lock_guard lock(mutex_);
        return finished_;
    }
    std::vector<std::string> reports() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    // mutable lets the const getters lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<bool> finished_;
    std::vector<std::string> reports_;
};

// A disk with a chosen amount of free space.
class FixedFreeSpace : public FreeSpaceSource {
public:
    // Passing nullopt plays a system that cannot say how much space is free.
    explicit FixedFreeSpace(std::optional<std::uint64_t> bytes) : bytes_(bytes) {}
    std::optional<std::uint64_t> free_bytes(const std::filesystem::path&) const override {
        return bytes_;
    }

private:
    std::optional<std::uint64_t> bytes_;
};

// Waits for a condition with a generous bound; false when it never came.
template <class Condition>
bool eventually(Condition condition, std::chrono::seconds bound = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + bound;
    // The condition is checked before the clock, so one that already holds succeeds without
    // sleeping, and it gets another check after the last sleep.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace orvane::installer::test
