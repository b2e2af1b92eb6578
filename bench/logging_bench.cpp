// Data logging: a repaint of the graph view over two full graph files (the view loaded from
// disk, or kept from the last repaint), and dryer-logs' CSV of a full 5 MiB long-term log.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "dryer/logging/csv_export.h"
#include "dryer/logging/graph_log.h"
#include "dryer/logging/graph_window.h"
#include "dryer/logging/long_term_log.h"
#include "dryer/logging/testing/graph_data.h"
#include "platform/ui/qt_canvas.h"
#include "resources/catalogue.h"

namespace orvane::logging {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Records whose bytes all differ.
std::vector<std::uint8_t> records(std::size_t n, std::size_t size) {
    std::vector<std::uint8_t> bytes(n * size);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 97);
    return bytes;
}

struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "orvane-logging-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        const LocalTime a{2009, 5, 20, 3, 14, 3, 22, 0};
        const LocalTime b{2009, 5, 21, 4, 14, 3, 22, 0};
        write(root / "disk" / "GraphDataLog" / stamped_name(kGraphPrefix, a),
              test::drifting_samples(8'640, a));
        write(root / "disk" / "GraphDataLog" / stamped_name(kGraphPrefix, b),
              test::drifting_samples(8'640, b, 8'640 / 700.0));
        write(root / "disk" / "DataLog" / "LongTermDataLog.dat",
              records(kLongTermLimit / kLongTermRecordSize, 16));
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

Folder& folder() {
    static Folder f;
    return f;
}

const std::array<bool, 6> kAllTraces{true, true, true, true, true, true};

// Two days of a drying dryer; the drawing window's repaint after an append: the view is read from the two files again.
void BM_GraphRepaintLoadingTwoFullFiles(benchmark::State& state) {
    const Disk disk(folder().root / "disk", folder().root / "usb");
    GraphViewLoader loader;
    QImage image(380, 220, QImage::Format_RGB32);
    unsigned offset = 0;
    for (auto _ : state) {
        // Another hour each time: the kept view never fits, as after an append.
        offset = (offset + 1) % 17;
        const GraphView& view = loader.load(disk, 3, offset);
        ui::QtCanvas canvas(image);
        paint_graph(canvas, view, kAllTraces, offset);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_GraphRepaintLoadingTwoFullFiles)->Unit(benchmark::kMicrosecond);

// A repaint that changes nothing on disk (a toggle, an expose): the kept view is drawn.
void BM_GraphRepaintKeptView(benchmark::State& state) {
    const Disk disk(folder().root / "disk", folder().root / "usb");
    GraphViewLoader loader;
    QImage image(380, 220, QImage::Format_RGB32);
    for (auto _ : state) {
        const GraphView& view = loader.load(disk, 3, 4);
        ui::QtCanvas canvas(image);
        paint_graph(canvas, view, kAllTraces, 4);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_GraphRepaintKeptView)->Unit(benchmark::kMicrosecond);

void BM_CsvOfAFullLongTermLog(benchmark::State& state) {
    std::FILE* null = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        const Export e = export_csv(folder().root / "disk" / "DataLog" / "LongTermDataLog.dat",
                                    std::nullopt, {}, null);
        if (!e.ok) state.SkipWithError(e.error.c_str());
    }
    std::fclose(null);
}
BENCHMARK(BM_CsvOfAFullLongTermLog)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::logging

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    orvane::ui::install_catalogue(orvane::resources::dryer_catalogue());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
