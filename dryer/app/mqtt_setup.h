#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dryer/app/options.h"
#include "dryer/monitor/dryer_monitor.h"
#include "platform/core/mqtt_publisher.h"
#include "platform/core/registry.h"

namespace orvane {

// The settings file's section for remote monitoring, for the kiosk unit that starts the display
// without options. The command line wins key by key.
inline constexpr std::string_view kMqttSection = "MQTT";
inline constexpr std::string_view kMqttUrlKey = "URL";
inline constexpr std::string_view kMqttCaKey = "CA_FILE";
inline constexpr std::string_view kMqttPasswordFileKey = "PASSWORD_FILE";
inline constexpr std::string_view kMqttDeviceIdKey = "DEVICE_ID";
inline constexpr std::string_view kMqttDiscoveryKey = "DISCOVERY_PREFIX";

struct MqttSetup {
    MqttConnection connection;
    MonitorSettings monitor;
};

struct MqttSetupResult {
    std::optional<MqttSetup> setup;  // empty: monitoring is off, or `error` says why not
    std::string error;               // one line, never holding the password
};

// Monitoring as the options and the settings file ask for it. `host_name` is the device id
// when the settings name none.
MqttSetupResult mqtt_setup(const AppOptions& options, const Registry& settings,
                           std::string_view host_name);

// The machine's host name.
std::string host_name();

// --mqtt-remove: takes the dryer's discovery configs and values off the broker. Returns the
// program's exit code; says what happened on stderr.
int remove_mqtt_device(const AppOptions& options);

}  // namespace orvane
