#include "platform/core/mqtt_url.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(MqttUrl, AddressesAnOperatorWrites) {
    const struct {
        const char* text;
        bool tls;
        const char* user;
        const char* host;
        int port;
        const char* base;
    } cases[] = {
        {"mqtt://localhost", false, "", "localhost", 1883, ""},
        {"mqtts://broker.farm.lan", true, "", "broker.farm.lan", 8883, ""},
        {"mqtt://panel@10.0.0.5:1884", false, "panel", "10.0.0.5", 1884, ""},
        {"mqtts://dryer_2@broker:8884/farm/dryer2", true, "dryer_2", "broker", 8884, "farm/dryer2"},
        {"mqtt://broker/", false, "", "broker", 1883, ""},
        {"mqtt://broker/north/", false, "", "broker", 1883, "north"},
        {"mqtt://[::1]:1885/x", false, "", "::1", 1885, "x"},
        {"mqtt://[fe80::1]", false, "", "fe80::1", 1883, ""},
    };
    for (const auto& c : cases) {
        const ParsedMqttUrl p = parse_mqtt_url(c.text);
        ASSERT_TRUE(p.url) << c.text << ": " << p.error;
        EXPECT_EQ(p.url->tls, c.tls) << c.text;
        EXPECT_EQ(p.url->user, c.user) << c.text;
        EXPECT_EQ(p.url->host, c.host) << c.text;
        EXPECT_EQ(p.url->port, c.port) << c.text;
        EXPECT_EQ(p.url->base, c.base) << c.text;
    }
}

TEST(MqttUrl, MistakesAreRefusedWithOneLine) {
    const char* refused[] = {
        "localhost",         "http://localhost", "mqtt://",           "mqtt://:1883",
        "mqtt://host:",      "mqtt://host:0",    "mqtt://host:65536", "mqtt://host:18x3",
        "mqtt://@host",      "mqtt://ho st",     "mqtt://host/a/+/b", "mqtt://host/#",
        "mqtt://host//base", "mqtt://[::1",      "mqtt://[::1]x",     "mqtt://[zz::1]",
        "mqtt://a@b@host",
    };
    for (const char* text : refused) {
        const ParsedMqttUrl p = parse_mqtt_url(text);
        EXPECT_FALSE(p.url) << text;
        EXPECT_FALSE(p.error.empty()) << text;
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << text;
    }
}

TEST(MqttUrl, APasswordInTheAddressIsRefusedWithoutRepeatingIt) {
    for (const char* text : {"mqtt://panel:s3cret-pw@broker",
                             "mqtts://panel:s3cret-pw@broker:8883/x", "mqtt://:s3cret-pw@broker"}) {
        const ParsedMqttUrl p = parse_mqtt_url(text);
        EXPECT_FALSE(p.url) << text;
        EXPECT_NE(p.error.find("password"), std::string::npos) << p.error;
        EXPECT_EQ(p.error.find("s3cret"), std::string::npos) << p.error;
    }
}

TEST(MqttUrl, TopicsWithoutWildcardsOrEmptyEnds) {
    EXPECT_TRUE(valid_topic("orvane/dryer-1/state"));
    EXPECT_TRUE(valid_topic("homeassistant"));
    for (const char* bad : {"", "/a", "a/", "a/+", "#", "a/#/b"})
        EXPECT_FALSE(valid_topic(bad)) << bad;
    EXPECT_FALSE(valid_topic(std::string_view("a\0b", 3)));
}

}  // namespace
}  // namespace orvane
