#pragma once

// The command line of dryer-sim.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/display_board.h"

namespace orvane::sim {

struct SimOptions {
    enum class Link : std::uint8_t { pty, port };

    bool help = false;
    bool version = false;
    Link link = Link::pty;
    std::string port;  // with Link::port
    BoardOptions board;
};

struct ParsedOptions {
    std::optional<SimOptions> options;
    std::string error;  // one line, when options is empty
};

// Takes args[i] when it is --pty or --port DEV, moving i past DEV; nullopt when it is neither,
// else why it is refused (empty when taken). have_link refuses a second one.
std::optional<std::string> take_link_option(std::span<const std::string_view> args,
                                            std::size_t& i, bool& have_link,
                                            SimOptions::Link& link, std::string& port);

// Parses the arguments after the program name.
ParsedOptions parse_options(std::span<const std::string_view> args);

// The text of --help.
std::string_view usage();

}  // namespace orvane::sim
