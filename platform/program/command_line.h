#pragma once

// The command line the panel programs (BootLoader, CopyOrvaneFiles) share.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::program {

// A parsed command line: the options, or --help, --version or why not.
template <typename Options>
struct Parsed {
    std::optional<Options> options;
    std::string error;  // one line for stderr when options is empty and neither flag is set
    bool help = false;
    bool version = false;
};

// What every panel program takes besides its own options.
struct PanelOptions {
    bool fullscreen = false;
    std::string screenshot;  // with exit_after_ms: write a PNG of the surface, then exit
    int exit_after_ms = 0;
};

// A program's own option that takes a text, as `--disk-root DIR`.
struct TextOption {
    std::string_view name;
    std::string* target;
};

struct CommandLine {
    bool help = false;
    bool version = false;
    std::string error;               // one line, when the command line is refused
    std::vector<std::string> words;  // what is not an option, when words are taken
};

// Reads --help, -h, --version, --fullscreen, --screenshot FILE, --exit-after MS and the
// program's text options (without the program name). With take_words, what does not start
// with '-', and anything once a word has come, is a word; without, it is refused.
CommandLine read_command_line(const std::vector<std::string>& args, std::string_view program,
                              PanelOptions& panel, std::span<const TextOption> texts,
                              bool take_words = false);

// The --help lines of the options read_command_line takes itself; until says what ends a run
// without --exit-after.
std::string panel_usage(std::string_view until);

// The result of read_command_line for options o.
template <typename Options>
Parsed<Options> parsed(const CommandLine& line, const Options& o) {
    Parsed<Options> p;
    p.help = line.help;
    p.version = line.version;
    p.error = line.error;
    if (!p.help && !p.version && p.error.empty()) p.options = o;
    return p;
}

// Where the programs keep their folders by default: $XDG_DATA_HOME, else
// $HOME/.local/share, else ./.local/share.
std::string data_home();

}  // namespace orvane::program
