#include "dryer/app/options.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/testing/temp_folder.h"

namespace orvane {
namespace {

ParsedOptions parse(std::vector<std::string> args) { return parse_options(args, "/d", "/c"); }

TEST(Options, DefaultsUnderTheUsersFolders) {
    const ParsedOptions p = parse({});
    ASSERT_TRUE(p.options);
    EXPECT_EQ(p.options->port, "/dev/ttyS0");
    EXPECT_EQ(p.options->disk_root, "/d/OrvaneDryer/HardDisk");
    EXPECT_EQ(p.options->usb_root, "/d/OrvaneDryer/HardDisk2");
    EXPECT_EQ(p.options->settings_file, "/c/OrvaneDryer/settings.ini");
    EXPECT_EQ(p.options->shell, "xdg-open");
    EXPECT_FALSE(p.options->system_clock) << "the machine's clock is left alone by default";
}

TEST(Options, EveryOption) {
    const ParsedOptions p =
        parse({"--port", "/dev/pts/9", "--disk-root", "/x", "--usb-root", "/y", "--settings",
               "/s.ini", "--shell", "opener", "--fullscreen", "--simulate", "--screenshot",
               "a.png", "--exit-after", "1500", "--system-clock"});
    ASSERT_TRUE(p.options) << p.error;
    const AppOptions& o = *p.options;
    EXPECT_EQ(o.port, "/dev/pts/9");
    EXPECT_EQ(o.disk_root, "/x");
    EXPECT_EQ(o.usb_root, "/y");
    EXPECT_EQ(o.settings_file, "/s.ini");
    EXPECT_EQ(o.shell, "opener");
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.simulate);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.exit_after_ms, 1500);
    EXPECT_TRUE(o.system_clock);
}

TEST(Options, EverythingAfterTheMarkGoesToTheSimulator) {
    const ParsedOptions p = parse({"--simulate", "--", "--modules", "3", "--family", "tower"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->simulator_args,
              (std::vector<std::string>{"--modules", "3", "--family", "tower"}));
}

TEST(Options, WrongOnesGiveOneLine) {
    const std::vector<std::vector<std::string>> wrong = {
        {"--bogus"},
        {"--port"},
        {"--exit-after", "soon"},
        {"--exit-after", "-5"},
        {"--screenshot", "a.png"},
        {"--screenshot-every", "100"},
        {"--", "--fans", "2"},
    };
    for (const auto& args : wrong) {
        const ParsedOptions p = parse(args);
        EXPECT_FALSE(p.options) << args[0];
        EXPECT_FALSE(p.error.empty());
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
    }
}

TEST(Options, UnusableFoldersAreRefused) {
    test::TempFolder dir;
    const auto file = dir.path() / "plain-file";
    std::ofstream(file) << "x";
    AppOptions o;
    o.disk_root = (dir.path() / "disk").string();
    o.usb_root = (dir.path() / "usb").string();
    o.settings_file = (dir.path() / "conf" / "settings.ini").string();
    EXPECT_EQ(prepare_folders(o), "");
    EXPECT_TRUE(std::filesystem::is_directory(o.disk_root));
    EXPECT_FALSE(std::filesystem::exists(o.usb_root));  // only the operator plugs a drive in

    AppOptions bad_disk = o;
    bad_disk.disk_root = (file / "disk").string();
    EXPECT_NE(prepare_folders(bad_disk), "");
    AppOptions bad_usb = o;
    bad_usb.usb_root = file.string();
    EXPECT_NE(prepare_folders(bad_usb), "");
}

}  // namespace
}  // namespace orvane
