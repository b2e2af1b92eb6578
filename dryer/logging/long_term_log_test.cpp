/*
 * Drives LongTermLog second by second with a test clock and checks the bytes and sizes of real
 * files in a test folder. The fixture's step() runs ticks until the twelve-second work happens, so
 * most tests speak in steps rather than seconds. File sizes are preset to reach the percent limits
 * without writing hundreds of thousands of records, and a process file size limit stands in for a
 * full disk.
 */
#include "dryer/logging/long_term_log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "dryer/logging/testing/log_folder.h"
#include "dryer/model/dryer_model.h"

namespace orvane::logging {
namespace {

namespace fs = std::filesystem;

// The disk and clock come from the LogFolder base, which is built before the members, so log can
// be given the disk in its initializer.
class LongTerm : public ::testing::Test, protected test::LogFolder {
protected:
    fs::path file() const { return disk_root() / "DataLog" / "LongTermDataLog.dat"; }
    // Bit 0 of this byte has to be the one tick() tests before it appends.
    void logging(bool on) { model.dryer_status.set(289, on ? 0x01 : 0x00); }
    // With source 0, entry0 turns up at offset 1 of the record, which is where the tests look for
    // it.
    void grain_temperature(std::uint8_t source, std::uint8_t entry0) {
        model.dryer_status.set(184, source);
        model.dryer_status.set(93, entry0);
    }
    LongTermLog::Step tick(bool unloading) {
        // The clock moves before the tick, so the first record is stamped one second after the
        // start time.
        clock.advance(std::chrono::seconds(1));
        return log.tick(model.dryer_status, clock.now(), unloading);
    }
    // Runs ticks until the 12-second work has run once; fails after 12 without it.
    LongTermLog::Step step(bool unloading) {
        // Twelve is the longest possible wait, right after a working tick; a new log works on the
        // first pass.
        for (int i = 0; i < 12; ++i) {
            const LongTermLog::Step s = tick(unloading);
            if (s.worked) return s;
        }
        ADD_FAILURE() << "no long-term work in 12 ticks";
        return {};
    }
    std::uint64_t size() const {
        std::error_code ec;
        const auto n = fs::file_size(file(), ec);
        // A missing file also counts as 0, so tests that care whether the file exists check that
        // separately.
        return ec ? 0 : n;
    }
    void make_file_of(std::uint64_t bytes) {
        fs::create_directories(file().parent_path());
        // Opening for output creates the file or empties an old one; resize_file needs an existing
        // file and then fills it with zeros to the wanted length.
        std::ofstream(file()).close();
        fs::resize_file(file(), bytes);
    }

    DryerModel model;
    LongTermLog log{disk};
};

TEST_F(LongTerm, FirstTickThenEveryTwelfth) {
    logging(true);
    grain_temperature(0, 0x61);
    std::vector<int> worked;
    for (int t = 1; t <= 25; ++t) {
        if (t == 13) grain_temperature(9, 0x62);  // a source the record cannot follow
        if (tick(true).worked) worked.push_back(t);
    }
    EXPECT_EQ(worked, (std::vector<int>{1, 13, 25}));
    const auto bytes = test::read_bytes(file());
    ASSERT_EQ(bytes.size(), 48u);
    // The first record at 14:03:23, one second after the clock's start; the next 12 s later.
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 13, bytes.begin() + 16)),
              (std::vector<std::uint8_t>{14, 3, 23}));
    // The second record starts at byte 16, so its time is at 16 + 13 = 29.
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 29, bytes.begin() + 32)),
              (std::vector<std::uint8_t>{14, 3, 35}));
    // The second record kept the grain temperature of the first.
    EXPECT_EQ(bytes[17], 0x61);
    // Byte 33 is offset 1 of the third record (32 + 1): the value survives a second step with the
    // unknown source as well.
    EXPECT_EQ(bytes[33], 0x61);
}

TEST_F(LongTerm, NotUnloadingOpensButDoesNotGrow) {
    logging(true);
    const LongTermLog::Step s = step(false);
    EXPECT_EQ(s.append, AppendResult::not_unloading);
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_EQ(size(), 0u);
    // The idle step used up its turn, so this one takes another twelve ticks.
    EXPECT_EQ(step(true).append, AppendResult::written);
    EXPECT_EQ(size(), 16u);
}

TEST_F(LongTerm, LoggingOffStillMakesTheFileAndFollowsItsSize) {
    logging(false);
    const LongTermLog::Step first = step(true);
    EXPECT_FALSE(first.append.has_value());
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_EQ(size(), 0u);
    make_file_of(kLongTermLimit / 2);
    step(true);
    EXPECT_EQ(log.percent(), 50u);
    EXPECT_EQ(size(), kLongTermLimit / 2);
    // Above 70 % with logging off asks nothing.
    make_file_of(4'000'000);
    EXPECT_FALSE(step(true).ask_close_to_full);
    // 4,000,000 of 5,242,880 bytes is 76.29 %, rounded down.
    EXPECT_EQ(log.percent(), 76u);
}

TEST_F(LongTerm, PercentFullAndTheCloseToFullQuestion) {
    struct Case {
        std::uint64_t size;
        unsigned percent;
        AppendResult result;
        std::uint64_t after;
        bool asks;
    };
    // The limit is 5,242,880 bytes, and 71 % of it is 3,722,444.8. The last two sizes are the
    // multiples of 16 on either side of that, so one record decides whether the question is asked.
    // The percentages are those before the append: the 99 % case ends exactly at the limit yet
    // still reports 99.
    const Case cases[] = {
        {0, 0, AppendResult::written, 16, false},
        {5'242'880, 100, AppendResult::full, 5'242'880, true},
        {5'242'864, 99, AppendResult::written, 5'242'880, true},
        {3'722'432, 70, AppendResult::written, 3'722'448, false},  // 70.9998 %
        {3'722'448, 71, AppendResult::written, 3'722'464, true},
    };
    logging(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // A new log for each case works on its first tick and still has its question to ask.
        LongTermLog fresh(disk);
        make_file_of(c.size);
        clock.advance(std::chrono::seconds(1));
        const LongTermLog::Step s = fresh.tick(model.dryer_status, clock.now(), true);
        ASSERT_TRUE(s.worked);
        EXPECT_EQ(fresh.percent(), c.percent);
        EXPECT_EQ(s.append, c.result);
        EXPECT_EQ(size(), c.after);
        EXPECT_EQ(s.ask_close_to_full, c.asks);
    }
}

TEST_F(LongTerm, TheQuestionComesOncePerRun) {
    logging(true);
    make_file_of(3'722'448);
    EXPECT_TRUE(step(true).ask_close_to_full);
    EXPECT_FALSE(step(true).ask_close_to_full);
    // About 95 %: a further rise does not bring the question back.
    make_file_of(5'000'000);
    EXPECT_FALSE(step(true).ask_close_to_full);
}

TEST_F(LongTerm, DeletingDropsTheUsedSpaceAtTheNextStep) {
    logging(true);
    make_file_of(4'000'000);
    step(true);
    EXPECT_EQ(log.percent(), 76u);
    ASSERT_TRUE(log.remove());
    EXPECT_FALSE(fs::exists(file()));
    // Deleting does not touch the stored percentage; only the next opening of the file does.
    EXPECT_EQ(log.percent(), 76u);
    step(true);
    // Still 0 with a record in the file, because the size is taken before the append.
    EXPECT_EQ(log.percent(), 0u);
    EXPECT_EQ(size(), 16u);
}

TEST_F(LongTerm, APartialRecordIsCutBeforeTheNextAppend) {
    // Three records and the first five bytes of a fourth, as a power cut mid-write leaves them.
    std::vector<std::uint8_t> before = test::numbered_records(3, 16, 0x5A);
    before.insert(before.end(), {1, 2, 3, 4, 5});
    test::write_bytes(file(), before);
    logging(true);
    grain_temperature(0, 0x44);
    step(true);
    const auto bytes = test::read_bytes(file());
    // The 53 bytes are cut to 48 and one whole record is added. Without the cut, the new record
    // and those after it would sit five bytes off the 16-byte grid.
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 48, before.begin()));
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 48, bytes.end())),
              (std::vector<std::uint8_t>(log.record().begin(), log.record().end())));
}

// A file size limit makes the kernel write only part of the record, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Writing past the limit raises SIGXFSZ, which by default ends the process; ignored, the
        // write fails with an error instead.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without privileges.
        rlimit l = old_;
        l.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &l) == 0;
    }
    // The limit goes back before the signal handler, so the default action is never in force while
    // the low limit still applies.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
    bool ok_ = false;
};

TEST_F(LongTerm, AShortWriteLeavesWholeRecords) {
    test::write_bytes(file(), test::numbered_records(3, 16, 0x5A));
    logging(true);
    grain_temperature(0, 0x44);
    {
        // 56 bytes leave room for the three records and half of a fourth.
        FileSizeLimit limit(3 * 16 + 8);
        ASSERT_TRUE(limit.ok());
        EXPECT_EQ(step(true).append, AppendResult::written);  // the code never tells
    }
    // The eight bytes that fitted are already gone after the failed step, not only at the next
    // append.
    EXPECT_EQ(size(), 48u);
    grain_temperature(0, 0x45);
    step(true);
    const auto bytes = test::read_bytes(file());
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(bytes[48], 0x00);
    // The record with 0x44 is lost rather than retried; the fourth place goes to the next step's
    // record.
    EXPECT_EQ(bytes[49], 0x45);
    EXPECT_EQ(bytes[47], 0x5A);  // the third record is untouched
}

}  // namespace
}  // namespace orvane::logging
