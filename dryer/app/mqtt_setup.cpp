#include "dryer/app/mqtt_setup.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>

#include "platform/core/mqtt_url.h"
#include "version.h"

namespace orvane {
namespace {

MqttSetupResult fail(std::string message) {
    return {std::nullopt, std::move(message)};
}

// Topics keep the device id as one level.
std::string topic_level(std::string_view text) {
    std::string out;
    for (char c : text) out += (c == '/' || c == '+' || c == '#' || c == '\0') ? '_' : c;
    return out;
}

}  // namespace

std::string host_name() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

MqttSetupResult mqtt_setup(const AppOptions& o, const Registry& settings, std::string_view host) {
    const auto setting = [&](std::string_view key) {
        return settings.load_text(kMqttSection, key).value_or("");
    };
    const bool from_settings = o.mqtt_url.empty();
    const std::string url_text = from_settings ? setting(kMqttUrlKey) : o.mqtt_url;
    if (url_text.empty()) return {};
    const ParsedMqttUrl parsed = parse_mqtt_url(url_text);
    if (!parsed.url)
        return fail((from_settings ? "the settings file's MQTT URL: " : "--mqtt: ") + parsed.error);
    const MqttUrl& url = *parsed.url;

    MqttSetup s;
    MqttConnection& c = s.connection;
    c.host = url.host;
    c.port = url.port;
    c.tls = url.tls;
    c.user = url.user;
    c.ca_file = o.mqtt_ca.empty() ? setting(kMqttCaKey) : o.mqtt_ca;
    if (!c.ca_file.empty()) {
        // Given a CA file, the operator expects TLS; plain text instead would be a surprise.
        if (!c.tls) return fail("a CA file is for a broker address that starts with mqtts://");
        if (!std::ifstream(c.ca_file)) return fail("cannot read the MQTT CA file " + c.ca_file);
    }
    const std::string password_file =
        o.mqtt_password_file.empty() ? setting(kMqttPasswordFileKey) : o.mqtt_password_file;
    if (!password_file.empty()) {
        std::ifstream in(password_file);
        if (!in) return fail("cannot read the MQTT password file " + password_file);
        std::getline(in, c.password);
        if (!c.password.empty() && c.password.back() == '\r') c.password.pop_back();
        if (c.password.empty())
            return fail("the MQTT password file " + password_file + " is empty");
        if (c.user.empty())
            return fail("a password needs a user name in the broker address: mqtt://USER@host");
    }

    std::string device = topic_level(setting(kMqttDeviceIdKey));
    if (device.empty()) device = topic_level(host);
    if (device.empty()) device = "dryer";
    const std::string base = url.base.empty() ? "orvane/" + device : url.base;
    const std::optional<std::string> prefix = settings.load_text(kMqttSection, kMqttDiscoveryKey);
    s.monitor = {base, device, prefix.value_or("homeassistant"), kVersion};
    if (!s.monitor.discovery_prefix.empty() && !valid_topic(s.monitor.discovery_prefix))
        return fail("the settings file's MQTT DISCOVERY_PREFIX is no valid topic");

    c.client_id = "orvane-" + device;
    c.will_topic = base + "/link";
    c.will_payload = DryerMonitor::kOffline;
    return {s, {}};
}

int remove_mqtt_device(const AppOptions& options) {
    const Registry settings(options.settings_file);
    MqttSetupResult r = mqtt_setup(options, settings, host_name());
    if (!r.setup) {
        std::fprintf(stderr, "OrvaneDryer: %s\n",
                     r.error.empty()
                         ? "--mqtt-remove needs --mqtt URL or a URL in the settings file"
                         : r.error.c_str());
        return 2;
    }
    MqttConnection c = r.setup->connection;
    // A connection of its own: a running display keeps its session and its last will.
    c.client_id += "-remove";
    c.will_topic.clear();
    std::string error;
    const auto publisher = load_mqtt_publisher(c, [](const std::string& line) {
        std::fprintf(stderr, "OrvaneDryer: %s\n", line.c_str());
    }, &error);
    if (!publisher) {
        std::fprintf(stderr, "OrvaneDryer: mqtt: %s\n", error.c_str());
        return 1;
    }
    DryerMonitor(r.setup->monitor, *publisher).remove_device();
    if (!publisher->flush(std::chrono::seconds(30))) {
        std::fprintf(stderr, "OrvaneDryer: mqtt: could not remove dryer %s from %s:%d\n",
                     r.setup->monitor.device_id.c_str(), c.host.c_str(), c.port);
        return 1;
    }
    std::fprintf(stderr, "OrvaneDryer: mqtt: removed dryer %s from %s:%d\n",
                 r.setup->monitor.device_id.c_str(), c.host.c_str(), c.port);
    return 0;
}

}  // namespace orvane
