#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "dryer/monitor/dryer_readings.h"
#include "platform/core/mqtt_publisher.h"

namespace orvane {

struct MonitorSettings {
    std::string base;              // every topic of this dryer lies below it: "orvane/dryer-1"
    std::string device_id;         // names the dryer in the discovery configs
    std::string discovery_prefix;  // "homeassistant"; empty: no discovery configs
    std::string version;           // the display program's
};

// The dryer on the broker: the readings as retained values below the base topic, shutdowns as
// events, and one discovery config per value so that a home automation system shows the dryer
// as one device by itself. Read-only: nothing is ever subscribed to.
class DryerMonitor {
public:
    DryerMonitor(MonitorSettings settings, MessageSink& sink);

    // The readings of one second; only what changed goes out.
    void update(const DryerReadings& readings);
    // A new shutdown, once.
    void shutdown(const ShutdownRecord& record);
    // Takes the dryer off the broker: every discovery config it may have published and every
    // retained value.
    void remove_device();

    // The topic of the link state, which the last will sets to "offline".
    std::string link_topic() const { return topic("link"); }
    static constexpr std::string_view kOnline = "online";
    static constexpr std::string_view kOffline = "offline";
    static constexpr unsigned kMaxPlenums = 6;

private:
    struct Layout {
        bool si_units = false;
        std::size_t plenums = 0;
        friend bool operator==(const Layout&, const Layout&) = default;
    };

    std::string topic(std::string_view suffix) const;
    void value(std::string_view suffix, std::string_view payload);
    void drop(std::string_view suffix);
    void publish_discovery(const Layout& layout);
    void remove_plenum(unsigned plenum);

    MonitorSettings settings_;
    std::string node_id_;  // the device id as discovery ids allow it
    MessageSink& sink_;
    std::map<std::string, std::string, std::less<>> sent_;  // suffix -> payload
    std::optional<Layout> layout_;
};

// The text of a string as a JSON string literal, quotes included.
std::string json_string(std::string_view text);

}  // namespace orvane
