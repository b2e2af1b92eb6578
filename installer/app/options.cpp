/*
 * Turns the command line into the installer's settings and gets the folders they name ready for
 * use. Defaults are built from the caller's data folder first, and the shared command line reader
 * then works on that same object, so an option that isn't given keeps its default. Parsing leaves
 * the file system alone; creating the disk folder and checking the USB folder are a separate step,
 * to be run once parsing has succeeded.
 */
#include "installer/app/options.h"

#include <filesystem>
#include <system_error>

namespace orvane::installer {

std::string installer_usage(const std::string& data_home) {
    return "usage: CopyOrvaneFiles [--disk-root DIR] [--usb-root DIR] [--shell CMD] [--fullscreen]\n"
           "                       [--screenshot FILE --exit-after MS]\n"
           "\n"
           "Installs a dryer program folder CAN_DRYER_P??? from a USB flash drive onto the\n"
           "display's disk with its system files, warning help files and manuals, offers to\n"
           "delete old program folders, and starts the loader, the dryer or the desktop.\n"
           "\n"
           "  --disk-root DIR     the folder standing for \\Hard Disk, made when missing\n"
           "                      (default " + data_home + "/OrvaneDryer/HardDisk)\n"
           "  --usb-root DIR      the folder standing for the flash drive \\Hard Disk2; the drive\n"
           "                      counts as plugged in while it exists\n"
           "                      (default " + data_home + "/OrvaneDryer/HardDisk2)\n"
           "  --shell CMD         the desktop's opener, run for Exit To Windows on the disk\n"
           "                      folder (default xdg-open)\n"
           + program::panel_usage("a button ends it");
}

ParsedInstallerOptions parse_installer_options(const std::vector<std::string>& args,
                                               const std::string& data_home) {
    InstallerOptions o;
    o.disk_root = data_home + "/OrvaneDryer/HardDisk";
    o.usb_root = data_home + "/OrvaneDryer/HardDisk2";
    // Each entry points into o, which already holds its defaults, so o must outlive this table.
    const program::TextOption texts[] = {
        {"--disk-root", &o.disk_root}, {"--usb-root", &o.usb_root}, {"--shell", &o.shell}};
    return program::parsed(program::read_command_line(args, "CopyOrvaneFiles", o, texts), o);
}

std::string prepare_folders(const InstallerOptions& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(o.disk_root, ec);
    // The error of create_directories is not read: this test decides, and it also catches a file
    // standing where the folder should be.
    if (!fs::is_directory(o.disk_root, ec)) return "cannot use the disk folder " + o.disk_root;
    // A missing USB folder passes, because that only means the drive is not plugged in. Something
    // there that is not a folder is refused.
    if (fs::exists(o.usb_root, ec) && !fs::is_directory(o.usb_root, ec))
        return "the USB folder " + o.usb_root + " is not a folder";
    return {};
}

}  // namespace orvane::installer
