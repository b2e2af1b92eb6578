/*
 * Turns dryer readings into MQTT messages: retained state values, shutdown events and the
 * discovery configs that describe them to a home automation system. update() first compares the
 * unit system and plenum count with the last published layout, renews the configs if either
 * changed, then passes each reading through value(), which drops repeats by means of sent_.
 * Shutdowns bypass that memory and go straight to the sink. The two entity tables drive both
 * publishing and removal, so the suffixes that update() writes must stay equal to those in the
 * tables.
 */
#include "dryer/monitor/dryer_monitor.h"

#include <cstdio>
#include <vector>

namespace orvane {
namespace {

// Selects the component in the config topic and the extra keys and template in
// publish_discovery(). The kinds warning and problem read the same state topic in two ways.
enum class Kind : std::uint8_t { text, number, warning, problem, connectivity, event };
// A quantity, not a text, because the label depends on the unit system known only when the configs
// are written.
enum class Unit : std::uint8_t { none, temperature, percent, rpm, per_hour, total };

// One value as a home automation system shows it.
struct Entity {
    // Ends the unique id and is part of the config topic. After a rename, remove_device() computes
    // the new topic only, so a config retained under the old name stays on the broker.
    std::string object;  // unique within the dryer
    std::string name;
    // Need not be unique: the active warning and the shutdown sensor both use "warning".
    std::string suffix;  // its state topic below the base
    Kind kind = Kind::text;
    Unit unit = Unit::none;
    // Null here or in state_class leaves that key out of the config.
    const char* device_class = nullptr;
    const char* state_class = nullptr;
};

// The same members as Entity with plain pointers, which lets the tables be constexpr. The three
// texts may hold "%u", filled in by entity().
struct FixedEntity {
    const char* object;
    const char* name;
    const char* suffix;
    Kind kind;
    Unit unit;
    const char* device_class;
    const char* state_class;
};

// clang-format off
constexpr FixedEntity kFixed[] = {
    {"state",                 "State",                      "state",                 Kind::text,         Unit::none,        nullptr,        nullptr},
    {"mode",                  "Drying mode",                "mode",                  Kind::text,         Unit::none,        nullptr,        nullptr},
    {"control",               "Control",                    "control",               Kind::text,         Unit::none,        nullptr,        nullptr},
    {"grain_temperature",     "Grain temperature",          "grain/temperature",     Kind::number,       Unit::temperature, "temperature",  "measurement"},
    {"moisture_in",           "Incoming moisture",          "grain/in/moisture",     Kind::number,       Unit::percent,     "moisture",     "measurement"},
    {"moisture_out",          "Outgoing moisture",          "grain/out/moisture",    Kind::number,       Unit::percent,     "moisture",     "measurement"},
    {"grain_temperature_in",  "Incoming grain temperature", "grain/in/temperature",  Kind::number,       Unit::temperature, "temperature",  "measurement"},
    {"grain_temperature_out", "Outgoing grain temperature", "grain/out/temperature", Kind::number,       Unit::temperature, "temperature",  "measurement"},
    {"roll_speed",            "Metering roll speed",        "roll_speed",            Kind::number,       Unit::rpm,         nullptr,        "measurement"},
    {"throughput",            "Throughput",                 "throughput",            Kind::number,       Unit::per_hour,    nullptr,        "measurement"},
    {"bushels",               "Grain total",                "bushels",               Kind::number,       Unit::total,       nullptr,        "total_increasing"},
    {"warning",               "Active warning",             "warning",               Kind::warning,      Unit::none,        nullptr,        nullptr},
    {"shutdown",              "Shutdown",                   "warning",               Kind::problem,      Unit::none,        "problem",      nullptr},
    {"link",                  "Dryer link",                 "link",                  Kind::connectivity, Unit::none,        "connectivity", nullptr},
    {"shutdowns",             "Shutdown event",             "shutdown",              Kind::event,        Unit::none,        nullptr,        nullptr},
};
// clang-format on

// The per-plenum values, "%u" standing for the plenum's number.
constexpr FixedEntity kPerPlenum[] = {
    {"plenum_%u_temperature", "Plenum %u temperature", "plenum/%u/temperature", Kind::number,
     Unit::temperature, "temperature", "measurement"},
    {"plenum_%u_setpoint", "Plenum %u setpoint", "plenum/%u/setpoint", Kind::number,
     Unit::temperature, "temperature", nullptr},
    {"plenum_%u_burner", "Plenum %u burner", "plenum/%u/burner", Kind::text, Unit::none, nullptr,
     nullptr},
};

// Replaces each "%u" by n and copies the rest: "plenum/%u/burner" with 3 gives "plenum/3/burner".
// Looking at p[1] stays within the text, as after the last character it is the terminating zero.
std::string numbered(const char* pattern, unsigned n) {
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 'u') {
            out += std::to_string(n);
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The default of 0 serves the kFixed entries, which contain no "%u", so the number never shows up.
Entity entity(const FixedEntity& f, unsigned plenum = 0) {
    return {numbered(f.object, plenum),
            numbered(f.name, plenum),
            numbered(f.suffix, plenum),
            f.kind,
            f.unit,
            f.device_class,
            f.state_class};
}

// Used for publishing and for removal alike, so both arrive at the same topics.
std::vector<Entity> plenum_entities(unsigned plenum) {
    std::vector<Entity> out;
    for (const FixedEntity& f : kPerPlenum) out.push_back(entity(f, plenum));
    return out;
}

// Picks the label only. No value is converted here or in update(), so the readings must already be
// in the system that si_units names. Null means that the config gets no unit key.
const char* unit_text(Unit u, bool si) {
    switch (u) {
        case Unit::temperature:
            return si ? "°C" : "°F";
        case Unit::percent:
            return "%";
        case Unit::rpm:
            return "RPM";
        case Unit::per_hour:
            return si ? "t/h" : "bu/h";
        case Unit::total:
            return si ? "t" : "bu";
        case Unit::none:
            break;
    }
    return nullptr;
}

// The config topic's component segment. Publishing and removal must both use it, or a removal
// would miss the retained config.
const char* component(Kind k) {
    switch (k) {
        case Kind::problem:
        case Kind::connectivity:
            return "binary_sensor";
        case Kind::event:
            return "event";
        default:
            return "sensor";
    }
}

// Ids in discovery topics allow letters, digits, '_' and '-' only.
std::string discovery_id(std::string_view text) {
    // Works byte by byte, so "Dryer 1" becomes "Dryer_1" and a UTF-8 letter of two bytes becomes
    // two underscores. Device ids that differ only in replaced characters end up the same.
    std::string out;
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        out += ok ? c : '_';
    }
    return out;
}

// Carries no zone offset, so the reader has to take it as the dryer's local time.
std::string iso_time(const LocalTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

// Node first, then warning, each as two hex digits: node 0x03 with warning 0x1A gives "031A".
std::string code_of(std::uint8_t node_id, std::uint8_t warning_id) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X", node_id, warning_id);
    return buf;
}

}  // namespace

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        // Where char is signed, the bytes of UTF-8 text such as the degree sign are negative and
        // would fall under the control character test below. As unsigned they are 0x80 and above
        // and pass through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// node_id_ reads the member settings_, as the parameter has been moved from by then. This relies
// on settings_ being declared before node_id_ in the class. The sink is held by reference and must
// outlive the monitor.
DryerMonitor::DryerMonitor(MonitorSettings settings, MessageSink& sink)
    : settings_(std::move(settings)),
      node_id_("orvane_" + discovery_id(settings_.device_id)),
      sink_(sink) {}

std::string DryerMonitor::topic(std::string_view suffix) const {
    return settings_.base + "/" + std::string(suffix);
}

// A suffix not yet in sent_ goes out whatever its payload; after that only a different payload
// does. sent_ records what was handed to the sink, not what the broker received.
void DryerMonitor::value(std::string_view suffix, std::string_view payload) {
    auto it = sent_.find(suffix);
    if (it != sent_.end() && it->second == payload) return;
    if (it == sent_.end()) it = sent_.emplace(std::string(suffix), std::string()).first;
    it->second = payload;
    sink_.retain(topic(suffix), payload);
}

// The removal is sent even when sent_ has no entry, since the topic may be retained from an
// earlier run. Forgetting the entry lets the same payload go out again later.
void DryerMonitor::drop(std::string_view suffix) {
    if (auto it = sent_.find(suffix); it != sent_.end()) sent_.erase(it);
    sink_.remove(topic(suffix));
}

void DryerMonitor::update(const DryerReadings& r) {
    // Without known readings only the link changes. The other topics keep their last values, and
    // the plenum count is not looked at, so no configs are removed.
    if (!r.known) {
        value("link", kOffline);
        return;
    }
    // The cap matches remove_device(), which clears plenums 1 to kMaxPlenums; a higher one would
    // be left on the broker.
    const Layout layout{r.si_units, std::min<std::size_t>(r.plenums.size(), kMaxPlenums)};
    // An empty layout_ differs from every layout, so the first known readings always publish the
    // configs.
    if (layout_ != layout) {
        // Takes away plenums that are gone: from 4 to 2 it removes 3 and 4. When the count grows
        // or only the units change, the loop does not run.
        if (layout_)
            for (auto p = static_cast<unsigned>(layout.plenums) + 1; p <= layout_->plenums; ++p)
                remove_plenum(p);
        publish_discovery(layout);
        layout_ = layout;
    }

    value("state", r.state);
    value("mode", r.mode);
    value("control", r.control);
    for (unsigned p = 1; p <= layout.plenums; ++p) {
        // Element 0 is plenum 1 here, unlike the status frame, where entry 0 is plenum 6.
        const PlenumReading& pr = r.plenums[p - 1];
        const std::string base = "plenum/" + std::to_string(p) + "/";
        value(base + "temperature", std::to_string(pr.temperature));
        value(base + "setpoint", std::to_string(pr.setpoint));
        value(base + "burner", pr.burner);
    }
    value("grain/temperature", std::to_string(r.grain_temperature));
    value("grain/in/moisture", r.moisture_in);
    value("grain/out/moisture", r.moisture_out);
    value("grain/in/temperature", std::to_string(r.grain_temp_in));
    value("grain/out/temperature", std::to_string(r.grain_temp_out));
    value("roll_speed", r.roll_speed);
    value("throughput", r.throughput);
    value("bushels", r.bushels);
    // Never empty: an empty retained message would take the topic off the broker, and home
    // automation systems ignore empty states.
    value("warning", "{\"code\":" + json_string(r.warning_code) +
                         ",\"text\":" + json_string(r.warning_text) + "}");
    // Last, so that a subscriber that sees "online" finds the values already there.
    value("link", r.link_online ? kOnline : kOffline);
}

// Does not pass through value(), so two identical shutdowns are both sent. The event_type must be
// one of the event_types announced in the discovery config.
void DryerMonitor::shutdown(const ShutdownRecord& s) {
    const std::string payload =
        "{\"event_type\":\"shutdown\",\"code\":" + json_string(code_of(s.node_id, s.warning_id)) +
        ",\"message\":" + json_string(s.message) + ",\"node\":" + json_string(s.node_name) +
        ",\"time\":" + json_string(iso_time(s.time)) + "}";
    sink_.event(topic("shutdown"), payload);
}

void DryerMonitor::publish_discovery(const Layout& layout) {
    // Turns off the configs only; update() still publishes the values.
    if (settings_.discovery_prefix.empty()) return;
    std::vector<Entity> all;
    for (const FixedEntity& f : kFixed) all.push_back(entity(f));
    for (unsigned p = 1; p <= layout.plenums; ++p)
        for (Entity& e : plenum_entities(p)) all.push_back(std::move(e));

    // Repeated in every config: the shared identifier is what joins the separate entities into one
    // device.
    const std::string device =
        "{\"identifiers\":[" + json_string(node_id_) +
        "],\"name\":" + json_string("Dryer " + settings_.device_id) +
        ",\"model\":\"OrvaneDryer\",\"sw_version\":" + json_string(settings_.version) + "}";
    for (const Entity& e : all) {
        // Each later part begins with its own comma, so this first part must always be there, and
        // the brace is closed only after the device block.
        std::string c = "{\"name\":" + json_string(e.name) +
                        ",\"unique_id\":" + json_string(node_id_ + "_" + e.object) +
                        ",\"state_topic\":" + json_string(topic(e.suffix));
        // The link's own sensor stays readable when the link is down; the others follow it.
        if (e.kind != Kind::connectivity)
            c += ",\"availability_topic\":" + json_string(link_topic()) +
                 ",\"payload_available\":\"online\",\"payload_not_available\":\"offline\"";
        if (const char* u = unit_text(e.unit, layout.si_units))
            c += ",\"unit_of_measurement\":" + json_string(u);
        if (e.device_class) c += ",\"device_class\":" + json_string(e.device_class);
        if (e.state_class) c += ",\"state_class\":" + json_string(e.state_class);
        switch (e.kind) {
            case Kind::number:
                // "DISABLED", as the status column says, is no number: the value is unknown.
                c += ",\"value_template\":\"{{ value if value | is_number else None }}\"";
                break;
            // Reads the JSON object that update() writes to "warning"; an empty code counts as
            // false in the template and shows as 'none'.
            case Kind::warning:
                c += ",\"value_template\":\"{{ value_json.text if value_json.code else 'none' }}\"";
                break;
            // The same object reduced to on or off: any code that is not empty means a problem.
            case Kind::problem:
                c += ",\"value_template\":\"{{ 'ON' if value_json.code else 'OFF' }}\"";
                break;
            // These literals, like those of the availability keys above, must equal kOnline and
            // kOffline, which update() sends.
            case Kind::connectivity:
                c += ",\"payload_on\":\"online\",\"payload_off\":\"offline\","
                     "\"entity_category\":\"diagnostic\"";
                break;
            case Kind::event:
                c += ",\"event_types\":[\"shutdown\"]";
                break;
            case Kind::text:
                break;
        }
        c += ",\"device\":" + device + "}";
        // Retained, so a home automation system that connects later still finds it. It bypasses
        // sent_, hence a layout change sends the whole set again.
        sink_.retain(settings_.discovery_prefix + "/" + component(e.kind) + "/" + node_id_ + "/" +
                         e.object + "/config",
                     c);
    }
}

void DryerMonitor::remove_plenum(unsigned plenum) {
    for (const Entity& e : plenum_entities(plenum)) {
        // With discovery off no config topic exists, and an empty prefix would yield a topic
        // starting with "/".
        if (!settings_.discovery_prefix.empty())
            sink_.remove(settings_.discovery_prefix + "/" + component(e.kind) + "/" + node_id_ +
                         "/" + e.object + "/config");
        drop(e.suffix);
    }
}

void DryerMonitor::remove_device() {
    // Covers the full range rather than layout_, because an earlier run may have published more
    // plenums than are known now, or layout_ may still be empty.
    for (unsigned p = 1; p <= kMaxPlenums; ++p) remove_plenum(p);
    for (const FixedEntity& f : kFixed) {
        const Entity e = entity(f);
        if (!settings_.discovery_prefix.empty())
            sink_.remove(settings_.discovery_prefix + "/" + component(e.kind) + "/" + node_id_ +
                         "/" + e.object + "/config");
        // Shutdown events are not kept as retained values, so their topic has nothing to take
        // back. "warning" comes up twice, and the second pass merely repeats the removal.
        if (e.kind != Kind::event) drop(e.suffix);
    }
    // Makes the next update() with known readings publish the configs again.
    layout_.reset();
}

}  // namespace orvane
