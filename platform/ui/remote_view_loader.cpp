/*
 * Reads the remote view's settings from the registry and, when they switch it on, starts the view
 * through an entry looked up by name in a separate module. Each step can fail without stopping the
 * program: a bad port keeps the default, and a failed start prints a message and gives the caller
 * nullptr.
 */
#include <charconv>
#include <cstdio>

#include "platform/core/module.h"
#include "platform/core/registry.h"
#include "platform/ui/remote_view.h"

namespace orvane::ui {
namespace {

inline constexpr std::string_view kRemoteViewModule = "orvane-remote-view.so";

// A missing value counts as off, like a stored zero byte.
bool is_on(const std::optional<std::uint8_t>& byte) {
    return byte && *byte != 0;
}

}  // namespace

RemoteViewConfig load_remote_view_config(const Registry& registry, std::string_view key,
                                         std::string* error) {
    RemoteViewConfig config;
    config.enabled = is_on(registry.load(key, "ENABLED"));
    config.allow_input = is_on(registry.load(key, "ALLOW_INPUT"));
    if (auto password = registry.load_text(key, "PASSWORD")) config.password = *password;
    if (auto address = registry.load_text(key, "ADDRESS"); address && !address->empty())
        config.address = *address;
    if (auto port = registry.load_text(key, "PORT"); port && !port->empty()) {
        int value = 0;
        // from_chars stops at the first character it cannot use, so the end pointer must reach the
        // end of the text: "59x" yields 59 but stops at the x and is refused.
        const auto [end, ec] = std::from_chars(port->data(), port->data() + port->size(), value);
        if (ec == std::errc() && end == port->data() + port->size() && value > 0 &&
            value < 65536) {
            config.port = value;
        } else if (error) {
            *error = "PORT=" + *port + " is not a port number; using " +
                     std::to_string(config.port);
        }
    }
    return config;
}

std::unique_ptr<RemoteViewSession> remote_view_from_settings(RootSurface& root,
                                                             const Registry& registry,
                                                             std::string_view key,
                                                             const std::string& program) {
    std::string error;
    const RemoteViewConfig config = load_remote_view_config(registry, key, &error);
    if (!error.empty()) std::fprintf(stderr, "%s: remote view: %s\n", program.c_str(), error.c_str());
    // Checked before the module is looked up, so a disabled view never asks for it.
    if (!config.enabled) return nullptr;
    using Start = RemoteViewSession* (*)(RootSurface*, const RemoteViewConfig*,
                                         const std::string*, std::string*);
    // The symbol carries no type, so Start must match the signature of orvane_remote_view_start
    // exactly.
    auto* start = reinterpret_cast<Start>(
        module_symbol(kRemoteViewModule, "orvane_remote_view_start", &error));
    // The entry has released its pointer, so ownership passes to this unique_ptr.
    std::unique_ptr<RemoteViewSession> view(start ? start(&root, &config, &program, &error)
                                                  : nullptr);
    if (!view) std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return view;
}

}  // namespace orvane::ui
