#include "installer/app/options.h"

#include <charconv>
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
           "  --fullscreen        fill the whole screen instead of a 640 x 480 window (default off)\n"
           "  --screenshot FILE   with --exit-after: write a PNG of the screen to FILE (default none)\n"
           "  --exit-after MS     end after MS milliseconds (default: run until a button ends it)\n"
           "  --help              show this text and end\n"
           "  --version           show the version and end\n";
}

ParsedInstallerOptions parse_installer_options(const std::vector<std::string>& args,
                                               const std::string& data_home) {
    ParsedInstallerOptions result;
    InstallerOptions o;
    o.disk_root = data_home + "/OrvaneDryer/HardDisk";
    o.usb_root = data_home + "/OrvaneDryer/HardDisk2";
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            result.help = true;
            return result;
        }
        if (a == "--version") {
            result.version = true;
            return result;
        }
        if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--disk-root" || a == "--usb-root" || a == "--shell" ||
                   a == "--screenshot") {
            if (!value(v)) return fail(a + " needs a value");
            (a == "--disk-root"  ? o.disk_root
             : a == "--usb-root" ? o.usb_root
             : a == "--shell"    ? o.shell
                                 : o.screenshot) = v;
        } else if (a == "--exit-after") {
            int ms = 0;
            const bool ok = value(v);
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), ms);
            if (!ok || ec != std::errc() || end != v.data() + v.size() || ms <= 0)
                return fail("--exit-after needs a number of milliseconds");
            o.exit_after_ms = ms;
        } else {
            return fail("unknown option " + a + " (see CopyOrvaneFiles --help)");
        }
    }
    if (!o.screenshot.empty() && o.exit_after_ms == 0)
        return fail("--screenshot needs --exit-after MS");
    result.options = o;
    return result;
}

std::string prepare_folders(const InstallerOptions& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(o.disk_root, ec);
    if (!fs::is_directory(o.disk_root, ec)) return "cannot use the disk folder " + o.disk_root;
    if (fs::exists(o.usb_root, ec) && !fs::is_directory(o.usb_root, ec))
        return "the USB folder " + o.usb_root + " is not a folder";
    return {};
}

}  // namespace orvane::installer
