#include "dryer/app/mqtt_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dryer/app/monitor_readings.h"
#include "dryer/model/frame_layout.h"
#include "platform/core/testing/temp_folder.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
namespace fr = frame;

class MqttSetupTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }

    AppOptions options(std::vector<std::string> args) {
        args.insert(args.end(), {"--settings", settings_file.string()});
        const ParsedOptions p = parse_options(args, "/d", "/c");
        EXPECT_TRUE(p.options) << p.error;
        return p.options.value_or(AppOptions{});
    }
    void settings(const std::string& mqtt_lines) {
        std::ofstream(settings_file)
            << "[Software\\Tarsk\\OrvaneDryer]\nGRAPH_HORIZONTAL_SCALE=hex:01\n"
            << "[MQTT]\n"
            << mqtt_lines;
    }
    std::string file(const std::string& name, const std::string& content) {
        const fs::path p = dir.path() / name;
        std::ofstream(p) << content;
        return p.string();
    }
    MqttSetupResult setup(const AppOptions& o) {
        return mqtt_setup(o, Registry(settings_file), "panel-7");
    }

    test::TempFolder dir;
    fs::path settings_file = dir.path() / "settings.ini";
};

TEST_F(MqttSetupTest, OffUnlessAskedFor) {
    const MqttSetupResult r = setup(options({}));
    EXPECT_FALSE(r.setup);
    EXPECT_EQ(r.error, "");
}

TEST_F(MqttSetupTest, FromTheCommandLineWithItsDefaults) {
    const MqttSetupResult r = setup(options({"--mqtt", "mqtt://localhost"}));
    ASSERT_TRUE(r.setup) << r.error;
    const MqttConnection& c = r.setup->connection;
    EXPECT_EQ(c.host, "localhost");
    EXPECT_EQ(c.port, 1883);
    EXPECT_FALSE(c.tls);
    EXPECT_EQ(c.user, "");
    EXPECT_EQ(c.password, "");
    EXPECT_EQ(c.client_id, "orvane-panel-7");
    EXPECT_EQ(c.will_topic, "orvane/panel-7/link");
    EXPECT_EQ(c.will_payload, "offline");
    EXPECT_EQ(r.setup->monitor.base, "orvane/panel-7");
    EXPECT_EQ(r.setup->monitor.device_id, "panel-7");
    EXPECT_EQ(r.setup->monitor.discovery_prefix, "homeassistant");
}

TEST_F(MqttSetupTest, TheSettingsFileForTheKioskAndTheCommandLineWinsKeyByKey) {
    const std::string ca = file("farm-ca.crt", "not read here");
    const std::string pw = file("pw", "s3cret\r\nsecond line\n");
    settings("URL=mqtts://dryer@broker.farm:8884/farm/north\nCA_FILE=" + ca +
             "\nPASSWORD_FILE=" + pw + "\nDEVICE_ID=north\nDISCOVERY_PREFIX=ha\n");
    MqttSetupResult r = setup(options({}));
    ASSERT_TRUE(r.setup) << r.error;
    EXPECT_EQ(r.setup->connection.host, "broker.farm");
    EXPECT_EQ(r.setup->connection.port, 8884);
    EXPECT_TRUE(r.setup->connection.tls);
    EXPECT_EQ(r.setup->connection.ca_file, ca);
    EXPECT_EQ(r.setup->connection.user, "dryer");
    EXPECT_EQ(r.setup->connection.password, "s3cret");  // the first line, without its ending
    EXPECT_EQ(r.setup->connection.will_topic, "farm/north/link");
    EXPECT_EQ(r.setup->monitor.base, "farm/north");
    EXPECT_EQ(r.setup->monitor.device_id, "north");
    EXPECT_EQ(r.setup->monitor.discovery_prefix, "ha");

    const std::string other_pw = file("other", "other-secret\n");
    r = setup(options({"--mqtt", "mqtts://panel@10.1.1.1", "--mqtt-password-file", other_pw}));
    ASSERT_TRUE(r.setup) << r.error;
    EXPECT_EQ(r.setup->connection.host, "10.1.1.1");
    EXPECT_EQ(r.setup->connection.user, "panel");
    EXPECT_EQ(r.setup->connection.password, "other-secret");
    EXPECT_EQ(r.setup->connection.ca_file, ca);  // not given on the command line
    EXPECT_EQ(r.setup->monitor.base, "orvane/north");

    // An empty prefix switches discovery off; a device id cannot add topic levels.
    settings("URL=mqtt://broker\nDEVICE_ID=barn/#2\nDISCOVERY_PREFIX=\n");
    r = setup(options({}));
    ASSERT_TRUE(r.setup) << r.error;
    EXPECT_EQ(r.setup->monitor.discovery_prefix, "");
    EXPECT_EQ(r.setup->monitor.base, "orvane/barn__2");
}

TEST_F(MqttSetupTest, MistakesAreOneLineAndNeverShowThePassword) {
    const std::string pw = file("pw", "hunter2-secret\n");
    const struct {
        std::string settings;
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {"URL=mqtt://broker:99999\n", {}, "settings file's MQTT URL"},
        {"URL=mqtt://user:hunter2-secret@broker\n", {}, "password does not go in"},
        {"URL=mqtt://broker\nPASSWORD_FILE=" + pw + "\n", {}, "needs a user name"},
        {"URL=mqtt://u@broker\nPASSWORD_FILE=" + (dir.path() / "missing").string() + "\n",
         {},
         "cannot read the MQTT password file"},
        {"URL=mqtt://u@broker\nPASSWORD_FILE=" + file("empty", "\n") + "\n", {}, "is empty"},
        {"", {"--mqtt", "mqtt://broker", "--mqtt-ca", pw}, "mqtts://"},
        {"URL=mqtts://broker\nCA_FILE=" + (dir.path() / "nope.crt").string() + "\n",
         {},
         "cannot read the MQTT CA file"},
        {"URL=mqtt://broker\nDISCOVERY_PREFIX=ha/#\n", {}, "DISCOVERY_PREFIX"},
    };
    for (const auto& c : cases) {
        settings(c.settings);
        const MqttSetupResult r = setup(options(c.args));
        EXPECT_FALSE(r.setup) << c.says;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find("hunter2"), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST_F(MqttSetupTest, TheCommandLineChecksItsOwnValues) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--mqtt"},
                                                 {"--mqtt", "localhost"},
                                                 {"--mqtt-ca"},
                                                 {"--mqtt-password-file"},
                                                 {"--mqtt", "mqtt://p:hunter2-secret@broker"}}) {
        const ParsedOptions p = parse_options(args, "/d", "/c");
        EXPECT_FALSE(p.options) << args.back();
        EXPECT_EQ(p.error.find("hunter2"), std::string::npos) << p.error;
        EXPECT_NE(p.error.find("--mqtt"), std::string::npos) << p.error;
    }
    AppOptions o =
        options({"--mqtt", "mqtt://localhost", "--mqtt-remove", "--mqtt-password-file",
                 (dir.path() / "missing").string(), "--disk-root", (dir.path() / "disk").string()});
    EXPECT_TRUE(o.mqtt_remove);
    EXPECT_NE(prepare_folders(o).find("cannot read"), std::string::npos);
    o.mqtt_password_file = file("pw", "x\n");
    EXPECT_EQ(prepare_folders(o), "");
}

// A status frame's bytes for a two-plenum dryer that is drying.
struct Frame {
    DryerModel model;
    LinkState link;

    Frame() {
        ByteArea& s = model.dryer_status;
        s.set(fr::fan_heater_count_code.offset, 1);
        const auto plenum = [&](unsigned p, std::int16_t t, std::int16_t sp, std::uint8_t burner) {
            s.set_s16le(fr::plenum_temperature.at(fr::plenum_index(p)), t);
            s.set_s16le(fr::plenum_setpoint.at(fr::plenum_index(p)), sp);
            s.set(fr::burner_status.at(fr::plenum_index(p)), burner);
        };
        plenum(1, 180, 185, 0x06);
        plenum(2, 176, 185, 0x02);
        s.set(fr::run_flags.offset, 0x40);
        s.set(fr::dryer_state_a.offset, 0xA0);
        s.set(fr::moisture_control_type.offset, 0x81);
        s.set_s16le(fr::grain_temperature.at(fr::grain_temperature_index(0)), 95);
        s.set_s16le(fr::grain_temperature.at(fr::grain_temperature_index(2)), 101);
        s.set_u16be(fr::moisture_in.offset, 214);
        s.set_u16be(fr::moisture_out.offset, 152);
        s.set_u16be(fr::grain_temp_in.offset, 605);
        s.set_u16be(fr::grain_temp_out.offset, 987);
        s.set_u16be(fr::meter_roll_rpm.offset, 123);
        s.set_u16be(fr::bushels_per_hour.offset, 850);
        const std::uint32_t total = 1234u * 3600u + 5u;
        for (unsigned i = 0; i < 4; ++i)
            s.set(fr::total_bushels.offset + i, static_cast<std::uint8_t>(total >> (8 * i)));
        link.frames_decoded = 1;
    }
};

TEST(MonitorReadings, AsTheMainScreenShowsThem) {
    Frame f;
    DryerReadings expected;
    expected.link_online = true;
    expected.known = true;
    expected.state = "DRYER STARTED";
    expected.mode = "TEMP";
    expected.control = "AUTO 2SP";
    expected.plenums = {{180, 185, "HIGH FIRE"}, {176, 185, "LOW FIRE"}};
    expected.grain_temperature = 95;
    expected.moisture_in = "21.4";
    expected.moisture_out = "15.2";
    expected.grain_temp_in = 60;
    expected.grain_temp_out = 98;
    expected.roll_speed = "12.3";
    expected.throughput = "850";
    expected.bushels = "1234";
    EXPECT_EQ(read_dryer(f.model, f.link), expected);
}

TEST(MonitorReadings, InSiUnits) {
    Frame f;
    f.model.display_celsius.set();
    const DryerReadings r = read_dryer(f.model, f.link);
    EXPECT_TRUE(r.si_units);
    EXPECT_EQ(r.plenums, (std::vector<PlenumReading>{{82, 85, "HIGH FIRE"}, {80, 85, "LOW FIRE"}}));
    EXPECT_EQ(r.grain_temperature, 35);
    EXPECT_EQ(r.grain_temp_in, 15);  // 60.5 F: the tenths go before converting
    EXPECT_EQ(r.grain_temp_out, 36);
    EXPECT_EQ(r.throughput, "21");  // metric tons per hour
    EXPECT_EQ(r.bushels, "31");     // metric tons
}

TEST(MonitorReadings, WhatElseTheOperatorSees) {
    const struct {
        const char* what;
        std::function<void(Frame&)> change;
        std::function<void(const DryerReadings&)> check;
    } cases[] = {
        {"nothing before the first frame", [](Frame& f) { f.link.frames_decoded = 0; },
         [](const DryerReadings& r) {
             EXPECT_FALSE(r.known);
             EXPECT_FALSE(r.link_online);
         }},
        {"link lost", [](Frame& f) { f.link.link_alive = 0; },
         [](const DryerReadings& r) {
             EXPECT_TRUE(r.known);
             EXPECT_FALSE(r.link_online);
         }},
        {"a shutdown",
         [](Frame& f) {
             f.model.dryer_status.set(fr::active_warning.offset, 5);
             f.model.dryer_status.set(fr::active_warning.offset + 1, 4);
         },
         [](const DryerReadings& r) {
             EXPECT_EQ(r.warning_code, "0405");
             EXPECT_EQ(r.warning_text, "0405 - BURNER #3 GRAIN OVERHEAT");
         }},
        {"metering sensor shutdown disabled",
         [](Frame& f) { f.model.dryer_status.set(fr::option_flags.offset, 0x20); },
         [](const DryerReadings& r) {
             EXPECT_EQ(r.roll_speed, "DISABLED");
             EXPECT_EQ(r.throughput, "DISABLED");
             EXPECT_EQ(r.bushels, "DISABLED");
         }},
        {"a flashing line in either phase",
         [](Frame& f) { f.model.dryer_status.set(fr::status_bar_bytes.offset, 0x20); },
         [](const DryerReadings& r) { EXPECT_EQ(r.state, "** AIRSWITCH DISABLED **"); }},
        {"a tower dryer: one panel, roll speed in hundredths",
         [](Frame& f) {
             f.model.dryer_status.set(fr::dryer_family.offset, 0x20);
             f.model.dryer_status.set(fr::fan_heater_count_code.offset, 4);
         },
         [](const DryerReadings& r) {
             ASSERT_EQ(r.plenums.size(), 1u);
             EXPECT_EQ(r.roll_speed, "1.23");
         }},
        {"six plenums name a faulty sensor by its number",
         [](Frame& f) {
             f.model.dryer_status.set(fr::fan_heater_count_code.offset, 4);
             f.model.dryer_status.set_s16le(fr::plenum_temperature.at(fr::plenum_index(6)), 261);
         },
         [](const DryerReadings& r) {
             ASSERT_EQ(r.plenums.size(), 6u);
             EXPECT_EQ(r.plenums[5].burner, "Plenum 6 Sensor Shorted");
         }},
        {"the grain temperature the dryer is set to read",
         [](Frame& f) { f.model.dryer_status.set(fr::grain_temp_source.offset, 2); },
         [](const DryerReadings& r) { EXPECT_EQ(r.grain_temperature, 101); }},
        {"staged batch with dual plenum: the second setpoint in force",
         [](Frame& f) {
             ByteArea& s = f.model.dryer_status;
             s.set(fr::fan_heater_count_code.offset, 0);
             s.set(fr::drying_mode.offset, 1);
             s.set(fr::batch_options.offset, 0x02);
             s.set(fr::ignition_status.at(fr::plenum_index(1)), 0x10);
             s.set_s16le(fr::plenum_second_setpoint.at(fr::plenum_second_index(1)), 150);
         },
         [](const DryerReadings& r) {
             ASSERT_EQ(r.plenums.size(), 1u);
             EXPECT_EQ(r.plenums[0].setpoint, 150);
             EXPECT_EQ(r.mode, "BATCH");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Frame f;
        c.change(f);
        c.check(read_dryer(f.model, f.link));
    }
}

}  // namespace
}  // namespace orvane
