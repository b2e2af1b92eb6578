// BootLoader: scans the dryer network and uploads firmware to its boards.
#include "loader/app/loader_app.h"
#include "loader/app/options.h"
#include "loader/resources/loader_catalogue.h"
#include "platform/program/panel_main.h"

int main(int argc, char** argv) {
    using namespace orvane;
    return program::run_panel_program<loader::LoaderApp, loader::LoaderOptions>(
        argc, argv,
        {.name = "BootLoader",
         .parse = loader::parse_loader_options,
         .usage = loader::loader_usage,
         .prepare = loader::prepare_disk_root,
         .catalogue = loader::loader_catalogue,
         .start = &loader::LoaderApp::start});
}
