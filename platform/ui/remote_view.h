#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRegion>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/screen_window.h"

namespace orvane {
class Registry;
}

namespace orvane::ui {

class PaintWatcher;

struct RemoteViewConfig {
    bool enabled = false;
    std::string password;               // VNC authentication; only its first 8 characters count
    std::string address = "127.0.0.1";  // an IPv4 or IPv6 address to listen on
    int port = 5900;
    bool allow_input = false;  // viewers may touch the screen; otherwise they only watch
};

// The remote view's values under `key` in the settings file:
//   ENABLED=hex:01      on (missing or hex:00: off)
//   PASSWORD=text       required
//   ADDRESS=127.0.0.1   where to listen
//   PORT=5900
//   ALLOW_INPUT=hex:01  viewers may touch (missing or hex:00: view only)
// A value that cannot be read keeps its default; `error` names it.
RemoteViewConfig load_remote_view_config(const Registry& registry, std::string_view key,
                                         std::string* error = nullptr);

// A running remote view, as the program holds it.
class RemoteViewSession {
public:
    virtual ~RemoteViewSession() = default;
    virtual int port() const = 0;
};

// The remote view the settings under `key` ask for, from its module, so the VNC library and
// its TLS are loaded only on a panel that offers it: null when it is off, or when it cannot
// start, which is then said in one line on stderr under the program's name.
std::unique_ptr<RemoteViewSession> remote_view_from_settings(RootSurface& root,
                                                             const Registry& registry,
                                                             std::string_view key,
                                                             const std::string& program);

// Serves the root surface to VNC viewers. The surface's paints feed it: after each repaint the
// part the paints covered is compared with what the viewers have, and what differs is handed to
// the server's own thread, which sends it to the viewers that asked for it. Nothing is copied
// while no viewer is connected, and nothing is sent while the surface stays the same. Create
// and destroy it on the GUI thread.
class RemoteView final : public RemoteViewSession {
public:
    // Listens as configured; null with one line in `error` when it cannot.
    static std::unique_ptr<RemoteView> start(RootSurface& root, const RemoteViewConfig& config,
                                             const std::string& program, std::string* error);
    ~RemoteView() override;
    RemoteView(const RemoteView&) = delete;
    RemoteView& operator=(const RemoteView&) = delete;

    int port() const override { return port_; }

private:
    RemoteView(RootSurface& root, const RemoteViewConfig& config, const std::string& program);

    // GUI thread: at most every kFrameInterval, compares the painted part of the surface with
    // what was handed over and hands over the change.
    void publish();
    void publish_now();
    void painted(QWidget& widget, const QRegion& region);
    // Server thread: moves the handed-over change into the served frame.
    void apply_published();
    void serve();
    void wake();
    void deliver_pointer(int button_mask, int x, int y);

    friend struct RemoteViewHooks;  // the server library's callbacks
    friend class PaintWatcher;

    RootSurface& root_;
    RemoteViewConfig config_;
    std::string program_;
    void* screen_ = nullptr;  // rfbScreenInfo, owned
    int port_ = 0;
    int wake_fd_ = -1;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> viewers_{0};
    QObject gui_;  // context of the calls posted to the GUI thread
    std::unique_ptr<QObject> paint_watcher_;
    std::vector<char*> passwords_;
    int buttons_ = 0;  // GUI thread: the pointer buttons a viewer holds down
    QElapsedTimer since_publish_;  // GUI thread
    bool publish_due_ = false;     // GUI thread: a publish waits for the interval to pass
    bool whole_due_ = true;        // GUI thread: the next publish compares the whole surface
    QRegion painted_;              // GUI thread: painted since the last publish
    QTimer whole_timer_;           // GUI thread: the whole surface compared after a paint

    std::vector<std::uint32_t> served_;  // server thread: the frame the viewers see

    // What changed since the server last took it, per tile of the surface: the box of the
    // changed pixels in each tile (empty: right < left). Small changes far apart stay small.
    static constexpr int kTile = 16;
    static constexpr int kTileColumns = (RootSurface::kWidth + kTile - 1) / kTile;
    static constexpr int kTileRows = (RootSurface::kHeight + kTile - 1) / kTile;
    struct Box {
        int left = 1 << 30;
        int right = -1;
        int top = 1 << 30;
        int bottom = -1;
        bool empty() const { return right < left; }
        void add(int l, int r, int t, int b) {
            left = std::min(left, l);
            right = std::max(right, r);
            top = std::min(top, t);
            bottom = std::max(bottom, b);
        }
    };

    std::mutex mutex_;                      // guards the two below
    std::vector<std::uint32_t> published_;  // the surface as last handed over
    std::vector<Box> changed_;              // kTileRows x kTileColumns
};

}  // namespace orvane::ui
