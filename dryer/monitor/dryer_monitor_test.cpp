/*
 * Feeds hand-made readings and shutdown records to a DryerMonitor and checks the messages it hands
 * to its sink. The sink stands in for a broker: it appends each call to one list, in order, and
 * the tests query that list by kind, topic prefix or exact topic. Many tests make two updates and
 * clear the list in between, so that what remains comes from the second one and shows what the
 * monitor remembers of the first. Expected topics and JSON are written out in full, so a change in
 * key order or spacing fails as well.
 */
#include "dryer/monitor/dryer_monitor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// One message as the monitor gave it to the sink. A remove has no payload and leaves it empty.
struct Call {
    // The enumerators carry the names of the sink's methods. Inside RecordingSink the bare name
    // would mean the method, so the code there writes Call::retain and the like.
    enum Kind { retain, remove, event } kind;
    std::string topic;
    std::string payload;
};

// Copies topic and payload into strings of its own, because a string_view need not outlive the
// call that passed it, while the tests read the list long afterwards.
class RecordingSink : public MessageSink {
public:
    void retain(std::string_view t, std::string_view p) override {
        calls.push_back({Call::retain, std::string(t), std::string(p)});
    }
    void remove(std::string_view t) override {
        calls.push_back({Call::remove, std::string(t), {}});
    }
    void event(std::string_view t, std::string_view p) override {
        calls.push_back({Call::event, std::string(t), std::string(p)});
    }

    // Topics of one kind in call order, duplicates kept. The empty default prefix matches every
    // topic, so topics(Call::event) lists all events.
    std::vector<std::string> topics(Call::Kind kind, std::string_view prefix = "") const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (c.kind == kind && c.topic.starts_with(prefix)) out.push_back(c.topic);
        return out;
    }
    // Retained topics with their payloads in call order; removes and events are left out. A value
    // sent twice appears twice, so an ElementsAre over this list also catches needless repeats.
    std::vector<std::pair<std::string, std::string>> values(std::string_view prefix) const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const Call& c : calls)
            if (c.kind == Call::retain && c.topic.starts_with(prefix))
                out.emplace_back(c.topic, c.payload);
        return out;
    }
    std::string payload(const std::string& topic) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->topic == topic) return it->payload;
        return "<none>";
    }

    // Public so that a test can clear it between updates and look at the order of calls directly.
    std::vector<Call> calls;
};

// In order: the root of the value topics, the device id that goes into "orvane_north" and "Dryer
// north", the discovery prefix and the software version. The expected strings below depend on all
// four.
MonitorSettings north() {
    return {"orvane/north", "north", "homeassistant", "1.0.0"};
}

// A complete set of readings in degrees F with no warning active. Each call builds an equal
// object, which is what the test for unchanged readings relies on.
DryerReadings sample() {
    DryerReadings r;
    r.link_online = true;
    // Without this the monitor says no more than that the link is offline, and the other values
    // here would not go out.
    r.known = true;
    r.state = "DRYER STARTED";
    r.mode = "TEMP";
    r.control = "AUTO 2SP";
    // The two plenums differ in temperature and burner, so mixing up their indexes would show in
    // the expected values.
    r.plenums = {{180, 185, "HIGH FIRE"}, {176, 185, "LOW FIRE"}};
    r.grain_temperature = 95;
    r.moisture_in = "21.4";
    r.moisture_out = "15.2";
    r.grain_temp_in = 60;
    r.grain_temp_out = 98;
    r.roll_speed = "12.3";
    r.throughput = "850";
    r.bushels = "1234";
    return r;
}

// The device block that ends each config compared below. Sharing one identifier is what lets Home
// Assistant gather all the entities under a single device.
const std::string kDevice =
    R"("device":{"identifiers":["orvane_north"],"name":"Dryer north","model":"OrvaneDryer","sw_version":"1.0.0"})";
// Ties an entity to the link topic: while that reads "offline", Home Assistant shows the entity as
// unavailable instead of with its last retained value.
const std::string kAvailable =
    R"("availability_topic":"orvane/north/link","payload_available":"online","payload_not_available":"offline")";

// The first update must send a config for each entity and a value for each topic. There are 21
// configs: 12 fixed sensors, 2 binary sensors and 1 event, then 3 sensors for each of the 2
// plenums.
TEST(DryerMonitor, FirstReadingsBringTheDeviceAndEveryValue) {
    RecordingSink sink;
    DryerMonitor monitor(north(), sink);
    monitor.update(sample());

    // Object ids and value topics differ in places: moisture_in has its value under
    // grain/in/moisture, and both shutdown and warning read the one warning topic.
    const std::vector<std::string> configs = {
        "homeassistant/sensor/orvane_north/state/config",
        "homeassistant/sensor/orvane_north/mode/config",
        "homeassistant/sensor/orvane_north/control/config",
        "homeassistant/sensor/orvane_north/grain_temperature/config",
        "homeassistant/sensor/orvane_north/moisture_in/config",
        "homeassistant/sensor/orvane_north/moisture_out/config",
        "homeassistant/sensor/orvane_north/grain_temperature_in/config",
        "homeassistant/sensor/orvane_north/grain_temperature_out/config",
        "homeassistant/sensor/orvane_north/roll_speed/config",
        "homeassistant/sensor/orvane_north/throughput/config",
        "homeassistant/sensor/orvane_north/bushels/config",
        "homeassistant/sensor/orvane_north/warning/config",
        "homeassistant/binary_sensor/orvane_north/shutdown/config",
        "homeassistant/binary_sensor/orvane_north/link/config",
        "homeassistant/event/orvane_north/shutdowns/config",
        "homeassistant/sensor/orvane_north/plenum_1_temperature/config",
        "homeassistant/sensor/orvane_north/plenum_1_setpoint/config",
        "homeassistant/sensor/orvane_north/plenum_1_burner/config",
        "homeassistant/sensor/orvane_north/plenum_2_temperature/config",
        "homeassistant/sensor/orvane_north/plenum_2_setpoint/config",
        "homeassistant/sensor/orvane_north/plenum_2_burner/config",
    };
    // The order of the configs among themselves is left open, but a missing, extra or repeated one
    // fails.
    EXPECT_THAT(sink.topics(Call::retain, "homeassistant/"), UnorderedElementsAreArray(configs));

    // Here the order counts. The link comes last, so by the time it reads "online" the values it
    // vouches for have already been sent. Integers go out as plain decimal text, and the warning
    // topic is filled even when no warning is active.
    EXPECT_THAT(sink.values("orvane/"),
                ElementsAre(std::pair{"orvane/north/state", "DRYER STARTED"},
                            std::pair{"orvane/north/mode", "TEMP"},
                            std::pair{"orvane/north/control", "AUTO 2SP"},
                            std::pair{"orvane/north/plenum/1/temperature", "180"},
                            std::pair{"orvane/north/plenum/1/setpoint", "185"},
                            std::pair{"orvane/north/plenum/1/burner", "HIGH FIRE"},
                            std::pair{"orvane/north/plenum/2/temperature", "176"},
                            std::pair{"orvane/north/plenum/2/setpoint", "185"},
                            std::pair{"orvane/north/plenum/2/burner", "LOW FIRE"},
                            std::pair{"orvane/north/grain/temperature", "95"},
                            std::pair{"orvane/north/grain/in/moisture", "21.4"},
                            std::pair{"orvane/north/grain/out/moisture", "15.2"},
                            std::pair{"orvane/north/grain/in/temperature", "60"},
                            std::pair{"orvane/north/grain/out/temperature", "98"},
                            std::pair{"orvane/north/roll_speed", "12.3"},
                            std::pair{"orvane/north/throughput", "850"},
                            std::pair{"orvane/north/bushels", "1234"},
                            std::pair{"orvane/north/warning", R"({"code":"","text":""})"},
                            std::pair{"orvane/north/link", "online"}));
    // Discovery first, so that a home automation system subscribes before the values come.
    EXPECT_EQ(sink.calls.front().topic.rfind("homeassistant/", 0), 0u);
    // Readings alone produce no event; those come from shutdown().
    EXPECT_THAT(sink.topics(Call::event), IsEmpty());
}

// Compares whole config strings for one example of each shape: a number with a unit, plain text, a
// running total, states derived from the warning JSON by a template, the link itself and the
// event.
TEST(DryerMonitor, DiscoveryConfigsAsAHomeAutomationSystemReadsThem) {
    RecordingSink sink;
    DryerMonitor monitor(north(), sink);
    monitor.update(sample());
    // The template of a numeric sensor passes numbers through and turns other text, such as the
    // "DISABLED" a reading can hold, into None, so that Home Assistant gets no text where it
    // expects a number. The burner is text and has neither unit nor template.
    const struct {
        const char* topic;
        std::string config;
    } cases[] = {
        {"homeassistant/sensor/orvane_north/plenum_1_temperature/config",
         R"({"name":"Plenum 1 temperature","unique_id":"orvane_north_plenum_1_temperature",)"
         R"("state_topic":"orvane/north/plenum/1/temperature",)" +
             kAvailable +
             R"(,"unit_of_measurement":"°F","device_class":"temperature","state_class":"measurement",)"
             R"("value_template":"{{ value if value | is_number else None }}",)" +
             kDevice + "}"},
        {"homeassistant/sensor/orvane_north/plenum_2_burner/config",
         R"({"name":"Plenum 2 burner","unique_id":"orvane_north_plenum_2_burner",)"
         R"("state_topic":"orvane/north/plenum/2/burner",)" +
             kAvailable + "," + kDevice + "}"},
        {"homeassistant/sensor/orvane_north/moisture_out/config",
         R"({"name":"Outgoing moisture","unique_id":"orvane_north_moisture_out",)"
         R"("state_topic":"orvane/north/grain/out/moisture",)" +
             kAvailable +
             R"(,"unit_of_measurement":"%","device_class":"moisture","state_class":"measurement",)"
             R"("value_template":"{{ value if value | is_number else None }}",)" +
             kDevice + "}"},
        {"homeassistant/sensor/orvane_north/bushels/config",
         R"({"name":"Grain total","unique_id":"orvane_north_bushels",)"
         R"("state_topic":"orvane/north/bushels",)" +
             kAvailable +
             R"(,"unit_of_measurement":"bu","state_class":"total_increasing",)"
             R"("value_template":"{{ value if value | is_number else None }}",)" +
             kDevice + "}"},
        {"homeassistant/binary_sensor/orvane_north/shutdown/config",
         R"({"name":"Shutdown","unique_id":"orvane_north_shutdown",)"
         R"("state_topic":"orvane/north/warning",)" +
             kAvailable +
             R"(,"device_class":"problem","value_template":"{{ 'ON' if value_json.code else 'OFF' }}",)" +
             kDevice + "}"},
        {"homeassistant/sensor/orvane_north/warning/config",
         R"({"name":"Active warning","unique_id":"orvane_north_warning",)"
         R"("state_topic":"orvane/north/warning",)" +
             kAvailable +
             R"(,"value_template":"{{ value_json.text if value_json.code else 'none' }}",)" +
             kDevice + "}"},
        // The link's own sensor has no availability: it must read "offline" itself.
        {"homeassistant/binary_sensor/orvane_north/link/config",
         R"({"name":"Dryer link","unique_id":"orvane_north_link","state_topic":"orvane/north/link",)"
         R"("device_class":"connectivity","payload_on":"online","payload_off":"offline",)"
         R"("entity_category":"diagnostic",)" +
             kDevice + "}"},
        {"homeassistant/event/orvane_north/shutdowns/config",
         R"({"name":"Shutdown event","unique_id":"orvane_north_shutdowns",)"
         R"("state_topic":"orvane/north/shutdown",)" +
             kAvailable + R"(,"event_types":["shutdown"],)" + kDevice + "}"},
    };
    for (const auto& c : cases) EXPECT_EQ(sink.payload(c.topic), c.config) << c.topic;
}

// The monitor remembers what it last sent and compares the next readings with it, in three steps:
// nothing changed, two things changed, then the link alone.
TEST(DryerMonitor, OnlyWhatChangedGoesOut) {
    RecordingSink sink;
    DryerMonitor monitor(north(), sink);
    monitor.update(sample());
    // Drops the first, full publication, so that any call left after the next update is a repeat.
    sink.calls.clear();
    monitor.update(sample());
    EXPECT_THAT(sink.calls, IsEmpty());

    DryerReadings r = sample();
    // Index 1 is plenum 2, so the change must appear under plenum/2.
    r.plenums[1].burner = "BURNER OFF";
    // Code and text travel in one JSON payload, so changing both gives a single message on the
    // warning topic.
    r.warning_code = "0405";
    r.warning_text = "0405 - BURNER #3 GRAIN OVERHEAT";
    monitor.update(r);
    // The empty prefix takes in the discovery topics too, so this also shows that no config was
    // sent again.
    EXPECT_THAT(
        sink.values(""),
        ElementsAre(std::pair{"orvane/north/plenum/2/burner", "BURNER OFF"},
                    std::pair{"orvane/north/warning",
                              R"({"code":"0405","text":"0405 - BURNER #3 GRAIN OVERHEAT"})"}));

    sink.calls.clear();
    // The other fields keep the values of the previous update. Losing the link therefore sends one
    // message and leaves the retained readings as they are.
    r.link_online = false;
    monitor.update(r);
    EXPECT_THAT(sink.values(""), ElementsAre(std::pair{"orvane/north/link", "offline"}));
}

// An answering board is not enough: until known is true the link is published as "offline", and
// neither configs nor values are retained. Otherwise the default zeros would pass for real
// readings.
TEST(DryerMonitor, BeforeTheFirstFrameOnlyTheLinkIsSaid) {
    RecordingSink sink;
    DryerMonitor monitor(north(), sink);
    DryerReadings r;  // nothing known
    r.link_online = true;
    monitor.update(r);
    EXPECT_THAT(sink.values(""), ElementsAre(std::pair{"orvane/north/link", "offline"}));
}

// Switching the unit system while running must send the configs again, since the unit is part of
// the config and not of the value.
TEST(DryerMonitor, SiUnitsChangeTheUnitsOfTheConfigs) {
    RecordingSink sink;
    DryerMonitor monitor(north(), sink);
    monitor.update(sample());
    sink.calls.clear();
    DryerReadings r = sample();
    r.si_units = true;
    // The same temperatures converted by hand: 180 F is about 82 C, 185 F is 85 C and 176 F is 80
    // C. The monitor changes the unit's name and does not convert, so the caller must supply
    // numbers that already fit si_units.
    r.plenums = {{82, 85, "HIGH FIRE"}, {80, 85, "LOW FIRE"}};
    monitor.update(r);
    const auto unit = [&](const std::string& object) {
        const std::string c =
            sink.payload("homeassistant/sensor/orvane_north/" + object + "/config");
        const std::size_t at = c.find("\"unit_of_measurement\":\"");
        if (at == std::string::npos) return std::string("<none>");
        // 23 is the length of the searched key with its colon and the opening quote, so from
        // points at the first character of the unit.
        const std::size_t from = at + 23;
        return c.substr(from, c.find('"', from) - from);
    };
    EXPECT_EQ(unit("plenum_1_temperature"), "°C");
    EXPECT_EQ(unit("plenum_2_setpoint"), "°C");
    EXPECT_EQ(unit("grain_temperature_out"), "°C");
    EXPECT_EQ(unit("bushels"), "t");
    EXPECT_EQ(unit("throughput"), "t/h");
    // The percent sign is the same in both systems. Finding it after the clear shows that this
    // config was sent again along with those whose unit changed.
    EXPECT_EQ(unit("moisture_in"), "%");
    // 82 went in and "82" comes out, unconverted.
    EXPECT_EQ(sink.payload("orvane/north/plenum/1/temperature"), "82");
}

// When the number of plenums shrinks, the topics of those that are gone must be removed, or their
// last retained values would stay on the broker as if still current.
TEST(DryerMonitor, FewerPlenumsTakeTheirConfigsAndValuesOffTheBroker) {
    RecordingSink sink;
    DryerMonitor monitor(north(), sink);
    DryerReadings r = sample();
    // Four equal plenums, so nothing but the count changes in the next update.
    r.plenums.assign(4, PlenumReading{150, 160, "BURNER OFF"});
    monitor.update(r);
    sink.calls.clear();
    r.plenums.resize(2);
    monitor.update(r);
    // Plenums 3 and 4 lose three configs and three values each, 12 topics in all. The match is
    // exact, so a removal that touched plenum 1 or 2 would fail.
    EXPECT_THAT(sink.topics(Call::remove),
                UnorderedElementsAreArray(std::vector<std::string>{
                    "homeassistant/sensor/orvane_north/plenum_3_temperature/config",
                    "homeassistant/sensor/orvane_north/plenum_3_setpoint/config",
                    "homeassistant/sensor/orvane_north/plenum_3_burner/config",
                    "homeassistant/sensor/orvane_north/plenum_4_temperature/config",
                    "homeassistant/sensor/orvane_north/plenum_4_setpoint/config",
                    "homeassistant/sensor/orvane_north/plenum_4_burner/config",
                    "orvane/north/plenum/3/temperature",
                    "orvane/north/plenum/3/setpoint",
                    "orvane/north/plenum/3/burner",
                    "orvane/north/plenum/4/temperature",
                    "orvane/north/plenum/4/setpoint",
                    "orvane/north/plenum/4/burner",
                }));

    // Coming back, a plenum's values go out again although they did not change meanwhile.
    sink.calls.clear();
    // Plenum 3 returns with the values it had before. A monitor that still remembered them would
    // see no change and leave the removed topics empty.
    r.plenums.resize(3, PlenumReading{150, 160, "BURNER OFF"});
    monitor.update(r);
    EXPECT_EQ(sink.payload("orvane/north/plenum/3/temperature"), "150");
    // The first 25 characters are just the name entry, enough to show that the config is back
    // without repeating all of it.
    EXPECT_EQ(
        sink.payload("homeassistant/sensor/orvane_north/plenum_3_burner/config").substr(0, 25),
        R"({"name":"Plenum 3 burner")");
}

// The two ids make the code, two digits each with a leading zero: 4 and 5 give "0405", 8 and 1
// give "0801".
TEST(DryerMonitor, AShutdownIsOneEventWithTheHistorysRecord) {
    RecordingSink sink;
    DryerMonitor monitor(north(), sink);
    // The 4 after the date is the weekday and the last 0 the milliseconds; neither appears in the
    // payload. The time is the display's local time, so it carries no zone.
    monitor.shutdown({4, 5, "0405 - BURNER #3 GRAIN OVERHEAT", "FAN/HEATER #3",
                      LocalTime{2009, 5, 21, 4, 14, 3, 22, 0}});
    // Single digits in day, hour, minute and second, to check that each is padded to two.
    monitor.shutdown({8, 1, "", "FAN/HEATER INT #1", LocalTime{2010, 12, 1, 3, 9, 8, 7, 0}});
    // Stops the test here if a call is missing, because the lines below index into the list.
    ASSERT_EQ(sink.calls.size(), 2u);
    // An event and not a retained value: a retained shutdown would be delivered again to each new
    // subscriber as though it had just happened.
    EXPECT_EQ(sink.calls[0].kind, Call::event);
    EXPECT_EQ(sink.calls[0].topic, "orvane/north/shutdown");
    EXPECT_EQ(
        sink.calls[0].payload,
        R"({"event_type":"shutdown","code":"0405","message":"0405 - BURNER #3 GRAIN OVERHEAT",)"
        R"("node":"FAN/HEATER #3","time":"2009-05-21T14:03:22"})");
    // A pair without catalogue text still says its code.
    EXPECT_EQ(sink.calls[1].payload,
              R"({"event_type":"shutdown","code":"0801","message":"","node":"FAN/HEATER INT #1",)"
              R"("time":"2010-12-01T09:08:07"})");
}

// No update comes first, so the monitor must remove topics it has not sent itself. Retained
// messages of an earlier run would otherwise stay.
TEST(DryerMonitor, RemovingTheDeviceLeavesNothingOnTheBroker) {
    RecordingSink sink;
    DryerMonitor monitor(north(), sink);
    monitor.remove_device();
    const std::vector<std::string> removed = sink.topics(Call::remove);
    // A set, so that the count below is of distinct topics even if one is removed twice. 15 fixed
    // configs and 3 for each of 6 plenums make 33.
    const std::set<std::string> unique(removed.begin(), removed.end());
    // Every config there can be, six plenums included, and every value topic.
    EXPECT_EQ(std::count_if(unique.begin(), unique.end(),
                            [](const std::string& t) { return t.starts_with("homeassistant/"); }),
              15 + 6 * 3);
    // Samples from both ends of the range: the sixth plenum, the event config, and value topics
    // with and without a plenum.
    for (const char* t :
         {"homeassistant/sensor/orvane_north/plenum_6_burner/config",
          "homeassistant/event/orvane_north/shutdowns/config", "orvane/north/link",
          "orvane/north/plenum/6/temperature", "orvane/north/warning", "orvane/north/bushels"})
        EXPECT_TRUE(unique.count(t)) << t;
    // Anything retained during the removal would put a topic back on the broker.
    EXPECT_THAT(sink.topics(Call::retain), IsEmpty());
}

// An empty discovery prefix switches the configs off and leaves the value topics working.
TEST(DryerMonitor, WithoutADiscoveryPrefixOnlyValues) {
    RecordingSink sink;
    MonitorSettings s = north();
    // Cleared before the monitor is built, since it gets its settings at construction.
    s.discovery_prefix.clear();
    DryerMonitor monitor(s, sink);
    monitor.update(sample());
    EXPECT_THAT(sink.topics(Call::retain, "homeassistant/"), IsEmpty());
    EXPECT_EQ(sink.payload("orvane/north/state"), "DRYER STARTED");
}

// Characters that do not belong in an id become underscores one for one: the dot, both quotes and
// the blank of barn."east" 1 give barn__east__1. The readable name keeps them, escaped for JSON.
TEST(DryerMonitor, AnyDeviceIdMakesValidIdsAndJson) {
    RecordingSink sink;
    DryerMonitor monitor({"farm/d1", "barn.\"east\" 1", "ha", "1.0.0"}, sink);
    monitor.update(sample());
    const std::string c = sink.payload("ha/sensor/orvane_barn__east__1/state/config");
    EXPECT_NE(c.find(R"("unique_id":"orvane_barn__east__1_state")"), std::string::npos) << c;
    EXPECT_NE(c.find(R"("name":"Dryer barn.\"east\" 1")"), std::string::npos) << c;
    // The value topics use the configured root as it stands; the device id plays no part in them.
    EXPECT_EQ(sink.payload("farm/d1/state"), "DRYER STARTED");
}

// json_string adds the surrounding quotes itself, so callers must not add their own.
TEST(JsonString, QuotesBackslashesAndControlCharacters) {
    // The degree sign is outside ASCII and passes through unescaped.
    EXPECT_EQ(json_string("plain °F"), "\"plain °F\"");
    EXPECT_EQ(json_string("a\"b\\c"), R"("a\"b\\c")");
    EXPECT_EQ(json_string(std::string("x\n\t\x01", 4)), R"("x\u000a\u0009\u0001")");
}

}  // namespace
}  // namespace orvane
