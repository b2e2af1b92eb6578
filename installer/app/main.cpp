// CopyOrvaneFiles: installs a dryer program folder from a USB flash drive.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "installer/app/installer_app.h"
#include "installer/app/options.h"
#include "installer/resources/installer_catalogue.h"
#include "platform/ui/screen_window.h"
#include "version.h"

namespace {

// An empty variable counts as unset, so HOME set to nothing gives the fallback just as a missing
// HOME does.
std::string env_or(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orvane;
    const std::string home = env_or("HOME", ".");
    // With HOME=/home/u and no XDG_DATA_HOME this becomes /home/u/.local/share.
    const std::string data_home = env_or("XDG_DATA_HOME", home + "/.local/share");
    const installer::ParsedInstallerOptions parsed = installer::parse_installer_options(
        std::vector<std::string>(argv + 1, argv + argc), data_home);
    // Help and version end the run before prepare_folders, so asking for them creates no folder on
    // the disk.
    if (parsed.help) {
        std::fputs(installer::installer_usage(data_home).c_str(), stdout);
        return 0;
    }
    if (parsed.version) {
        std::printf("CopyOrvaneFiles %s\n", kVersion);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "CopyOrvaneFiles: %s\n", parsed.error.c_str());
        return 2;
    }
    const installer::InstallerOptions options = *parsed.options;
    // Runs before QApplication exists, so an unusable folder is reported on stderr with exit code
    // 2 and no window opens.
    if (const std::string error = installer::prepare_folders(options); !error.empty()) {
        std::fprintf(stderr, "CopyOrvaneFiles: %s\n", error.c_str());
        return 2;
    }

    // Qt takes its own options out of argv; the installer's were read above.
    if (options.fullscreen) ui::prepare_panel_scale(argv[0]);
    // A count of 1 shows Qt the program name alone. QApplication keeps a reference to this
    // variable, so it must outlive app.
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    ui::install_catalogue(installer::installer_catalogue());
    installer::InstallerApp installer(options);
    installer.on_quit = [] { QApplication::quit(); };
    installer.root().show_on_panel(options.fullscreen);
    if (options.exit_after_ms) {
        // The references stay valid because installer and options live in main until exec returns.
        // The picture is saved before quit, while the window is still up.
        QTimer::singleShot(options.exit_after_ms, [&] {
            if (!options.screenshot.empty()) installer.root().save_screenshot(options.screenshot);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
