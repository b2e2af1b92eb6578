/*
 * Publishes MQTT messages from one background thread that owns the mosquitto client. Callers
 * change the shared values and events under a mutex, then signal an eventfd; the thread polls that
 * descriptor together with the broker's socket, hands due messages to the library and reads
 * acknowledgements through its callbacks. Retained values stay in a map and are marked for sending
 * again on each accepted connection, while events move from a queue to the in-flight table and
 * back to the queue if the connection drops. The state is held by shared pointers, so a thread
 * that outlasts stop() still has it.
 */
#include "platform/core/mqtt_publisher.h"

#include <mosquitto.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// At this level the broker acknowledges each message, which is what on_publish needs to clear the
// in-flight table.
constexpr int kQos = 1;
// Keep-alive and retries are looked after at least this often.
constexpr milliseconds kHousekeeping{1000};

// The newest state of one retained topic. A payload replaced while dirty is sent once, in its
// latest form. A last_sent of zero means not sent since the last accepted connection, so the
// minimum interval does not hold the value back.
struct Value {
    std::uint64_t order = 0;  // first handed over: values go out in the order they first came
    std::string payload;
    bool dirty = false;
    bool removal = false;  // an empty retained message: the broker forgets the topic
    SteadyClock::time_point last_sent{};
};

struct Event {
    std::string topic;
    std::string payload;
};

// A message on its way; events are kept until the broker acknowledges them.
struct InFlight {
    // Set for events only, because they have left the queue and this is their remaining copy. A
    // retained value is still in the values map.
    std::optional<Event> event;
};

// A copy taken under the lock, so that the library can be called without holding it.
struct Outgoing {
    std::uint64_t order = 0;
    std::string topic;
    std::string payload;
    bool retain = true;
};

// Rounded up so that poll does not return just before the deadline and spin: 0.4 ms becomes 1. A
// deadline already past gives 0, and one minute is the ceiling.
int wait_ms(SteadyClock::duration d) {
    const auto ms = std::chrono::ceil<milliseconds>(d).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, 60'000));
}

}  // namespace

struct MqttPublisherShared {
    MqttPublisherShared(MqttConnection c, MqttPublisher::Report r, MqttTiming t)
        : connection(std::move(c)), report(std::move(r)), timing(t) {
        // If this fails, wake_fd stays negative. poll ignores such a descriptor, so the thread
        // then notices new work when its current wait runs out.
        wake_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    }
    ~MqttPublisherShared() {
        if (wake_fd >= 0) ::close(wake_fd);
    }

    // Never blocks: the counter only saturates.
    void wake() const {
        const std::uint64_t one = 1;
        if (wake_fd >= 0 && ::write(wake_fd, &one, sizeof one) < 0) {
            // Already signalled; the thread will look at everything anyway.
        }
    }
    void drain_wake() const {
        std::uint64_t n = 0;
        if (wake_fd >= 0 && ::read(wake_fd, &n, sizeof n) < 0) {
            // Nothing was pending.
        }
    }
    // The caller holds the mutex, since all three containers are shared with the publisher's
    // thread.
    bool settled() const { return !any_dirty() && events.empty() && in_flight.empty(); }
    bool any_dirty() const {
        return std::any_of(values.begin(), values.end(),
                           [](const auto& kv) { return kv.second.dirty; });
    }
    void say(const std::string& line) const {
        if (report) report(line);
    }
    std::string where() const { return connection.host + ":" + std::to_string(connection.port); }

    // These three never change after construction and are therefore read without the lock.
    const MqttConnection connection;
    const MqttPublisher::Report report;
    const MqttTiming timing;
    int wake_fd = -1;

    std::mutex mutex;
    std::condition_variable changed;  // flush and stop wait on it
    std::map<std::string, Value, std::less<>> values;
    std::deque<Event> events;
    std::map<int, InFlight> in_flight;
    std::uint64_t next_order = 0;
    bool finished = false;

    // Atomic because the loop and the public getters read them without the mutex.
    std::atomic<bool> stopping{false};
    std::atomic<bool> connected{false};
    std::atomic<unsigned> connections{0};

    // The publisher's thread only.
    std::string last_problem;  // said once until the next success
    std::string last_library_error;
    // The broker's refusal code from on_connect; run clears it before each attempt and drops the
    // client when it is set.
    int refused = 0;
};

namespace {

using Shared = MqttPublisherShared;

// Repeated retries against the same dead broker give one line, not one per attempt. A different
// problem is reported, and a successful connection clears the memory.
void problem(Shared& s, const std::string& line) {
    if (line == s.last_problem) return;
    s.last_problem = line;
    s.say(line);
}

// Called from within mosquitto_loop_read on the publisher's thread. A refusal is only noted here;
// run tears the client down once the library call has returned, because a client must not be
// destroyed inside its own callback.
void on_connect(mosquitto*, void* obj, int rc) {
    auto& s = *static_cast<Shared*>(obj);
    if (rc != 0) {
        s.refused = rc;
        std::string why = mosquitto_connack_string(rc);
        if (!why.empty() && why.back() == '.') why.pop_back();
        problem(s, "mqtt: " + s.where() + " refused the connection: " + why);
        return;
    }
    {
        std::lock_guard lock(s.mutex);
        // The broker may have lost what it kept (a restart without persistence).
        for (auto& [topic, value] : s.values) {
            value.dirty = true;
            value.last_sent = {};
        }
    }
    // Set after the values are marked dirty. The other way round, flush could see a connection
    // with nothing left to send while the resend was still to come.
    s.connected = true;
    s.connections.fetch_add(1);
    s.last_problem.clear();
    s.say("mqtt: connected to " + s.where());
}

void on_publish(mosquitto*, void* obj, int mid) {
    auto& s = *static_cast<Shared*>(obj);
    std::lock_guard lock(s.mutex);
    // The id is the one mosquitto_publish gave out in send_due or goodbye. Waiters are woken to
    // test their condition again.
    s.in_flight.erase(mid);
    s.changed.notify_all();
}

void on_log(mosquitto*, void* obj, int level, const char* text) {
    // Kept because the return code for a TLS failure says little; reason() prefers this text.
    if (level & MOSQ_LOG_ERR) static_cast<Shared*>(obj)->last_library_error = text ? text : "";
}

// Why a call failed, in words, without a closing full stop.
std::string reason(Shared& s, int rc) {
    std::string text = rc == MOSQ_ERR_ERRNO ? std::strerror(errno)
                       : rc == MOSQ_ERR_TLS && !s.last_library_error.empty()
                           ? s.last_library_error
                           : mosquitto_strerror(rc);
    while (!text.empty() && (text.back() == '.' || text.back() == '\n')) text.pop_back();
    return text;
}

// Builds a client with its callbacks, login, will and TLS set, all before connecting, because the
// login and the will travel in the connection request. Returns null on failure; otherwise the
// caller must destroy the client.
mosquitto* make_client(Shared& s) {
    const MqttConnection& c = s.connection;
    // Without a client id the library makes one up, which it allows only for a clean session. The
    // shared state is passed along as the obj of each callback.
    mosquitto* m = mosquitto_new(c.client_id.empty() ? nullptr : c.client_id.c_str(), true, &s);
    if (!m) return nullptr;
    mosquitto_connect_callback_set(m, on_connect);
    mosquitto_publish_callback_set(m, on_publish);
    mosquitto_log_callback_set(m, on_log);
    int rc = MOSQ_ERR_SUCCESS;
    if (!c.user.empty())
        rc = mosquitto_username_pw_set(m, c.user.c_str(),
                                       c.password.empty() ? nullptr : c.password.c_str());
    if (rc == MOSQ_ERR_SUCCESS && !c.will_topic.empty())
        rc = mosquitto_will_set(m, c.will_topic.c_str(), static_cast<int>(c.will_payload.size()),
                                c.will_payload.data(), kQos, true);
    if (rc == MOSQ_ERR_SUCCESS && c.tls) {
        // Peer and host name are both checked; without a CA file the system's authorities count.
        rc = c.ca_file.empty()
                 ? mosquitto_tls_set(m, nullptr, "/etc/ssl/certs", nullptr, nullptr, nullptr)
                 : mosquitto_tls_set(m, c.ca_file.c_str(), nullptr, nullptr, nullptr, nullptr);
        if (rc == MOSQ_ERR_SUCCESS) rc = mosquitto_tls_opts_set(m, 1, nullptr, nullptr);
    }
    if (rc != MOSQ_ERR_SUCCESS) {
        problem(s, "mqtt: cannot set up the connection to " + s.where() + ": " +
                       (c.tls && !c.ca_file.empty() ? "cannot use the CA file " + c.ca_file
                                                    : std::string(mosquitto_strerror(rc))));
        mosquitto_destroy(m);
        return nullptr;
    }
    return m;
}

// Hands every due message to the library; returns when the next held-back value falls due.
std::optional<SteadyClock::time_point> send_due(Shared& s, mosquitto* m, bool& failed) {
    const auto now = SteadyClock::now();
    std::vector<Outgoing> out;
    std::vector<Event> events;
    std::optional<SteadyClock::time_point> next;
    {
        std::lock_guard lock(s.mutex);
        for (auto& [topic, value] : s.values) {
            if (!value.dirty) continue;
            // With an interval of 1000 ms, a value sent at 0 and changed at 300 is held until
            // 1000. Changes in between overwrite the payload, so just the last one goes out.
            const auto due = value.last_sent + s.timing.min_interval;
            if (value.last_sent != SteadyClock::time_point{} && due > now) {
                next = next ? std::min(*next, due) : due;
                continue;
            }
            value.dirty = false;
            value.last_sent = now;
            out.push_back({value.order, topic, value.payload, true});
        }
        // The map is sorted by topic, so the order of first hand-over has to be restored. Events
        // are appended after the sort and therefore follow the values of this round.
        std::sort(out.begin(), out.end(),
                  [](const Outgoing& a, const Outgoing& b) { return a.order < b.order; });
        events.assign(std::make_move_iterator(s.events.begin()),
                      std::make_move_iterator(s.events.end()));
        s.events.clear();
    }
    for (Event& e : events) out.push_back({0, std::move(e.topic), std::move(e.payload), false});

    for (std::size_t i = 0; i < out.size(); ++i) {
        const Outgoing& o = out[i];
        int mid = 0;
        const int rc =
            mosquitto_publish(m, &mid, o.topic.c_str(), static_cast<int>(o.payload.size()),
                              o.payload.data(), kQos, o.retain);
        std::lock_guard lock(s.mutex);
        if (rc == MOSQ_ERR_SUCCESS) {
            // Acknowledgements are read later on this thread, never during the call.
            InFlight f;
            if (!o.retain) f.event = Event{o.topic, o.payload};
            s.in_flight.emplace(mid, std::move(f));
            continue;
        }
        // The connection is gone: values go out again after the reconnect, events wait.
        failed = true;
        // Runs backwards because each event is pushed to the front. If messages 3 and 4 are unsent
        // events, 4 is pushed first and then 3, so 3 is again the first to go.
        for (std::size_t j = out.size(); j-- > i;)
            if (!out[j].retain) s.events.push_front({out[j].topic, out[j].payload});
        break;
    }
    return next;
}

// Also accepts a null client, as after a failed setup. Destroying the client comes first, so no
// callback can touch the in-flight table while it is being emptied.
void drop_connection(Shared& s, mosquitto*& m) {
    if (m) mosquitto_destroy(m);
    m = nullptr;
    s.connected = false;
    std::lock_guard lock(s.mutex);
    // Unacknowledged events are sent again; values all go out after the next connect anyway.
    std::vector<Event> again;
    for (auto& [mid, f] : s.in_flight)
        if (f.event) again.push_back(std::move(*f.event));
    s.in_flight.clear();
    // Unacknowledged events go ahead of the waiting ones, then the oldest are dropped down to the
    // limit: 10 returned and 60 waiting make 70, so the first 6 are lost.
    s.events.insert(s.events.begin(), again.begin(), again.end());
    while (s.events.size() > MqttPublisher::kEventQueue) s.events.pop_front();
    s.changed.notify_all();
}

// Publishes the will payload and a clean goodbye, within the stop bound. The broker's
// acknowledgement is read first: closing with it unread would reset the connection instead.
void goodbye(Shared& s, mosquitto* m) {
    const MqttConnection& c = s.connection;
    // Both loops below share this deadline. Half the bound, 1000 ms of the default 2000, leaves
    // the thread time to finish while stop() is still waiting.
    const auto until = SteadyClock::now() + s.timing.stop_bound / 2;
    int mid = 0;
    if (!c.will_topic.empty() &&
        mosquitto_publish(m, &mid, c.will_topic.c_str(), static_cast<int>(c.will_payload.size()),
                          c.will_payload.data(), kQos, true) == MOSQ_ERR_SUCCESS) {
        {
            std::lock_guard lock(s.mutex);
            // Registered by hand, as in send_due, so that on_publish can remove it and the test
            // below can see the acknowledgement.
            s.in_flight.emplace(mid, InFlight{});
        }
        const auto acknowledged = [&] {
            std::lock_guard lock(s.mutex);
            return s.in_flight.count(mid) == 0;
        };
        while (!acknowledged() && SteadyClock::now() < until) {
            pollfd p{mosquitto_socket(m), POLLIN, 0};
            if (mosquitto_want_write(m)) p.events = static_cast<short>(POLLIN | POLLOUT);
            // Slices of 50 ms let the loop look at the deadline again even when the broker stays
            // silent.
            if (p.fd < 0 || ::poll(&p, 1, 50) < 0) break;
            int rc = MOSQ_ERR_SUCCESS;
            if (p.revents & (POLLIN | POLLERR | POLLHUP)) rc = mosquitto_loop_read(m, 1);
            if (rc == MOSQ_ERR_SUCCESS && mosquitto_want_write(m)) rc = mosquitto_loop_write(m, 1);
            if (rc != MOSQ_ERR_SUCCESS) return;
        }
    }
    // After a proper disconnect the broker discards the will, which is why its payload was
    // published above. The request may still be buffered, so the loop below writes it out.
    mosquitto_disconnect(m);
    while (mosquitto_want_write(m) && SteadyClock::now() < until) {
        pollfd p{mosquitto_socket(m), POLLOUT, 0};
        if (p.fd < 0 || ::poll(&p, 1, 50) < 0) break;
        if (mosquitto_loop_write(m, 1) != MOSQ_ERR_SUCCESS) break;
    }
}

// The value of a topic, made on first use; the caller holds the lock.
Value& entry(Shared& s, std::string_view topic) {
    auto it = s.values.find(topic);
    if (it == s.values.end()) {
        it = s.values.emplace(std::string(topic), Value{}).first;
        // Given once and kept through later changes and removals, so a resend after a reconnect
        // follows the same order.
        it->second.order = s.next_order++;
    }
    return it->second;
}

// The thread's loop: connect with back-off, send what is due, wait, then let the library read,
// write and do its upkeep. Any failure drops the client and starts over. Only stopping ends the
// loop, and setting finished is its last act on the shared state.
void run(Shared& s) {
    // Named for top -H and the benchmarks.
    pthread_setname_np(pthread_self(), "mqtt-publisher");
    // A broker that hangs up mid-write must not end the program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    mosquitto* m = nullptr;
    milliseconds backoff = s.timing.first_retry;
    auto next_attempt = SteadyClock::now();
    SteadyClock::time_point connack_deadline{};

    while (!s.stopping) {
        if (!m) {
            const auto now = SteadyClock::now();
            if (now < next_attempt) {
                // Waiting on the wake descriptor instead of sleeping lets stop() cut the back-off
                // short. After a wake for new values the loop comes back here and waits for the
                // remaining time.
                pollfd p{s.wake_fd, POLLIN, 0};
                ::poll(&p, 1, wait_ms(next_attempt - now));
                s.drain_wake();
                continue;
            }
            s.refused = 0;
            m = make_client(s);
            // A client that could not be set up takes the same path as a failed connect, so it is
            // retried with the same back-off.
            int rc = m ? mosquitto_connect(m, s.connection.host.c_str(), s.connection.port,
                                           s.timing.keepalive_seconds)
                       : MOSQ_ERR_INVAL;
            if (rc != MOSQ_ERR_SUCCESS) {
                if (m) problem(s, "mqtt: cannot connect to " + s.where() + ": " + reason(s, rc));
                drop_connection(s, m);
                next_attempt = SteadyClock::now() + backoff;
                // With the default timing the waits are 1, 2, 4, 8, 16 and then 30 seconds.
                backoff = std::min(backoff * 2, s.timing.max_retry);
                continue;
            }
            // The call above only got the request under way. The broker accepts it later through
            // on_connect, and this limits the wait for that.
            connack_deadline = SteadyClock::now() + s.timing.connack_timeout;
        }

        bool failed = false;
        std::optional<SteadyClock::time_point> next_due;
        if (s.connected) next_due = send_due(s, m, failed);

        const auto now = SteadyClock::now();
        // The earliest of three deadlines ends the wait: housekeeping, the next held-back value
        // and, before acceptance, the broker's answer.
        auto until = now + kHousekeeping;
        if (next_due) until = std::min(until, *next_due);
        if (!s.connected) until = std::min(until, connack_deadline);
        pollfd p[2] = {{mosquitto_socket(m), static_cast<short>(POLLIN), 0},
                       {s.wake_fd, POLLIN, 0}};
        if (mosquitto_want_write(m)) p[0].events = static_cast<short>(POLLIN | POLLOUT);
        if (!failed && ::poll(p, 2, wait_ms(until - now)) < 0 && errno != EINTR) failed = true;
        // Drained before the next send_due. Callers store first and signal second, so a hand-over
        // is either seen in that pass or leaves a new signal for the next poll.
        if (p[1].revents) s.drain_wake();

        int rc = MOSQ_ERR_SUCCESS;
        if (!failed && (p[0].revents & (POLLIN | POLLERR | POLLHUP)))
            rc = mosquitto_loop_read(m, 1);
        if (!failed && rc == MOSQ_ERR_SUCCESS && mosquitto_want_write(m))
            rc = mosquitto_loop_write(m, 1);
        if (!failed && rc == MOSQ_ERR_SUCCESS) rc = mosquitto_loop_misc(m);
        if (!failed && rc == MOSQ_ERR_SUCCESS && !s.connected &&
            SteadyClock::now() >= connack_deadline) {
            problem(s, "mqtt: " + s.where() + " did not answer the connection request");
            failed = true;
        }
        if (failed || rc != MOSQ_ERR_SUCCESS || s.refused) {
            if (s.connected)
                s.say("mqtt: lost the connection to " + s.where() + ": " +
                      (rc != MOSQ_ERR_SUCCESS ? reason(s, rc) : std::string("write failed")) +
                      "; reconnecting");
            else if (!s.refused && rc != MOSQ_ERR_SUCCESS)
                problem(s, "mqtt: cannot connect to " + s.where() + ": " + reason(s, rc));
            // Remembered here because drop_connection clears the flag. After a working connection
            // the first retry comes after first_retry, not after a delay grown by earlier
            // failures.
            const bool was_connected = s.connected;
            drop_connection(s, m);
            if (was_connected) backoff = s.timing.first_retry;
            next_attempt = SteadyClock::now() + backoff;
            backoff = std::min(backoff * 2, s.timing.max_retry);
            continue;
        }
        if (s.connected) backoff = s.timing.first_retry;
    }

    // The broker gets a goodbye only if it had accepted the connection.
    if (m && s.connected) goodbye(s, m);
    if (m) mosquitto_destroy(m);
    s.connected = false;
    std::lock_guard lock(s.mutex);
    s.finished = true;
    s.changed.notify_all();
}

}  // namespace

MqttPublisher::MqttPublisher(MqttConnection connection, Report report, MqttTiming timing)
    : shared_(
          std::make_shared<MqttPublisherShared>(std::move(connection), std::move(report), timing)) {
    static std::once_flag library;
    std::call_once(library, [] { mosquitto_lib_init(); });
    // The thread holds its own reference to the shared state and none to this object, so it can
    // outlive the publisher if stop() has to detach it.
    thread_ = std::thread([shared = shared_] { run(*shared); });
}

MqttPublisher::~MqttPublisher() {
    stop();
}

// Replaces the topic's value and leaves the interval to send_due. The last_sent test lets a first
// empty payload through, which would otherwise equal the new entry's empty string.
void MqttPublisher::retain(std::string_view topic, std::string_view payload) {
    {
        std::lock_guard lock(shared_->mutex);
        Value& v = entry(*shared_, topic);
        // Unchanged: already on its way or sent.
        if (!v.removal && v.payload == payload &&
            (v.dirty || v.last_sent != SteadyClock::time_point{}))
            return;
        v.payload = payload;
        v.removal = false;
        v.dirty = true;
    }
    shared_->wake();
}

// The entry is kept and marked as a removal, so that the empty message is repeated after a
// reconnect. A topic not seen before gets an entry too.
void MqttPublisher::remove(std::string_view topic) {
    {
        std::lock_guard lock(shared_->mutex);
        Value& v = entry(*shared_, topic);
        if (v.removal) return;
        v.payload.clear();
        v.removal = true;
        v.dirty = true;
    }
    shared_->wake();
}

// Events are queued one by one and not merged by topic. When the queue is full the oldest gives
// way, so the newest 64 remain.
void MqttPublisher::event(std::string_view topic, std::string_view payload) {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->events.push_back({std::string(topic), std::string(payload)});
        while (shared_->events.size() > kEventQueue) shared_->events.pop_front();
    }
    shared_->wake();
}

void MqttPublisher::stop() {
    // Makes a second call harmless, including the one from the destructor after an explicit
    // stop().
    if (!thread_.joinable()) return;
    shared_->stopping = true;
    shared_->wake();
    bool finished = false;
    {
        std::unique_lock lock(shared_->mutex);
        finished = shared_->changed.wait_for(lock, shared_->timing.stop_bound,
                                             [this] { return shared_->finished; });
    }
    // A connect that hangs on an unreachable network keeps its thread; the shared state stays
    // alive with it.
    if (finished)
        thread_.join();
    else
        thread_.detach();
}

// The connection is part of the condition because a drop empties the in-flight table while the
// lost values are marked dirty only by the next on_connect. In between, the tables alone would
// look settled.
bool MqttPublisher::flush(std::chrono::milliseconds bound) {
    shared_->wake();
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, bound,
                                     [this] { return shared_->connected && shared_->settled(); });
}

bool MqttPublisher::connected() const {
    return shared_->connected;
}

unsigned MqttPublisher::connections() const {
    return shared_->connections;
}

}  // namespace orvane
