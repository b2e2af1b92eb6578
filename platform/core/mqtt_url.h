#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// A broker address as an operator writes it: mqtt://[user@]host[:port][/base], or mqtts://
// for TLS. The password never travels in it.
struct MqttUrl {
    bool tls = false;
    std::string user;
    std::string host;  // without the brackets of an IPv6 address
    int port = 1883;   // 8883 for mqtts
    std::string base;  // topic prefix; empty when the URL names none
};

struct ParsedMqttUrl {
    std::optional<MqttUrl> url;
    std::string error;  // one line, never quoting a password
};

ParsedMqttUrl parse_mqtt_url(std::string_view text);

// A topic may carry neither wildcard nor NUL, and no empty level at either end.
bool valid_topic(std::string_view topic);

}  // namespace orvane
