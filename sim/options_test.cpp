/*
 * Checks parse_options with two tables and then the help text itself. A good case pairs arguments
 * with a function that inspects the parsed options; a bad case is just arguments that must give an
 * error and no options. The Usage tests read the text of usage() as data, so they depend on its
 * indentation as well as its words. A new option therefore needs a row in a table, a word in the
 * list of names and a default in its help entry.
 */
#include "sim/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::sim {
namespace {

using namespace std::chrono_literals;
using Args = std::vector<std::string_view>;

ParsedOptions parse(const Args& args) {
    return parse_options(args);
}

// One row of the table of accepted command lines. The name becomes part of the test's name, so it
// must be unique in the table and made of letters and digits. The views in args point at string
// literals, which outlive the test.
struct GoodCase {
    std::string name;
    Args args;
    std::function<void(const SimOptions&)> check;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// GoodCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GoodCase& c, std::ostream* os) {
    *os << c.name;
}

class GoodOptions : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodOptions, AreTakenAsGiven) {
    const ParsedOptions parsed = parse(GetParam().args);
    // Has to be an ASSERT, as the next line dereferences the optional; on failure it prints the
    // parser's own message.
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    GetParam().check(*parsed.options);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GoodOptions,
    ::testing::Values(GoodCase{"defaults",
                               {"display"},
                               [](const SimOptions& o) {
                                   // With only the command given, what is checked here are the
                                   // initial values of SimOptions and the structs inside it.
                                   EXPECT_FALSE(o.help);
                                   EXPECT_EQ(o.link, SimOptions::Link::pty);
                                   EXPECT_EQ(o.board.dryer.fan_heaters, 2u);
                                   EXPECT_EQ(o.board.speed, 1.0);
                                   EXPECT_FALSE(o.board.silence_after.has_value());
                                   EXPECT_FALSE(o.board.bad_crc || o.board.short_frames);
                                   EXPECT_TRUE(o.board.warnings.empty());
                                   EXPECT_TRUE(o.board.dryer.data_log);
                               }},
                      GoodCase{"port",
                               {"display", "--port", "/dev/ttyUSB0"},
                               [](const SimOptions& o) {
                                   EXPECT_EQ(o.link, SimOptions::Link::port);
                                   EXPECT_EQ(o.port, "/dev/ttyUSB0");
                               }},
                      GoodCase{"dryer",
                               {"display", "--pty", "--fans", "6", "--modules", "3", "--family",
                                "tower", "--mode", "batch", "--celsius", "--speed", "2.5",
                                "--data-log", "off"},
                               [](const SimOptions& o) {
                                   const DryerConfig& d = o.board.dryer;
                                   EXPECT_EQ(d.fan_heaters, 6u);
                                   EXPECT_EQ(d.modules, 3u);
                                   EXPECT_EQ(d.family, Family::tower);
                                   EXPECT_TRUE(d.batch);
                                   EXPECT_TRUE(d.celsius);
                                   EXPECT_EQ(o.board.speed, 2.5);
                                   EXPECT_FALSE(d.data_log);
                               }},
                      GoodCase{"faults",
                               {"display", "--silence-after", "1.5", "--bad-crc", "--short-frames",
                                "--warn-at", "30:14:5", "--warn-at", "0.5:4:255"},
                               [](const SimOptions& o) {
                                   // Fractions of a second survive the parsing: "1.5" is 1500 ms,
                                   // and "0.5" in the second warning is 500 ms.
                                   EXPECT_EQ(o.board.silence_after, 1500ms);
                                   EXPECT_TRUE(o.board.bad_crc);
                                   EXPECT_TRUE(o.board.short_frames);
                                   // The rows below index the list, so its size is asserted first.
                                   // Both --warn-at options must be there, in the order given.
                                   ASSERT_EQ(o.board.warnings.size(), 2u);
                                   EXPECT_EQ(o.board.warnings[0].at, 30s);
                                   EXPECT_EQ(o.board.warnings[0].node, 14);
                                   EXPECT_EQ(o.board.warnings[0].warning, 5);
                                   EXPECT_EQ(o.board.warnings[1].at, 500ms);
                                   // 255 is the largest warning id that fits the byte.
                                   EXPECT_EQ(o.board.warnings[1].warning, 255);
                               }},
                      GoodCase{
                          "help", {"--help"}, [](const SimOptions& o) { EXPECT_TRUE(o.help); }},
                      GoodCase{"version", {"--version"},
                               [](const SimOptions& o) { EXPECT_TRUE(o.version); }}),
    [](const auto& p) { return p.param.name; });

class BadOptions : public ::testing::TestWithParam<Args> {};

TEST_P(BadOptions, GiveOneLineOfError) {
    const ParsedOptions parsed = parse(GetParam());
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_FALSE(parsed.error.empty());
    // The error is meant to be shown as a single line, so a message must not contain a line break.
    // The wording itself is left open.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
}

// The rows reach different refusals: no command at all, a repeated command, values just outside a
// range (0 and 4 modules, node 300), text that isn't a number, a missing value, two link options,
// and unknown or stray arguments.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOptions,
    ::testing::Values(Args{}, Args{"nodes"}, Args{"--fans", "2"}, Args{"display", "display"},
                      Args{"display", "--fans", "5"}, Args{"display", "--fans"},
                      Args{"display", "--modules", "0"}, Args{"display", "--modules", "4"},
                      Args{"display", "--family", "round"}, Args{"display", "--mode", "fast"},
                      Args{"display", "--speed", "0"}, Args{"display", "--speed", "fast"},
                      Args{"display", "--silence-after", "-1"},
                      Args{"display", "--warn-at", "30:14"},
                      Args{"display", "--warn-at", "30:300:1"},
                      Args{"display", "--warn-at", "x:1:1"},
                      Args{"display", "--pty", "--port", "/dev/ttyS0"}, Args{"display", "--port"},
                      Args{"display", "--bogus"}, Args{"display", "extra"},
                      Args{"display", "--data-log"}, Args{"display", "--data-log", "yes"}));

TEST(Usage, NamesEveryOptionAndCommand) {
    const std::string text(usage());
    for (const char* word : {"--pty",     "--port",         "--fans",
                             "--modules", "--family",       "--mode",
                             "--celsius", "--speed",        "--silence-after",
                             "--bad-crc", "--short-frames", "--warn-at",
                             "silence",   "resume",         "badcrc",
                             "short",     "warn",           "clear",
                             "mode",      "fans",           "knob",
                             "quit",      "--data-log",     "datalog"}) {
        // A plain substring search, so the order and layout of the help text don't matter to this
        // test.
        EXPECT_NE(text.find(word), std::string::npos) << word;
    }
}

// Every option of --help says what it does and what holds without it.
TEST(Usage, EveryOptionNamesItsDefault) {
    const std::string text(usage());
    std::size_t at = 0;
    int options = 0;
    // Matches a line break, exactly two spaces and two dashes, which only the start of an option's
    // entry has; command lines are indented the same way but have no dashes.
    while ((at = text.find("\n  --", at)) != std::string::npos) {
        const std::size_t next_line = text.find('\n', at + 1);
        std::size_t end = next_line;
        // An entry runs on over its indented continuation lines.
        while (end != std::string::npos && text.compare(end, 4, "\n   ") == 0)
            end = text.find('\n', end + 1);
        // The entry without the line breaks around it. For "  --fans N ..." the first space after
        // the indent is at 8, so the name is the 6 characters from position 2, "--fans".
        const std::string entry = text.substr(at + 1, end - at - 1);
        const std::string name = entry.substr(2, entry.find(' ', 2) - 2);
        ++options;
        // Set before the `continue` below, or the loop would find the same entry forever. It rests
        // on the line break that ends this entry, because the next match starts with that very
        // character.
        at = end;
        if (name == "--help" || name == "--version") continue;
        EXPECT_NE(entry.find("default"), std::string::npos) << entry;
    }
    // Guards against a change of layout that makes the search find little or nothing, in which
    // case the loop would pass without checking anything. The count includes --help and --version
    // and is 15 with the present text.
    EXPECT_GE(options, 14);
    EXPECT_NE(text.find("--version"), std::string::npos);
}

}  // namespace
}  // namespace orvane::sim
