// BootLoader as a whole process.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "platform/core/testing/child_process.h"
#include "platform/core/testing/temp_folder.h"
#include "version.h"

namespace orvane::loader {
namespace {

namespace fs = std::filesystem;

// Joins sixty read_line results and puts a newline after each, so one string can be searched for
// the whole help text. Usage text that grows past sixty lines would lose its tail here.
std::string all_output(test::ChildProcess& p) {
    // Blank lines read as empty too: read a fixed number, past the end of the text.
    std::string out;
    for (int i = 0; i < 60; ++i) out += p.read_line(std::chrono::milliseconds(500)) + "\n";
    return out;
}

TEST(BootLoaderProcess, HelpListsEveryOptionAndVersionPrintsTheVersion) {
    test::ChildProcess help(BOOTLOADER_PATH, {"--help"}, true);
    const std::string text = all_output(help);
    EXPECT_EQ(help.wait(), 0);
    for (const char* option : {"--port DEV", "--disk-root DIR", "--fullscreen", "--screenshot FILE",
                               "--exit-after MS", "--help", "--version", "WORD", "MAIN_IO_MISSING"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
    EXPECT_NE(text.find("(default /dev/ttyS0)"), std::string::npos);

    // main prints a newline after the version, but the expected text has none, so read_line must
    // hand lines back without it.
    test::ChildProcess version(BOOTLOADER_PATH, {"--version"}, true);
    EXPECT_EQ(version.read_line(), std::string("BootLoader ") + kVersion);
    EXPECT_EQ(version.wait(), 0);
}

// Status 2 comes from two places in main: a command line that does not parse, and a disk folder
// that cannot be made.
TEST(BootLoaderProcess, WrongOptionsExitWithTwo) {
    test::TempFolder dir;
    EXPECT_EQ(test::ChildProcess(BOOTLOADER_PATH, {"--no-such-option"}).wait(), 2);
    // /proc takes no new directories, even from root, so creating the folder fails on any Linux
    // account.
    EXPECT_EQ(test::ChildProcess(BOOTLOADER_PATH, {"--disk-root", "/proc/no-such-place/disk"}).wait(), 2);
}

TEST(BootLoaderProcess, ScreenshotOfTheMainWindow) {
    test::TempFolder dir;
    const fs::path shot = fs::path(ORVANE_SCREENSHOT_DIR) / "loader_process_main.png";
    fs::create_directories(shot.parent_path());
    // A picture left by an earlier run could otherwise satisfy the checks when this run saves
    // none.
    fs::remove(shot);
    // Past the splash and the port's message box, which stays open.
    test::ChildProcess loader(BOOTLOADER_PATH, {"--disk-root", (dir.path() / "disk").string(), "--port",
                                                (dir.path() / "no-port").string(), "--screenshot",
                                                shot.string(), "--exit-after", "3500"});
    ASSERT_EQ(loader.wait(), 0);
    QImage image(QString::fromStdString(shot.string()));
    // A missing or unreadable file gives a null QImage of size 0x0, so the test stops here before
    // any pixel is read.
    ASSERT_EQ(image.size(), QSize(640, 480));
    // PNG is lossless, so colours are compared exactly. The points at x = 620 run down one column,
    // and a layout change can move them onto another colour.
    EXPECT_EQ(image.pixelColor(620, 10), QColor(20, 220, 20));
    EXPECT_EQ(image.pixelColor(620, 130), QColor(255, 255, 0));
    EXPECT_EQ(image.pixelColor(620, 255), QColor(50, 50, 220));
    EXPECT_EQ(image.pixelColor(620, 465), QColor(255, 25, 50));
    EXPECT_EQ(image.pixelColor(620, 112), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(635, 240), QColor(255, 255, 255));
}

}  // namespace
}  // namespace orvane::loader
