// The display's clock across restarts: the offset in the settings file, a bad value, a file
// that cannot be written, and the machine's clock refusing.
#include "dryer/service/kept_clock.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/testing/temp_folder.h"

namespace orvane::service {
namespace {

namespace fs = std::filesystem;

// The tests tell this time from the machine's by distance alone, so it must lie more than an hour
// from the real time whenever they run.
constexpr LocalTime kJuly4{2031, 7, 4, 5, 10, 15, 0, 0};

// File times count units of 100 ns, so 10,000,000 make a second. Both are made signed before the
// subtraction, as an earlier a would otherwise wrap to a huge value. The division drops the
// fraction: 59.9 s apart gives 59.
std::int64_t seconds_apart(const LocalTime& a, const LocalTime& b) {
    return std::llabs(static_cast<long long>(to_file_time(a)) -
                      static_cast<long long>(to_file_time(b))) /
           10'000'000;
}

class KeptClockTest : public ::testing::Test {
protected:
    test::TempFolder dir;
    // Initialised from dir, so it has to stay declared after it. Only the path is made here; no
    // settings file exists until a test writes one.
    fs::path file = dir.path() / "settings.ini";
};

TEST_F(KeptClockTest, ASetTimeSurvivesARestart) {
    {
        // The inner block ends the first clock and its registry, so the restarted clock below can
        // get the offset only from the file.
        Registry registry(file);
        KeptClock clock(registry, SystemClock::untouched);
        ASSERT_TRUE(clock.set(kJuly4));
        EXPECT_LT(seconds_apart(clock.now(), kJuly4), 60);
    }
    ASSERT_TRUE(Registry(file).load_text(kClockKey, kClockOffset).has_value());

    Registry registry(file);
    const KeptClock restarted(registry, SystemClock::untouched);
    EXPECT_LT(seconds_apart(restarted.now(), kJuly4), 60);
    EXPECT_EQ(format_date(restarted.now(), "yy'_'MM'_'dd'_'"), "31_07_04_");

    // Another program's clock is not moved.
    EXPECT_GT(seconds_apart(RealClock().now(), kJuly4), 3600);
}

TEST_F(KeptClockTest, AValueThatIsNotANumberLeavesTheMachinesTime) {
    std::ofstream(file) << "[Software\\Tarsk\\OrvaneDryer\\Clock]\nOFFSET_MS=soon\n";
    Registry registry(file);
    // The warning is printed by the constructor, so capturing has to start before the clock is
    // made.
    testing::internal::CaptureStderr();
    const KeptClock clock(registry, SystemClock::untouched);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LT(seconds_apart(clock.now(), RealClock().now()), 60);
    // Searching backwards from position 0 can match only at the start, which makes this a test of
    // the message's beginning.
    EXPECT_EQ(said.rfind("OrvaneDryer: OFFSET_MS=soon in ", 0), 0u) << said;
}

TEST_F(KeptClockTest, ASettingsFileThatCannotBeWrittenStillSetsTheTimeForThisRun) {
    fs::create_directories(file);  // a folder where the file should be
    Registry registry(file);
    KeptClock clock(registry, SystemClock::untouched);
    testing::internal::CaptureStderr();
    // A failed write still counts as success, because the running clock has already taken the
    // time.
    EXPECT_TRUE(clock.set(kJuly4));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LT(seconds_apart(clock.now(), kJuly4), 60);
    EXPECT_NE(said.find("could not be kept in"), std::string::npos) << said;
}

TEST_F(KeptClockTest, AnImpossibleDateIsNotTaken) {
    Registry registry(file);
    KeptClock clock(registry, SystemClock::untouched);
    EXPECT_FALSE(clock.set({2031, 2, 31, 0, 10, 15, 0, 0}));
    EXPECT_LT(seconds_apart(clock.now(), RealClock().now()), 60);
    // set() returns on the refused date before it reaches the registry, so nothing is written.
    EXPECT_FALSE(fs::exists(file));
}

// Capabilities belong to each thread: this one gives up setting the clock, the process keeps it.
bool drop_clock_capability() {
    // Version 3 of the interface spreads the capabilities over two 32-bit words, hence the arrays
    // of two below. A pid of 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    // CAP_SYS_TIME is 25, which gives word 0 and bit 25.
    const unsigned word = CAP_SYS_TIME / 32, bit = 1u << (CAP_SYS_TIME % 32);
    data[word].effective &= ~bit;
    // The effective set must stay within the permitted one, so both lose the bit; without it in
    // permitted the thread cannot raise it again.
    data[word].permitted &= ~bit;
    data[word].inheritable &= ~bit;
    if (syscall(SYS_capset, &header, data) != 0) return false;
    __user_cap_data_struct now[2]{};
    // Reads the set back, so the test goes on only when the kernel confirms that the bit is gone.
    return syscall(SYS_capget, &header, now) == 0 && (now[word].effective & bit) == 0;
}

TEST_F(KeptClockTest, RefusedByTheMachineTheOffsetIsKept) {
    bool dropped = false, set = false;
    std::string said;
    // The dropped capability cannot be taken back, so a thread of its own gives it up and ends,
    // leaving the other tests unaffected. join() comes before the results are read.
    std::thread([&] {
        dropped = drop_clock_capability();
        if (!dropped) return;  // never where the machine's clock could move
        Registry registry(file);
        KeptClock clock(registry, SystemClock::set_when_permitted);
        testing::internal::CaptureStderr();
        set = clock.set(kJuly4);
        said = testing::internal::GetCapturedStderr();
    }).join();
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(set);
    EXPECT_NE(said.find("the system clock could not be set (Operation not permitted)"),
              std::string::npos)
        << said;
    // A fresh registry and clock show that the offset reached the file, and the last check that
    // the machine's own time did not move.
    Registry registry(file);
    EXPECT_LT(seconds_apart(KeptClock(registry, SystemClock::untouched).now(), kJuly4), 60);
    EXPECT_GT(seconds_apart(RealClock().now(), kJuly4), 3600);
}

}  // namespace
}  // namespace orvane::service
