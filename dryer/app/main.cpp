// OrvaneDryer: the operator's display of the grain dryer.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dryer/app/dryer_app.h"
#include "dryer/app/mqtt_setup.h"
#include "dryer/app/options.h"
#include "dryer/app/simulator_process.h"
#include "dryer/app/single_instance.h"
#include "dryer/shell/settings.h"
#include "platform/ui/remote_view.h"
#include "resources/catalogue.h"

namespace {

std::string env_or(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

}  // namespace

// Reports, once, how long the start took until the surface was first painted (benchmarks).
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer& since) : since_(since) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            std::fprintf(stderr, "OrvaneDryer: first paint after %.1f ms\n",
                         static_cast<double>(since_.nsecsElapsed()) / 1e6);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& since_;
    bool seen_ = false;
};

int main(int argc, char** argv) {
    using namespace orvane;
    QElapsedTimer since_start;
    since_start.start();
    const std::string home = env_or("HOME", ".");
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedOptions parsed = parse_options(args, env_or("XDG_DATA_HOME", home + "/.local/share"),
                                               env_or("XDG_CONFIG_HOME", home + "/.config"));
    if (parsed.help) {
        std::fputs(usage_text(), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "OrvaneDryer: %s\n", parsed.error.c_str());
        return 2;
    }
    AppOptions options = *parsed.options;
    if (const std::string error = prepare_folders(options); !error.empty()) {
        std::fprintf(stderr, "OrvaneDryer: %s\n", error.c_str());
        return 2;
    }
    if (options.mqtt_remove) return remove_mqtt_device(options);

    QApplication app(argc, argv);
    ui::install_catalogue(resources::dryer_catalogue());
    SingleInstance instance(options.settings_file);
    if (instance.another_is_running()) return 0;

    SimulatorProcess simulator;
    if (options.simulate) {
        if (!simulator.start(argv[0], options.simulator_args)) {
            std::fprintf(stderr, "OrvaneDryer: the dryer simulator did not start\n");
            return 2;
        }
        options.port = simulator.device();
    }

    DryerApp dryer(options);
    if (!dryer.start()) return 0;
    FirstPaint first_paint(since_start);
    if (std::getenv("ORVANE_REPORT_STARTUP")) dryer.root().installEventFilter(&first_paint);
    dryer.root().show_on_panel(options.fullscreen);
    // Off unless the settings switch it on.
    const auto remote_view = ui::RemoteView::from_settings(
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

    int shot = 0;
    if (options.screenshot_every_ms) {
        auto* every = new QTimer(&app);
        QObject::connect(every, &QTimer::timeout, [&] {
            char name[32];
            std::snprintf(name, sizeof name, "/screen-%04d.png", shot++);
            dryer.root().save_screenshot(options.screenshot + name);
        });
        every->start(options.screenshot_every_ms);
    }
    if (options.exit_after_ms) {
        QTimer::singleShot(options.exit_after_ms, [&] {
            if (!options.screenshot.empty() && !options.screenshot_every_ms)
                dryer.root().save_screenshot(options.screenshot);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
