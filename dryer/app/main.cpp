// OrvaneDryer: the operator's display of the grain dryer.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dryer/app/dryer_app.h"
#include "dryer/app/mqtt_setup.h"
#include "dryer/app/options.h"
#include "dryer/app/simulator_process.h"
#include "dryer/app/single_instance.h"
#include "dryer/shell/settings.h"
#include "platform/ui/remote_view.h"
#include "platform/core/serial_port.h"
#include "platform/ui/screen_window.h"
#include "resources/catalogue.h"
#include "version.h"

namespace {

// SIGTERM, SIGINT and SIGHUP end the loop like closing the window does, so the simulator is
// stopped and reaped and nothing is left half-written. The handler only writes to this pipe.
int quit_pipe[2] = {-1, -1};

// Runs in signal context, where write() is allowed but Qt calls are not. The result can be
// ignored: if the pipe is full, bytes already waiting in it will wake the loop just as well.
void on_quit_signal(int) {
    const char c = 'q';
    [[maybe_unused]] const ssize_t n = ::write(quit_pipe[1], &c, 1);
}

void quit_on_signals(QObject* parent) {
    // The pipe must exist before the handlers are installed, because they write to its descriptor.
    // If it cannot be made, the signals keep their default action and end the process at once.
    // O_CLOEXEC keeps programs started from here from inheriting it, and O_NONBLOCK keeps the
    // handler from blocking.
    if (::pipe2(quit_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction sa {};
    sa.sa_handler = on_quit_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
    // Turns the byte into an ordinary event, so quit() runs outside signal context. A signal that
    // arrives before the loop runs is not lost, since its byte stays in the pipe until the
    // notifier is polled.
    auto* notifier = new QSocketNotifier(quit_pipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, [] { QApplication::quit(); });
}

}  // namespace

// Reports, once, how long the start took until the surface was first painted (benchmarks).
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer& since) : since_(since) {}
    // The filter sees the event before the widget handles it, so the time is taken as the first
    // paint is delivered. The base class returns false, which lets the paint go on to the widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            std::fprintf(stderr, "OrvaneDryer: first paint after %.1f ms\n",
                         static_cast<double>(since_.nsecsElapsed()) / 1e6);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Held by reference, so the timer must outlive this object; main() declares it first in the
    // same scope.
    const QElapsedTimer& since_;
    bool seen_ = false;
};

// Goes from the cheap checks to the costly steps: options, folders and the MQTT removal are
// settled before Qt starts, then come the single-instance check, the simulator, the display and
// the event loop. Bad options, an unusable port or folder and a failed simulator give status 2.
int main(int argc, char** argv) {
    using namespace orvane;
    QElapsedTimer since_start;
    since_start.start();
    const BaseFolders base = base_folders([](const char* name) { return std::getenv(name); });
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedOptions parsed = parse_options(args, base.data_home, base.config_home);
    if (parsed.help) {
        std::fputs(usage_text(*parsed.options).c_str(), stdout);
        return 0;
    }
    if (parsed.version) {
        std::printf("OrvaneDryer %s\n", kVersion);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "OrvaneDryer: %s\n", parsed.error.c_str());
        return 2;
    }
    AppOptions options = *parsed.options;
    // A line that is missing, not permitted or in use may still come; a file never will.
    if (!options.simulate) {
        if (const auto refused = not_a_serial_line(options.port)) {
            std::fprintf(stderr, "OrvaneDryer: %s\n", refused->c_str());
            return 2;
        }
    }
    if (const std::string error = prepare_folders(options); !error.empty()) {
        std::fprintf(stderr, "OrvaneDryer: %s\n", error.c_str());
        return 2;
    }
    // Comes before QApplication and the instance check, so removal needs no window and is not
    // turned away by a display already using the settings file. Its result becomes the exit
    // status.
    if (options.mqtt_remove) return remove_mqtt_device(options);

    // Qt settles its scaling when the application object is constructed, so this has to come
    // first.
    if (options.fullscreen) ui::prepare_panel_scale(argv[0]);
    QApplication app(argc, argv);
    quit_on_signals(&app);
    ui::install_catalogue(resources::dryer_catalogue());
    SingleInstance instance(options.settings_file);
    if (!instance.acquire()) {
        const bool raised = instance.raise_running();
        std::fprintf(stderr, "OrvaneDryer: already running with %s (process %ld)%s\n",
                     options.settings_file.c_str(), static_cast<long>(instance.holder()),
                     raised ? "; brought it to the front" : "");
        return 0;
    }
    if (!instance.error().empty()) std::fprintf(stderr, "OrvaneDryer: %s\n", instance.error().c_str());

    // Declared before the DryerApp, so it is destroyed after it and the simulated port outlasts
    // its user.
    SimulatorProcess simulator;
    if (options.simulate) {
        if (!simulator.start(argv[0], options.simulator_args)) {
            std::fprintf(stderr, "OrvaneDryer: the dryer simulator did not start\n");
            return 2;
        }
        // Must be set before the DryerApp is built from these options.
        options.port = simulator.device();
        // "quit" typed at the simulator ends the demo, not just the simulator.
        auto* watch = new QTimer(&app);
        QObject::connect(watch, &QTimer::timeout, [&simulator] {
            if (!simulator.ended()) return;
            std::fprintf(stderr, "OrvaneDryer: the dryer simulator has ended; closing\n");
            QApplication::quit();
        });
        watch->start(250);
    }

    DryerApp dryer(options);
    if (!dryer.start()) return 0;
    FirstPaint first_paint(since_start);
    // Installed before the window is shown, or the first paint could be missed. The variable
    // counts as soon as it exists, whatever its value.
    if (std::getenv("ORVANE_REPORT_STARTUP")) dryer.root().installEventFilter(&first_paint);
    dryer.root().show_on_panel(options.fullscreen);
    // Off unless the settings switch it on.
    const auto remote_view = ui::remote_view_from_settings(
        dryer.root(), dryer.registry(), std::string(kSettingsKey) + "\\RemoteView", "OrvaneDryer");
    instance.listen([&dryer] {
        dryer.root().raise();
        dryer.root().activateWindow();
    });

    // The message loop's request checks run when the outermost loop goes idle; inside a modal
    // dialog they wait until it closes.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [&dryer] {
                         if (QThread::currentThread()->loopLevel() <= 1) dryer.check_requests();
                     });

    // Lives outside the timer's callback, which captures it by reference and counts on from one
    // picture to the next.
    int shot = 0;
    if (options.screenshot_every_ms) {
        auto* every = new QTimer(&app);
        QObject::connect(every, &QTimer::timeout, [&] {
            auto name = [&](int n) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "/screen-%04d.png", n);
                return options.screenshot + buf;
            };
            dryer.root().save_screenshot(name(shot));
            // Keeps the newest pictures: with a limit of 3, saving number 3 removes number 0 and
            // leaves 1, 2 and 3. A removal error goes into ec and is ignored, so a file already
            // gone does no harm.
            if (options.screenshot_keep > 0 && shot >= options.screenshot_keep) {
                std::error_code ec;
                std::filesystem::remove(name(shot - options.screenshot_keep), ec);
            }
            ++shot;
        });
        every->start(options.screenshot_every_ms);
    }
    if (options.exit_after_ms) {
        QTimer::singleShot(options.exit_after_ms, [&] {
            // Here the screenshot option is the file name itself; with periodic pictures it is the
            // folder they go into, so no last picture is saved then.
            if (!options.screenshot.empty() && !options.screenshot_every_ms)
                dryer.root().save_screenshot(options.screenshot);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
