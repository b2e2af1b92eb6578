/*
 * Checks how Disk turns device paths into host paths, against real folders below a temporary one.
 * The fixture names a disk root and a USB root but creates neither, so each test makes just the
 * entries it needs and the mapping must also work for paths that do not exist. Accepted and
 * refused paths are listed in tables, and the name check is tested on its own without the fixture.
 */
#include "platform/core/disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/testing/temp_folder.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Creates missing parent folders too, so a test can name a nested file directly.
void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

class DiskTest : public ::testing::Test {
protected:
    // With an empty path the roots would be the relative folders "disk" and "usb" in the working
    // directory; a failure here keeps the test body from running.
    void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }

    // The order of these members matters: each initialiser uses the ones above it, and temp_ is
    // destroyed last.
    test::TempFolder temp_;
    const fs::path disk_root_ = temp_.path() / "disk";
    const fs::path usb_root_ = temp_.path() / "usb";
    Disk disk_{disk_root_, usb_root_};
};

// Nothing exists on the host here, so components keep the caller's spelling; only the volume name
// is matched without regard to case. Three dots are an ordinary name, unlike one or two.
TEST_F(DiskTest, MapsBothVolumesAndConvertsSeparators) {
    const struct {
        const char* device;
        fs::path host;
    } cases[] = {
        {"\\Hard Disk", disk_root_},
        {"\\Hard Disk\\", disk_root_},
        {"\\hard disk\\", disk_root_},
        {"\\HARD DISK\\DataLog\\LongTermDataLog.dat", disk_root_ / "DataLog/LongTermDataLog.dat"},
        {"\\Hard Disk\\ShutdownHistoryDB", disk_root_ / "ShutdownHistoryDB"},
        {"\\Hard Disk2", usb_root_},
        {"\\hard disk2\\DryerShutdownHistory.txt", usb_root_ / "DryerShutdownHistory.txt"},
        {"\\Hard Disk2\\CAN_DRYER_P001\\DI.HEX", usb_root_ / "CAN_DRYER_P001/DI.HEX"},
        {"\\Hard Disk\\name with spaces.txt", disk_root_ / "name with spaces.txt"},
        {"\\Hard Disk\\...", disk_root_ / "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const std::optional<fs::path> host = disk_.map(c.device);
        ASSERT_TRUE(host.has_value());
        EXPECT_EQ(*host, c.host);
    }
}

TEST_F(DiskTest, TakesTheSpellingOfEntriesThatExist) {
    touch(disk_root_ / "Manuals/Operator Guide.pdf");
    touch(disk_root_ / "WarningBitmaps/W1.bmp");
    touch(usb_root_ / "can_dryer_p002/di.hex");
    // Two names that differ only in case can stand side by side because the host's file system
    // tells them apart.
    fs::create_directories(disk_root_ / "Exact");
    fs::create_directories(disk_root_ / "EXACT");

    const struct {
        const char* device;
        fs::path host;
    } cases[] = {
        {"\\hard disk\\manuals", disk_root_ / "Manuals"},
        {"\\hard disk\\MANUALS\\operator guide.PDF", disk_root_ / "Manuals/Operator Guide.pdf"},
        {"\\Hard Disk\\warningbitmaps\\w1.BMP", disk_root_ / "WarningBitmaps/W1.bmp"},
        {"\\Hard Disk2\\CAN_DRYER_P002\\DI.HEX", usb_root_ / "can_dryer_p002/di.hex"},
        // A name that does not exist yet keeps the caller's spelling, also below it.
        {"\\Hard Disk\\Manuals\\New.txt", disk_root_ / "Manuals/New.txt"},
        {"\\Hard Disk\\GraphDataLog\\G.DAT", disk_root_ / "GraphDataLog/G.DAT"},
        // An exact match wins over another case variant.
        {"\\Hard Disk\\EXACT", disk_root_ / "EXACT"},
        {"\\Hard Disk\\Exact", disk_root_ / "Exact"},
    };
    // Each component is looked up in the folder already resolved: MANUALS becomes Manuals, and
    // only inside that is "operator guide.PDF" matched to "Operator Guide.pdf".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const std::optional<fs::path> host = disk_.map(c.device);
        ASSERT_TRUE(host.has_value());
        EXPECT_EQ(*host, c.host);
    }
}

// Volume names must match whole, so "Hard Disk22" and "Hard Diskette" fail although they begin
// alike. Only one trailing backslash is dropped, so a doubled one leaves an empty component, which
// is refused. A forward slash is refused inside a component because the host would read it as a
// separator.
TEST_F(DiskTest, RefusesPathsOutsideBothVolumes) {
    const char* const refused[] = {
        "",
        "\\",
        "Hard Disk\\x",
        "\\Hard Disk\\..\\x",
        "\\Hard Disk\\a\\..\\..\\etc",
        "\\Hard Disk\\.",
        "\\Hard Disk\\a\\.\\b",
        "\\Hard Disk\\\\x",
        "\\Hard Disk\\x\\\\",
        "\\Hard Disk\\a/../../etc",
        "\\Hard Disk\\/etc",
        "\\Hard Disk2\\..",
        "\\Hard Disk3\\x",
        "\\Hard Disk22\\x",
        "\\Hard Diskette\\x",
        "\\Hard\\x",
        "\\Other\\x",
        "\\windows\\explorer.exe",
        "C:\\x",
        "/etc/passwd",
    };
    for (const char* device : refused) {
        SCOPED_TRACE(device);
        EXPECT_FALSE(disk_.map(device).has_value());
    }
    // The length is given because the literal would otherwise end at the NUL: 11 characters up to
    // the second backslash, then a, NUL and b make 14.
    const std::string with_nul("\\Hard Disk\\a\0b", 14);
    EXPECT_FALSE(disk_.map(with_nul).has_value());
}

// One Disk object is asked throughout, so the answer must come from the file system at each call
// and not from construction.
TEST_F(DiskTest, UsbIsPresentWhileItsFolderExists) {
    EXPECT_FALSE(disk_.usb_present());
    touch(usb_root_);  // a file of that name is no drive
    EXPECT_FALSE(disk_.usb_present());
    fs::remove(usb_root_);
    fs::create_directories(usb_root_);
    EXPECT_TRUE(disk_.usb_present());
    fs::remove_all(usb_root_);
    EXPECT_FALSE(disk_.usb_present());
}

TEST_F(DiskTest, KeepsItsRoots) {
    EXPECT_EQ(disk_.disk_root(), disk_root_);
    EXPECT_EQ(disk_.usb_root(), usb_root_);
}

// The names are std::string so that the last row can carry a NUL in its middle; a C string would
// end there and pass as "a".
TEST(DiskNames, SafeNamesStayInsideTheirFolder) {
    const struct {
        std::string name;
        bool safe;
    } cases[] = {
        {"CAN_DRYER_P001", true},
        {"DI.HEX", true},
        {"...", true},
        {"..x", true},
        {"name with spaces", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/", false},
        {"a\\b", false},
        {"\\", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Disk::is_safe_name(c.name), c.safe);
    }
}

}  // namespace
}  // namespace orvane
