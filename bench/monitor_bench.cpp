// What remote monitoring costs the GUI thread once a second: reading the main screen's values
// from the model and handing the changed ones to the publisher.
#include <benchmark/benchmark.h>

#include "dryer/app/monitor_readings.h"
#include "dryer/model/frame_layout.h"
#include "dryer/monitor/dryer_monitor.h"

namespace orvane {
namespace {

class NullSink : public MessageSink {
public:
    void retain(std::string_view, std::string_view) override { ++messages; }
    void remove(std::string_view) override { ++messages; }
    void event(std::string_view, std::string_view) override { ++messages; }
    unsigned messages = 0;
};

void fill(DryerModel& m, int t) {
    ByteArea& s = m.dryer_status;
    s.set(frame::fan_heater_count_code.offset, 4);  // six plenums: the most values
    for (unsigned p = 1; p <= 6; ++p)
        s.set_s16le(frame::plenum_temperature.at(frame::plenum_index(p)),
                    static_cast<std::int16_t>(150 + t + p));
    s.set_u16be(frame::moisture_in.offset, static_cast<std::uint16_t>(200 + t));
}

// Every value changed since the last second: the most the GUI thread ever does.
void BM_SecondWithEverythingChanged(benchmark::State& state) {
    DryerModel model;
    LinkState link;
    link.frames_decoded = 1;
    NullSink sink;
    DryerMonitor monitor({"orvane/bench", "bench", "homeassistant", "1"}, sink);
    int t = 0;
    for (auto _ : state) {
        fill(model, t++ % 50);
        monitor.update(read_dryer(model, link));
    }
    benchmark::DoNotOptimize(sink.messages);
}
BENCHMARK(BM_SecondWithEverythingChanged);

// Nothing changed: the usual second.
void BM_SecondWithNothingChanged(benchmark::State& state) {
    DryerModel model;
    LinkState link;
    link.frames_decoded = 1;
    NullSink sink;
    DryerMonitor monitor({"orvane/bench", "bench", "homeassistant", "1"}, sink);
    fill(model, 0);
    monitor.update(read_dryer(model, link));
    for (auto _ : state) monitor.update(read_dryer(model, link));
    benchmark::DoNotOptimize(sink.messages);
}
BENCHMARK(BM_SecondWithNothingChanged);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
