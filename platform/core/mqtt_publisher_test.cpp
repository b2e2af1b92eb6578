// The publisher against a real Mosquitto broker on a free loopback port; a relay in front of the
// broker takes the network away from the publisher while the test's subscriber stays on.
#include "platform/core/mqtt_publisher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/testing/mosquitto_broker.h"
#include "platform/core/testing/mqtt_credentials.h"
#include "platform/core/testing/mqtt_subscriber.h"
#include "platform/core/testing/tcp_relay.h"
#include "platform/core/testing/temp_folder.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::MqttSubscriber;
using test::Received;

constexpr auto kLong = 60s;  // generous: the machine may be busy with other builds

// What the publisher reported, for the test to read.
class Reports {
public:
    MqttPublisher::Report sink() {
        return [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        };
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool wait_for(const std::string& part, std::chrono::milliseconds bound = kLong) const {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < until) {
            for (const std::string& l : lines())
                if (l.find(part) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    std::string all() const {
        std::string s;
        for (const std::string& l : lines()) s += l + "\n";
        return s;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Fast retries so a test does not sit out the panel's long back-off.
MqttTiming quick() {
    MqttTiming t;
    t.first_retry = 100ms;
    t.max_retry = 1000ms;
    t.connack_timeout = 2000ms;
    return t;
}

MqttConnection to_port(int port) {
    MqttConnection c;
    c.host = "127.0.0.1";
    c.port = port;
    c.client_id = "publisher-under-test";
    c.will_topic = "t/link";
    c.will_payload = "offline";
    return c;
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds bound = kLong) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class MqttPublisherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_TRUE(broker.start());
        live = std::make_unique<MqttSubscriber>(broker.port());
        ASSERT_TRUE(live->subscribed());
    }

    std::unique_ptr<MqttPublisher> publisher(MqttConnection c, MqttTiming t = quick()) {
        return std::make_unique<MqttPublisher>(std::move(c), reports.sink(), t);
    }

    test::TempFolder dir;
    test::MosquittoBroker broker{dir.path()};
    std::unique_ptr<MqttSubscriber> live;  // on the broker itself, in front of any relay
    Reports reports;
};

TEST_F(MqttPublisherTest, ValuesStayOnTheBrokerAndEventsDoNot) {
    auto p = publisher(to_port(broker.port()));
    p->retain("t/link", "online");
    p->retain("t/state", "DRYER STOPPED");
    p->event("t/shutdown", R"({"code":"0405"})");
    ASSERT_TRUE(p->flush(kLong)) << reports.all();
    ASSERT_TRUE(live->wait_for("t/shutdown", R"({"code":"0405"})"));
    EXPECT_FALSE(live->on("t/shutdown").front().retained);

    // A subscriber that comes later finds the values, and no event.
    MqttSubscriber late{broker.port()};
    ASSERT_TRUE(late.subscribed());
    ASSERT_TRUE(late.wait_for("t/state", "DRYER STOPPED"));
    ASSERT_TRUE(late.wait_for("t/link", "online"));
    EXPECT_TRUE(late.on("t/state").front().retained);
    EXPECT_TRUE(late.on("t/shutdown").empty());

    // A removed value is gone for the next subscriber.
    p->remove("t/state");
    ASSERT_TRUE(p->flush(kLong));
    MqttSubscriber later{broker.port()};
    ASSERT_TRUE(later.subscribed());
    ASSERT_TRUE(later.wait_for("t/link", "online"));
    EXPECT_TRUE(later.on("t/state").empty());
}

TEST_F(MqttPublisherTest, OnlyTheNewestValueWaitsWhileTheBrokerIsAway) {
    test::TcpRelay relay(broker.port());
    auto p = publisher(to_port(relay.port()));
    p->retain("t/temperature", "180");
    p->retain("t/link", "online");
    ASSERT_TRUE(p->flush(kLong)) << reports.all();
    ASSERT_TRUE(live->wait_for("t/temperature", "180"));

    relay.cut();
    // The broker saw the connection die: the last will says so.
    ASSERT_TRUE(live->wait_for("t/link", "offline"));
    ASSERT_TRUE(eventually([&] { return !p->connected(); }));
    live->forget();
    for (const char* v : {"181", "182", "183", "184", "185"}) p->retain("t/temperature", v);
    p->event("t/shutdown", "first");
    p->event("t/shutdown", "second");

    relay.restore();
    ASSERT_TRUE(live->wait_for("t/temperature", "185")) << reports.all();
    ASSERT_TRUE(live->wait_for("t/shutdown", "second"));
    ASSERT_TRUE(live->wait_for("t/link", "online"));
    std::vector<std::string> temperatures;
    for (const Received& r : live->on("t/temperature")) temperatures.push_back(r.payload);
    EXPECT_EQ(temperatures, std::vector<std::string>{"185"});
    std::vector<std::string> events;
    for (const Received& r : live->on("t/shutdown")) events.push_back(r.payload);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(p->connections(), 2u);
    // Republished in the order they first came, the link state after the value it vouches for.
    std::vector<std::string> order;
    for (const Received& r : live->messages())
        if (r.topic != "t/shutdown") order.push_back(r.topic);
    EXPECT_EQ(order, (std::vector<std::string>{"t/temperature", "t/link"}));
}

TEST_F(MqttPublisherTest, AfterABrokerRestartEveryValueIsThereAgain) {
    auto p = publisher(to_port(broker.port()));
    p->retain("t/link", "online");
    p->retain("t/state", "UNLOADING...");
    p->retain("t/moisture", "15.2");
    ASSERT_TRUE(p->flush(kLong)) << reports.all();

    broker.kill();
    ASSERT_TRUE(eventually([&] { return !p->connected(); }));
    ASSERT_TRUE(broker.start());
    ASSERT_TRUE(eventually([&] { return p->connections() == 2; })) << reports.all();
    ASSERT_TRUE(p->flush(kLong));

    // The broker kept nothing over its restart; what a new subscriber finds came again.
    MqttSubscriber fresh{broker.port()};
    ASSERT_TRUE(fresh.subscribed());
    EXPECT_TRUE(fresh.wait_for("t/state", "UNLOADING..."));
    EXPECT_TRUE(fresh.wait_for("t/moisture", "15.2"));
    EXPECT_TRUE(fresh.wait_for("t/link", "online"));
    EXPECT_TRUE(reports.wait_for("lost the connection")) << reports.all();
}

TEST_F(MqttPublisherTest, ATopicChangesAtMostOnceASecond) {
    auto p = publisher(to_port(broker.port()));
    p->retain("t/bushels", "0");
    ASSERT_TRUE(p->flush(kLong)) << reports.all();
    ASSERT_TRUE(live->wait_for("t/bushels", "0"));
    // Changes spread out enough for the publisher to see each one by itself.
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 1; i <= 10; ++i) {
        p->retain("t/bushels", std::to_string(i));
        std::this_thread::sleep_for(50ms);
    }
    const auto spent = std::chrono::steady_clock::now() - begin;
    ASSERT_TRUE(live->wait_for("t/bushels", "10"));
    // One message per started second of the burst, and the newest value last.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(spent).count();
    EXPECT_LE(live->on("t/bushels").size(), static_cast<std::size_t>(seconds) + 2);
    EXPECT_EQ(live->on("t/bushels").back().payload, "10");
}

TEST_F(MqttPublisherTest, StopSaysOfflineAndGoodbye) {
    auto p = publisher(to_port(broker.port()));
    p->retain("t/link", "online");
    ASSERT_TRUE(p->flush(kLong));
    ASSERT_TRUE(live->wait_for("t/link", "online"));
    p->stop();
    EXPECT_TRUE(live->wait_for("t/link", "offline"));
    EXPECT_FALSE(p->connected());
}

TEST_F(MqttPublisherTest, ABrokerThatNeverAnswersIsLeftBehind) {
    test::TcpRelay relay(broker.port());
    relay.hang();
    auto p = publisher(to_port(relay.port()));
    p->retain("t/link", "online");
    ASSERT_TRUE(reports.wait_for("did not answer")) << reports.all();
    // Handing over values never waits for the network, and stopping does not hang.
    for (int i = 0; i < 100; ++i) p->retain("t/value", std::to_string(i));
    EXPECT_GE(relay.accepted(), 1u);
    p->stop();
    EXPECT_FALSE(p->connected());

    relay.restore();
    auto q = publisher(to_port(relay.port()));
    q->retain("t/value", "after");
    EXPECT_TRUE(live->wait_for("t/value", "after"));
}

TEST_F(MqttPublisherTest, AWrongPasswordIsRefusedAndSaid) {
    broker.kill();
    const std::string passwords = test::make_password_file(dir.path(), "panel", "right-one");
    ASSERT_FALSE(passwords.empty());
    test::MosquittoBroker guarded(dir.path(), test::MosquittoBroker::with_passwords(passwords));
    ASSERT_TRUE(guarded.start());
    MqttSubscriber watcher{MqttSubscriber::on_port(guarded.port(), "panel", "right-one")};
    ASSERT_TRUE(watcher.subscribed());

    MqttConnection wrong = to_port(guarded.port());
    wrong.user = "panel";
    wrong.password = "wrong-one";
    auto p = publisher(wrong);
    p->retain("t/state", "refused");
    ASSERT_TRUE(reports.wait_for("refused the connection")) << reports.all();
    EXPECT_FALSE(p->connected());
    p->stop();
    // Said once, however often it tried, and never with the password.
    std::size_t refusals = 0;
    for (const std::string& l : reports.lines()) {
        EXPECT_EQ(l.find("wrong-one"), std::string::npos) << l;
        if (l.find("refused") != std::string::npos) ++refusals;
    }
    EXPECT_EQ(refusals, 1u) << reports.all();
    EXPECT_TRUE(watcher.on("t/state").empty());

    MqttConnection right = wrong;
    right.password = "right-one";
    auto q = publisher(right);
    q->retain("t/state", "accepted");
    EXPECT_TRUE(watcher.wait_for("t/state", "accepted")) << reports.all();
}

TEST_F(MqttPublisherTest, TlsWithTheBrokersAuthorityAndNotWithAnother) {
    broker.kill();
    const test::TestCertificates good = test::make_certificates(dir.path(), "farm");
    const test::TestCertificates other = test::make_certificates(dir.path(), "stranger");
    ASSERT_TRUE(good.ok && other.ok);
    test::MosquittoBroker tls(
        dir.path(), test::MosquittoBroker::with_tls(good.ca_file, good.cert_file, good.key_file));
    ASSERT_TRUE(tls.start());
    MqttSubscriber watcher{MqttSubscriber::on_port(tls.port(), "", "", good.ca_file)};
    ASSERT_TRUE(watcher.subscribed());

    MqttConnection c = to_port(tls.port());
    c.tls = true;
    c.ca_file = other.ca_file;
    auto refused = publisher(c);
    refused->retain("t/state", "from a stranger");
    ASSERT_TRUE(reports.wait_for("certificate verify failed")) << reports.all();
    EXPECT_FALSE(refused->connected());
    refused->stop();

    c.ca_file = good.ca_file;
    auto p = publisher(c);
    p->retain("t/state", "over TLS");
    EXPECT_TRUE(watcher.wait_for("t/state", "over TLS")) << reports.all();
    EXPECT_TRUE(watcher.on("t/state").size() == 1);
}

}  // namespace
}  // namespace orvane
