// The loader's reply handling on any byte stream, arriving in pieces between ticks, after
// each kind of request.
#include <cstdlib>

#include "loader/logic/loader.h"
#include "loader/logic/testing/fake_port.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane::loader;
    if (size < 2) return 0;
    test::FakePort port;
    test::RecordingScreens screens;
    const orvane::Disk disk("/nonexistent/disk", "/nonexistent/usb");
    Loader::Clock::time_point now{};
    Loader loader(port, screens, disk, [&] { return now; });

    switch (data[0] % 6) {
        case 0: loader.open_scan_dialog(); break;
        case 1: loader.prepare_open_link(data[1]); break;
        case 2: loader.prepare_close_link(data[1]); break;
        case 3: loader.prepare_erase(); break;
        case 4: loader.prepare_start_address(); break;
        default: loader.prepare_scan(); break;
    }
    std::size_t at = 2;
    while (at < size) {
        // A length byte, then that many bytes arrive before the next tick.
        const std::size_t n = std::min<std::size_t>(data[at] % 200, size - at - 1);
        port.arrive(test::Bytes(data + at + 1, data + at + 1 + n));
        at += 1 + n;
        loader.tick();
        now += kTickPeriod;
    }
    for (int i = 0; i < 3; ++i) {
        loader.tick();
        now += kTickPeriod;
    }
    for (const test::Bytes& w : port.written)
        if (w.empty() || w.size() > kTransmitSize) std::abort();
    return 0;
}
