#pragma once

#include <string>
#include <vector>

#include "platform/program/command_line.h"

namespace orvane::installer {

struct InstallerOptions : program::PanelOptions {
    std::string disk_root;           // "\Hard Disk"
    std::string usb_root;            // "\Hard Disk2": the flash drive while this folder exists
    std::string shell = "xdg-open";  // the desktop's opener, for "\windows\explorer.exe"
};

using ParsedInstallerOptions = program::Parsed<InstallerOptions>;

// Parses the command line (without the program name). The folders default under `data_home`.
ParsedInstallerOptions parse_installer_options(const std::vector<std::string>& args,
                                               const std::string& data_home);

// Creates the disk root when missing and checks that the USB folder, when it exists, is a
// folder; an error line or an empty string.
std::string prepare_folders(const InstallerOptions& options);

// The text of --help, with the defaults this run would use.
std::string installer_usage(const std::string& data_home);

}  // namespace orvane::installer
