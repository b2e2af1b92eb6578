/*
 * Runs CopyJob and FileCopier on real files under a temporary flash drive and hard disk, then
 * checks the lines, the reports, the finished call and the bytes left behind. A job case lays out
 * the drive, runs the job to its end on the test's own thread without pauses, and only then reads
 * the recorded output, so no locking or waiting is needed. Two doubles replace events that are
 * hard to time: a copier that fails by file name and a token that stops by line count.
 */
#include "installer/logic/copy_job.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "installer/logic/testing/drive_fixture.h"

namespace orvane::installer {
namespace {

using namespace std::chrono_literals;
using test::RecordedOutput;
namespace fs = std::filesystem;

// Takes its argument by value, so the caller's lines keep the order in which the job added them.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Gives `count` lines starting at index `from`. A range past the end gives an empty vector, so a
// comparison fails cleanly instead of reading beyond the lines: with 20 lines, slice(lines, 17, 4)
// is empty because 21 > 20.
std::vector<std::string> slice(const std::vector<std::string>& v, std::size_t from,
                               std::size_t count) {
    if (from + count > v.size()) return {};
    return {v.begin() + static_cast<std::ptrdiff_t>(from),
            v.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

// Fails the copy of files of one name as a full disk would, and copies the rest.
class FullDiskFor : public FileCopier {
public:
    // The name is matched against the last component of the source path, so the folder a file lies
    // in does not matter.
    explicit FullDiskFor(std::string name) : name_(std::move(name)) {}
    CopyOutcome copy(const fs::path& from, const fs::path& to,
                     const StopToken& stop) const override {
        // Fails before the real copier is called, so whatever stood at the destination stays
        // untouched.
        if (from.filename() == name_) return {CopyOutcome::Result::failed, "No space left on device"};
        return FileCopier::copy(from, to, stop);
    }

private:
    std::string name_;
};

// Asks to stop once the job has added a given number of lines.
class StopAfterLines : public StopToken {
public:
    // Holds a reference to the output, which must outlive the token; the count is read afresh at
    // each question.
    StopAfterLines(const RecordedOutput& out, std::size_t lines) : out_(out), lines_(lines) {}
    // With a limit of 3 this turns true as soon as the third line is added, and stays true because
    // lines are only added during a run.
    bool stop_requested() const override { return out_.lines().size() >= lines_; }
    // Answers without sleeping, yet keeps the contract of pause: false once a stop is asked for.
    bool pause(std::chrono::milliseconds) const override { return !stop_requested(); }

private:
    const RecordedOutput& out_;
    std::size_t lines_;
};

// Joins the drive fixture with a plain copier and a recorder of its own for each test, so lines
// never carry over from one test to the next.
class CopyJobTest : public test::DriveFixture {
protected:
    CopySummary run(const std::string& program, const FileCopier& with) {
        // The job and the token are temporaries that live until the end of this statement; that is
        // enough because run returns only when the work is over.
        return CopyJob(disk, with, 0ms).run(program, NeverStop(), out);
    }
    FileCopier copier;
    RecordedOutput out;
};

TEST_F(CopyJobTest, TheExampleFolderGivesThirteenCopyingLinesThenTheSystemFilesAndTheClose) {
    write_example_program("CAN_DRYER_P005");
    // The drive has to be written before this call, as the job reads it while it runs.
    const CopySummary summary = run("CAN_DRYER_P005", copier);
    const auto lines = out.lines();
    // 21 is 8 folder entries, 4 loader and system lines, 3 warning files, 2 manuals and 4 closing
    // lines. The slices below use these offsets, so a wrong total ends the test here.
    ASSERT_EQ(lines.size(), 21u);
    // The folder's entries come in the drive's own order: compared as sets.
    EXPECT_EQ(sorted(slice(lines, 0, 8)),
              (std::vector<std::string>{
                  "Copying CAN_DRYER_P005\\BootLoader.exe to Hard Disk of Dryer.  Please wait.",
                  "Copying CAN_DRYER_P005\\DI.HEX to Hard Disk of Dryer.  Please wait.",
                  "Copying CAN_DRYER_P005\\FH.HEX to Hard Disk of Dryer.  Please wait.",
                  "Copying CAN_DRYER_P005\\Kestrun.exe to Hard Disk of Dryer.  Please wait.",
                  "Copying CAN_DRYER_P005\\MI.HEX to Hard Disk of Dryer.  Please wait.",
                  "Copying CAN_DRYER_P005\\Manuals to Hard Disk of Dryer.  Please wait.",
                  "Copying CAN_DRYER_P005\\SystemFiles to Hard Disk of Dryer.  Please wait.",
                  "Copying CAN_DRYER_P005\\WarningBitmaps to Hard Disk of Dryer.  Please wait.",
              }));
    // These four have a fixed order, so they are compared unsorted: the loader, the heading, the
    // kernel, then the configuration.
    EXPECT_EQ(slice(lines, 8, 4), (std::vector<std::string>{
                                      "Installing Bootloader.exe to Hard Disk",
                                      "Attempting to Install System Files.",
                                      "Installing \\Hard Disk\\nk.bin",
                                      "\\Hard Disk\\config.sys",
                                  }));
    // The lines name the program folder and the file but leave out the WarningBitmaps subfolder
    // the files come from.
    EXPECT_EQ(sorted(slice(lines, 12, 3)),
              (std::vector<std::string>{
                  "Copying CAN_DRYER_P005\\IMG_0141.bmp to Hard Disk of Dryer.  Please wait.",
                  "Copying CAN_DRYER_P005\\NID_02_WARNING_ID_05.bmp to Hard Disk of Dryer.  Please wait.",
                  "Copying CAN_DRYER_P005\\NID_02_WARNING_ID_05.txt to Hard Disk of Dryer.  Please wait.",
              }));
    // The manuals follow the same pattern: no Manuals subfolder in the line, and an order left to
    // the drive.
    EXPECT_EQ(sorted(slice(lines, 15, 2)),
              (std::vector<std::string>{
                  "Copying CAN_DRYER_P005\\Operation.pdf to Hard Disk of Dryer.  Please wait.",
                  "Copying CAN_DRYER_P005\\Wiring.pdf to Hard Disk of Dryer.  Please wait.",
              }));
    // The blank-looking lines hold seven spaces, not an empty string, and are compared exactly.
    EXPECT_EQ(slice(lines, 17, 4), (std::vector<std::string>{
                                       "       ",
                                       "       Dryer program transfer is complete.  PRESS OK.",
                                       "       ",
                                       "NOTE:  Remove USB flash drive!",
                                   }));
    // rfind with position 0 tests for a prefix only. 13 is 8 + 3 + 2; the loader and system lines
    // begin otherwise and do not count.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("Copying", 0) == 0; }),
              13);
    // The braces make a vector with one element, so this checks that finished came exactly once,
    // with true.
    EXPECT_EQ(out.finished_calls(), std::vector<bool>{true});
    EXPECT_TRUE(out.reports().empty());
    EXPECT_EQ(summary.failed, 0);

    const fs::path folder = disk_root / "CAN_DRYER_P005";
    const fs::path drive = usb_root / "CAN_DRYER_P005";
    for (const char* f : {"DI.HEX", "FH.HEX", "MI.HEX", "BootLoader.exe", "Kestrun.exe"})
        EXPECT_EQ(read(folder / f), read(drive / f)) << f;
    EXPECT_FALSE(fs::exists(folder / "SystemFiles")) << "subfolders are not copied as such";
    EXPECT_EQ(read(disk_root / "BootLoader.exe"), "#!/bin/sh\necho loader\n");
    // FileCopier asks for the source's mode to be kept; without that the loader could arrive
    // without its execute bit.
    EXPECT_NE(fs::status(disk_root / "BootLoader.exe").permissions() & fs::perms::owner_exec,
              fs::perms::none)
        << "the loader must stay a program";
    EXPECT_EQ(read(disk_root / "nk.bin"), "new kernel image");
    EXPECT_EQ(read(disk_root / "config.sys"), "new configuration");
    EXPECT_EQ(read(disk_root / "WarningBitmaps" / "NID_02_WARNING_ID_05.txt"), "help text");
    EXPECT_EQ(read(disk_root / "Manuals" / "Wiring.pdf"), "%PDF wiring");
}

// System files and manuals are optional: a drive without them still ends in a complete transfer,
// and the disk's own kernel and configuration stay.
TEST_F(CopyJobTest, ADriveWithoutSystemFilesCompletesAndLeavesTheSystemAsItWas) {
    write_example_program("CAN_DRYER_P005");
    fs::remove_all(usb_root / "CAN_DRYER_P005" / "SystemFiles");
    fs::remove_all(usb_root / "CAN_DRYER_P005" / "Manuals");
    // Old contents are placed first, so that the checks below can tell "left alone" from "never
    // there" and "replaced" from "newly made".
    write(disk_root / "nk.bin", "old kernel image");
    write(disk_root / "config.sys", "old configuration");
    write(disk_root / "CAN_DRYER_P005" / "DI.HEX", "an older copy, replaced");

    run("CAN_DRYER_P005", copier);
    const auto lines = out.lines();
    // Two of the eight entries were removed, which leaves 6, and the three warning files add 3.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("Copying", 0) == 0; }),
              6 + 3);
    // Guards the index below: with fewer than three lines, size() - 3 would wrap round to a huge
    // number.
    ASSERT_GE(lines.size(), 3u);
    // The result is third from the end, before a spaces-only line and the note about the drive.
    EXPECT_EQ(lines[lines.size() - 3], "       Dryer program transfer is complete.  PRESS OK.");
    EXPECT_EQ(out.finished_calls(), std::vector<bool>{true});
    EXPECT_EQ(read(disk_root / "nk.bin"), "old kernel image");
    EXPECT_EQ(read(disk_root / "config.sys"), "old configuration");
    EXPECT_EQ(read(disk_root / "CAN_DRYER_P005" / "DI.HEX"), ":0300300002337A1E\n:00000001FF\n");
    EXPECT_TRUE(fs::is_directory(disk_root / "Manuals")) << "made even when the drive has none";
}

// One failure does not end the job: it goes on with the remaining files, counts what failed and
// closes with that count in place of the success line.
TEST_F(CopyJobTest, AFileThatCannotBeCopiedIsReportedAndTheTransferIsNotCalledComplete) {
    write_example_program("CAN_DRYER_P005");
    write(disk_root / "nk.bin", "old kernel image");
    // The disk fills up on the kernel; a folder standing where a warning help file goes.
    fs::create_directories(disk_root / "WarningBitmaps" / "IMG_0141.bmp");
    // Only nk.bin meets the simulated full disk; the bitmap fails in the real copier, because a
    // folder occupies its destination.
    const FullDiskFor full("nk.bin");
    run("CAN_DRYER_P005", full);

    const auto lines = out.lines();
    const auto nk = std::find(lines.begin(), lines.end(), "Installing \\Hard Disk\\nk.bin");
    // Both asserts must hold before nk + 1 is read, since find gives end() when the line is
    // missing. The failure line has to follow directly after the line of the file it concerns.
    ASSERT_NE(nk, lines.end());
    ASSERT_NE(nk + 1, lines.end());
    EXPECT_EQ(*(nk + 1), "   NOT COPIED: CAN_DRYER_P005\\SystemFiles\\nk.bin (No space left on device)");
    const auto img = std::find(
        lines.begin(), lines.end(),
        "Copying CAN_DRYER_P005\\IMG_0141.bmp to Hard Disk of Dryer.  Please wait.");
    ASSERT_NE(img, lines.end());
    ASSERT_NE(img + 1, lines.end());
    // Only the part up to the bracket is compared, because the reason after it is the system's own
    // wording for this failure.
    EXPECT_EQ((img + 1)->rfind("   NOT COPIED: CAN_DRYER_P005\\WarningBitmaps\\IMG_0141.bmp (", 0), 0u)
        << *(img + 1);

    EXPECT_EQ(std::find(lines.begin(), lines.end(),
                        "       Dryer program transfer is complete.  PRESS OK."),
              lines.end());
    ASSERT_GE(lines.size(), 3u);
    // The 2 stands for nk.bin and IMG_0141.bmp.
    EXPECT_EQ(lines[lines.size() - 3], "       Dryer program transfer is NOT complete: 2 not copied.");
    EXPECT_EQ(lines.back(), "NOTE:  Remove USB flash drive!");
    EXPECT_EQ(out.finished_calls(), std::vector<bool>{false}) << "OK is enabled all the same";
    ASSERT_EQ(out.reports().size(), 2u);
    // The kernel's report comes first because system files are copied before the warning files.
    EXPECT_EQ(out.reports()[0],
              "cannot copy CAN_DRYER_P005\\SystemFiles\\nk.bin: No space left on device");
    EXPECT_EQ(read(disk_root / "nk.bin"), "old kernel image");
}

// Sets up three ways out of the folders: a link to an outside file, a name containing path steps,
// and a subfolder that is itself a link. Each must be reported and copy nothing, while a link that
// stays on the drive is copied.
TEST_F(CopyJobTest, NamesAndLinksFromTheDriveNeverLeaveTheirFolders) {
    write_example_program("CAN_DRYER_P005");
    const fs::path drive = usb_root / "CAN_DRYER_P005";
    write(temp.path() / "outside" / "secret", "not on the drive");
    fs::create_symlink(temp.path() / "outside" / "secret", drive / "secret.lnk");
    fs::create_symlink(drive / "DI.HEX", drive / "inside.lnk");
    // On the host this is one file whose name contains backslashes. Read as a device path, the
    // same text has separators and a step up.
    write(drive / "up\\..\\evil", "a name with backslashes");
    fs::remove_all(drive / "SystemFiles");
    // The folder is swapped for a link, so nk.bin exists when the path is followed but really lies
    // outside the drive.
    fs::create_directory_symlink(temp.path() / "outside", drive / "SystemFiles");
    write(temp.path() / "outside" / "nk.bin", "a kernel from elsewhere");

    run("CAN_DRYER_P005", copier);
    const fs::path folder = disk_root / "CAN_DRYER_P005";
    // symlink_status looks at the entry itself. A plain exists would follow a copied link and miss
    // one whose target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "secret.lnk")));
    EXPECT_EQ(read(folder / "inside.lnk"), read(drive / "DI.HEX")) << "a link within the drive is fine";
    EXPECT_FALSE(fs::exists(disk_root / "nk.bin"));
    EXPECT_FALSE(fs::exists(temp.path() / "evil"));
    EXPECT_FALSE(fs::exists(disk_root / "evil"));

    // The reports are searched rather than indexed, since the order of folder entries is the
    // drive's.
    const auto reports = out.reports();
    for (const std::string expected :
         {"cannot copy CAN_DRYER_P005\\secret.lnk: a link that points outside its drive",
          "cannot copy CAN_DRYER_P005\\up\\..\\evil: the name leaves its folder",
          "cannot copy CAN_DRYER_P005\\SystemFiles\\nk.bin: a link that points outside its drive"})
        EXPECT_NE(std::find(reports.begin(), reports.end(), expected), reports.end()) << expected;
    EXPECT_EQ(out.finished_calls(), std::vector<bool>{false});
}

TEST_F(CopyJobTest, AProgramFolderThatIsALinkOutTheDriveCopiesNothing) {
    write(temp.path() / "outside" / "DI.HEX", "elsewhere");
    // The drive's root must exist before a link can be created in it.
    fs::create_directories(usb_root);
    fs::create_directory_symlink(temp.path() / "outside", usb_root / "CAN_DRYER_P007");
    run("CAN_DRYER_P007", copier);
    EXPECT_FALSE(fs::exists(disk_root / "CAN_DRYER_P007" / "DI.HEX"));
    ASSERT_FALSE(out.reports().empty());
    // The first report names the folder itself, so it is refused before any file in it is
    // considered.
    EXPECT_EQ(out.reports()[0], "cannot copy CAN_DRYER_P007: a link that points outside its drive");
}

// The drive is present but empty. The failure is the very first line, so no copying line comes
// ahead of it.
TEST_F(CopyJobTest, AProgramFolderGoneFromTheDriveIsNotACompleteTransfer) {
    fs::create_directories(usb_root);
    run("CAN_DRYER_P005", copier);
    const auto lines = out.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "   NOT COPIED: CAN_DRYER_P005 (not on the flash drive)");
    EXPECT_EQ(out.finished_calls(), std::vector<bool>{false});
    EXPECT_EQ(std::find(lines.begin(), lines.end(),
                        "       Dryer program transfer is complete.  PRESS OK."),
              lines.end());
}

// A stopped run differs from a failed one: it sets `stopped` in the summary, adds no closing lines
// and never calls finished.
TEST_F(CopyJobTest, AStopEndsTheJobBeforeItCopiesAnythingMore) {
    write_example_program("CAN_DRYER_P005");
    // Stopped while the third entry's line is shown: at most those three are copied.
    const StopAfterLines stop(out, 3);
    const CopySummary summary = CopyJob(disk, copier, 0ms).run("CAN_DRYER_P005", stop, out);
    EXPECT_TRUE(summary.stopped);
    // Exactly three, not fewer: the token turns true only through the third line itself.
    EXPECT_EQ(out.lines().size(), 3u) << "no line after the stop";
    EXPECT_TRUE(out.finished_calls().empty());
    EXPECT_FALSE(fs::exists(disk_root / "BootLoader.exe"));
    EXPECT_FALSE(fs::exists(disk_root / "nk.bin"));
    EXPECT_FALSE(fs::exists(disk_root / "WarningBitmaps"));
    std::size_t copied = 0;
    // directory_iterator throws if the folder is missing, so this also needs the job to have
    // created it before the stop.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(disk_root / "CAN_DRYER_P005")) ++copied;
    // Two is an upper bound. An entry such as Manuals gets a line but is not copied into this
    // folder, so the count can be lower, depending on the drive's order.
    EXPECT_LE(copied, 2u) << "the third entry's copy was stopped";
}

// The search is case-sensitive: "xy" is dropped before the first capital C, while an all
// lower-case name has none and is kept whole.
TEST(CopyJobFolderPart, TheFolderPartStartsAtTheFirstC) {
    EXPECT_EQ(CopyJob::folder_part("CAN_DRYER_P005"), "CAN_DRYER_P005");
    EXPECT_EQ(CopyJob::folder_part("xyCAN_DRYER_P005"), "CAN_DRYER_P005");
    EXPECT_EQ(CopyJob::folder_part("can_dryer_p005"), "can_dryer_p005");
}

class FileCopierTest : public test::DriveFixture {};

// A stop must leave the old destination intact, and the same copy must then succeed when tried
// again.
TEST_F(FileCopierTest, AStoppedCopyLeavesTheOldFileAndNoPartBehind) {
    const std::string big(300 * 1024, 'x');
    write(usb_root / "nk.bin", big);
    write(disk_root / "nk.bin", "old kernel image");
    // Asks to stop from the very first question, so the copy is never allowed to finish.
    struct StopAtOnce : StopToken {
        bool stop_requested() const override { return true; }
        bool pause(std::chrono::milliseconds) const override { return false; }
    } stop;
    const FileCopier copier;
    EXPECT_EQ(copier.copy(usb_root / "nk.bin", disk_root / "nk.bin", stop).result,
              CopyOutcome::Result::stopped);
    EXPECT_EQ(read(disk_root / "nk.bin"), "old kernel image");
    // One entry means only nk.bin is left, with no partial file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(disk_root), fs::directory_iterator()), 1);

    EXPECT_EQ(copier.copy(usb_root / "nk.bin", disk_root / "nk.bin", NeverStop()).result,
              CopyOutcome::Result::copied);
    EXPECT_EQ(read(disk_root / "nk.bin"), big);
}

TEST_F(FileCopierTest, WhatIsNotAFileIsNotCopied) {
    fs::create_directories(usb_root);
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test; the copier has to refuse it by type.
    ASSERT_EQ(::mkfifo((usb_root / "pipe").c_str(), 0600), 0);
    const CopyOutcome outcome = FileCopier().copy(usb_root / "pipe", disk_root / "pipe", NeverStop());
    EXPECT_EQ(outcome.result, CopyOutcome::Result::failed);
    EXPECT_EQ(outcome.why, "not a file");
    EXPECT_FALSE(fs::exists(disk_root / "pipe"));
    // A missing source is told apart from a wrong type: here the reason is the system's text for
    // the error number.
    EXPECT_EQ(FileCopier().copy(usb_root / "missing", disk_root / "x", NeverStop()).why,
              "No such file or directory");
}

}  // namespace
}  // namespace orvane::installer
