/*
 * Accepts TCP connections on a loopback port and copies bytes between each client and its own
 * connection to the target port. One worker thread rebuilds its descriptor set in each round,
 * polls it, then accepts or forwards. Mode changes come from other threads: they close descriptors
 * under the shared mutex, then write to an eventfd so that the worker drops its old set.
 */
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/testing/mosquitto_broker.h"

namespace orvane::test {

// A loopback TCP relay in front of a broker, so a test can take the network away from one
// client while the others stay connected: `cut` drops every connection and refuses new ones,
// `hang` takes connections but never passes a byte on (a broker that does not answer),
// `restore` relays again.
class TcpRelay {
public:
    // The port is chosen once and kept, so clients find the relay at the same address after cut
    // and restore. The thread starts last, when the eventfd and the listener it polls exist.
    explicit TcpRelay(int target_port) : target_(target_port), port_(free_loopback_port()) {
        wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        listen_now();
        thread_ = std::thread([this] { run(); });
    }
    ~TcpRelay() {
        // Set before the poke: the other way round the worker could use up the wake, see stop_
        // still false and wait out another poll of up to 1000 ms.
        stop_ = true;
        poke();
        thread_.join();
        std::lock_guard lock(mutex_);
        close_all();
        if (listener_ >= 0) ::close(listener_);
        ::close(wake_);
    }
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    int port() const { return port_; }

    void cut() { set_mode(Mode::cut); }
    void hang() { set_mode(Mode::hang); }
    void restore() { set_mode(Mode::relay); }

    // Connections accepted so far.
    unsigned accepted() const { return accepted_; }

private:
    enum class Mode { relay, cut, hang };
    struct Pair {
        int client = -1;
        int server = -1;  // -1 while hanging
    };

    // Each mode change drops the open pairs, hang and restore included: a pair made while hanging
    // has no server side, and a relayed one would go on passing bytes. Closing the listener is
    // what makes new connections fail during a cut.
    void set_mode(Mode m) {
        {
            std::lock_guard lock(mutex_);
            mode_ = m;
            close_all();
            if (m == Mode::cut) {
                if (listener_ >= 0) ::close(listener_);
                listener_ = -1;
            } else if (listener_ < 0) {
                listen_now();
            }
        }
        poke();
    }

    void listen_now() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Lets restore bind the same port while connections from before the cut are still in
        // TIME_WAIT.
        const int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port_));
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener_, 16) != 0) {
            ::close(listener_);
            listener_ = -1;
        }
    }

    int connect_target() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(target_));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void close_all() {
        for (Pair& p : pairs_) {
            if (p.client >= 0) ::close(p.client);
            if (p.server >= 0) ::close(p.server);
        }
        pairs_.clear();
    }

    void poke() {
        const std::uint64_t one = 1;
        if (::write(wake_, &one, sizeof one) < 0) {
        }
    }

    void run() {
        while (!stop_) {
            std::vector<pollfd> fds{{wake_, POLLIN, 0}};
            {
                // The lock covers building the set but not the poll, so set_mode does not have to
                // wait out the timeout.
                std::lock_guard lock(mutex_);
                if (listener_ >= 0) fds.push_back({listener_, POLLIN, 0});
                for (const Pair& p : pairs_) {
                    fds.push_back({p.client, POLLIN, 0});
                    if (p.server >= 0) fds.push_back({p.server, POLLIN, 0});
                }
            }
            if (::poll(fds.data(), fds.size(), 1000) <= 0) continue;
            std::lock_guard lock(mutex_);
            if (fds[0].revents) {
                std::uint64_t n;
                if (::read(wake_, &n, sizeof n) < 0) {
                }
                continue;  // the sets may have changed
            }
            for (const pollfd& f : fds) {
                if (!f.revents) continue;
                if (f.fd == listener_) {
                    const int c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                    if (c < 0) continue;
                    ++accepted_;
                    const int s = mode_ == Mode::relay ? connect_target() : -1;
                    // When the target cannot be reached, the client sees its connection open and
                    // then close, yet accepted_ has counted it.
                    if (mode_ == Mode::relay && s < 0) {
                        ::close(c);
                        continue;
                    }
                    pairs_.push_back({c, s});
                    continue;
                }
                // forward ignores a descriptor whose pair was ended earlier in this round, as when
                // both sides close at once.
                forward(f.fd);
            }
        }
    }

    // Passes what arrived on `from` to its partner; an end on either side ends both.
    void forward(int from) {
        for (std::size_t i = 0; i < pairs_.size(); ++i) {
            Pair& p = pairs_[i];
            if (p.client != from && p.server != from) continue;
            char buf[4096];
            // Bytes beyond the buffer wait for a later round: 10000 waiting bytes can go as 4096,
            // 4096 and 1808. Zero means the peer closed, a negative result an error; both end the
            // pair.
            const ssize_t n = ::read(from, buf, sizeof buf);
            const int to = from == p.client ? p.server : p.client;
            bool ok = n > 0;
            // While hanging, to is -1, so the bytes are dropped and the pair stays open.
            // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
            // could end the test process.
            if (ok && to >= 0) ok = ::send(to, buf, static_cast<std::size_t>(n), MSG_NOSIGNAL) == n;
            if (!ok) {
                ::close(p.client);
                if (p.server >= 0) ::close(p.server);
                pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
    }

    const int target_;
    const int port_;
    int wake_ = -1;
    std::mutex mutex_;
    int listener_ = -1;
    Mode mode_ = Mode::relay;
    std::vector<Pair> pairs_;
    std::atomic<unsigned> accepted_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace orvane::test
