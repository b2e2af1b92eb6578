#pragma once

#include <string>
#include <vector>

#include "platform/program/command_line.h"

namespace orvane::loader {

struct LoaderOptions : program::PanelOptions {
    std::string port = "/dev/ttyS0";  // stands for "COM1:"
    std::string disk_root;            // "\Hard Disk"
    std::string word;                 // the loader's command line: the start-up word
};

using ParsedLoaderOptions = program::Parsed<LoaderOptions>;

// Parses the command line (without the program name); what remains after the options is
// the start-up word. The disk root defaults under `data_home`.
ParsedLoaderOptions parse_loader_options(const std::vector<std::string>& args,
                                         const std::string& data_home);

// Creates the disk root when missing; an error line or an empty string.
std::string prepare_disk_root(const LoaderOptions& options);

// The text of --help, with the defaults this run would use.
std::string loader_usage(const std::string& data_home);

}  // namespace orvane::loader
