/*
 * Drives the day log on a test folder with a clock the tests move by hand. Samples carry a running
 * number in their first two bytes, so a list of numbers shows which records came back and in what
 * order. Some tests grow the files through append, others lay them down with make_file to start
 * from a given state.
 */
#include "dryer/logging/day_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "dryer/logging/testing/log_folder.h"

namespace orvane::logging {
namespace {

namespace fs = std::filesystem;
using std::chrono::minutes;

class Day : public ::testing::Test, protected test::LogFolder {
protected:
    fs::path folder() const { return disk_root() / "ShortTermDataLog"; }
    // A day file started at the clock's time holding records numbered from `first`.
    std::string make_file(std::size_t records, std::size_t first = 0) {
        // The name comes from the clock, so a test must advance it between calls or the second
        // file would take the name of the first.
        const std::string name = stamped_name(kDayPrefix, clock.now());
        auto bytes = test::numbered_records(first + records, kSampleRecordSize, 0x11);
        // Numbering starts at zero, so the leading records are cut off. make_file(5, 144) builds
        // 149 records, drops 144 * 18 = 2,592 bytes and leaves 144 to 148.
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<long>(first * kSampleRecordSize));
        test::write_bytes(folder() / name, bytes);
        // Keeps the write times of files made one after the other apart.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return name;
    }
    // High byte first, to match the u16be that reads it back in numbers().
    static SampleRecord numbered(unsigned n) {
        SampleRecord r{};
        r[0] = static_cast<std::uint8_t>(n >> 8);
        r[1] = static_cast<std::uint8_t>(n);
        return r;
    }
    static std::vector<unsigned> numbers(const std::vector<SampleRecord>& rows) {
        std::vector<unsigned> out;
        for (const SampleRecord& r : rows) out.push_back(u16be(r, 0));
        return out;
    }

    // `disk` belongs to a base class, so it is built before the log that refers to it and
    // destroyed after it.
    DayLog log{disk};
};

TEST_F(Day, RotationAt145And289) {
    ASSERT_TRUE(log.append(numbered(0), clock.now()));
    const std::string first = "DATA_LOG_24HR09_05_21_14_03_22.DAT";
    EXPECT_EQ(test::names_in(folder()), std::vector<std::string>{first});
    // Together with sample 0 this makes 144 records, exactly the 2,592 bytes at which a file
    // counts as full.
    for (unsigned i = 1; i < 144; ++i) {
        clock.advance(minutes(1));
        ASSERT_TRUE(log.append(numbered(i), clock.now()));
    }
    EXPECT_EQ(fs::file_size(folder() / first), kDayFileFull);
    EXPECT_EQ(log.record_count(), 144u);

    // The 145th sample starts a second file.
    clock.advance(minutes(1));
    ASSERT_TRUE(log.append(numbered(144), clock.now()));
    const std::string second = stamped_name(kDayPrefix, clock.now());
    EXPECT_EQ(test::names_in(folder()), (std::vector<std::string>{first, second}));
    for (unsigned i = 145; i < 288; ++i) {
        clock.advance(minutes(1));
        ASSERT_TRUE(log.append(numbered(i), clock.now()));
    }
    EXPECT_EQ(fs::file_size(folder() / second), kDayFileFull);
    EXPECT_EQ(log.record_count(), 144u);  // the table shows at most 144

    // The 289th deletes the older file and starts a third.
    clock.advance(minutes(1));
    ASSERT_TRUE(log.append(numbered(288), clock.now()));
    const std::string third = stamped_name(kDayPrefix, clock.now());
    EXPECT_EQ(test::names_in(folder()), (std::vector<std::string>{second, third}));
    // 286 and 287 end the second file and 288 starts the third, so the read crosses a file
    // boundary after the rotation.
    EXPECT_EQ(numbers(log.read_rows(3, 0)), (std::vector<unsigned>{286, 287, 288}));
}

TEST_F(Day, RowsSpanBothFilesOldestFirst) {
    make_file(144, 0);
    clock.advance(minutes(200));
    make_file(5, 144);
    EXPECT_EQ(log.record_count(), 144u);
    EXPECT_EQ(numbers(log.read_rows(8, 0)),
              (std::vector<unsigned>{141, 142, 143, 144, 145, 146, 147, 148}));
    // 149 records less 5 skipped end the window at 144 and start it at 136, wholly inside the
    // older file.
    EXPECT_EQ(numbers(log.read_rows(8, 5)),
              (std::vector<unsigned>{136, 137, 138, 139, 140, 141, 142, 143}));
    // Only four records are left before the skipped ones, so fewer than eight come back.
    EXPECT_EQ(numbers(log.read_rows(8, 145)), (std::vector<unsigned>{0, 1, 2, 3}));
    // Skipping exactly as many records as there are gives nothing.
    EXPECT_TRUE(log.read_rows(8, 149).empty());
}

TEST_F(Day, FewRecordsAndNone) {
    EXPECT_EQ(log.record_count(), 0u);
    EXPECT_TRUE(log.read_rows(8, 0).empty());
    make_file(5);
    EXPECT_EQ(log.record_count(), 5u);
    EXPECT_EQ(numbers(log.read_rows(8, 0)), (std::vector<unsigned>{0, 1, 2, 3, 4}));
}

// The order matters: the refused append must leave the three files alone, the read then deletes
// them and returns no rows, and after that appending works again.
TEST_F(Day, ThreeFilesStopAppendsUntilTheTableDeletesThem) {
    make_file(3);
    clock.advance(minutes(1));
    make_file(3);
    clock.advance(minutes(1));
    make_file(3);
    clock.advance(minutes(1));
    EXPECT_FALSE(log.append(numbered(9), clock.now()));
    EXPECT_EQ(test::names_in(folder()).size(), 3u);
    EXPECT_TRUE(log.read_rows(8, 0).empty());
    EXPECT_TRUE(test::names_in(folder()).empty());
    EXPECT_TRUE(log.append(numbered(9), clock.now()));
}

TEST_F(Day, ClearingDeletesTheFiles) {
    make_file(144);
    clock.advance(minutes(1));
    make_file(2);
    log.remove_files();
    EXPECT_TRUE(test::names_in(folder()).empty());
    EXPECT_EQ(log.record_count(), 0u);
}

}  // namespace
}  // namespace orvane::logging
