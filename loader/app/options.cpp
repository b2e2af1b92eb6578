#include "loader/app/options.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace orvane::loader {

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
           "  --fullscreen        fill the whole screen instead of a 640 x 480 window (default off)\n"
           "  --screenshot FILE   with --exit-after: write a PNG of the screen to FILE (default none)\n"
           "  --exit-after MS     end after MS milliseconds (default: run until EXIT TO DRYER)\n"
           "  --help              show this text and end\n"
           "  --version           show the version and end\n"
           "  WORD                why the loader was started: MAIN_IO_MISSING, DISPLAY_IO_MISSING,\n"
           "                      NO_FAN_HEATER_PRESENT, INVALID_FH_ADDRESS, CONFLICTING_FH_ADDRESS\n"
           "                      or DIFFERING_SW_VERSIONS opens the network scan at once\n"
           "                      (default none)\n";
}

ParsedLoaderOptions parse_loader_options(const std::vector<std::string>& args,
                                         const std::string& data_home) {
    ParsedLoaderOptions result;
    LoaderOptions o;
    o.disk_root = data_home + "/OrvaneDryer/HardDisk";
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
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
        } else if (a == "--port" || a == "--disk-root" || a == "--screenshot") {
            std::string v;
            if (!value(v)) return fail(a + " needs a value");
            (a == "--port" ? o.port : a == "--disk-root" ? o.disk_root : o.screenshot) = v;
        } else if (a == "--exit-after") {
            std::string v;
            int ms = 0;
            if (!value(v)) return fail("--exit-after needs a number of milliseconds");
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), ms);
            if (ec != std::errc() || end != v.data() + v.size() || ms <= 0)
                return fail("--exit-after needs a number of milliseconds");
            o.exit_after_ms = ms;
        } else if (a.size() > 1 && a[0] == '-' && words.empty()) {
            return fail("unknown option " + a + " (see BootLoader --help)");
        } else {
            words.push_back(a);
        }
    }
    for (const std::string& w : words) o.word += (o.word.empty() ? "" : " ") + w;
    if (!o.screenshot.empty() && o.exit_after_ms == 0)
        return fail("--screenshot needs --exit-after MS");
    result.options = o;
    return result;
}

std::string prepare_disk_root(const LoaderOptions& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(o.disk_root, ec);
    if (!fs::is_directory(o.disk_root, ec)) return "cannot use the disk folder " + o.disk_root;
    return {};
}

}  // namespace orvane::loader
