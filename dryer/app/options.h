#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

struct AppOptions {
    std::string port = "/dev/ttyS0";  // stands for "COM1:"
    std::string disk_root;            // "\Hard Disk"
    std::string usb_root;             // "\Hard Disk2"
    std::string settings_file;        // stands in for the registry
    std::string shell = "xdg-open";   // the desktop's opener, for "\windows\explorer.exe"
    bool fullscreen = false;
    bool system_clock = false;  // Set Time / Date sets the machine's clock where permitted
    bool simulate = false;
    std::string screenshot;  // with exit_after_ms: write a PNG of the surface, then exit
    int exit_after_ms = 0;
    int screenshot_every_ms = 0;  // with screenshot as a folder: one PNG every so often
    int screenshot_keep = 20;     // with screenshot_every_ms: the newest kept; 0 keeps all
    std::vector<std::string> simulator_args;  // after "--": the simulator's own options
    // Remote monitoring; each falls back on the settings file's [MQTT] section.
    std::string mqtt_url;            // mqtt://[user@]host[:port][/base] or mqtts://...
    std::string mqtt_ca;             // the broker's certificate authority, for mqtts
    std::string mqtt_password_file;  // the password, never on the command line
    bool mqtt_remove = false;        // take this dryer off the broker, then exit
};

struct ParsedOptions {
    std::optional<AppOptions> options;
    std::string error;  // one line for stderr when options is empty
    bool help = false;
    bool version = false;
};

// The folders the defaults go under: the user's data and config folders by the XDG rules
// ($XDG_DATA_HOME, else $HOME/.local/share; $XDG_CONFIG_HOME, else $HOME/.config; relative
// values do not count), and /var/lib and /etc for a user without a home (a system service).
struct BaseFolders {
    std::string data_home;
    std::string config_home;
};
BaseFolders base_folders(const std::function<const char*(const char*)>& getenv);

// Parses the command line (without the program name). The folders and the settings file
// default to data_home/OrvaneDryer/HardDisk, .../HardDisk2 and
// config_home/OrvaneDryer/settings.ini.
ParsedOptions parse_options(const std::vector<std::string>& args, const std::string& data_home,
                            const std::string& config_home);

// Creates the disk root when missing and checks that the folders can be used; an error line
// or an empty string.
std::string prepare_folders(const AppOptions& options);

// --help: every option with its default (those of `defaults`) and what it is for.
std::string usage_text(const AppOptions& defaults);

}  // namespace orvane
