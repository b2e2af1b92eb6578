#include "dryer/app/options.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/mqtt_url.h"

namespace orvane {

std::string usage_text(const AppOptions& d) {
    return "usage: OrvaneDryer [OPTIONS] [--simulate -- SIMULATOR OPTIONS]\n"
           "\n"
           "The operator's display of the grain dryer: polls the Display I/O board over the serial\n"
           "line and shows the dryer on the 640 x 480 panel.\n"
           "\n"
           "  --port DEV              the serial line to the Display I/O board, a terminal device\n"
           "                          (default " + d.port + ")\n"
           "  --disk-root DIR         the folder that stands for \"\\Hard Disk\": shutdown history,\n"
           "                          logs, help files; made when missing\n"
           "                          (default " + d.disk_root + ")\n"
           "  --usb-root DIR          the folder that stands for \"\\Hard Disk2\", the USB flash\n"
           "                          drive, present while the folder exists\n"
           "                          (default " + d.usb_root + ")\n"
           "  --settings FILE         the file that keeps the display's preferences\n"
           "                          (default " + d.settings_file + ")\n"
           "  --shell CMD             the program that opens a folder for the operator\n"
           "                          (default " + d.shell + ")\n"
           "  --fullscreen            fill the whole screen, as on the panel (default: a window)\n"
           "  --system-clock          Set Time / Date sets the machine's clock when the program\n"
           "                          may (CAP_SYS_TIME); otherwise the display keeps its own\n"
           "                          time in the settings file (default: off)\n"
           "  --mqtt URL              publish the dryer to an MQTT broker (default: off):\n"
           "                          mqtt://[user@]host[:port][/base] or mqtts://... for TLS;\n"
           "                          base topic default orvane/<device id>\n"
           "  --mqtt-ca FILE          the broker's certificate authority for mqtts\n"
           "                          (default: the system's)\n"
           "  --mqtt-password-file FILE  the broker password, first line of FILE (default: none)\n"
           "  --mqtt-remove           take this dryer's values and discovery configs off the\n"
           "                          broker, then exit\n"
           "  --simulate              start dryer-sim on a pseudo-terminal and use it instead of\n"
           "                          --port; options after -- go to it (see dryer-sim --help)\n"
           "                          (default: off)\n"
           "  --screenshot FILE       with --exit-after: write a PNG of the screen, then exit\n"
           "                          (default: none)\n"
           "  --exit-after MS         end the program after MS milliseconds (default: never)\n"
           "  --screenshot DIR        with --screenshot-every: the folder for the screenshots\n"
           "  --screenshot-every MS   write a screenshot into DIR every MS milliseconds\n"
           "                          (default: never)\n"
           "  --screenshot-keep N     keep only the newest N of those screenshots, 0 keeps all\n"
           "                          (default " + std::to_string(d.screenshot_keep) + ")\n"
           "  --version               print the version and exit\n"
           "  --help                  print this text and exit\n"
           "\n"
           "The same MQTT keys in the settings file: [MQTT] URL, CA_FILE, PASSWORD_FILE,\n"
           "DEVICE_ID (default: the host name), DISCOVERY_PREFIX (default: homeassistant).\n";
}

BaseFolders base_folders(const std::function<const char*(const char*)>& getenv) {
    auto absolute = [&](const char* name) -> std::string {
        const char* v = getenv(name);
        return v && v[0] == '/' ? v : "";
    };
    const std::string home = absolute("HOME");
    BaseFolders b;
    b.data_home = absolute("XDG_DATA_HOME");
    if (b.data_home.empty()) b.data_home = home.empty() ? "/var/lib" : home + "/.local/share";
    b.config_home = absolute("XDG_CONFIG_HOME");
    if (b.config_home.empty()) b.config_home = home.empty() ? "/etc" : home + "/.config";
    return b;
}

ParsedOptions parse_options(const std::vector<std::string>& args, const std::string& data_home,
                            const std::string& config_home) {
    ParsedOptions result;
    AppOptions o;
    o.disk_root = data_home + "/OrvaneDryer/HardDisk";
    o.usb_root = data_home + "/OrvaneDryer/HardDisk2";
    o.settings_file = config_home + "/OrvaneDryer/settings.ini";

    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    auto number = [](const std::string& text, int& out) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size() && out > 0;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--") {
            o.simulator_args.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        } else if (a == "--help" || a == "-h") {
            result.help = true;
            result.options = o;  // the defaults, for the text
            return result;
        } else if (a == "--version") {
            result.version = true;
            return result;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--simulate") {
            o.simulate = true;
        } else if (a == "--system-clock") {
            o.system_clock = true;
        } else if (a == "--mqtt-remove") {
            o.mqtt_remove = true;
        } else if (a == "--mqtt" || a == "--mqtt-ca" || a == "--mqtt-password-file") {
            if (!value(v)) return fail(a + " needs a value");
            if (a == "--mqtt") {
                if (const ParsedMqttUrl url = parse_mqtt_url(v); !url.url)
                    return fail("--mqtt: " + url.error);
                o.mqtt_url = v;
            } else {
                (a == "--mqtt-ca" ? o.mqtt_ca : o.mqtt_password_file) = v;
            }
        } else if (a == "--port" || a == "--disk-root" || a == "--usb-root" || a == "--settings" ||
                   a == "--shell" || a == "--screenshot") {
            if (!value(v)) return fail(a + " needs a value");
            if (a == "--port") o.port = v;
            else if (a == "--disk-root") o.disk_root = v;
            else if (a == "--usb-root") o.usb_root = v;
            else if (a == "--settings") o.settings_file = v;
            else if (a == "--shell") o.shell = v;
            else o.screenshot = v;
        } else if (a == "--exit-after" || a == "--screenshot-every") {
            int ms = 0;
            if (!value(v) || !number(v, ms)) return fail(a + " needs a number of milliseconds");
            (a == "--exit-after" ? o.exit_after_ms : o.screenshot_every_ms) = ms;
        } else if (a == "--screenshot-keep") {
            int n = 0;
            if (!value(v) || (v != "0" && !number(v, n))) return fail(a + " needs a count");
            o.screenshot_keep = n;
        } else {
            return fail("unknown option " + a);
        }
    }
    if (!o.simulator_args.empty() && !o.simulate)
        return fail("options after -- are for the simulator: they need --simulate");
    if (!o.screenshot.empty() && !o.exit_after_ms && !o.screenshot_every_ms)
        return fail("--screenshot needs --exit-after MS or --screenshot-every MS");
    if (o.screenshot.empty() && (o.exit_after_ms || o.screenshot_every_ms) && !o.exit_after_ms)
        return fail("--screenshot-every needs --screenshot DIR");
    result.options = o;
    return result;
}

std::string prepare_folders(const AppOptions& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(o.disk_root, ec);
    if (!fs::is_directory(o.disk_root, ec)) return "cannot use the disk folder " + o.disk_root;
    const fs::path settings_dir = fs::path(o.settings_file).parent_path();
    if (!settings_dir.empty()) {
        fs::create_directories(settings_dir, ec);
        if (!fs::is_directory(settings_dir, ec))
            return "cannot use the settings folder " + settings_dir.string();
    }
    if (fs::exists(o.usb_root, ec) && !fs::is_directory(o.usb_root, ec))
        return "the USB folder " + o.usb_root + " is not a folder";
    for (const std::string* file : {&o.mqtt_ca, &o.mqtt_password_file})
        if (!file->empty() && !std::ifstream(*file)) return "cannot read " + *file;
    if (o.screenshot_every_ms) {
        fs::create_directories(o.screenshot, ec);
        if (!fs::is_directory(o.screenshot, ec))
            return "cannot use the screenshot folder " + o.screenshot;
    }
    return {};
}

}  // namespace orvane
