/*
 * Checks the installer's command line and the preparation of its folders. The parsing tests go
 * through one helper with a fixed data folder, /data, so the expected defaults are plain strings
 * and no real user folder matters. The last test works on real folders inside a temporary one.
 */
#include "installer/app/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/testing/temp_folder.h"

namespace orvane::installer {
namespace {

namespace fs = std::filesystem;

ParsedInstallerOptions parse(std::vector<std::string> args) {
    return parse_installer_options(args, "/data");
}

TEST(InstallerOptions, DefaultsLiveUnderTheUsersDataFolder) {
    const auto p = parse({});
    ASSERT_TRUE(p.options);
    EXPECT_EQ(p.options->disk_root, "/data/OrvaneDryer/HardDisk");
    EXPECT_EQ(p.options->usb_root, "/data/OrvaneDryer/HardDisk2");
    EXPECT_EQ(p.options->shell, "xdg-open");
    EXPECT_FALSE(p.options->fullscreen);
    // Zero stands for no timed exit: main starts its timer for nonzero values only.
    EXPECT_EQ(p.options->exit_after_ms, 0);
}

TEST(InstallerOptions, EveryOptionIsTaken) {
    // The shell value holds a space and must come through as one value, not be split into words.
    const auto p = parse({"--disk-root", "/d", "--usb-root", "/u", "--shell", "pcmanfm --new-win",
                          "--fullscreen", "--screenshot", "/s.png", "--exit-after", "1500"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->disk_root, "/d");
    EXPECT_EQ(p.options->usb_root, "/u");
    EXPECT_EQ(p.options->shell, "pcmanfm --new-win");
    EXPECT_TRUE(p.options->fullscreen);
    EXPECT_EQ(p.options->screenshot, "/s.png");
    EXPECT_EQ(p.options->exit_after_ms, 1500);
}

TEST(InstallerOptions, BadCommandLinesSayWhy) {
    // An empty value is refused with the same message as a missing one, and a delay of 0 with the
    // same message as a word. A bare folder name is an unknown option, since the installer takes
    // no positional arguments.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--disk-root"}, "--disk-root needs a value"},
        {{"--usb-root", ""}, "--usb-root needs a value"},
        {{"--exit-after", "soon"}, "--exit-after needs a number of milliseconds"},
        {{"--exit-after", "0"}, "--exit-after needs a number of milliseconds"},
        {{"--exit-after"}, "--exit-after needs a number of milliseconds"},
        {{"--screenshot", "/s.png"}, "--screenshot needs --exit-after MS"},
        {{"--port", "/dev/ttyS0"}, "unknown option --port (see CopyOrvaneFiles --help)"},
        {{"CAN_DRYER_P001"}, "unknown option CAN_DRYER_P001 (see CopyOrvaneFiles --help)"},
    };
    for (const auto& c : cases) {
        const auto p = parse(c.args);
        // A refused command line leaves options empty, which is what main tests before it prints
        // the error.
        EXPECT_FALSE(p.options) << c.error;
        EXPECT_EQ(p.error, c.error);
    }
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"-h"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
}

TEST(InstallerOptions, HelpNamesEveryOptionWithItsDefault) {
    const std::string usage = installer_usage("/data");
    // The defaults are searched with their brackets and the /data prefix, so the text must be
    // built from the folder passed in.
    for (const char* s : {"--disk-root DIR", "(default /data/OrvaneDryer/HardDisk)", "--usb-root DIR",
                          "(default /data/OrvaneDryer/HardDisk2)", "--shell CMD", "(default xdg-open)",
                          "--fullscreen", "--screenshot FILE", "--exit-after MS", "--help",
                          "--version"})
        EXPECT_NE(usage.find(s), std::string::npos) << s;
}

TEST(InstallerOptions, TheDiskFolderIsMadeAndAFileCannotStandForTheDrive) {
    orvane::test::TempFolder dir;
    InstallerOptions o;
    // Two levels are missing here, so the parent has to be created along with the disk folder.
    o.disk_root = (dir.path() / "a" / "disk").string();
    o.usb_root = (dir.path() / "usb").string();
    EXPECT_EQ(prepare_folders(o), "");
    EXPECT_TRUE(fs::is_directory(o.disk_root));
    EXPECT_FALSE(fs::exists(o.usb_root)) << "only the user plugs the drive in";
    // The path that was free a moment ago now holds a plain file, which must not pass as a drive.
    std::ofstream(o.usb_root) << "a file";
    EXPECT_EQ(prepare_folders(o), "the USB folder " + o.usb_root + " is not a folder");
    // No folder can be made below a plain file. The USB path is still wrong too, but the disk
    // folder is checked first, so its message is the one returned.
    o.disk_root = o.usb_root + "/disk";
    EXPECT_EQ(prepare_folders(o), "cannot use the disk folder " + o.disk_root);
}

}  // namespace
}  // namespace orvane::installer
