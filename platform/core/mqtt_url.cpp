#include "platform/core/mqtt_url.h"

#include <charconv>

namespace orvane {
namespace {

ParsedMqttUrl fail(std::string message) {
    return {std::nullopt, std::move(message)};
}

bool valid_host_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

}  // namespace

bool valid_topic(std::string_view topic) {
    if (topic.empty() || topic.front() == '/' || topic.back() == '/') return false;
    for (char c : topic)
        if (c == '+' || c == '#' || c == '\0') return false;
    return true;
}

ParsedMqttUrl parse_mqtt_url(std::string_view text) {
    MqttUrl url;
    constexpr std::string_view kPlain = "mqtt://";
    constexpr std::string_view kTls = "mqtts://";
    if (text.starts_with(kPlain)) {
        text.remove_prefix(kPlain.size());
    } else if (text.starts_with(kTls)) {
        text.remove_prefix(kTls.size());
        url.tls = true;
        url.port = 8883;
    } else {
        return fail("the broker address must start with mqtt:// or mqtts://");
    }

    std::string_view authority = text.substr(0, text.find('/'));
    std::string_view path =
        authority.size() < text.size() ? text.substr(authority.size() + 1) : std::string_view{};

    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view user = authority.substr(0, at);
        // Said before anything else, and without quoting the address: it holds a secret.
        if (user.find(':') != std::string_view::npos)
            return fail("the password does not go in the broker address: use a password file");
        if (user.empty() || user.find('@') != std::string_view::npos)
            return fail("the user name in the broker address is empty or malformed");
        url.user = user;
        authority.remove_prefix(at + 1);
    }

    std::string_view port;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return fail("an IPv6 broker address needs its ']'");
        url.host = authority.substr(1, close - 1);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return fail("unexpected text after the broker's IPv6 address");
            port = rest.substr(1);
            if (port.empty()) return fail("the broker's port is missing after ':'");
        }
        for (char c : url.host)
            if (!(c == ':' || c == '.' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
                  (c >= 'A' && c <= 'F')))
                return fail("the broker's IPv6 address is malformed");
    } else {
        const std::size_t colon = authority.find(':');
        url.host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            port = authority.substr(colon + 1);
            if (port.empty()) return fail("the broker's port is missing after ':'");
        }
        for (char c : url.host)
            if (!valid_host_char(c)) return fail("the broker's host name is malformed");
    }
    if (url.host.empty()) return fail("the broker address names no host");

    if (!port.empty()) {
        int n = 0;
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
        if (ec != std::errc() || end != port.data() + port.size() || n < 1 || n > 65535)
            return fail("the broker's port must be a number from 1 to 65535");
        url.port = n;
    }

    while (path.ends_with('/')) path.remove_suffix(1);
    if (!path.empty()) {
        if (!valid_topic(path))
            return fail("the base topic may not hold '+', '#' or an empty level at its start");
        url.base = path;
    }
    return {url, {}};
}

}  // namespace orvane
