// The dryer picture window repaints every 100 ms while the dryer runs: its paint into the
// off-screen image must stay well inside that.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "dryer/model/frame_layout.h"
#include "dryer/views/dryer_pic.h"
#include "platform/ui/qt_canvas.h"
#include "resources/catalogue.h"

namespace {

// Sets up a busy picture: sensor 0x03 with burner 0x05 makes every fan show its flame, and run
// flag 0x80 adds the remote indicator. All six plenums are set whatever the fan code, so each
// layout finds its fans lit.
void configure(orvane::DryerModel& m, std::uint8_t modules, std::uint8_t fans,
               std::uint8_t family) {
    using namespace orvane;
    ByteArea& s = m.dryer_status;
    s.set(frame::module_count_code.offset, modules);
    s.set(frame::fan_heater_count_code.offset, fans);
    s.set(frame::dryer_family.offset, family);
    s.set(frame::moisture_control_type.offset, 0x81);
    s.set(frame::run_flags.offset, 0x80);
    for (unsigned p = 1; p <= 6; ++p) {
        s.set(frame::plenum_sensor_status.at(frame::plenum_index(p)), 0x03);
        s.set(frame::burner_status.at(frame::plenum_index(p)), 0x05);
    }
}

void paint(benchmark::State& state) {
    orvane::DryerModel model;
    orvane::TaskState phases;
    configure(model, static_cast<std::uint8_t>(state.range(0)),
              static_cast<std::uint8_t>(state.range(1)), static_cast<std::uint8_t>(state.range(2)));
    orvane::views::DryerPic pic(model, phases);
    QImage image(240, 420, QImage::Format_ARGB32_Premultiplied);
    std::uint8_t phase = 0;
    // The phase steps 1, 2, 0 and round again, so the timing covers all three frames of the moving
    // parts. The canvas is built inside the loop, so its set-up is timed too.
    for (auto _ : state) {
        phase = static_cast<std::uint8_t>((phase + 1) % 3);
        phases.fan_phase.fill(phase);
        phases.fill_phase = phases.unload_phase = phases.hopper_phase = phase;
        phases.meter_roll_phase_a = phases.meter_roll_phase_b = phase;
        orvane::ui::QtCanvas canvas(image);
        pic.paint(canvas);
        benchmark::DoNotOptimize(image.constBits());
    }
}
// One case for each picture: one module with three fans, two with four, three with six, then the
// tower, which needs module code 0 to be chosen.
BENCHMARK(paint)
    ->ArgNames({"modules", "fans", "family"})
    ->Args({0, 2, 0})
    ->Args({1, 3, 0})
    ->Args({2, 4, 0})
    ->Args({0, 0, 0x20})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first. Offscreen lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Installed before any benchmark runs, since the paints refer to bitmaps by number.
    orvane::ui::install_catalogue(orvane::resources::dryer_catalogue());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
