#pragma once

#include <netinet/in.h>
#include <rfb/rfbclient.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QImage>
#include <QRect>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvane::ui::test {

// A free TCP port on the loopback address, for a server a test starts.
inline int free_port() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
        port = ntohs(a.sin_port);
    }
    ::close(s);
    return port;
}

// A VNC viewer made with the standard client library, reading on its own thread: it keeps the
// frame it has been sent and asks for every change, as a viewer in the office would.
class VncTestClient {
public:
    VncTestClient() {
        rfbClientLog = quiet;
        rfbClientErr = quiet;
    }
    ~VncTestClient() { disconnect(); }
    VncTestClient(const VncTestClient&) = delete;
    VncTestClient& operator=(const VncTestClient&) = delete;

    // Connects and authenticates; false when the server refuses (the client is then gone).
    bool connect(int port, const std::string& password, const std::string& host = "127.0.0.1") {
        password_ = password;
        client_ = rfbGetClient(8, 3, 4);  // 32-bit pixels, bytes R, G, B, unused
        client_->appData.enableJPEG = FALSE;  // lossless, so frames compare pixel for pixel
        rfbClientSetClientData(client_, tag(), this);
        client_->GetPassword = [](rfbClient* c) -> char* {
            // The library gives up on an empty password without freeing it.
            const std::string& wanted = self(c).password_;
            return wanted.empty() ? nullptr : ::strdup(wanted.c_str());
        };
        client_->GotFrameBufferUpdate = [](rfbClient* c, int x, int y, int w, int h) {
            VncTestClient& me = self(c);
            std::lock_guard lock(me.mutex_);
            me.rects_.emplace_back(x, y, w, h);
        };
        client_->FinishedFrameBufferUpdate = [](rfbClient* c) {
            VncTestClient& me = self(c);
            {
                std::lock_guard lock(me.mutex_);
                me.frame_ = QImage(c->frameBuffer, c->width, c->height, QImage::Format_RGBX8888)
                                .convertToFormat(QImage::Format_RGB32);
                ++me.updates_;
            }
            me.changed_.notify_all();
        };
        std::free(client_->serverHost);  // the library's own empty default
        client_->serverHost = ::strdup(host.c_str());
        client_->serverPort = port;
        if (!rfbInitClient(client_, nullptr, nullptr)) {
            client_ = nullptr;  // the library has freed it
            return false;
        }
        reader_ = std::thread([this] { read(); });
        return true;
    }

    void disconnect() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (client_) {
            std::free(client_->frameBuffer);
            client_->frameBuffer = nullptr;
            rfbClientCleanup(client_);
            client_ = nullptr;
        }
    }

    // True once the server has closed the connection.
    bool closed() const { return closed_; }
    int updates() const {
        std::lock_guard lock(mutex_);
        return updates_;
    }
    QImage frame() const {
        std::lock_guard lock(mutex_);
        return frame_;
    }
    // The rectangles of every update since the last call.
    std::vector<QRect> take_rects() {
        std::lock_guard lock(mutex_);
        return std::exchange(rects_, {});
    }

    // Waits until `done` holds for the frame received so far, or the bound passes.
    bool wait_for(const std::function<bool(const QImage&)>& done,
                  std::chrono::milliseconds bound = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [&] { return !frame_.isNull() && done(frame_); });
    }
    bool wait_for_updates(int count, std::chrono::milliseconds bound = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [&] { return updates_ >= count; });
    }

    // Sends a touch (press and release) at a point.
    void tap(int x, int y) {
        std::lock_guard lock(send_mutex_);
        SendPointerEvent(client_, x, y, 1);
        SendPointerEvent(client_, x, y, 0);
    }

    // Asks for the whole frame and waits for it: everything sent before has been handled by
    // the server by the time it answers.
    bool round_trip(std::chrono::milliseconds bound = std::chrono::seconds(30)) {
        const int before = updates();
        {
            std::lock_guard lock(send_mutex_);
            SendFramebufferUpdateRequest(client_, 0, 0, client_->width, client_->height, FALSE);
        }
        return wait_for_updates(before + 1, bound);
    }

private:
    static void quiet(const char*, ...) {}
    static void* tag() {
        static int t;
        return &t;
    }
    static VncTestClient& self(rfbClient* c) {
        return *static_cast<VncTestClient*>(rfbClientGetClientData(c, tag()));
    }

    void read() {
        while (!stop_) {
            const int n = WaitForMessage(client_, 50'000);
            if (n < 0) break;
            if (n == 0) continue;
            std::lock_guard lock(send_mutex_);  // the library answers on the same socket
            if (!HandleRFBServerMessage(client_)) break;
        }
        closed_ = true;
        changed_.notify_all();
    }

    std::string password_;
    rfbClient* client_ = nullptr;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> closed_{false};
    mutable std::mutex mutex_;
    std::mutex send_mutex_;
    std::condition_variable changed_;
    QImage frame_;
    int updates_ = 0;
    std::vector<QRect> rects_;
};

}  // namespace orvane::ui::test
