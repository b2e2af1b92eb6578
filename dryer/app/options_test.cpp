/*
 * Checks how the command line, the environment and the folders on disk become an AppOptions. The
 * parsing cases are pure: they compare the parsed options, or the single error line, with
 * literals. base_folders gets a made-up environment, and usage_text gets the very options that
 * parsing returned, so the help text and the defaults are held together. Only the last test
 * touches the disk, inside a temporary folder.
 */
#include "dryer/app/options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/core/testing/temp_folder.h"

namespace orvane {
namespace {

// Fixed base folders keep the expected paths literal, such as /d/OrvaneDryer/HardDisk, whatever
// account runs the tests.
ParsedOptions parse(std::vector<std::string> args) { return parse_options(args, "/d", "/c"); }

TEST(Options, DefaultsUnderTheUsersFolders) {
    const ParsedOptions p = parse({});
    // ASSERT, not EXPECT: the lines below dereference the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(p.options);
    EXPECT_EQ(p.options->port, "/dev/ttyS0");
    EXPECT_EQ(p.options->disk_root, "/d/OrvaneDryer/HardDisk");
    EXPECT_EQ(p.options->usb_root, "/d/OrvaneDryer/HardDisk2");
    EXPECT_EQ(p.options->settings_file, "/c/OrvaneDryer/settings.ini");
    EXPECT_EQ(p.options->shell, "xdg-open");
    EXPECT_FALSE(p.options->system_clock) << "the machine's clock is left alone by default";
}

TEST(Options, EveryOption) {
    // The flags without a value stand directly before other options, so a flag that swallowed its
    // neighbour would show up here. --screenshot needs --exit-after beside it, because alone it is
    // refused, as WrongOnesGiveOneLine checks.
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
    // The mark itself is dropped and the rest is passed on in order, without being checked against
    // the display's own options. --simulate has to be there: the same kind of tail without it is
    // an error.
    const ParsedOptions p = parse({"--simulate", "--", "--modules", "3", "--family", "tower"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->simulator_args,
              (std::vector<std::string>{"--modules", "3", "--family", "tower"}));
}

TEST(Options, WrongOnesGiveOneLine) {
    // The first four are wrong in themselves: an unknown name, a missing value, a value that is no
    // number and a negative time. The last three are wrong only through what is absent: a
    // screenshot with neither an end time nor an interval, an interval without a screenshot, and
    // simulator options without --simulate.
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

// Where the defaults go by the environment: XDG first, then HOME, then the system's folders for
// a service without a home. Relative values are not used (the XDG rules say so), so nothing is
// ever made in whatever folder the program was started from.
TEST(Options, BaseFoldersFollowTheXdgRulesThenTheSystemsFolders) {
    using Env = std::map<std::string, std::string>;
    // Each folder falls back on its own: with only XDG_DATA_HOME=/data, data goes to /data while
    // config, lacking a home, goes to /etc. An empty or relative value counts as unset, for HOME
    // as well as for the XDG variables.
    const struct {
        Env env;
        const char* data;
        const char* config;
    } cases[] = {
        {{{"HOME", "/home/op"}}, "/home/op/.local/share", "/home/op/.config"},
        {{{"HOME", "/home/op"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CONFIG_HOME", "/conf"}},
         "/data", "/conf"},
        {{{"HOME", "/home/op"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CONFIG_HOME", ""}},
         "/home/op/.local/share", "/home/op/.config"},
        {{}, "/var/lib", "/etc"},
        {{{"HOME", ""}}, "/var/lib", "/etc"},
        {{{"HOME", "."}}, "/var/lib", "/etc"},
        {{{"XDG_DATA_HOME", "/data"}}, "/data", "/etc"},
    };
    for (const auto& c : cases) {
        // Answers as the real getenv does: null for a variable that is not set, but an empty
        // string for one set to nothing, so both cases are exercised. The pointers lead into
        // c.env, which outlives the call.
        const BaseFolders b = base_folders([&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(b.data_home, c.data) << c.data;
        EXPECT_EQ(b.config_home, c.config) << c.config;
    }
    // A system user's defaults.
    const ParsedOptions p = parse_options({}, "/var/lib", "/etc");
    ASSERT_TRUE(p.options);
    EXPECT_EQ(p.options->disk_root, "/var/lib/OrvaneDryer/HardDisk");
    EXPECT_EQ(p.options->settings_file, "/etc/OrvaneDryer/settings.ini");
}

// --help names every option with its default, as the operator's defaults are at the moment.
TEST(Options, HelpListsEveryOptionWithItsDefault) {
    // Asking for help must still fill in the options, since usage_text takes the defaults it
    // prints from them.
    const ParsedOptions p = parse({"--help"});
    ASSERT_TRUE(p.help);
    ASSERT_TRUE(p.options);
    const std::string text = usage_text(*p.options);
    const struct {
        const char* option;
        const char* default_text;
    } expected[] = {
        {"--port DEV", "(default /dev/ttyS0)"},
        {"--disk-root DIR", "(default /d/OrvaneDryer/HardDisk)"},
        {"--usb-root DIR", "(default /d/OrvaneDryer/HardDisk2)"},
        {"--settings FILE", "(default /c/OrvaneDryer/settings.ini)"},
        {"--shell CMD", "(default xdg-open)"},
        {"--fullscreen", "(default: a window)"},
        {"--simulate", "(default: off)"},
        {"--screenshot FILE", "(default: none)"},
        {"--exit-after MS", "(default: never)"},
        {"--screenshot-every MS", "(default: never)"},
        {"--screenshot-keep N", "(default 20)"},
        {"--version", "print the version"},
        {"--help", "print this text"},
    };
    for (const auto& e : expected) {
        // The two spaces in front and the one behind tie the match to the start of an entry, so a
        // mention of the option inside another entry's description is less likely to be taken for
        // it.
        const std::size_t at = text.find("  " + std::string(e.option) + " ");
        ASSERT_NE(at, std::string::npos) << e.option;
        // The default follows in the option's own entry, before the next option.
        const std::size_t next = text.find("\n  --", at + 1);
        // For the last entry next is npos; npos - at is still at least the length that remains, so
        // substr runs to the end of the text.
        EXPECT_NE(text.substr(at, next - at).find(e.default_text), std::string::npos)
            << e.option;
    }
    EXPECT_TRUE(parse({"--version"}).version);
    const ParsedOptions keep = parse({"--screenshot", "d", "--screenshot-every", "100",
                                      "--screenshot-keep", "0"});
    ASSERT_TRUE(keep.options) << keep.error;
    // Zero is a real setting, meaning that all screenshots are kept, so it must come through
    // unchanged.
    EXPECT_EQ(keep.options->screenshot_keep, 0);
    EXPECT_FALSE(parse({"--screenshot-keep", "-1"}).options);
}

TEST(Options, UnusableFoldersAreRefused) {
    test::TempFolder dir;
    // A folder cannot be made below a regular file even by root, so this failure does not depend
    // on who runs the test, as one built on permissions would.
    const auto file = dir.path() / "plain-file";
    std::ofstream(file) << "x";
    AppOptions o;
    o.disk_root = (dir.path() / "disk").string();
    o.usb_root = (dir.path() / "usb").string();
    o.settings_file = (dir.path() / "conf" / "settings.ini").string();
    EXPECT_EQ(prepare_folders(o), "");
    EXPECT_TRUE(std::filesystem::is_directory(o.disk_root));
    EXPECT_FALSE(std::filesystem::exists(o.usb_root));  // only the operator plugs a drive in

    // Each bad set is a copy of the accepted one with a single folder changed, so the refusal can
    // only come from that folder.
    AppOptions bad_disk = o;
    bad_disk.disk_root = (file / "disk").string();
    EXPECT_NE(prepare_folders(bad_disk), "");
    AppOptions bad_usb = o;
    // A missing USB root was accepted above; one that exists but is a regular file is not.
    bad_usb.usb_root = file.string();
    EXPECT_NE(prepare_folders(bad_usb), "");
}

}  // namespace
}  // namespace orvane
