/*
 * Runs copy_long_term_log_to_usb on real files in a temporary folder with one subfolder for the
 * disk and one for the flash drive. SetUp writes a fresh log for each test, which then checks the
 * plain copy or spoils the source, the target name or the room to write. The clock stands still,
 * so repeated calls aim at the same file name.
 */
#include "dryer/logging/usb_copy.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "dryer/logging/testing/log_folder.h"

namespace orvane::logging {
namespace {

namespace fs = std::filesystem;

class Copy : public ::testing::Test, protected test::LogFolder {
protected:
    void SetUp() override {
        // 1000 records of 16 bytes make 16000 bytes, well above the 4096-byte limit that the
        // full-drive test sets.
        log = test::numbered_records(1000, 16, 0x3C);
        test::write_bytes(disk_root() / "DataLog" / "LongTermDataLog.dat", log);
    }
    std::vector<std::uint8_t> log;
};

TEST_F(Copy, TheCopyIsNamedFromTheClock) {
    EXPECT_EQ(usb_copy_name(clock.now()), "LongTermDataLog09_05_21_14_03_22.DAT");
    const UsbCopy c = copy_long_term_log_to_usb(disk, clock.now());
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.copy_name, "LongTermDataLog09_05_21_14_03_22.DAT");
    EXPECT_EQ(test::read_bytes(usb_root() / c.copy_name), log);
}

TEST_F(Copy, ASecondCopyInTheSameSecondFails) {
    ASSERT_TRUE(copy_long_term_log_to_usb(disk, clock.now()).ok);
    // The source now differs from `log`, so an overwritten first copy would show in the last
    // check.
    test::write_bytes(disk_root() / "DataLog" / "LongTermDataLog.dat", {1, 2, 3});
    const UsbCopy again = copy_long_term_log_to_usb(disk, clock.now());
    EXPECT_FALSE(again.ok);
    EXPECT_FALSE(again.error.empty());
    // The first copy is left as it was.
    EXPECT_EQ(test::read_bytes(usb_root() / again.copy_name), log);
}

TEST_F(Copy, NoLogNoCopy) {
    fs::remove(disk_root() / "DataLog" / "LongTermDataLog.dat");
    EXPECT_FALSE(copy_long_term_log_to_usb(disk, clock.now()).ok);
    EXPECT_TRUE(test::names_in(usb_root()).empty());
}

TEST_F(Copy, ALogThatIsNotAFileIsNotReadAndNothingIsLeft) {
    const fs::path log_file = disk_root() / "DataLog" / "LongTermDataLog.dat";
    fs::remove(log_file);
    // Opening a FIFO for reading blocks by default until a writer comes, so a copy that simply
    // opened it could hang here.
    ASSERT_EQ(::mkfifo(log_file.c_str(), 0600), 0);
    const UsbCopy c = copy_long_term_log_to_usb(disk, clock.now());
    EXPECT_FALSE(c.ok);
    EXPECT_NE(c.error.find("is not a file"), std::string::npos) << c.error;
    EXPECT_TRUE(test::names_in(usb_root()).empty());
}

TEST_F(Copy, ALinkPlantedUnderTheCopysNameIsNotWrittenThrough) {
    const fs::path outside = dir.path() / "outside.txt";
    test::write_bytes(outside, {7, 7, 7});
    // Uses the same clock value as the copy below, so the link sits exactly at the target path.
    fs::create_symlink(outside, usb_root() / usb_copy_name(clock.now()));
    const UsbCopy c = copy_long_term_log_to_usb(disk, clock.now());
    EXPECT_FALSE(c.ok);
    EXPECT_NE(c.error.find("cannot create"), std::string::npos) << c.error;
    EXPECT_EQ(test::read_bytes(outside), (std::vector<std::uint8_t>{7, 7, 7}));
    EXPECT_TRUE(fs::is_symlink(usb_root() / c.copy_name)) << "the link is the user's, left alone";
}

TEST_F(Copy, ADriveThatFillsUpLeavesNothingAndSaysSo) {
    const rlim_t room = 4096;
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; with it
    // ignored, write fails with an error instead.
    auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit l = old;
    // Lowers just the soft limit, so it can be raised again afterwards.
    l.rlim_cur = room;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &l), 0);
    const UsbCopy c = copy_long_term_log_to_usb(disk, clock.now());
    // Restored before the checks, so the limit does not reach later writes by this process.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(c.ok);
    EXPECT_NE(c.error.find("cannot write the copy"), std::string::npos) << c.error;
    EXPECT_TRUE(test::names_in(usb_root()).empty());
}

}  // namespace
}  // namespace orvane::logging
