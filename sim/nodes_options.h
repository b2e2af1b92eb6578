#pragma once

// The command line of `dryer-sim nodes`.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/nodes_network.h"
#include "sim/options.h"

namespace orvane::sim {

struct NodesSimOptions {
    bool help = false;
    SimOptions::Link link = SimOptions::Link::pty;
    std::string port;
    NetworkOptions network;
};

struct NodesParsed {
    std::optional<NodesSimOptions> options;
    std::string error;
};

// Parses the arguments after "nodes".
NodesParsed parse_nodes_options(std::span<const std::string_view> args);
std::string_view nodes_usage();

// Runs the boards' network until SIGTERM, SIGINT or `quit`; the arguments after "nodes".
int run_nodes(std::span<const std::string_view> args);

}  // namespace orvane::sim
