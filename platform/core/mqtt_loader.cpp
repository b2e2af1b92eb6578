/*
 * Loads the publisher's module and wraps the raw pointer from its C entry in an owning one.
 */
#include "platform/core/module.h"
#include "platform/core/mqtt_publisher.h"

namespace orvane {

inline constexpr std::string_view kMqttModule = "orvane-mqtt.so";

std::unique_ptr<MqttClient> load_mqtt_publisher(MqttConnection connection, MqttClient::Report report,
                                                std::string* error, MqttTiming timing) {
    using Create = MqttClient* (*)(MqttConnection*, MqttClient::Report*, const MqttTiming*);
    auto* create = reinterpret_cast<Create>(
        module_symbol(kMqttModule, "orvane_mqtt_publisher_create", error));
    if (!create) return nullptr;
    // The entry moves the connection and the report out of these parameters, so neither may be
    // used afterwards.
    return std::unique_ptr<MqttClient>(create(&connection, &report, &timing));
}

}  // namespace orvane
