#include "dryer/app/options.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/mqtt_url.h"

namespace orvane {

const char* usage_text() {
    return "usage: OrvaneDryer [--port DEV] [--disk-root DIR] [--usb-root DIR] [--settings FILE]\n"
           "                   [--shell CMD] [--fullscreen] [--simulate] [--system-clock]\n"
           "                   [--screenshot FILE --exit-after MS]\n"
           "                   [--screenshot DIR --screenshot-every MS]\n"
           "                   [--mqtt URL [--mqtt-ca FILE] [--mqtt-password-file FILE]]\n"
           "                   [--mqtt-remove]\n"
           "                   [--simulate -- SIMULATOR OPTIONS (see dryer-sim --help)]\n"
           "  --system-clock    Set Time / Date sets the machine's clock when the program\n"
           "                    may (CAP_SYS_TIME); otherwise, and by default, the display\n"
           "                    keeps its own time in the settings file\n"
           "  --mqtt URL        publish the dryer to an MQTT broker (off by default):\n"
           "                    mqtt://[user@]host[:port][/base] or mqtts://... for TLS;\n"
           "                    base topic default orvane/<device id>\n"
           "  --mqtt-ca FILE    the broker's certificate authority for mqtts (default: the\n"
           "                    system's)\n"
           "  --mqtt-password-file FILE  the broker password, first line of FILE\n"
           "  --mqtt-remove     take this dryer's values and discovery configs off the broker,\n"
           "                    then exit\n"
           "  The same keys in the settings file: [MQTT] URL, CA_FILE, PASSWORD_FILE,\n"
           "  DEVICE_ID (default: the host name), DISCOVERY_PREFIX (default: homeassistant).\n";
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
