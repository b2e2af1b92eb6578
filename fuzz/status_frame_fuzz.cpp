// The board's side of the line as the link meets it: whatever arrives in one cycle, a frame or
// not, with the screens' requests pending. Every answer must be a packet the board accepts.
#include <array>
#include <cstdint>

#include "dryer/link/crc16.h"
#include "dryer/link/display_link.h"
#include "fuzz/fuzz_input.h"
#include "sim/packet.h"

namespace {

using namespace orvane;

class Events final : public DecoderEvents {
public:
    void repaint(Window window, unsigned plenum) override {
        FUZZ_REQUIRE(window < Window::count && plenum <= 6);
    }
    bool main_screen_active() override { return main_screen; }
    void view_arrangement() override {}
    void batch_button_arrangement() override {}
    void record_shutdown(std::uint8_t, std::uint8_t warning_id) override {
        FUZZ_REQUIRE(warning_id != 0);
    }
    bool meter_roll_dialog_open() override { return dialog_open; }

    bool main_screen = true;
    bool dialog_open = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    DryerModel model;
    Events events;
    DisplayLink link(model, events);

    // The screens' side first: what they asked for and which requests are open.
    const std::uint8_t setup = in.byte();
    events.main_screen = setup & 0x01;
    events.dialog_open = setup & 0x02;
    model.touch_screen_metering_speed.assign(setup & 0x04);
    model.defaults_switch_acknowledged.assign(setup & 0x08);
    if (setup & 0x10) {
        std::array<std::uint8_t, ByteArea::kSize> wanted{};
        in.copy(wanted.data(), wanted.size());
        model.requested_params.store(0, wanted.data(), wanted.size());
        constexpr std::size_t kFlags = sizeof(PendingFlags) / sizeof(Flag);
        static_assert(sizeof(PendingFlags) == kFlags * sizeof(Flag));
        auto* flags = reinterpret_cast<Flag*>(&model.pending);
        for (std::size_t i = 0; i < kFlags; i += 8) {
            const std::uint8_t bits = in.byte();
            for (std::size_t b = 0; b < 8 && i + b < kFlags; ++b)
                flags[i + b].assign(bits >> b & 1);
        }
    }

    std::array<std::uint8_t, 512> rx{};
    for (int cycle = 0; cycle < 64 && !in.empty(); ++cycle) {
        const std::uint8_t control = in.byte();
        std::size_t n;
        if (control & 0x01) {
            // Most random bytes fail the CRC; these reach the decoder.
            n = frame::kFrameSize;
            in.copy(rx.data(), frame::kDataSize);
            crc16_append(rx.data(), frame::kDataSize);
        } else {
            n = in.u16() % (rx.size() + 1);
            in.copy(rx.data(), n);
        }
        if (control & 0x02) link.state().resync_request.set();
        if (control & 0x04) decrement_to_zero(link.state().link_alive);

        const auto packet = link.answer(rx.data(), n);
        FUZZ_REQUIRE(!packet.empty() && packet.size() <= sim::kMaxPacketSize);
        FUZZ_REQUIRE(sim::packet_size(packet[0]) == packet.size());
        const sim::CheckedPacket checked = sim::check_packet(packet);
        FUZZ_REQUIRE(checked.ok());
    }
    return 0;
}
