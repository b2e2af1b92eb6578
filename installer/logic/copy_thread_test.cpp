/*
 * Checks how CopyThread merges, stops and ends runs, first with a job that only records and holds,
 * then with a real CopyJob on a slow file. The tests steer the copy thread through atomics and
 * wait for it to reach a known point before the next call, because otherwise a start or stop could
 * arrive before the run it is meant to meet.
 */
#include "installer/logic/copy_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "installer/logic/copy_job.h"
#include "installer/logic/testing/drive_fixture.h"

namespace orvane::installer {
namespace {

using namespace std::chrono_literals;
using test::eventually;
namespace fs = std::filesystem;

// A job that records its runs and, when asked, holds each run until a stop or a release.
class RecordingJob {
public:
    // Called on the copy thread. The name is stored before entered_ is raised, so a test that has
    // seen the count also finds the name in runs().
    void operator()(const std::string& program, std::uint64_t, const StopToken& stop) {
        {
            std::lock_guard lock(mutex_);
            runs_.push_back(program);
        }
        ++entered_;
        if (hold_) {
            while (!stop.stop_requested() && !released_) stop.pause(5ms);
        }
    }
    // Returns a copy made under the lock, since the copy thread may be adding a run.
    std::vector<std::string> runs() const {
        std::lock_guard lock(mutex_);
        return runs_;
    }
    std::atomic<int> entered_{0};
    std::atomic<bool> hold_{false};
    std::atomic<bool> released_{false};

private:
    mutable std::mutex mutex_;
    std::vector<std::string> runs_;
};

TEST(CopyThread, RunsTheJobOncePerStartAndStartsDuringARunMergeIntoOneMore) {
    RecordingJob job;
    job.hold_ = true;
    CopyThread thread([&job](const std::string& p, std::uint64_t r, const StopToken& s) { job(p, r, s); });
    thread.start("CAN_DRYER_P001");
    // Without this wait, the next start could replace P001 before its run had begun.
    ASSERT_TRUE(eventually([&] { return job.entered_ == 1; }));
    thread.start("CAN_DRYER_P002");
    // P003 overwrites the waiting P002, so the two starts give one more run and entered_ ends at
    // 2.
    thread.start("CAN_DRYER_P003");
    job.hold_ = false;
    job.released_ = true;
    // Both conditions are needed: busy is also false for a moment between the two runs.
    ASSERT_TRUE(eventually([&] { return job.entered_ == 2 && !thread.busy(); }));
    EXPECT_EQ(job.runs(), (std::vector<std::string>{"CAN_DRYER_P001", "CAN_DRYER_P003"}));
}

TEST(CopyThread, AStopEndsTheRunningJobAndAQueuedRunNeverBegins) {
    RecordingJob job;
    job.hold_ = true;
    CopyThread thread([&job](const std::string& p, std::uint64_t r, const StopToken& s) { job(p, r, s); });
    thread.start("CAN_DRYER_P001");
    ASSERT_TRUE(eventually([&] { return job.entered_ == 1; }));
    thread.start("CAN_DRYER_P002");  // queued behind the held run
    // The held job leaves because its token reports the stop, not because it was released. Run 2
    // is covered by the same stop and gets skipped.
    thread.stop_and_wait();
    EXPECT_FALSE(thread.busy());
    // A later start runs again, and only that one.
    job.hold_ = false;
    // This is run 3, above the stopped mark of 2, so it begins.
    thread.start("CAN_DRYER_P004");
    ASSERT_TRUE(eventually([&] { return job.entered_ == 2 && !thread.busy(); }));
    EXPECT_EQ(job.runs(), (std::vector<std::string>{"CAN_DRYER_P001", "CAN_DRYER_P004"}));
}

TEST(CopyThread, EndingTheProgramStopsARunningJob) {
    RecordingJob job;
    job.hold_ = true;
    {
        // The inner block destroys the thread while the job object it refers to still exists.
        CopyThread thread([&job](const std::string& p, std::uint64_t r, const StopToken& s) { job(p, r, s); });
        thread.start("CAN_DRYER_P001");
        ASSERT_TRUE(eventually([&] { return job.entered_ == 1; }));
    }  // would never return if the held job did not see the stop
    EXPECT_EQ(job.entered_, 1);
}

// A flash drive whose DI.HEX is slow: its copy finishes only after someone asked to stop.
class SlowFile : public FileCopier {
public:
    // Holds DI.HEX until a stop is asked for and then copies it in full, as a read that cannot be
    // interrupted would. The job must notice the stop by itself afterwards.
    CopyOutcome copy(const fs::path& from, const fs::path& to,
                     const StopToken& stop) const override {
        if (from.filename() == "DI.HEX") {
            reached_ = true;
            eventually([&] { return stop.stop_requested(); });
            return FileCopier::copy(from, to, NeverStop());  // the slow read completes anyway
        }
        return FileCopier::copy(from, to, stop);
    }
    // Mutable because copy is const; atomic because the test reads it from another thread.
    mutable std::atomic<bool> reached_{false};
};

class CopyThreadCancel : public test::DriveFixture {};

TEST_F(CopyThreadCancel, AfterAStopDuringASlowFileNothingMoreIsCopied) {
    write_example_program("CAN_DRYER_P005");
    test::RecordedOutput out;
    const SlowFile slow;
    const CopyJob job(disk, slow, 1ms);
    // Declared last and so destroyed first: the thread is joined before the job, the copier and
    // the output it uses go away.
    CopyThread thread([&](const std::string& p, std::uint64_t, const StopToken& s) { job.run(p, s, out); });
    thread.start("CAN_DRYER_P005");
    ASSERT_TRUE(eventually([&] { return slow.reached_.load(); }));
    // The job is held inside the copier here, so no line can slip in between this count and the
    // stop.
    const std::size_t lines_at_stop = out.lines().size();
    thread.stop_and_wait();

    EXPECT_EQ(out.lines().size(), lines_at_stop) << "no line after the stop";
    EXPECT_TRUE(out.finished_calls().empty());
    EXPECT_FALSE(fs::exists(disk_root / "BootLoader.exe"));
    EXPECT_FALSE(fs::exists(disk_root / "nk.bin"));
    EXPECT_FALSE(fs::exists(disk_root / "config.sys"));
    EXPECT_FALSE(fs::exists(disk_root / "WarningBitmaps"));
    // The drive's order decides how many files came before DI.HEX, so the check is per file:
    // whatever was copied must have been announced.
    for (const auto& e : fs::directory_iterator(disk_root / "CAN_DRYER_P005")) {
        const std::string name = e.path().filename().string();
        const auto lines = out.lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "Copying CAN_DRYER_P005\\" + name + " to Hard Disk of Dryer.  Please wait."),
                  lines.end())
            << name << " was copied without its line";
    }
}

}  // namespace
}  // namespace orvane::installer
