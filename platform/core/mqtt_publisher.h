#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace orvane {

struct MqttPublisherShared;

// Where published messages go: the MQTT publisher on the panel, a recording sink in tests.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // A value the broker keeps for late subscribers (retained); only the newest per topic counts.
    // An empty payload takes the topic off the broker, as remove() does.
    virtual void retain(std::string_view topic, std::string_view payload) = 0;
    // Takes a retained value off the broker.
    virtual void remove(std::string_view topic) = 0;
    // A message delivered once and not kept (an event).
    virtual void event(std::string_view topic, std::string_view payload) = 0;
};

struct MqttConnection {
    std::string host;
    int port = 1883;
    bool tls = false;
    std::string ca_file;  // with tls: the certificate authority; empty for the system's own
    std::string user;
    std::string password;  // held in memory only, never reported
    std::string client_id;
    // Retained; the broker publishes it when the connection dies, stop() publishes it itself.
    std::string will_topic;
    std::string will_payload;
};

struct MqttTiming {
    std::chrono::milliseconds min_interval{1000};  // per topic
    std::chrono::milliseconds first_retry{1000};   // back-off doubles up to max_retry
    std::chrono::milliseconds max_retry{30000};
    std::chrono::milliseconds connack_timeout{10000};
    std::chrono::milliseconds stop_bound{2000};  // how long stop() waits for a goodbye
    int keepalive_seconds = 30;
};

// A connection to an MQTT broker that publishes what it is handed (MqttPublisher).
class MqttClient : public MessageSink {
public:
    // `report` gets one line per change of the connection's state (from the publisher's thread).
    using Report = std::function<void(const std::string& line)>;

    // Publishes the will payload, says goodbye and ends the thread, waiting at most the stop
    // bound (a broker that hangs is left behind).
    virtual void stop() = 0;
    // Waits until everything handed over has been acknowledged by the broker; false when the
    // bound passes first.
    virtual bool flush(std::chrono::milliseconds bound) = 0;

    virtual bool connected() const = 0;
    // Connections the broker accepted since start.
    virtual unsigned connections() const = 0;
};

// The publisher, from its module: the MQTT library and TLS are loaded only by a program that
// publishes. Null with one line in `error` when the module cannot be loaded.
std::unique_ptr<MqttClient> load_mqtt_publisher(MqttConnection connection, MqttClient::Report report,
                                                std::string* error, MqttTiming timing = {});

// Publishes to an MQTT broker from a thread of its own. Callers hand over values and never wait
// for the network: while the broker is away only the newest value per topic is kept, and every
// retained value goes out again after each reconnect. Events wait in a short queue.
class MqttPublisher final : public MqttClient {
public:
    MqttPublisher(MqttConnection connection, Report report, MqttTiming timing = {});
    ~MqttPublisher() override;
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    void retain(std::string_view topic, std::string_view payload) override;
    void remove(std::string_view topic) override;
    void event(std::string_view topic, std::string_view payload) override;

    void stop() override;
    bool flush(std::chrono::milliseconds bound) override;
    bool connected() const override;
    unsigned connections() const override;

    static constexpr std::size_t kEventQueue = 64;

private:
    std::shared_ptr<MqttPublisherShared> shared_;
    std::thread thread_;
};

}  // namespace orvane
