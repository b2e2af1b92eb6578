#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/testing/child_process.h"

namespace orvane::test {

// A free TCP port on the loopback address, as the system hands one out.
inline int free_loopback_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

inline bool accepts_connections(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

// A Mosquitto broker of the test's own on a free loopback port, configured in `folder`, without
// persistence: a restart forgets every retained message, as a broker without a disk would.
class MosquittoBroker {
public:
    struct Settings {
        std::string password_file;  // when set, only its users get in
        std::string ca_file;        // with cert_file and key_file: the listener speaks TLS
        std::string cert_file;
        std::string key_file;
    };
    static Settings with_passwords(std::string file) {
        Settings s;
        s.password_file = std::move(file);
        return s;
    }
    static Settings with_tls(std::string ca, std::string cert, std::string key) {
        Settings s;
        s.ca_file = std::move(ca);
        s.cert_file = std::move(cert);
        s.key_file = std::move(key);
        return s;
    }

    MosquittoBroker(std::filesystem::path folder, Settings settings = {})
        : folder_(std::move(folder)), settings_(std::move(settings)), port_(free_loopback_port()) {}

    int port() const { return port_; }

    // Starts it and waits until it takes connections; false when it does not come up.
    bool start() {
        const std::filesystem::path conf = folder_ / "mosquitto.conf";
        {
            std::ofstream c(conf);
            c << "listener " << port_ << " 127.0.0.1\n";
            c << "persistence false\n";
            // Started by root it would switch to a user that cannot read the test's folder.
            if (const passwd* pw = ::getpwuid(::geteuid())) c << "user " << pw->pw_name << "\n";
            if (settings_.password_file.empty()) {
                c << "allow_anonymous true\n";
            } else {
                c << "allow_anonymous false\npassword_file " << settings_.password_file << "\n";
            }
            if (!settings_.cert_file.empty()) {
                c << "cafile " << settings_.ca_file << "\ncertfile " << settings_.cert_file
                  << "\nkeyfile " << settings_.key_file << "\n";
            }
        }
        process_ = std::make_unique<ChildProcess>(MOSQUITTO_PATH,
                                                  std::vector<std::string>{"-c", conf.string()});
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            if (!process_->running()) return false;
            if (accepts_connections(port_)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Ends it at once, as a crash or a power cut would; retained messages are gone with it.
    void kill() { process_.reset(); }

    bool running() const { return process_ != nullptr; }

private:
    std::filesystem::path folder_;
    Settings settings_;
    int port_ = 0;
    std::unique_ptr<ChildProcess> process_;
};

}  // namespace orvane::test
