/*
 * Tests the remote view end to end: a RemoteView serves a real RootSurface, a VNC client connects
 * to its port, and the client's frame is compared with the surface. The test body runs on the GUI
 * thread and must keep pumping events while it waits, so client calls that block run on threads of
 * their own. The last two tests need no client: one reads settings from a file, the other checks
 * which configurations refuse to start.
 */
#include "platform/ui/remote_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <chrono>
#include <fstream>
#include <functional>

#include "platform/core/registry.h"
#include "platform/core/testing/temp_folder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_window.h"
#include "platform/ui/testing/vnc_test_client.h"

namespace orvane::ui {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPassword = "s3cret";

// Runs the GUI thread's events until `done` holds; false when the generous bound passes first.
bool pump_until(const std::function<bool()>& done, std::chrono::seconds bound = 30s) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        // The 20 ms limit brings control back to the loop, so a steady stream of events cannot
        // hide the deadline or a condition that already holds.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The grab renders the widgets again, paint handlers included. The fixed format matters because
// QImages of different formats compare as unequal.
QImage surface(RootSurface& root) {
    return root.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A surface with one window that paints a coloured square, and a button on the surface itself.
class RemoteViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The background is the same in each paint, so a new square_color_ alters the pixels of
        // the square and no others.
        window_.on_paint = [this](Canvas& canvas) {
            ++paints_;
            canvas.fill_rect({0, 0, 200, 150}, colors::white);
            canvas.fill_rect(square_, square_color_);
        };
        window_.set_shown(true);
        QObject::connect(button_, &QPushButton::clicked, [this] { ++clicks_; });
        button_->setGeometry(400, 300, 120, 50);
        root_.show_on_panel(false);
        // Waits for the first paint, so a test that counts paints or changes does not start with
        // that one still pending.
        ASSERT_TRUE(pump_until([&] { return paints_ > 0; }));
    }

    std::unique_ptr<RemoteView> start(bool allow_input = false) {
        RemoteViewConfig config;
        config.enabled = true;
        config.password = kPassword;
        config.port = test::free_port();
        config.allow_input = allow_input;
        std::string error;
        auto view = RemoteView::start(root_, config, "remote_view_test", &error);
        EXPECT_TRUE(view) << error;
        return view;
    }

    // Connects on the client's own thread while the GUI thread keeps running.
    bool connect(test::VncTestClient& client, int port, const std::string& password) {
        // -1 means no answer yet; the client thread sets 1 or 0.
        std::atomic<int> result{-1};
        std::thread t([&] { result = client.connect(port, password) ? 1 : 0; });
        const bool answered = pump_until([&] { return result >= 0; });
        // Joined even after a timeout: the thread writes to result, and destroying a std::thread
        // that is still joinable ends the program.
        t.join();
        return answered && result == 1;
    }

    // The client's frame equals what the surface shows now.
    bool sees_surface(test::VncTestClient& client) {
        // Taken once before pumping; the client's frame is then polled until the update has
        // arrived.
        const QImage expected = surface(root_);
        return pump_until([&] { return client.frame() == expected; });
    }

    RootSurface root_;
    // Declared after root_, so it is destroyed first and leaves its parent's list of children;
    // root_ would otherwise delete a member that was never on the heap. button_ is on the heap and
    // is deleted by root_.
    ScreenWindow window_{root_, {.class_name = "SQUARE_WINDOW", .rect = {100, 100, 200, 150}}};
    QPushButton* button_ = new QPushButton(QStringLiteral("TOUCH"), &root_);
    Rect square_{10, 10, 20, 20};
    Color square_color_ = colors::black;
    int paints_ = 0;
    int clicks_ = 0;
};

TEST_F(RemoteViewTest, AViewerWithThePasswordSeesTheSurfaceAndEachChange) {
    auto view = start();
    ASSERT_TRUE(view);
    test::VncTestClient client;
    ASSERT_TRUE(connect(client, view->port(), kPassword));
    EXPECT_TRUE(sees_surface(client));

    // Only the part that changed travels: the square, in surface coordinates.
    client.take_rects();
    square_color_ = {200, 30, 40};
    window_.request_repaint();
    EXPECT_TRUE(sees_surface(client));
    // The rectangles are united, so the check does not depend on how the change was split up. The
    // square at (10, 10) in an uncaptioned window at (100, 100) lies at (110, 110) on the surface.
    QRect sent;
    for (const QRect& r : client.take_rects()) sent |= r;
    EXPECT_EQ(sent, QRect(110, 110, 20, 20));

    // A dialog-sized change elsewhere on the surface reaches the viewer too.
    button_->setText(QStringLiteral("CHANGED"));
    EXPECT_TRUE(sees_surface(client));
}

TEST_F(RemoteViewTest, ARepaintThatChangesNothingSendsNothing) {
    auto view = start();
    ASSERT_TRUE(view);
    test::VncTestClient client;
    ASSERT_TRUE(connect(client, view->port(), kPassword));
    ASSERT_TRUE(sees_surface(client));
    client.take_rects();

    const int paints = paints_;
    window_.request_repaint();
    // The unchanged repaint must have run before the colour changes, or Qt could merge both
    // requests into one paint and the test would prove nothing.
    ASSERT_TRUE(pump_until([&] { return paints_ > paints; }));
    // Then a real change: it must be the first thing the viewer is sent.
    square_color_ = {0, 0, 255};
    window_.request_repaint();
    ASSERT_TRUE(sees_surface(client));
    // Had the unchanged repaint been sent as well, the union would be larger than the 20 x 20
    // square.
    QRect sent;
    for (const QRect& r : client.take_rects()) sent |= r;
    EXPECT_EQ(sent, QRect(110, 110, 20, 20));
}

TEST_F(RemoteViewTest, AListScrolledByACopyInsideTheBufferReachesTheViewer) {
    // A scrolled list moves most of its rows by copying them inside the window system's buffer
    // and paints only the rows that come into view.
    auto* list = new QListWidget(&root_);
    for (int i = 0; i < 60; ++i) list->addItem(QStringLiteral("Shutdown record %1").arg(i));
    // With per-pixel scrolling the 37 added to the scroll bar below means pixels, not rows.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setGeometry(330, 20, 260, 200);
    list->show();
    auto view = start();
    ASSERT_TRUE(view);
    test::VncTestClient client;
    ASSERT_TRUE(connect(client, view->port(), kPassword));
    // What the window system shows, read without painting anything again (a grab would).
    auto shown = [this] {
        // Relies on a window system whose backing store paints into a QImage.
        return dynamic_cast<QImage*>(root_.backingStore()->paintDevice())
            ->convertToFormat(QImage::Format_RGB32);
    };
    // Compares with the live buffer on each pass, as paints may still be changing it.
    ASSERT_TRUE(pump_until([&] { return client.frame() == shown(); }));

    // Read before the scroll, so that the wait below needs an update that came after it.
    const int updates = client.updates();
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + 37);
    ASSERT_TRUE(pump_until([&] { return client.updates() > updates; }));
    const QImage scrolled = shown();
    EXPECT_TRUE(pump_until([&] { return client.frame() == scrolled; }));
}

TEST_F(RemoteViewTest, AWrongOrMissingPasswordIsRefused) {
    auto view = start();
    ASSERT_TRUE(view);
    // Another word, no password at all, and the right letters in the wrong case.
    for (const char* password : {"wrong", "", "S3CRET"}) {
        SCOPED_TRACE(password);
        test::VncTestClient client;
        EXPECT_FALSE(connect(client, view->port(), password));
    }
    // The same view must still accept the right password after three refusals.
    test::VncTestClient client;
    EXPECT_TRUE(connect(client, view->port(), kPassword));
}

TEST_F(RemoteViewTest, TouchesReachTheSurfaceOnlyWhenInputIsAllowed) {
    // The button is a direct child of the surface, so its geometry is already in the coordinates a
    // viewer taps: (459, 324).
    const QPoint on_button = button_->geometry().center();
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "input allowed" : "view only");
        // Both rounds share one fixture, so a click counted in the first must not carry into the
        // second.
        clicks_ = 0;
        auto view = start(allowed);
        ASSERT_TRUE(view);
        test::VncTestClient client;
        ASSERT_TRUE(connect(client, view->port(), kPassword));
        ASSERT_TRUE(sees_surface(client));

        client.tap(on_button.x(), on_button.y());
        // Once the server has answered a later request it has handled the tap: whatever it
        // passed on is already waiting in the GUI thread's queue.
        std::atomic<bool> answered{false};
        std::thread t([&] { answered = client.round_trip(); });
        ASSERT_TRUE(pump_until([&] { return answered.load(); }));
        t.join();
        if (allowed) {
            EXPECT_TRUE(pump_until([&] { return clicks_ == 1; }));
        } else {
            // There is no event to wait for when nothing should happen, so a few passes deliver
            // whatever is queued before the count is checked.
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            EXPECT_EQ(clicks_, 0);
        }
    }
}

TEST(RemoteViewSettings, ComeFromTheSettingsFileWithSafeDefaults) {
    orvane::test::TempFolder folder;
    const auto file = folder.path() / "settings.ini";
    const char* key = "Software\\Tarsk\\OrvaneDryer\\RemoteView";
    const struct {
        const char* lines;
        bool enabled;
        std::string password;
        std::string address;
        int port;
        bool allow_input;
        bool error;
    } cases[] = {
        {"", false, "", "127.0.0.1", 5900, false, false},
        {"ENABLED=hex:01\nPASSWORD=farm office\n", true, "farm office", "127.0.0.1", 5900, false,
         false},
        {"ENABLED=hex:00\nALLOW_INPUT=hex:01\nADDRESS=0.0.0.0\nPORT=5901\n", false, "",
         "0.0.0.0", 5901, true, false},
        {"ENABLED=1\nPORT=70000\n", false, "", "127.0.0.1", 5900, false, true},
        {"ENABLED=hex:01\nPORT=59x\nADDRESS=\n", true, "", "127.0.0.1", 5900, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // The temporary stream truncates the previous case's file and closes at the end of the
        // statement, so the Registry below reads complete lines.
        std::ofstream(file) << "[" << key << "]\n" << c.lines;
        std::string error;
        const RemoteViewConfig config = load_remote_view_config(Registry(file), key, &error);
        EXPECT_EQ(config.enabled, c.enabled);
        EXPECT_EQ(config.password, c.password);
        EXPECT_EQ(config.address, c.address);
        EXPECT_EQ(config.port, c.port);
        EXPECT_EQ(config.allow_input, c.allow_input);
        EXPECT_EQ(!error.empty(), c.error) << error;
    }
}

TEST(RemoteViewStart, RefusesWithoutAPasswordOrWithABadAddress) {
    RootSurface root;
    // The first row lacks a password. The others have one but give a name, with or without a port,
    // where start() wants a numeric address.
    const struct {
        std::string password;
        std::string address;
    } cases[] = {{"", "127.0.0.1"}, {"pw", "localhost:5900"}, {"pw", "farm-office"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        RemoteViewConfig config{.enabled = true, .password = c.password, .address = c.address,
                                .port = test::free_port()};
        std::string error;
        EXPECT_FALSE(RemoteView::start(root, config, "remote_view_test", &error));
        // A refusal must also say why, since the loader prints this text for the operator.
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace orvane::ui
