/*
 * Checks parse_loader_options on its own, without starting the program or preparing a disk folder.
 * One test covers defaults and accepted values, the other the exact error texts and the help and
 * version flags.
 */
#include "loader/app/options.h"

#include <gtest/gtest.h>

namespace orvane::loader {
namespace {

TEST(LoaderOptions, DefaultsAndTheStartUpWord) {
    const auto p = parse_loader_options({"MAIN_IO_MISSING"}, "/data");
    // Stops the test when parsing failed, since the lines below dereference `options`.
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->port, "/dev/ttyS0");
    EXPECT_EQ(p.options->disk_root, "/data/OrvaneDryer/HardDisk");
    EXPECT_FALSE(p.options->fullscreen);
    EXPECT_EQ(p.options->word, "MAIN_IO_MISSING");

    // As in main, the list starts after the program name. The two trailing words belong to no
    // option and end up joined in `word`.
    const auto all = parse_loader_options({"--port", "/dev/pts/9", "--disk-root", "/d", "--fullscreen",
                                           "--screenshot", "s.png", "--exit-after", "500", "TWO", "WORDS"},
                                          "/data");
    ASSERT_TRUE(all.options) << all.error;
    EXPECT_EQ(all.options->port, "/dev/pts/9");
    EXPECT_EQ(all.options->disk_root, "/d");
    EXPECT_TRUE(all.options->fullscreen);
    EXPECT_EQ(all.options->screenshot, "s.png");
    EXPECT_EQ(all.options->exit_after_ms, 500);
    EXPECT_EQ(all.options->word, "TWO WORDS");
}

TEST(LoaderOptions, MistakesAreOneLine) {
    // The texts carry no "BootLoader: " prefix because main adds it when printing. The name inside
    // the last one is the name handed to read_command_line.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--port"}, "--port needs a value"},
        {{"--exit-after", "soon"}, "--exit-after needs a number of milliseconds"},
        {{"--screenshot", "x.png"}, "--screenshot needs --exit-after MS"},
        {{"--speed", "2"}, "unknown option --speed (see BootLoader --help)"},
    };
    for (const auto& [args, error] : cases) {
        const auto p = parse_loader_options(args, "/data");
        EXPECT_FALSE(p.options);
        EXPECT_EQ(p.error, error);
    }
    EXPECT_TRUE(parse_loader_options({"--help"}, "/data").help);
    EXPECT_TRUE(parse_loader_options({"--version"}, "/data").version);
}

}  // namespace
}  // namespace orvane::loader
