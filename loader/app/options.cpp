/*
 * Builds the loader's help text, turns its arguments into LoaderOptions and makes the disk folder.
 * The shared program:: helpers do the reading; the loader adds two text options and its start-up
 * word. main calls prepare_disk_root only after a successful parse, with the options that came out
 * of it.
 */
#include "loader/app/options.h"

#include <filesystem>
#include <system_error>

namespace orvane::loader {

// The disk path below is spelled again in parse_loader_options, and the port default in
// LoaderOptions, so a changed default must be changed in both places.
std::string loader_usage(const std::string& data_home) {
    return "usage: BootLoader [--port DEV] [--disk-root DIR] [--fullscreen]\n"
           "                  [--screenshot FILE --exit-after MS] [WORD]\n"
           "\n"
           "Scans the dryer network through the Display I/O board, uploads the firmware of a\n"
           "program folder to the boards and starts the dryer program \\Hard Disk\\Kestrun.exe.\n"
           "\n"
           "  --port DEV          the serial line to the Display I/O board (default /dev/ttyS0)\n"
           "  --disk-root DIR     the folder standing for \\Hard Disk, made when missing\n"
           "                      (default " + data_home + "/OrvaneDryer/HardDisk)\n"
           + program::panel_usage("EXIT TO DRYER") +
           "  WORD                why the loader was started: MAIN_IO_MISSING, DISPLAY_IO_MISSING,\n"
           "                      NO_FAN_HEATER_PRESENT, INVALID_FH_ADDRESS, CONFLICTING_FH_ADDRESS\n"
           "                      or DIFFERING_SW_VERSIONS opens the network scan at once\n"
           "                      (default none)\n";
}

ParsedLoaderOptions parse_loader_options(const std::vector<std::string>& args,
                                         const std::string& data_home) {
    LoaderOptions o;
    // Set before the arguments are read, so that --disk-root can replace it.
    o.disk_root = data_home + "/OrvaneDryer/HardDisk";
    const program::TextOption texts[] = {{"--port", &o.port}, {"--disk-root", &o.disk_root}};
    const program::CommandLine line =
        program::read_command_line(args, "BootLoader", o, texts, /*take_words=*/true);
    // Words are joined by single spaces: "TWO" and "WORDS" become "TWO WORDS".
    for (const std::string& w : line.words) o.word += (o.word.empty() ? "" : " ") + w;
    return program::parsed(line, o);
}

std::string prepare_disk_root(const LoaderOptions& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error code keeps this from throwing. Its value is not read, because the check below
    // decides: an existing folder passes, while a plain file of that name is refused.
    fs::create_directories(o.disk_root, ec);
    if (!fs::is_directory(o.disk_root, ec)) return "cannot use the disk folder " + o.disk_root;
    return {};
}

}  // namespace orvane::loader
