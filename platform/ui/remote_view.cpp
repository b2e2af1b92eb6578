/*
 * Shares the root surface with VNC viewers across two threads. On the GUI thread an event filter
 * gathers painted regions, and after a repaint the changed pixels go into published_ and changed_
 * under mutex_; an eventfd then wakes the server thread. That thread copies the changes into
 * served_, the library's frame buffer, and runs the library, so served_ needs no lock. Touches
 * travel the other way, as calls queued to the GUI thread. Feeds are connected last in start() and
 * cut first in the destructor.
 */
#include "platform/ui/remote_view.h"

#include <arpa/inet.h>
#include <poll.h>
#include <rfb/rfb.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointingDevice>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/ui/screen_window.h"

namespace orvane::ui {
namespace {

constexpr int kWidth = RootSurface::kWidth;
// The animated main screen repaints ten times a second; a viewer gets at most three frames, so
// watching costs the panel little.
constexpr qint64 kFrameIntervalMs = 333;
// A widget scrolled or moved by a copy inside the window system's buffer is not painted again;
// the whole surface compared this long after a paint brings such a change to the viewers too.
constexpr qint64 kWholeIntervalMs = 1000;
constexpr int kHeight = RootSurface::kHeight;

// The library's own log lines go nowhere; its errors (a refused password, a lost viewer) become
// one line each on stderr under the program's name. Neither ever carries the password.
std::string g_log_prefix = "remote view";

void quiet_log(const char*, ...) {}

// vsnprintf cuts a message to 511 characters and terminates it. Trailing line ends are stripped
// because the output format adds its own, so one message stays one line.
void error_log(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) text[--n] = '\0';
    std::fprintf(stderr, "%s: remote view: %s\n", g_log_prefix.c_str(), text);
}

// The surface as the window system last showed it: the backing store the paints went into.
QImage surface_image(RootSurface& root) {
    // Assigning a QImage shares its pixels, so taking the backing store's image copies nothing. If
    // there is no raster image to take, the widget is rendered anew.
    QImage image;
    if (QBackingStore* store = root.backingStore()) {
        if (auto* device = dynamic_cast<QImage*>(store->paintDevice())) image = *device;
    }
    if (image.isNull()) image = root.grab().toImage();
    // publish_now() indexes rows and columns by the surface size, so an image of another size,
    // such as one from a scaled display, must be brought to it first.
    if (image.size() != QSize(kWidth, kHeight)) {
        image = image.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    // These three formats store a pixel as one 32-bit 0xAARRGGBB word, which is what lets
    // publish_now() compare and copy pixels as plain memory.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    return image;
}

// A viewer that asks for lossless Tight is sent it at compression level 0: the panel's processor,
// not the office's link, is what watching must spare. Lossy (JPEG) viewers keep their choice.
void spare_the_panel(rfbScreenInfoPtr screen) {
    // Repeated on each pass of serve(), since a viewer can set its compression level anew at any
    // time with an encodings message.
    rfbClientIteratorPtr it = rfbGetClientIterator(screen);
    while (rfbClientPtr client = rfbClientIteratorNext(it)) {
        if (client->turboQualityLevel == -1) client->tightCompressLevel = 0;
    }
    rfbReleaseClientIterator(it);
}

}  // namespace

// Tells the remote view which part of the surface each paint covered.
class PaintWatcher final : public QObject {
public:
    explicit PaintWatcher(RemoteView& view) : view_(view) {}

    // The filter sits on the application and sees events for objects of many kinds, so the widget
    // test must come before the cast. It runs before the widget paints, so it just notes the
    // region; returning false lets the paint go ahead.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            view_.painted(*static_cast<QWidget*>(watched),
                          static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }

private:
    RemoteView& view_;
};

// The library takes plain function pointers, so these are static and find their view through
// screenData. When serve() runs the library they are on the server thread, and so they touch just
// the atomic counter and unchanging members directly and queue the rest to the GUI thread.
struct RemoteViewHooks {
    static RemoteView& of(rfbClientPtr client) {
        return *static_cast<RemoteView*>(client->screen->screenData);
    }

    static void client_gone(rfbClientPtr client) {
        RemoteView& view = of(client);
        view.viewers_.fetch_sub(1);
        std::fprintf(stderr, "%s: remote view: viewer at %s left\n", view.program_.c_str(),
                     client->host ? client->host : "?");
    }

    static rfbNewClientAction new_client(rfbClientPtr client) {
        RemoteView& view = of(client);
        client->clientGoneHook = client_gone;
        // Counted before the publish is queued, because publish() returns at once while the count
        // is zero.
        view.viewers_.fetch_add(1);
        std::fprintf(stderr, "%s: remote view: viewer at %s connected\n", view.program_.c_str(),
                     client->host ? client->host : "?");
        // Bring the served frame up to date: nothing is handed over while nobody watches.
        QMetaObject::invokeMethod(
            &view.gui_,
            [&view] {
                // painted() ignores paints while nobody watches, so painted_ cannot tell what
                // changed in the meantime; a comparison of the whole surface can.
                view.whole_due_ = true;
                view.publish();
            },
            Qt::QueuedConnection);
        return RFB_CLIENT_ACCEPT;
    }

    static void pointer(int button_mask, int x, int y, rfbClientPtr client) {
        RemoteView& view = of(client);
        if (!view.config_.allow_input || client->viewOnly) return;
        // The values are captured by copy because the call runs later. With gui_ as context, calls
        // still queued are dropped when the view is destroyed.
        QMetaObject::invokeMethod(
            &view.gui_, [&view, button_mask, x, y] { view.deliver_pointer(button_mask, x, y); },
            Qt::QueuedConnection);
    }

    static void key(rfbBool, rfbKeySym, rfbClientPtr) {}  // the panel has no keyboard
};

// Both frames start out equal, which sets up the rule the updates keep: published_ differs from
// served_ only inside the boxes of changed_. The vectors must not be resized later, since the
// library holds a pointer into served_.
RemoteView::RemoteView(RootSurface& root, const RemoteViewConfig& config,
                       const std::string& program)
    : root_(root),
      config_(config),
      program_(program),
      served_(static_cast<std::size_t>(kWidth) * kHeight, 0),
      published_(static_cast<std::size_t>(kWidth) * kHeight, 0),
      changed_(static_cast<std::size_t>(kTileRows) * kTileColumns) {}

// A failure after the view exists simply returns: its destructor copes with a null screen, an
// unset descriptor and a thread that was not started.
std::unique_ptr<RemoteView> RemoteView::start(RootSurface& root, const RemoteViewConfig& config,
                                              const std::string& program, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return std::unique_ptr<RemoteView>();
    };
    if (config.password.empty()) return fail("the remote view needs a password");
    in_addr ipv4{};
    in6_addr ipv6{};
    // inet_pton returns 1 just for a valid numeric address, so a host name such as localhost is
    // refused. Past the check below, exactly one of the two flags is true.
    const bool is_ipv4 = ::inet_pton(AF_INET, config.address.c_str(), &ipv4) == 1;
    const bool is_ipv6 = !is_ipv4 && ::inet_pton(AF_INET6, config.address.c_str(), &ipv6) == 1;
    if (!is_ipv4 && !is_ipv6) return fail("the remote view address " + config.address +
                                          " is not an IPv4 or IPv6 address");

    std::unique_ptr<RemoteView> view(new RemoteView(root, config, program));
    g_log_prefix = program;
    rfbLog = quiet_log;
    rfbErr = error_log;

    // An argument count of zero keeps the library from reading command-line options. The last
    // three numbers are 8 bits per sample, 3 samples and 4 bytes per pixel, matching the 32-bit
    // words of served_.
    int argc = 0;
    rfbScreenInfoPtr screen = rfbGetScreen(&argc, nullptr, kWidth, kHeight, 8, 3, 4);
    if (!screen) return fail("the remote view could not be set up");
    // Stored at once, so that a later failure frees the screen through the destructor.
    view->screen_ = screen;
    screen->screenData = view.get();
    // The library keeps this pointer, as it does those to the address and the password below. They
    // must therefore point into the view's own members and not into the caller's arguments.
    screen->desktopName = view->program_.c_str();
    screen->frameBuffer = reinterpret_cast<char*>(view->served_.data());
    // The served frame holds QImage's 0xAARRGGBB words as they are.
    screen->serverFormat.redShift = 16;
    screen->serverFormat.greenShift = 8;
    screen->serverFormat.blueShift = 0;
    screen->alwaysShared = TRUE;   // the office and the workshop may both watch
    screen->deferUpdateTime = 0;   // changes are already gathered per repaint
    screen->autoPort = FALSE;
    // Port 0 leaves an address family without a listening socket, so just the family of the
    // configured address is served.
    screen->port = is_ipv4 ? config.port : 0;
    screen->ipv6port = is_ipv6 ? config.port : 0;
    // inet_pton already delivers network byte order, while INADDR_LOOPBACK is in host order and
    // needs htonl.
    screen->listenInterface = is_ipv4 ? ipv4.s_addr : htonl(INADDR_LOOPBACK);
    screen->listen6Interface = is_ipv6 ? const_cast<char*>(view->config_.address.c_str()) : nullptr;
    screen->httpPort = 0;
    screen->http6Port = 0;
    // The password check walks this list until the null entry, so the terminator is required and
    // the list must live as long as the screen.
    view->passwords_ = {const_cast<char*>(view->config_.password.c_str()), nullptr};
    screen->authPasswdData = view->passwords_.data();
    screen->passwordCheck = rfbCheckPasswordByList;
    // Passwords from this index on give a view-only session; 0 makes every session one.
    screen->authPasswdFirstViewOnly = config.allow_input ? 1 : 0;
    screen->newClientHook = RemoteViewHooks::new_client;
    screen->ptrAddEvent = RemoteViewHooks::pointer;
    screen->kbdAddEvent = RemoteViewHooks::key;
    // A touch panel has no pointer to draw into the frame.
    rfbSetCursor(screen, nullptr);

    rfbInitServer(screen);
    // rfbInitServer returns nothing, so whether listening worked shows in the socket of the chosen
    // family.
    const rfbSocket socket = is_ipv4 ? screen->listenSock : screen->listen6Sock;
    if (socket == RFB_INVALID_SOCKET) {
        return fail("the remote view cannot listen on " + config.address + " port " +
                    std::to_string(config.port) + ": " + std::strerror(errno));
    }
    view->port_ = config.port;

    // Non-blocking, so neither the GUI thread in wake() nor the server thread in serve() can get
    // stuck on it.
    view->wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (view->wake_fd_ < 0) return fail("the remote view could not be set up");
    if (config.password.size() > 8) {
        std::fprintf(stderr, "%s: remote view: only the first 8 characters of the password count\n",
                     program.c_str());
    }
    std::fprintf(stderr, "%s: remote view listening on %s port %d (%s)\n", program.c_str(),
                 config.address.c_str(), config.port, config.allow_input ? "input allowed" : "view only");

    view->whole_timer_.setSingleShot(true);
    view->whole_timer_.setInterval(static_cast<int>(kWholeIntervalMs));
    QObject::connect(&view->whole_timer_, &QTimer::timeout, &view->gui_, [v = view.get()] {
        v->whole_due_ = true;
        v->publish();
    });
    // From here on nothing can return an error, so a failed start leaves no filter or callback
    // pointing at a destroyed view. The raw pointers stay valid because returning the unique_ptr
    // does not move the object.
    view->paint_watcher_ = std::make_unique<PaintWatcher>(*view);
    QCoreApplication::instance()->installEventFilter(view->paint_watcher_.get());
    root.on_repainted = [v = view.get()] { v->publish(); };
    // Started last, because serve() reads screen_ and wake_fd_ without a lock.
    view->thread_ = std::thread([v = view.get()] { v->serve(); });
    return view;
}

RemoteView::~RemoteView() {
    // The order matters: first the GUI side stops feeding, then the thread is told to stop and
    // joined, and after that the screen it was using is freed.
    root_.on_repainted = nullptr;
    paint_watcher_.reset();
    stopping_.store(true);
    if (thread_.joinable()) {
        // The flag is set before the wake, so the thread sees it when it leaves poll(), which
        // waits without a timeout.
        wake();
        thread_.join();
    }
    if (auto* screen = static_cast<rfbScreenInfoPtr>(screen_)) {
        rfbShutdownServer(screen, TRUE);
        rfbScreenCleanup(screen);
    }
    if (wake_fd_ >= 0) ::close(wake_fd_);
}

void RemoteView::wake() {
    const std::uint64_t one = 1;
    // An eventfd adds up its writes, so several wakes before a read count as one. A write refused
    // because the counter is full loses nothing, as the descriptor is readable then anyway.
    [[maybe_unused]] const ssize_t n = ::write(wake_fd_, &one, sizeof one);
}

void RemoteView::publish() {
    if (viewers_.load() == 0 || publish_due_) return;
    // Before the first publish the timer is invalid and the full interval is assumed, so that one
    // runs at once. Otherwise a call 100 ms after the last publish waits another 233 ms, and calls
    // made meanwhile return early while their regions gather in painted_.
    const qint64 since = since_publish_.isValid() ? since_publish_.elapsed() : kFrameIntervalMs;
    if (since < kFrameIntervalMs) {
        publish_due_ = true;
        QTimer::singleShot(kFrameIntervalMs - since, &gui_, [this] {
            publish_due_ = false;
            publish_now();
        });
        return;
    }
    publish_now();
}

void RemoteView::painted(QWidget& widget, const QRegion& region) {
    // A pending comparison of the whole surface covers any region, so there is no point in
    // collecting more.
    if (viewers_.load() == 0 || whole_due_) return;
    // The filter also reports widgets outside the surface. The root is tested separately because a
    // widget is not its own ancestor.
    if (&widget != &root_ && !root_.isAncestorOf(&widget)) return;
    // A paint region is in the widget's own coordinates: a child at (100, 50) that paints (0, 0)
    // to (20, 10) adds (100, 50) to (120, 60).
    painted_ += region.translated(widget.mapTo(&root_, QPoint(0, 0)));
}

void RemoteView::publish_now() {
    // Checked again because a delayed call may run after the last viewer has left.
    if (viewers_.load() == 0) return;
    since_publish_.start();
    const QRect surface(0, 0, kWidth, kHeight);
    const QRegion compared = whole_due_ ? QRegion(surface) : painted_ & surface;
    // A running timer is not restarted, so steady painting cannot keep putting off the whole
    // comparison. That comparison stops the timer, so a surface at rest causes no further work.
    if (whole_due_) {
        whole_timer_.stop();
    } else if (!whole_timer_.isActive()) {
        whole_timer_.start();
    }
    whole_due_ = false;
    painted_ = QRegion();
    // This comes after the timer is started, so a repaint that brought no region is still followed
    // by a whole comparison.
    if (compared.isEmpty()) return;

    // Taken before the lock, so the server thread is not held up while the image is fetched or
    // converted.
    const QImage image = surface_image(root_);
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        for (const QRect& r : compared) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const auto* now = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
                std::uint32_t* before = published_.data() + static_cast<std::size_t>(y) * kWidth;
                // One comparison dismisses an unchanged stretch of a row before it is split into
                // tiles.
                if (std::memcmp(now + r.left(), before + r.left(),
                                static_cast<std::size_t>(r.width()) * 4) == 0) {
                    continue;
                }
                for (int x0 = r.left(); x0 <= r.right();) {
                    // Cuts the stretch at tile borders: columns 10 to 40 become 10-15, 16-31 and
                    // 32-40, with x1 at 16, 32 and 41.
                    const int x1 = std::min(r.right() + 1, (x0 / kTile + 1) * kTile);  // end
                    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * 4;
                    if (std::memcmp(now + x0, before + x0, bytes) != 0) {
                        // The comparison above found a difference, so both scans stop within the
                        // stretch; they trim equal pixels from its two ends.
                        int first = x0;
                        while (now[first] == before[first]) ++first;
                        int last = x1 - 1;
                        while (now[last] == before[last]) --last;
                        std::memcpy(before + first, now + first,
                                    static_cast<std::size_t>(last - first + 1) * 4);
                        // Pixel (40, 20) lies in tile row 1, column 2. The box grows with each
                        // changed row and keeps growing over several publishes until the server
                        // thread takes it.
                        changed_[static_cast<std::size_t>(y / kTile) * kTileColumns +
                                 static_cast<std::size_t>(x0 / kTile)]
                            .add(first, last, y, y);
                        changed = true;
                    }
                    x0 = x1;
                }
            }
        }
    }
    // Repainted, but nothing a viewer could see changed: nothing to send.
    if (changed) wake();
}

void RemoteView::apply_published() {
    std::vector<Rect> changed;
    {
        std::lock_guard lock(mutex_);
        for (int row = 0; row < kTileRows; ++row) {
            // Neighbouring changed tiles of a row travel as one rectangle.
            Box run;
            // Box edges are inclusive, hence the + 1: left 3 and right 10 give a width of 8. A run
            // spans the union of its boxes, so rows 2-3 beside rows 9-10 are sent as rows 2-10,
            // including some unchanged pixels.
            auto end_run = [&] {
                if (run.empty()) return;
                changed.push_back(
                    {run.left, run.top, run.right - run.left + 1, run.bottom - run.top + 1});
                run = {};
            };
            for (int column = 0; column < kTileColumns; ++column) {
                Box& box = changed_[static_cast<std::size_t>(row) * kTileColumns +
                                    static_cast<std::size_t>(column)];
                if (box.empty()) {
                    end_run();
                    continue;
                }
                // A box may enclose pixels that did not change, but published_ is current there
                // too, so copying the full box is correct.
                for (int y = box.top; y <= box.bottom; ++y) {
                    const std::size_t at = static_cast<std::size_t>(y) * kWidth +
                                           static_cast<std::size_t>(box.left);
                    std::memcpy(served_.data() + at, published_.data() + at,
                                static_cast<std::size_t>(box.right - box.left + 1) * 4);
                }
                run.add(box.left, box.right, box.top, box.bottom);
                // Emptied under the same lock as the copy, so a change is taken once and one made
                // afterwards starts a new box.
                box = {};
            }
            end_run();
        }
    }
    // Marked after the copy, so what the library sends is already the new content. Its right and
    // bottom edges are exclusive, which is why left plus width fits as it is.
    for (const Rect& r : changed) {
        rfbMarkRectAsModified(static_cast<rfbScreenInfoPtr>(screen_), r.left, r.top,
                              r.left + r.width, r.top + r.height);
    }
}

// The server's thread: sleeps until a viewer or the GUI thread has something, then lets the
// library read, answer and send without waiting.
void RemoteView::serve() {
    auto* screen = static_cast<rfbScreenInfoPtr>(screen_);
    std::vector<pollfd> fds;
    while (!stopping_.load()) {
        // Rebuilt on each pass because viewers come and go. The wake descriptor must stay first,
        // as it is read back as fds[0].
        fds.clear();
        fds.push_back({wake_fd_, POLLIN, 0});
        if (screen->listenSock != RFB_INVALID_SOCKET) fds.push_back({screen->listenSock, POLLIN, 0});
        if (screen->listen6Sock != RFB_INVALID_SOCKET)
            fds.push_back({screen->listen6Sock, POLLIN, 0});
        rfbClientIteratorPtr it = rfbGetClientIterator(screen);
        while (rfbClientPtr client = rfbClientIteratorNext(it)) {
            if (client->sock != RFB_INVALID_SOCKET) fds.push_back({client->sock, POLLIN, 0});
        }
        rfbReleaseClientIterator(it);

        // An interrupted wait goes on as an ordinary pass, with no descriptor marked ready;
        // another error ends the loop.
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            // Reading resets the counter to zero; otherwise poll() would return immediately from
            // then on.
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(wake_fd_, &count, sizeof count);
        }
        if (stopping_.load()) break;
        // Applied before the library runs, so a fresh change can go out in this same pass. The
        // zero timeout leaves the waiting to poll().
        apply_published();
        spare_the_panel(screen);
        rfbProcessEvents(screen, 0);
    }
}

// A viewer's pointer as a touch on the surface: the left button is the finger.
void RemoteView::deliver_pointer(int button_mask, int x, int y) {
    QWindow* window = root_.windowHandle();
    if (!window) return;
    // A position beyond the surface is pulled to its edge, so a drag that leaves the picture still
    // ends in a release on the surface.
    const QPointF at(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
    const QPointF global = QPointF(root_.mapToGlobal(at.toPoint()));
    // Comparing the left button before and after gives the event: up to down is a press, down to
    // up a release, down to down a move. Up to up is dropped below, and so are changes of other
    // buttons while the left is up.
    const bool was_down = buttons_ & 1;
    const bool is_down = button_mask & 1;
    buttons_ = button_mask;
    QEvent::Type type = QEvent::MouseMove;
    if (is_down && !was_down) type = QEvent::MouseButtonPress;
    if (!is_down && was_down) type = QEvent::MouseButtonRelease;
    if (type == QEvent::MouseMove && !is_down) return;  // a finger does not hover
    // A release names the left button as its cause but no longer lists it as held, and a move has
    // no causing button, as Qt expects.
    QMouseEvent event(type, at, at, global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      is_down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier,
                      QPointingDevice::primaryPointingDevice());
    // Sent to the window rather than to a widget, so Qt itself finds the widget under the point.
    // Delivery is synchronous, so the event can live on the stack.
    QCoreApplication::sendEvent(window, &event);
}

}  // namespace orvane::ui
