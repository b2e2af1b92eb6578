/*
 * Checks map_inside against real links in a temporary tree: paths that stay in their volume map,
 * and those that leave it by a link or a step up do not.
 */
#include "installer/logic/drive_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "installer/logic/testing/drive_fixture.h"

namespace orvane::installer {
namespace {

namespace fs = std::filesystem;

class DrivePathsTest : public test::DriveFixture {};

TEST_F(DrivePathsTest, PathsStayInsideTheirVolumeWithLinksFollowed) {
    write(usb_root / "P" / "DI.HEX", "x");
    write(temp.path() / "outside" / "secret", "x");
    fs::create_symlink(usb_root / "P" / "DI.HEX", usb_root / "P" / "inside");
    fs::create_symlink("DI.HEX", usb_root / "P" / "relative");
    fs::create_symlink(temp.path() / "outside" / "secret", usb_root / "P" / "out");
    // A relative target counts from the folder holding the link, so two steps up from P lead out
    // of the drive's root.
    fs::create_symlink("../../outside/secret", usb_root / "P" / "relative_out");
    // A link to a folder affects the paths through it as well as its own.
    fs::create_directory_symlink(temp.path() / "outside", usb_root / "Q");
    fs::create_directory_symlink(temp.path() / "outside", disk_root / "R");
    // Paths that do not exist yet must map too, since a copy's destination is often still to be
    // created.
    const struct {
        const char* device_path;
        bool inside;
    } cases[] = {
        {"\\Hard Disk2\\P\\DI.HEX", true},
        {"\\Hard Disk2\\P\\inside", true},
        {"\\Hard Disk2\\P\\relative", true},
        {"\\Hard Disk2\\P\\not yet there", true},
        {"\\Hard Disk2\\P\\out", false},
        {"\\Hard Disk2\\P\\relative_out", false},
        {"\\Hard Disk2\\Q\\secret", false},
        {"\\Hard Disk2\\Q", false},
        {"\\Hard Disk\\R\\secret", false},
        {"\\Hard Disk\\new folder\\file", true},
        {"\\Hard Disk2\\P\\..\\..\\outside", false},
        {"\\Windows\\x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map_inside(disk, c.device_path).has_value(), c.inside) << c.device_path;
}

TEST_F(DrivePathsTest, ADriveRootThatIsItselfALinkIsFine) {
    write(temp.path() / "media" / "P" / "DI.HEX", "x");
    // Only links below the root can lead out; the root itself may point anywhere, as both sides
    // are compared resolved.
    fs::create_directory_symlink(temp.path() / "media", usb_root);
    EXPECT_TRUE(map_inside(disk, "\\Hard Disk2\\P\\DI.HEX").has_value());
}

}  // namespace
}  // namespace orvane::installer
