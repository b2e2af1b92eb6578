// CopyOrvaneFiles: installs a dryer program folder from a USB flash drive.
#include "installer/app/installer_app.h"
#include "installer/app/options.h"
#include "installer/resources/installer_catalogue.h"
#include "platform/program/panel_main.h"

int main(int argc, char** argv) {
    using namespace orvane;
    return program::run_panel_program<installer::InstallerApp, installer::InstallerOptions>(
        argc, argv,
        {.name = "CopyOrvaneFiles",
         .parse = installer::parse_installer_options,
         .usage = installer::installer_usage,
         .prepare = installer::prepare_folders,
         .catalogue = installer::installer_catalogue});
}
