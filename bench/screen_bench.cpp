// Paint cost of the whole main screen: every window draws into its off-screen image and the
// surface is composed, as on each repaint round of the panel.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "dryer/app/dryer_app.h"
#include "dryer/model/frame_layout.h"
#include "resources/catalogue.h"

namespace orvane {
namespace {

// A running continuous-flow dryer with two fan/heaters firing, loading and unloading.
void fill_model(DryerModel& m) {
    // A reference into the model: the values below go straight into its status bytes, with no
    // frame decoded.
    ByteArea& s = m.dryer_status;
    s.set(frame::fan_heater_count_code.offset, 1);
    s.set(frame::module_count_code.offset, 1);
    s.set(frame::dryer_family.offset, 0x80);
    // Plenums are numbered from 1 here; plenum_index() turns the number into the index that at()
    // takes.
    for (unsigned p = 1; p <= 2; ++p) {
        s.set_s16le(frame::plenum_setpoint.at(frame::plenum_index(p)), 180);
        s.set_s16le(frame::plenum_temperature.at(frame::plenum_index(p)), 176);
        s.set(frame::burner_status.at(frame::plenum_index(p)), 0x07);
    }
    s.set_u16be(frame::moisture_out.offset, 152);
    s.set_u16be(frame::moisture_in.offset, 221);
    s.set_u16be(frame::bushels_per_hour.offset, 600);
    s.set(frame::dryer_state_a.offset, 0x40);
    s.set(frame::dryer_state_b.offset, 0x01);
    s.set(frame::load_motor_flags.offset, 0x88);
    s.set(frame::run_flags.offset, 0x40);
}

struct Screen {
    Screen() {
        const auto dir = std::filesystem::temp_directory_path() / "orvane-screen-bench";
        std::filesystem::create_directories(dir / "disk");
        AppOptions o;
        // Nothing here creates this path, so no board is there to send frames over the filled
        // model.
        o.port = (dir / "no-port").string();
        o.disk_root = (dir / "disk").string();
        o.usb_root = (dir / "usb").string();
        o.settings_file = (dir / "settings.ini").string();
        app = std::make_unique<DryerApp>(o, &prompter);
        app->start();
        // Filled after start(), so that starting up cannot overwrite the values, and before
        // view_arrangement(), so that the arrangement is made with them in place.
        fill_model(app->model());
        app->shell().view_arrangement();
        app->root().show_on_panel(false);
    }
    // Declared before app, which is given its address: members are destroyed in reverse order, so
    // the prompter outlives the application.
    ui::ScriptedPrompter prompter;
    std::unique_ptr<DryerApp> app;
};

// Built on first use, when main() has already made the QApplication and installed the catalogue; a
// global object would be built before both. The benchmarks share this one screen, so its animation
// carries on from one to the next.
Screen& screen() {
    static Screen s;
    return s;
}

void BM_PaintWholeMainScreen(benchmark::State& state) {
    // The first call builds the screen here, outside the timed loop.
    ui::RootSurface& root = screen().app->root();
    QImage target(root.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // Runs inside the timed loop, so its cost is part of the result.
        screen().app->tasks().hundred_ms();  // the animation moves on, as every 100 ms
        root.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintWholeMainScreen)->Unit(benchmark::kMicrosecond);

void BM_PaintDryerPictureWindow(benchmark::State& state) {
    ui::ScreenWindow* pic = screen().app->screens().window(ScreenId::dryer_pic);
    // Sized to this window alone, so the figure leaves out the rest of the screen.
    QImage target(pic->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        screen().app->tasks().hundred_ms();
        pic->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintDryerPictureWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform when constructed. A value
    // already set in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    orvane::ui::install_catalogue(orvane::resources::dryer_catalogue());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
