// Program folders as a volume's file system lists them: the installer's view of the flash drive.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "loader/folders/program_folders.h"
#include "platform/core/testing/temp_folder.h"

namespace orvane::loader {
namespace {

namespace fs = std::filesystem;

TEST(ListingOrder, KeepsTheOrderOfTheListingAndTheLastIsTheMostRecent) {
    // README.TXT does not match and CAN_DRYER_P02 is one character short. The lower-case
    // can_dryer_p00x stays, so neither case nor a digit in the last place is required.
    const std::vector<std::string> entries = {"CAN_DRYER_P003", "README.TXT",     "CAN_DRYER_P001",
                                              "CAN_DRYER_P02",  "can_dryer_p00x", "CAN_DRYER_P002"};
    const auto listed = program_folders_among(entries, 16);
    EXPECT_EQ(listed, (std::vector<std::string>{"CAN_DRYER_P003", "CAN_DRYER_P001",
                                                "can_dryer_p00x", "CAN_DRYER_P002"}));
    // Most recent means last in the listing, not highest number: P002 wins although P003 is
    // present.
    EXPECT_EQ(most_recent_program(listed), "CAN_DRYER_P002");
    EXPECT_EQ(most_recent_program({}), "");
}

TEST(ListingOrder, StopsAtTheLimitInListingOrder) {
    std::vector<std::string> entries;
    char name[32];
    // Names are listed from P017 down, so the limit drops P001. Sorting before cutting would drop
    // P017 instead.
    for (int i = 17; i >= 1; --i) {
        std::snprintf(name, sizeof name, "CAN_DRYER_P%03d", i);
        entries.push_back(name);
    }
    const auto listed = program_folders_among(entries, 16);
    ASSERT_EQ(listed.size(), 16u);
    EXPECT_EQ(listed.front(), "CAN_DRYER_P017");
    EXPECT_EQ(listed.back(), "CAN_DRYER_P002") << "the 17th listed, P001, is left out";
}

class VolumeListing : public ::testing::Test {
protected:
    // A fatal failure here skips the test body; with an empty path, `usb` would be a relative
    // folder in the working directory.
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
    // Must stay declared before `usb` and `disk`, whose initialisers use its path.
    test::TempFolder dir;
    const fs::path usb = dir.path() / "usb";
    // The second folder is what the tests below reach as "\Hard Disk2".
    Disk disk{dir.path() / "disk", usb};
};

TEST_F(VolumeListing, FindsFoldersAndFilesInTheDrivesRootOnly) {
    fs::create_directories(usb / "CAN_DRYER_P001");
    fs::create_directories(usb / "Programs" / "CAN_DRYER_P002");
    fs::create_directories(usb / "CAN_DRYER_P\\01");  // would leave its folder once mapped
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // listing.
    std::ofstream(usb / "can_dryer_p003") << "a file is listed too";
    auto listed = list_program_folders_as_listed(disk, "\\Hard Disk2", 16);
    // A file system returns entries in no fixed order, so they are sorted before comparing.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"CAN_DRYER_P001", "can_dryer_p003"}));
}

TEST_F(VolumeListing, AMissingDriveListsNothingAndASeventeenthFolderIsLeftOut) {
    // Must run before the loop, whose create_directories also makes the missing `usb` folder.
    EXPECT_TRUE(list_program_folders_as_listed(disk, "\\Hard Disk2", 16).empty());
    char name[32];
    for (int i = 1; i <= 17; ++i) {
        std::snprintf(name, sizeof name, "CAN_DRYER_P%03d", i);
        fs::create_directories(usb / name);
    }
    // Only the count is checked, since which folder is left out depends on the file system's
    // order.
    EXPECT_EQ(list_program_folders_as_listed(disk, "\\Hard Disk2", 16).size(), 16u);
}

}  // namespace
}  // namespace orvane::loader
