// CopyOrvaneFiles as a whole process on the offscreen platform.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/testing/child_process.h"
#include "platform/core/testing/temp_folder.h"
#include "version.h"

namespace orvane::installer {
namespace {

namespace fs = std::filesystem;

// The program started through the shell, its two outputs read together as one.
std::unique_ptr<test::ChildProcess> start(const std::string& args) {
    // exec puts the program in the shell's place, so wait() reports the program's own exit code.
    // `args` is shell text: a caller must quote any path it puts in.
    return std::make_unique<test::ChildProcess>(
        "/bin/sh", std::vector<std::string>{"-c", "exec '" COPY_ORVANE_FILES_PATH "' " + args + " 2>&1"},
        true);
}

// Reading stops at the first empty string, so a blank line in the output would end the list just
// as the end of the output does.
std::vector<std::string> all_lines(test::ChildProcess& p) {
    std::vector<std::string> lines;
    for (std::string l = p.read_line(); !l.empty(); l = p.read_line()) lines.push_back(l);
    return lines;
}

TEST(CopyOrvaneFilesProcess, HelpAndVersion) {
    auto help = start("--help");
    // The output is read before wait(), as a program blocked on a full pipe would never end.
    const auto lines = all_lines(*help);
    EXPECT_EQ(help->wait(), 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0],
              "usage: CopyOrvaneFiles [--disk-root DIR] [--usb-root DIR] [--shell CMD] [--fullscreen]");
    auto version = start("--version");
    EXPECT_EQ(version->read_line(), std::string("CopyOrvaneFiles ") + kVersion);
    EXPECT_EQ(version->wait(), 0);
}

TEST(CopyOrvaneFilesProcess, BadOptionsAndUnusableFoldersSayWhyAndExitWithTwo) {
    orvane::test::TempFolder dir;
    const std::string usb_file = (dir.path() / "usb").string();
    // A plain file where the drive's folder should be: the path exists but cannot serve.
    std::ofstream(usb_file) << "not a folder";
    // No folder can be made under /proc, not even by root, so the second case fails whoever runs
    // the tests.
    const struct {
        std::string args;
        std::string line;
    } cases[] = {
        {"--no-such-option", "CopyOrvaneFiles: unknown option --no-such-option (see CopyOrvaneFiles --help)"},
        {"--disk-root /proc/no-such-place/disk", "CopyOrvaneFiles: cannot use the disk folder /proc/no-such-place/disk"},
        {"--disk-root '" + (dir.path() / "disk").string() + "' --usb-root '" + usb_file + "'",
         "CopyOrvaneFiles: the USB folder " + usb_file + " is not a folder"},
    };
    for (const auto& c : cases) {
        auto p = start(c.args);
        // The whole output is compared, so each fault is reported in one line with nothing around
        // it.
        EXPECT_EQ(all_lines(*p), std::vector<std::string>{c.line}) << c.args;
        EXPECT_EQ(p->wait(), 2) << c.args;
    }
}

TEST(CopyOrvaneFilesProcess, WritesAScreenshotOfItsMainWindowAndEnds) {
    orvane::test::TempFolder dir;
    const fs::path shot = fs::path(ORVANE_SCREENSHOT_DIR) / "installer_process_main.png";
    fs::create_directories(shot.parent_path());
    // A picture left by an earlier run would satisfy the checks below, so it is removed first.
    fs::remove(shot);
    // Nobody is there to close the window, so --exit-after ends the program.
    auto p = start("--disk-root '" + (dir.path() / "disk").string() + "' --usb-root '" +
                   (dir.path() / "usb").string() + "' --screenshot '" + shot.string() +
                   "' --exit-after 1500");
    EXPECT_EQ(p->wait(), 0);
    EXPECT_TRUE(fs::is_directory(dir.path() / "disk")) << "made when missing";
    EXPECT_FALSE(fs::exists(dir.path() / "usb")) << "only the user plugs the drive in";

    QImage image(QString::fromStdString(shot.string()));
    // Both assertions are fatal, as the colours mean nothing in a picture that failed to load or
    // has another size.
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(640, 480));
    // The same point and colour as in the main window test of the app, so a change to the button's
    // place or face affects both.
    EXPECT_EQ(image.pixelColor(560, 90), QColor(0x8C, 0xD8, 0x8C)) << "START DRYER";
    EXPECT_EQ(image.pixelColor(590, 290), QColor(0xF4, 0xD4, 0x84)) << "Get Program From USB Flash";
}

}  // namespace
}  // namespace orvane::installer
