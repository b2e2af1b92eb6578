#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvane::loader {

struct LoaderOptions {
    std::string port = "/dev/ttyS0";  // stands for "COM1:"
    std::string disk_root;            // "\Hard Disk"
    bool fullscreen = false;
    std::string screenshot;  // with exit_after_ms: write a PNG of the surface, then exit
    int exit_after_ms = 0;
    std::string word;  // the loader's command line: the start-up word
};

struct ParsedLoaderOptions {
    std::optional<LoaderOptions> options;
    std::string error;  // one line for stderr when options is empty and neither flag is set
    bool help = false;
    bool version = false;
};

// Parses the command line (without the program name); what remains after the options is
// the start-up word. The disk root defaults under `data_home`.
ParsedLoaderOptions parse_loader_options(const std::vector<std::string>& args,
                                         const std::string& data_home);

// Creates the disk root when missing; an error line or an empty string.
std::string prepare_disk_root(const LoaderOptions& options);

// The text of --help, with the defaults this run would use.
std::string loader_usage(const std::string& data_home);

}  // namespace orvane::loader
