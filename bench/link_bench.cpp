// CPU cost of one link exchange's logic: decoding a status frame and assembling the reply.
#include <benchmark/benchmark.h>

#include <array>

#include "dryer/link/command_items.h"
#include "dryer/link/command_packet.h"
#include "dryer/link/crc16.h"
#include "dryer/link/status_decoder.h"

namespace orvane {
namespace {

// Times the link's decode and build steps on frames held in memory, so no serial line or waiting
// enters the figures. pattern() makes the status frames, decode_status_frame() puts them into a
// DryerModel, and build_command_packet() turns the model's pending flags into a packet in a
// transmit buffer. Each benchmark has its own model, which keeps its state from one pass to the
// next. The event sink only counts calls, and the decoding benchmarks hand that count to
// DoNotOptimize.
class NullEvents : public DecoderEvents {
public:
    void repaint(Window, unsigned) override { ++calls; }
    bool main_screen_active() override { return true; }
    void view_arrangement() override { ++calls; }
    void batch_button_arrangement() override { ++calls; }
    void record_shutdown(std::uint8_t, std::uint8_t) override { ++calls; }
    bool meter_roll_dialog_open() override { return false; }
    unsigned calls = 0;
};

using Frame = std::array<std::uint8_t, 302>;

// Bytes wrap modulo 256: at k = 10, seed 1 gives 311 - 256 = 55 and seed 2 gives 56. The CRC takes
// the last two of the 302 bytes.
Frame pattern(std::uint8_t seed) {
    Frame f{};
    for (std::size_t k = 0; k < 300; ++k) f[k] = static_cast<std::uint8_t>(k * 31 + seed);
    crc16_append(f.data(), 300);
    return f;
}

// Two frames that differ in every byte, decoded alternately: every field changes each time.
void BM_DecodeEveryFieldChanged(benchmark::State& state) {
    DryerModel model;
    NullEvents events;
    const Frame a = pattern(1);
    const Frame b = pattern(2);
    bool flip = false;
    for (auto _ : state) {
        decode_status_frame(model, events, (flip ? a : b).data());
        flip = !flip;
    }
    benchmark::DoNotOptimize(events.calls);
}
BENCHMARK(BM_DecodeEveryFieldChanged);

void BM_DecodeUnchangedFrame(benchmark::State& state) {
    DryerModel model;
    NullEvents events;
    const Frame a = pattern(1);
    // This decode, outside the timed loop, takes the changes from the empty model.
    decode_status_frame(model, events, a.data());
    for (auto _ : state) decode_status_frame(model, events, a.data());
    benchmark::DoNotOptimize(events.calls);
}
BENCHMARK(BM_DecodeUnchangedFrame);

void BM_BuildNothingPending(benchmark::State& state) {
    DryerModel model;
    std::array<std::uint8_t, kTransmitBufferSize> tx{};
    for (auto _ : state) benchmark::DoNotOptimize(build_command_packet(model, tx.data()));
}
BENCHMARK(BM_BuildNothingPending);

void BM_BuildEverythingPending(benchmark::State& state) {
    DryerModel model;
    std::array<std::uint8_t, kTransmitBufferSize> tx{};
    for (auto _ : state) {
        // Set again on each pass, so every build starts with all items flagged; the cost of
        // setting them is part of the result.
        for (const CommandItem& item : kCommandItems) (model.pending.*item.flag).set();
        benchmark::DoNotOptimize(build_command_packet(model, tx.data()));
        // The first byte counts the whole packet with its two CRC bytes: at 40, the CRC covers 38.
        crc16_append(tx.data(), tx[0] - 2u);
    }
}
BENCHMARK(BM_BuildEverythingPending);

// A whole exchange's logic in the worst case: full frame check, full decode, full packet.
void BM_ExchangeWorstCase(benchmark::State& state) {
    DryerModel model;
    NullEvents events;
    const Frame a = pattern(1);
    const Frame b = pattern(2);
    std::array<std::uint8_t, kTransmitBufferSize> tx{};
    bool flip = false;
    for (auto _ : state) {
        const Frame& f = flip ? a : b;
        flip = !flip;
        if (crc16_check(f.data(), 300)) decode_status_frame(model, events, f.data());
        for (const CommandItem& item : kCommandItems) (model.pending.*item.flag).set();
        build_command_packet(model, tx.data());
        crc16_append(tx.data(), tx[0] - 2u);
    }
}
BENCHMARK(BM_ExchangeWorstCase);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
