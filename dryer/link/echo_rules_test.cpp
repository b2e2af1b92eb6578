// The echo rules that do not compare a value with itself: each timer reload against its own
// running time, the bushel-zero handshake against every byte of the counter, and the mid-speed
// start against its own byte of the control block.
#include <gtest/gtest.h>

#include "dryer/link/status_decoder.h"
#include "dryer/link/testing/recording_events.h"

namespace orvane {
namespace {

using testing::FrameBytes;
using testing::RecordingEvents;
using P = PendingFlags;

struct Timer {
    const char* name;
    unsigned running;  // minutes, then seconds
    Flag P::*reload;
};
const Timer kTimers[] = {
    {"HI-HEAT DRY", 9, &P::pending_hi_heat_timer_reload},
    {"COOL", 14, &P::pending_cool_timer_reload},
    {"UNLOAD", 19, &P::pending_unload_timer_reload},
    {"LO-HEAT DRY", 252, &P::pending_lo_heat_timer_reload},
};

TEST(EchoRules, EachReloadFreezesOnlyItsOwnTimerUntilItReportsTheReloadValue) {
    for (const Timer& reloaded : kTimers) {
        SCOPED_TRACE(reloaded.name);
        DryerModel m;
        RecordingEvents ev;
        FrameBytes f;
        m.requested_params.set_min_sec(reloaded.running, {20, 0});
        (m.pending.*reloaded.reload).set();
        for (const Timer& t : kTimers) f.min_sec(t.running, 12, 34);
        decode_status_frame(m, ev, f.data());
        for (const Timer& t : kTimers) {
            const bool frozen = &t == &reloaded;
            const MinSec shown = frozen ? MinSec{0, 0} : MinSec{12, 34};
            EXPECT_EQ(m.dryer_status.min_sec(t.running), shown) << t.name;
            EXPECT_EQ((m.pending.*t.reload).is_set(), frozen) << t.name;
        }
        // Another timer reaching the value does not confirm this one.
        for (const Timer& t : kTimers)
            if (&t != &reloaded) f.min_sec(t.running, 20, 0);
        decode_status_frame(m, ev, f.data());
        EXPECT_TRUE((m.pending.*reloaded.reload).is_set());
        f.min_sec(reloaded.running, 20, 0);
        decode_status_frame(m, ev, f.data());
        EXPECT_FALSE((m.pending.*reloaded.reload).is_set());
        EXPECT_EQ(m.dryer_status.min_sec(reloaded.running), (MinSec{20, 0}));
    }
}

TEST(EchoRules, BushelZeroWaitsForEveryByteOfTheCounter) {
    // The request bit is withdrawn only when all four counter bytes read zero.
    for (int nonzero = -1; nonzero < 4; ++nonzero) {
        SCOPED_TRACE(nonzero < 0 ? std::string("counter zero")
                                 : "byte " + std::to_string(164 + nonzero) + " not zero");
        DryerModel m;
        RecordingEvents ev;
        FrameBytes f;
        if (nonzero >= 0) f[164 + static_cast<std::size_t>(nonzero)] = 0x01;
        f[238] = 0x08;  // the board holds the request
        decode_status_frame(m, ev, f.data());
        m.requested_params.set(238, 0x08);
        decode_status_frame(m, ev, f.data());
        const bool zero = nonzero < 0;
        EXPECT_EQ(m.requested_params.get(238), zero ? 0x00 : 0x08);
        // The withdrawn bit goes out; a request the board holds is confirmed.
        EXPECT_EQ(m.pending.pending_calibration_command.is_set(), zero);
    }
}

TEST(EchoRules, MidSpeedStartConfirmsOnByte161Only) {
    struct Row {
        const char* what;
        std::uint8_t b160, b161, b162;
        bool cleared;
    };
    const Row rows[] = {
        {"own byte equal", 0, 33, 0, true},
        {"the neighbours equal, not the own byte", 33, 34, 33, false},
        {"own byte equal among different neighbours", 90, 33, 10, true},
    };
    for (const Row& r : rows) {
        DryerModel m;
        RecordingEvents ev;
        FrameBytes f;
        // Speeds driven from the touch screen: the frame does not overwrite the request.
        m.touch_screen_metering_speed.set();
        m.requested_params.set(160, 33);
        m.requested_params.set(161, 33);
        m.requested_params.set(162, 33);
        m.pending.pending_meter_roll_mid_speed_init.set();
        f[160] = r.b160;
        f[161] = r.b161;
        f[162] = r.b162;
        decode_status_frame(m, ev, f.data());
        EXPECT_EQ(!m.pending.pending_meter_roll_mid_speed_init.is_set(), r.cleared) << r.what;
    }
}

}  // namespace
}  // namespace orvane
