/*
 * Checks the listings, the log line format, the read limit and the copy to the disk root against
 * real files in a temporary folder. The fixture's Disk is built on two paths under that folder;
 * write() and read() reach the files directly, while the code under test goes through the Disk.
 * Each test starts with a fresh fixture and creates the folders it needs, since SetUp() only
 * checks that the temporary folder exists.
 */
#include "loader/folders/program_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/testing/temp_folder.h"

namespace orvane::loader {
namespace {

namespace fs = std::filesystem;

class ProgramFoldersTest : public ::testing::Test {
protected:
    // With an empty path, disk_path() would be the relative path "disk" and the tests would write
    // into the working directory.
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
    fs::path disk_path() const { return dir.path() / "disk"; }
    void write(const fs::path& relative, std::string_view content) {
        const fs::path p = disk_path() / relative;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before the loader code looks at it.
        std::ofstream(p, std::ios::binary) << content;
    }
    std::string read(const fs::path& relative) {
        std::ifstream in(disk_path() / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Must stay above disk, whose initialiser calls dir.path(): members are built in declaration
    // order.
    test::TempFolder dir;
    Disk disk{dir.path() / "disk", dir.path() / "usb"};
};

TEST_F(ProgramFoldersTest, FoldersAreTheNamesWithThreeCharactersAfterThePrefix) {
    for (const char* name : {"CAN_DRYER_P002", "can_dryer_p001", "CAN_DRYER_P03", "CAN_DRYER_P0004",
                             "OTHER_FOLDER", "XCAN_DRYER_P005"})
        fs::create_directories(disk_path() / name);
    write("CAN_DRYER_PABC", "a file counts too");
    // The sort compares bytes, so upper-case names come before "can_dryer_p001", and the listing
    // keeps each name's own spelling.
    EXPECT_EQ(list_program_folders(disk),
              (std::vector<std::string>{"CAN_DRYER_P002", "CAN_DRYER_PABC", "can_dryer_p001"}));
}

TEST_F(ProgramFoldersTest, AFifthyFirstFolderOrFileIsNotListed) {
    char name[32];
    // The numbers run from 000 to 050, so the cut at 50 drops the last and leaves 049 at the end.
    for (int i = 0; i < 51; ++i) {
        std::snprintf(name, sizeof name, "CAN_DRYER_P%03d", i);
        fs::create_directories(disk_path() / name);
        std::snprintf(name, sizeof name, "F%02d.HEX", i);
        write(fs::path("CAN_DRYER_P000") / name, ":00000001FF\n");
    }
    const auto folders = list_program_folders(disk);
    ASSERT_EQ(folders.size(), 50u);
    EXPECT_EQ(folders.back(), "CAN_DRYER_P049");
    const auto files = list_program_files(disk, "CAN_DRYER_P000");
    ASSERT_EQ(files.files.size(), 50u);
    EXPECT_EQ(files.files.back().name, "F49.HEX");
}

TEST_F(ProgramFoldersTest, FilesAreUpperCasedAndSetTheBoardFlags) {
    write("CAN_DRYER_P001/fh.hex", "12345");
    write("CAN_DRYER_P001/DI.HEX", "1");
    write("CAN_DRYER_P001/Extra.Hex", "");
    write("CAN_DRYER_P001/Dryer.exe", "program");
    write("CAN_DRYER_P001/notes.txt", "text");
    const ProgramFiles files = list_program_files(disk, "CAN_DRYER_P001");
    ASSERT_EQ(files.files.size(), 3u);
    // The order follows the upper-cased names, so "fh.hex", written first, comes last.
    EXPECT_EQ(files.files[0].name, "DI.HEX");
    EXPECT_EQ(files.files[0].size, 1u);
    EXPECT_EQ(files.files[1].name, "EXTRA.HEX");
    EXPECT_EQ(files.files[2].name, "FH.HEX");
    EXPECT_EQ(files.files[2].size, 5u);
    EXPECT_TRUE(files.display_io);
    EXPECT_TRUE(files.fan_heater);
    EXPECT_FALSE(files.main_io);
    EXPECT_FALSE(files.moisture_control);

    EXPECT_FALSE(list_program_files(disk, "CAN_DRYER_P999").fan_heater);
    EXPECT_TRUE(list_program_files(disk, "..").files.empty());
}

TEST_F(ProgramFoldersTest, FileLinesArePaddedWithDotsToFortyThenTheSize) {
    // Nine spaces and six letters leave 25 dots up to column 40. The size is filled to six digits,
    // but a seventh is not cut off.
    EXPECT_EQ(program_file_line({"DI.HEX", 1234}),
              "         DI.HEX.........................001234");
    EXPECT_EQ(program_file_line({"MC.HEX", 1234567}),
              "         MC.HEX.........................1234567");
}

TEST_F(ProgramFoldersTest, AFirmwareFileIsReadByItsUpperCaseName) {
    write("CAN_DRYER_P001/fh.hex", ":00000001FF\n");
    // Listings return upper-case names, so a file stored as "fh.hex" must be found when asked for
    // as "FH.HEX".
    const FileText t = read_firmware_file(disk, "CAN_DRYER_P001", "FH.HEX");
    ASSERT_TRUE(t.ok) << t.error;
    EXPECT_EQ(t.text, ":00000001FF\n");

    // The missing file has a valid name and gets a path, so the failure comes from the file size
    // query, not from the name check.
    const FileText missing = read_firmware_file(disk, "CAN_DRYER_P001", "MI.HEX");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "MI.HEX cannot be read");
}

TEST_F(ProgramFoldersTest, AFileLargerThanTheTextBufferIsRefused) {
    // The limit itself passes; one byte more is refused.
    write("CAN_DRYER_P001/DI.HEX", std::string(262144, '\n'));
    EXPECT_TRUE(read_firmware_file(disk, "CAN_DRYER_P001", "DI.HEX").ok);
    write("CAN_DRYER_P001/DI.HEX", std::string(262145, '\n'));
    const FileText t = read_firmware_file(disk, "CAN_DRYER_P001", "DI.HEX");
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.error, "DI.HEX is larger than 262,144 bytes");
}

TEST_F(ProgramFoldersTest, DisplayProgramsAreCopiedOverTheOldOnes) {
    write("CAN_DRYER_P001/Kestrun.exe", "new");
    // The old content is longer than the new, so a copy that did not shorten the file would leave
    // a tail for the comparison to catch.
    write("Kestrun.exe", "old and longer");
    EXPECT_TRUE(copy_to_disk(disk, "CAN_DRYER_P001", "Kestrun.exe"));
    EXPECT_EQ(read("Kestrun.exe"), "new");
    EXPECT_FALSE(copy_to_disk(disk, "CAN_DRYER_P001", "Dryer.exe"));
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(fs::exists(disk_path() / "Dryer.exe"));
}

}  // namespace
}  // namespace orvane::loader
