// OrvaneDryer publishing to a real Mosquitto broker on a free loopback port, with the board
// simulated inside the test on a pseudo-terminal so that the test can raise warnings and watch
// the link's packets.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/disk.h"
#include "platform/core/property_database.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/mosquitto_broker.h"
#include "platform/core/testing/mqtt_credentials.h"
#include "platform/core/testing/mqtt_subscriber.h"
#include "platform/core/testing/tcp_relay.h"
#include "platform/core/testing/temp_folder.h"
#include "dryer/app/testing/simulated_board.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::MqttSubscriber;
using test::Received;
using Steady = std::chrono::steady_clock;

constexpr auto kLong = 60s;  // generous: the machine may be busy with other builds
// The last part is the DEVICE_ID that SetUp() writes to the settings; change them together, and
// the discovery prefix below with them.
const std::string kBase = "orvane/test-dryer";
const std::string kConfigs = "homeassistant/sensor/orvane_test-dryer/";

// Polls every 20 ms until the condition holds or the time is up. The condition is tested before
// the clock, so it gets at least one try even with a bound of zero.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds bound = kLong) {
    const auto until = Steady::now() + bound;
    while (!condition()) {
        if (Steady::now() > until) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A file that does not exist yet reads as empty, so callers can poll before the display has
// written anything.
std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// OrvaneDryer with its standard error in a file the test reads.
class Display {
public:
    // The shell is there to redirect standard error. With -c, the argument after the script
    // becomes $0, here the program, and the rest become "$@", so paths with spaces survive.
    // Because of exec the display takes over the shell's process, and killing or waiting for the
    // child acts on the display itself. The redirection empties the file, so each start begins
    // with a fresh log.
    Display(const fs::path& home, const std::string& port, std::vector<std::string> extra)
        : stderr_file_(home / "stderr.txt") {
        std::vector<std::string> args{"-c",
                                      "exec \"$0\" \"$@\" 2>\"$STDERR_FILE\"",
                                      ORVANE_DRYER_PATH,
                                      "--port",
                                      port,
                                      "--disk-root",
                                      (home / "disk").string(),
                                      "--settings",
                                      (home / "settings.ini").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        ::setenv("STDERR_FILE", stderr_file_.c_str(), 1);
        // Started after STDERR_FILE is set, because the child takes its environment from this
        // process.
        process_ = std::make_unique<test::ChildProcess>("/bin/sh", args);
    }
    std::string err() const { return read_file(stderr_file_); }
    // Reads the whole file again on each poll, so text written before the call counts too.
    bool said(const std::string& part, std::chrono::milliseconds bound = kLong) const {
        return eventually([&] { return err().find(part) != std::string::npos; }, bound);
    }
    test::ChildProcess& process() { return *process_; }

private:
    fs::path stderr_file_;
    std::unique_ptr<test::ChildProcess> process_;
};

// Gives each test its own folder, settings file and simulated board. The board belongs to the
// fixture rather than to a display, so it carries on when a test kills one display and starts
// another. The brokers are made by the tests, as their set-up differs.
class MqttDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_FALSE(board.port().empty());
        fs::create_directories(home);
        // Names the device but no broker, so by default MQTT is configured through the command
        // line.
        settings("DEVICE_ID=test-dryer\n");
    }
    // Replaces the whole file, so a test that adds lines must repeat DEVICE_ID. Call it before
    // start(), so that the new display finds the new settings.
    void settings(const std::string& mqtt_lines) {
        std::ofstream(home / "settings.ini") << "[MQTT]\n" << mqtt_lines;
    }
    std::unique_ptr<Display> start(std::vector<std::string> extra) {
        return std::make_unique<Display>(home, board.port(), std::move(extra));
    }
    std::string url(int port) const { return "mqtt://127.0.0.1:" + std::to_string(port); }

    test::TempFolder dir;
    // Built from dir, so it must stay declared after it.
    fs::path home = dir.path() / "display";
    test::SimulatedBoard board;
};

// Follows one display through its life on the broker: discovery and first values, a changed value,
// a shutdown, the same shutdown repeated, and at the end the history on disk. The parts build on
// each other, so their order matters.
TEST_F(MqttDisplayTest, TheDryerShowsUpFollowsTheBoardAndReportsAShutdownOnce) {
    test::MosquittoBroker broker(dir.path());
    ASSERT_TRUE(broker.start());
    MqttSubscriber sub(broker.port());
    ASSERT_TRUE(sub.subscribed());
    // Started after the subscription is confirmed, so that live messages such as the shutdown
    // event are not missed.
    auto display = start({"--mqtt", url(broker.port())});

    // Discovery configs and the first values within seconds of start.
    ASSERT_TRUE(sub.wait_for([](const Received& r) {
        return r.topic == kConfigs + "state/config" &&
               r.payload.find(R"("state_topic":"orvane/test-dryer/state")") != std::string::npos;
    })) << display->err();
    ASSERT_TRUE(sub.wait_for(kBase + "/link", "online")) << display->err();
    // Each topic goes out on its own; on a loaded machine "online" may come before the rest.
    const auto arrives = [&](const std::string& topic) {
        return sub.wait_for([&](const Received& r) { return r.topic == topic; }).has_value();
    };
    // The simulated board has two fan/heaters: two plenums.
    EXPECT_TRUE(arrives(kConfigs + "plenum_2_temperature/config"));
    EXPECT_TRUE(arrives(kBase + "/state"));
    // The simulated dryer starts under moisture control scheme 1, temperature two-speed.
    EXPECT_TRUE(sub.wait_for(kBase + "/mode", "TEMP")) << sub.latest(kBase + "/mode").value_or("");
    // With no warning active the topic still carries a value, with both fields empty.
    EXPECT_TRUE(sub.wait_for(kBase + "/warning", R"({"code":"","text":""})"));
    // Looked at after plenum 2's config has arrived, so the absence is not just a display that has
    // yet to publish.
    EXPECT_FALSE(sub.latest(kConfigs + "plenum_3_temperature/config").has_value());

    // A value the board changes arrives on its topic.
    board.command("mode batch");
    EXPECT_TRUE(sub.wait_for(kBase + "/mode", "BATCH")) << display->err();

    // A shutdown: one event with the history's record, and the active warning.
    board.command("warn 4 5");
    const auto event =
        sub.wait_for([](const Received& r) { return r.topic == kBase + "/shutdown"; });
    ASSERT_TRUE(event) << display->err();
    EXPECT_FALSE(event->retained);
    // The six groups catch the date and time, which are compared with the history record at the
    // end.
    const std::regex shape(
        R"re(\{"event_type":"shutdown","code":"0405","message":"0405 - BURNER #3 GRAIN OVERHEAT",)re"
        R"re("node":"FAN/HEATER #3","time":"(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)"\})re");
    std::smatch m;
    // The match holds iterators into event->payload, so event must stay alive and unchanged until
    // m is last read.
    ASSERT_TRUE(std::regex_match(event->payload, m, shape)) << event->payload;
    const std::string active = R"({"code":"0405","text":"0405 - BURNER #3 GRAIN OVERHEAT"})";
    const std::string clear = R"({"code":"","text":""})";
    EXPECT_TRUE(sub.wait_for(kBase + "/warning", active));
    EXPECT_EQ(sub.on(kBase + "/shutdown").size(), 1u);

    // The same shutdown back within the hold-off is not a new one, for the history nor here.
    const auto seen = [&](const std::string& payload) {
        std::size_t n = 0;
        for (const Received& r : sub.on(kBase + "/warning")) n += r.payload == payload;
        return n;
    };
    // Starts the counts afresh; the earlier clear, active and shutdown messages would otherwise be
    // included.
    sub.forget();
    board.command("clear");
    // Each change is awaited before the next command. Sent back to back, a clear and a warning
    // could fall between two readings and go unnoticed.
    ASSERT_TRUE(eventually([&] { return seen(clear) == 1; }));
    board.command("warn 4 5");
    ASSERT_TRUE(eventually([&] { return seen(active) == 1; }));
    board.command("clear");
    ASSERT_TRUE(eventually([&] { return seen(clear) == 2; }));
    EXPECT_EQ(sub.on(kBase + "/shutdown").size(), 0u);

    // The history holds that one record, as the event said it.
    const auto volume = Disk(home / "disk", home / "usb").map("\\Hard Disk\\ShutdownHistoryDB");
    ASSERT_TRUE(volume);
    // Asks for up to 10 records, so a duplicate would show up in the size check.
    const auto records = PropertyDatabase(*volume).read(SortOrder::time_message_node, 10);
    ASSERT_EQ(records.records.size(), 1u);
    EXPECT_EQ(records.records[0].message, "0405 - BURNER #3 GRAIN OVERHEAT");
    EXPECT_EQ(records.records[0].node_name, "FAN/HEATER #3");
    // The event's time is the display's clock as the record was written, read just after it.
    const LocalTime event_time{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), 0,
                               std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]), 0};
    const auto apart = static_cast<std::int64_t>(to_file_time(event_time)) -
                       static_cast<std::int64_t>(records.records[0].file_time);
    // The bounds are one second before and five seconds after the record. The lower one allows for
    // the dropped fraction: a record written at 12:00:07.8 with an event saying 12:00:07 gives
    // -8,000,000, which passes.
    EXPECT_GE(apart, -10'000'000) << event->payload;  // file times count 100 ns
    EXPECT_LE(apart, 50'000'000) << event->payload;
}

TEST_F(MqttDisplayTest, AKilledDisplayReadsOfflineThroughItsLastWill) {
    test::MosquittoBroker broker(dir.path());
    ASSERT_TRUE(broker.start());
    MqttSubscriber sub(broker.port());
    ASSERT_TRUE(sub.subscribed());
    auto display = start({"--mqtt", url(broker.port())});
    ASSERT_TRUE(sub.wait_for(kBase + "/link", "online")) << display->err();
    // Clears what has come so far, so the offline message awaited below must arrive after this
    // point.
    sub.forget();
    display.reset();  // SIGKILL: no goodbye of its own
    // The display had no chance to send this itself; the broker publishes the will when the
    // connection drops without a disconnect.
    EXPECT_TRUE(sub.wait_for(kBase + "/link", "offline"));
}

// Checks that trouble on the MQTT side does not hold up the serial link. The display connects
// through a relay, so its broker address stays the same while the test makes it hang, refuse and
// recover.
TEST_F(MqttDisplayTest, ABrokerThatHangsOrRestartsChangesNothingOnTheLink) {
    test::MosquittoBroker broker(dir.path());
    ASSERT_TRUE(broker.start());
    test::TcpRelay relay(broker.port());
    auto display = start({"--mqtt", url(relay.port())});
    {
        // This subscriber connects to the broker directly and is gone before the broker is killed.
        MqttSubscriber sub(broker.port());
        ASSERT_TRUE(sub.subscribed());
        ASSERT_TRUE(sub.wait_for(kBase + "/link", "online")) << display->err();
    }

    // The broker stops; what the display reaches first takes connections and never answers.
    broker.kill();
    relay.hang();
    // Packets are counted from the start of the hang until the time-out is reported, so the
    // difference covers just the wait.
    const std::size_t before = board.packets();
    ASSERT_TRUE(display->said("did not answer the connection request")) << display->err();
    const std::size_t during = board.packets() - before;
    // The connection request waited out its time-out meanwhile; the link went on exchanging.
    EXPECT_GE(during, 5u);

    // From a silent peer to no connection at all: the display must report this second kind of
    // failure as well, and keep trying.
    relay.cut();
    ASSERT_TRUE(display->said("cannot connect")) << display->err();
    // The relay was given the broker's port once, at the start, so the restarted broker has to be
    // back on that same port before the relay is restored.
    ASSERT_TRUE(broker.start());
    relay.restore();
    MqttSubscriber fresh(broker.port());
    ASSERT_TRUE(fresh.subscribed());
    // Republished after the restart: the broker kept nothing.
    EXPECT_TRUE(fresh.wait_for([](const Received& r) {
        return r.topic == kConfigs + "state/config";
    })) << display->err();
    EXPECT_TRUE(fresh.wait_for(kBase + "/link", "online"));
    EXPECT_TRUE(fresh.wait_for([](const Received& r) { return r.topic == kBase + "/mode"; }));

    // Never was the link lost: no resync packet in the whole run.
    EXPECT_FALSE(board.resync_seen());
    const auto a = board.arrivals();
    std::chrono::milliseconds longest{0};
    // Starts at 1 because each arrival is compared with the one before; with fewer than two
    // arrivals the gap stays 0. The gap is printed for information and not checked.
    for (std::size_t i = 1; i < a.size(); ++i)
        longest = std::max(longest,
                           std::chrono::duration_cast<std::chrono::milliseconds>(a[i] - a[i - 1]));
    std::printf("link: %zu packets, %zu while the broker hung, longest gap %lld ms\n", a.size(),
                during, static_cast<long long>(longest.count()));
}

TEST_F(MqttDisplayTest, AWrongPasswordIsRefusedAndSaidOnStderr) {
    const std::string passwords = test::make_password_file(dir.path(), "panel", "right-one");
    ASSERT_FALSE(passwords.empty());
    test::MosquittoBroker broker(dir.path(), test::MosquittoBroker::with_passwords(passwords));
    ASSERT_TRUE(broker.start());
    std::ofstream(dir.path() / "wrong") << "wrong-one\n";
    auto display = start({"--mqtt", "mqtt://panel@127.0.0.1:" + std::to_string(broker.port()),
                          "--mqtt-password-file", (dir.path() / "wrong").string()});
    ASSERT_TRUE(display->said("refused the connection")) << display->err();
    // The password itself must not appear in the log, even when it is the reason for the refusal.
    EXPECT_EQ(display->err().find("wrong-one"), std::string::npos);
    // A refused login must not end the display, which still has the dryer to show.
    EXPECT_TRUE(display->process().running());

    std::ofstream(dir.path() / "right") << "right-one\n";
    // Needed before the assignment, which would start the new display while the old one still ran.
    // Both use the same settings file, so the new one would find it taken and exit.
    display.reset();  // one display at a time
    display = start({"--mqtt", "mqtt://panel@127.0.0.1:" + std::to_string(broker.port()),
                     "--mqtt-password-file", (dir.path() / "right").string()});
    MqttSubscriber sub(MqttSubscriber::on_port(broker.port(), "panel", "right-one"));
    ASSERT_TRUE(sub.subscribed());
    EXPECT_TRUE(sub.wait_for(kBase + "/link", "online")) << display->err();
}

// The broker address comes from the settings file here, not from --mqtt. The broker and its
// certificate stay the same throughout; just the authority the display is told to trust changes.
TEST_F(MqttDisplayTest, TlsFromTheSettingsFileWithTheBrokersAuthorityOnly) {
    const test::TestCertificates good = test::make_certificates(dir.path(), "farm");
    const test::TestCertificates other = test::make_certificates(dir.path(), "stranger");
    ASSERT_TRUE(good.ok && other.ok);
    test::MosquittoBroker broker(
        dir.path(), test::MosquittoBroker::with_tls(good.ca_file, good.cert_file, good.key_file));
    ASSERT_TRUE(broker.start());
    const std::string tls_url = "mqtts://127.0.0.1:" + std::to_string(broker.port());

    // The stranger's authority did not sign the broker's certificate, so the TLS handshake has to
    // fail.
    settings("DEVICE_ID=test-dryer\nURL=" + tls_url + "\nCA_FILE=" + other.ca_file + "\n");
    auto display = start({});
    ASSERT_TRUE(display->said("certificate verify failed")) << display->err();

    display.reset();  // one display at a time
    settings("DEVICE_ID=test-dryer\nURL=" + tls_url + "\nCA_FILE=" + good.ca_file + "\n");
    display = start({});
    // The subscriber needs the right authority too, as this broker speaks TLS.
    MqttSubscriber sub(MqttSubscriber::on_port(broker.port(), "", "", good.ca_file));
    ASSERT_TRUE(sub.subscribed());
    EXPECT_TRUE(sub.wait_for(kBase + "/link", "online")) << display->err();
}

TEST_F(MqttDisplayTest, RemovingTheDryerLeavesNothingOnTheBroker) {
    test::MosquittoBroker broker(dir.path());
    ASSERT_TRUE(broker.start());
    {
        MqttSubscriber sub(broker.port());
        ASSERT_TRUE(sub.subscribed());
        auto display = start({"--mqtt", url(broker.port())});
        ASSERT_TRUE(sub.wait_for(kBase + "/link", "online")) << display->err();
        sub.forget();
        display.reset();
        // Waits for the will before removing anything. If it came after the removal, a retained
        // "offline" could be left behind and spoil the check.
        ASSERT_TRUE(sub.wait_for(kBase + "/link", "offline"));
    }
    auto remover = start({"--mqtt", url(broker.port()), "--mqtt-remove"});
    // A removal run ends by itself, and its exit status is the result of the removal.
    ASSERT_EQ(remover->process().wait(), 0) << remover->err();

    // A marker sent after subscribing comes behind every retained message there is.
    MqttSubscriber fresh(broker.port());
    ASSERT_TRUE(fresh.subscribed());
    ASSERT_TRUE(fresh.publish("marker", "end"));
    ASSERT_TRUE(fresh.wait_for("marker", "end"));
    // Whatever was still retained would be listed here beside the marker, and its topic and
    // payload are printed.
    for (const Received& r : fresh.messages())
        EXPECT_EQ(r.topic, "marker") << r.topic << " " << r.payload;
}

TEST_F(MqttDisplayTest, WithoutMqttNothingIsPublished) {
    test::MosquittoBroker broker(dir.path());
    ASSERT_TRUE(broker.start());
    MqttSubscriber sub(broker.port());
    ASSERT_TRUE(sub.subscribed());
    // The settings name a device but no broker, and no --mqtt is given. The display runs for three
    // seconds and then quits by itself.
    auto display = start({"--exit-after", "3000"});
    ASSERT_EQ(display->process().wait(), 0) << display->err();
    ASSERT_TRUE(sub.publish("marker", "end"));
    ASSERT_TRUE(sub.wait_for("marker", "end"));
    // The one message is the test's own marker, sent after the display has ended, so anything the
    // display had published would have come before it.
    EXPECT_EQ(sub.messages().size(), 1u);
    EXPECT_EQ(display->err().find("mqtt"), std::string::npos) << display->err();
}

}  // namespace
}  // namespace orvane
