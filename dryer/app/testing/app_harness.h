#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "dryer/app/dryer_app.h"
#include "platform/core/clock.h"
#include "platform/core/testing/temp_folder.h"
#include "platform/ui/prompter.h"

namespace orvane::test {

// A DryerApp on the offscreen surface for tests: folders of its own, no board on its port, a
// scripted prompter and a fake clock. Tests run its commands and tasks directly.
class AppHarness {
public:
    AppHarness() {
        options.port = (dir.path() / "no-such-port").string();
        options.disk_root = (dir.path() / "disk").string();
        options.usb_root = (dir.path() / "usb").string();
        options.settings_file = (dir.path() / "settings.ini").string();
        std::filesystem::create_directories(options.disk_root);
    }

    // Builds and starts the program (again, after a change of options) and shows its surface.
    void start() {
        ASSERT_FALSE(dir.path().empty());
        app.reset();
        app = std::make_unique<DryerApp>(options, &prompter, &clock);
        ASSERT_TRUE(app->start());
        app->root().show_on_panel(false);
    }

    TempFolder dir;
    AppOptions options;
    ui::ScriptedPrompter prompter;
    FakeClock clock{LocalTime{2009, 5, 21, 4, 14, 3, 22, 0}};
    std::unique_ptr<DryerApp> app;
};

}  // namespace orvane::test
