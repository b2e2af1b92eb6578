// BootLoader: scans the dryer network and uploads firmware to its boards.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "loader/app/loader_app.h"
#include "loader/app/options.h"
#include "loader/resources/loader_catalogue.h"
#include "platform/ui/screen_window.h"
#include "version.h"

namespace {

// A variable that is set but empty counts as unset: HOME="" gives the fallback ".", not an empty
// path.
std::string env_or(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orvane;
    const std::string home = env_or("HOME", ".");
    const std::string data_home = env_or("XDG_DATA_HOME", home + "/.local/share");
    const loader::ParsedLoaderOptions parsed =
        loader::parse_loader_options(std::vector<std::string>(argv + 1, argv + argc), data_home);
    // Help and version are answered before errors are looked at, and before a folder is made or a
    // window opened.
    if (parsed.help) {
        std::fputs(loader::loader_usage(data_home).c_str(), stdout);
        return 0;
    }
    if (parsed.version) {
        std::printf("BootLoader %s\n", kVersion);
        return 0;
    }
    // An empty `options` marks a failed parse, so this test must come before the dereference
    // below.
    if (!parsed.options) {
        std::fprintf(stderr, "BootLoader: %s\n", parsed.error.c_str());
        return 2;
    }
    const loader::LoaderOptions options = *parsed.options;
    if (const std::string error = loader::prepare_disk_root(options); !error.empty()) {
        std::fprintf(stderr, "BootLoader: %s\n", error.c_str());
        return 2;
    }

    // Qt takes its own options out of argv; the loader's were read above.
    if (options.fullscreen) ui::prepare_panel_scale(argv[0]);
    // Qt sees the program name only. QApplication keeps a reference to this count, so it must
    // outlive `app`.
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    ui::install_catalogue(loader::loader_catalogue());
    loader::LoaderApp bootloader(options);
    bootloader.on_quit = [] { QApplication::quit(); };
    bootloader.root().show_on_panel(options.fullscreen);
    // The zero delay holds start() back until exec() runs the event loop, after the window has
    // been shown.
    QTimer::singleShot(0, [&] { bootloader.start(); });
    // Zero means no time limit. The screenshot is taken only in this timer, just before quitting,
    // which is why --screenshot depends on --exit-after.
    if (options.exit_after_ms) {
        QTimer::singleShot(options.exit_after_ms, [&] {
            if (!options.screenshot.empty()) bootloader.root().save_screenshot(options.screenshot);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
