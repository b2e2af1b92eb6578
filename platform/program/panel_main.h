#pragma once

// The start-up the panel programs share: the command line, their folders, the window.

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/program/command_line.h"
#include "platform/ui/resource_catalogue.h"
#include "platform/ui/screen_window.h"
#include "version.h"

namespace orvane::program {

// App is built from Options, has on_quit and root(), and Options derives from PanelOptions.
template <typename App, typename Options>
struct PanelProgram {
    const char* name;
    Parsed<Options> (*parse)(const std::vector<std::string>& args, const std::string& data_home);
    std::string (*usage)(const std::string& data_home);
    // Makes the folders the options name ready; an error line or an empty string.
    std::string (*prepare)(const Options& options);
    const ui::ResourceCatalogue& (*catalogue)();
    // Run once the window shows, when set.
    void (App::*start)() = nullptr;
};

// The whole of main: --help, --version and refused command lines end here with 0 or 2.
template <typename App, typename Options>
int run_panel_program(int argc, char** argv, const PanelProgram<App, Options>& program) {
    const std::string home = data_home();
    const Parsed<Options> parsed =
        program.parse(std::vector<std::string>(argv + 1, argv + argc), home);
    if (parsed.help) {
        std::fputs(program.usage(home).c_str(), stdout);
        return 0;
    }
    if (parsed.version) {
        std::printf("%s %s\n", program.name, kVersion);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "%s: %s\n", program.name, parsed.error.c_str());
        return 2;
    }
    const Options options = *parsed.options;
    if (const std::string error = program.prepare(options); !error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
        return 2;
    }

    // Qt takes its own options out of argv; the program's were read above.
    if (options.fullscreen) ui::prepare_panel_scale(argv[0]);
    int qt_argc = 1;
    QApplication qt(qt_argc, argv);
    ui::install_catalogue(program.catalogue());
    App app(options);
    app.on_quit = [] { QApplication::quit(); };
    app.root().show_on_panel(options.fullscreen);
    if (program.start) QTimer::singleShot(0, [&] { (app.*program.start)(); });
    if (options.exit_after_ms) {
        QTimer::singleShot(options.exit_after_ms, [&] {
            if (!options.screenshot.empty()) app.root().save_screenshot(options.screenshot);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}

}  // namespace orvane::program
