// The entry of the MQTT publisher's module (load_mqtt_publisher opens it).
#include "platform/core/mqtt_publisher.h"

extern "C" __attribute__((visibility("default"))) orvane::MqttClient* orvane_mqtt_publisher_create(
    orvane::MqttConnection* connection, orvane::MqttClient::Report* report,
    const orvane::MqttTiming* timing) {
    return new orvane::MqttPublisher(std::move(*connection), std::move(*report), *timing);
}
