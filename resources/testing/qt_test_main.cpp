// main() of the Qt test binaries: the application object the widgets need, on the offscreen
// platform unless the environment names another, with the operator display's catalogue
// installed (a test of another program installs its own).

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "resources/catalogue.h"

// Some fontconfig versions keep their caches to the end of the process; not our leaks. Only
// read by the leak sanitizer.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    orvane::ui::install_catalogue(orvane::resources::dryer_catalogue());
    return RUN_ALL_TESTS();
}
