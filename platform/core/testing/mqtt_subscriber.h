/*
 * Records what an MQTT broker delivers, so that a test can wait for a message or look back through
 * those that came. The constructor starts libmosquitto's network thread, whose callbacks
 * subscribe, count the grants and store messages; the test's thread reads the same list and
 * counter under one mutex, and a condition variable wakes its waits. Connecting happens in the
 * background, so a test calls subscribed() before publishing anything it must not miss.
 */
#pragma once

#include <mosquitto.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orvane::test {

// One message as a subscriber saw it.
struct Received {
    std::string topic;
    std::string payload;
    // True for a message the broker had stored and sent on subscribing, false for one passed on
    // live.
    bool retained = false;
    std::chrono::steady_clock::time_point at;
};

// A client that subscribes to everything on a broker and keeps what arrives, for tests to look
// at. It reconnects by itself and subscribes again each time.
class MqttSubscriber {
public:
    struct Settings {
        int port = 0;
        std::string user;
        std::string password;
        std::string ca_file;  // TLS when set
        // Matches every topic except those that begin with "$", such as the broker's own status
        // topics.
        std::string filter = "#";
    };
    static Settings on_port(int port, std::string user = {}, std::string password = {},
                            std::string ca_file = {}) {
        Settings s;
        s.port = port;
        s.user = std::move(user);
        s.password = std::move(password);
        s.ca_file = std::move(ca_file);
        return s;
    }
    explicit MqttSubscriber(int port) : MqttSubscriber(on_port(port)) {}

    explicit MqttSubscriber(Settings settings) : settings_(std::move(settings)) {
        mosquitto_lib_init();
        // With no client id given, the library makes one up, which requires the clean session
        // asked for here. `this` comes back to the callbacks as `self`, so the object must stay at
        // its address.
        m_ = mosquitto_new(nullptr, true, this);
        if (!settings_.user.empty())
            mosquitto_username_pw_set(m_, settings_.user.c_str(), settings_.password.c_str());
        if (!settings_.ca_file.empty())
            mosquitto_tls_set(m_, settings_.ca_file.c_str(), nullptr, nullptr, nullptr, nullptr);
        // The callbacks are set before the network thread starts, so no event is missed. A clean
        // session loses its subscriptions with the connection, hence the subscribe on each
        // successful connect.
        mosquitto_connect_callback_set(m_, [](mosquitto* m, void* self, int rc) {
            auto& s = *static_cast<MqttSubscriber*>(self);
            if (rc == 0) mosquitto_subscribe(m, nullptr, s.settings_.filter.c_str(), 1);
        });
        mosquitto_subscribe_callback_set(m_, [](mosquitto*, void* self, int, int, const int*) {
            auto& s = *static_cast<MqttSubscriber*>(self);
            std::lock_guard lock(s.mutex_);
            ++s.subscriptions_;
            s.cv_.notify_all();
        });
        mosquitto_message_callback_set(
            m_, [](mosquitto*, void* self, const mosquitto_message* msg) {
                auto& s = *static_cast<MqttSubscriber*>(self);
                // The library frees the message after the callback, so it is copied; the payload
                // has a length and no terminating zero.
                Received r{msg->topic,
                           std::string(static_cast<const char*>(msg->payload),
                                       static_cast<std::size_t>(msg->payloadlen)),
                           msg->retain, std::chrono::steady_clock::now()};
                std::lock_guard lock(s.mutex_);
                s.messages_.push_back(std::move(r));
                s.cv_.notify_all();
            });
        // Retries after 1 second, then every 2, so a restarted broker is found again quickly.
        mosquitto_reconnect_delay_set(m_, 1, 2, false);
        // Returns without waiting for the connection; the loop thread makes it and retries if the
        // broker is not up yet.
        mosquitto_connect_async(m_, "127.0.0.1", settings_.port, 30);
        mosquitto_loop_start(m_);
    }
    // The thread has to end before the client is destroyed and before the members its callbacks
    // use go away.
    ~MqttSubscriber() {
        mosquitto_disconnect(m_);
        mosquitto_loop_stop(m_, true);
        mosquitto_destroy(m_);
    }
    MqttSubscriber(const MqttSubscriber&) = delete;
    MqttSubscriber& operator=(const MqttSubscriber&) = delete;

    // Waits until its subscription has been granted `n` times in all (once per connection).
    bool subscribed(unsigned n = 1, std::chrono::milliseconds bound = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex_);
        // The count is never reset: after one reconnect, wait for n = 2, as 1 is already met.
        return cv_.wait_for(lock, bound, [&] { return subscriptions_ >= n; });
    }

    // Waits until a message satisfying `match` has arrived; returns it.
    std::optional<Received> wait_for(const std::function<bool(const Received&)>& match,
                                     std::chrono::milliseconds bound = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex_);
        std::optional<Received> found;
        // Looks through everything kept, including messages from before the call, and takes the
        // oldest match. `match` runs with the mutex held, so it must not call this object's
        // locking methods, such as latest().
        cv_.wait_for(lock, bound, [&] {
            for (const Received& r : messages_)
                if (match(r)) {
                    found = r;
                    return true;
                }
            return false;
        });
        return found;
    }
    std::optional<Received> wait_for(const std::string& topic, const std::string& payload,
                                     std::chrono::milliseconds bound = std::chrono::seconds(30)) {
        return wait_for([&](const Received& r) { return r.topic == topic && r.payload == payload; },
                        bound);
    }

    // Publishes through its own connection. Sent after the subscription was granted, a message
    // arrives behind every retained message the broker had for it: a marker.
    bool publish(const std::string& topic, const std::string& payload) {
        // Success means that the library accepted the message, not that the broker has it. It goes
        // out with QoS 1 and is not retained.
        return mosquitto_publish(m_, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                                 payload.data(), 1, false) == MOSQ_ERR_SUCCESS;
    }

    // The newest payload on a topic, if any arrived.
    std::optional<std::string> latest(const std::string& topic) const {
        std::lock_guard lock(mutex_);
        for (auto it = messages_.rbegin(); it != messages_.rend(); ++it)
            if (it->topic == topic) return it->payload;
        return std::nullopt;
    }

    // Returns a copy, so the caller can go through it while new messages arrive.
    std::vector<Received> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::vector<Received> on(const std::string& topic) const {
        std::vector<Received> out;
        for (const Received& r : messages())
            if (r.topic == topic) out.push_back(r);
        return out;
    }
    void forget() {
        // Clears the messages but not the subscription count, so subscribed() still counts from
        // the start.
        std::lock_guard lock(mutex_);
        messages_.clear();
    }

private:
    Settings settings_;
    mosquitto* m_ = nullptr;
    // Guards messages_ and subscriptions_; mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Received> messages_;
    unsigned subscriptions_ = 0;
};

}  // namespace orvane::test
