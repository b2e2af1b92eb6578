/*
 * Feeds hand-built status frames to decode_status_frame and checks the model, the pending flags
 * and the calls made on a recording listener. The decoder compares a frame with what the model
 * already holds, so the frames decoded into one model form a history, and the order of the steps
 * in a table matters. Tests in the Decoder fixture share one model, listener and frame through a
 * whole test; the DecoderTable tests build fresh ones for each case, so that their cases are
 * independent. A value the operator asked for sits in requested_params with a pending flag beside
 * it, and much of the checking is about which frame may clear that flag.
 */
#include "dryer/link/status_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include "dryer/link/testing/recording_events.h"

namespace orvane {
namespace {

using testing::FrameBytes;
using testing::RecordingEvents;
using W = Window;

// The frame keeps its bytes between calls of decode(), so a test writes only what differs from the
// frame before. Bytes not written stay zero, which the zeroed model takes as unchanged.
class Decoder : public ::testing::Test {
protected:
    void decode() { decode_status_frame(m, ev, f.data()); }
    // Stands in for n seconds of the clock by counting the warning hold-off down n times; no real
    // time passes and no other timer moves.
    void seconds(int n) {
        for (int i = 0; i < n; ++i) decrement_to_zero(m.record_hold_off);
    }

    DryerModel m;
    RecordingEvents ev;
    FrameBytes f;
};

// Offsets the display never decodes, whatever the board puts there.
const std::vector<std::pair<int, int>> kNeverDecoded = {
    {0, 2},     {33, 38},   {48, 48},   {53, 57},   {107, 112}, {119, 124}, {169, 170},
    {204, 205}, {210, 215}, {231, 231}, {256, 256}, {276, 276}, {285, 286}, {290, 299}};

// Gives nearly all offsets a non-zero value, so the first decode changes many fields; byte 5, for
// example, becomes 5 * 13 + 1 = 66. The second decode gets the same bytes. It must ask for no
// repaint or arrangement, yet still compare the pending values, because an operator may request
// what the board already holds and the flag would otherwise stay set.
TEST_F(Decoder, IdenticalFrameChangesNothingButStillConfirmsPendingValues) {
    for (std::size_t k = 3; k < 300; ++k) f[k] = static_cast<std::uint8_t>(k * 13 + 1);
    decode();
    EXPECT_FALSE(ev.repaints.empty());
    EXPECT_EQ(m.dryer_status.get(5), f[5]);

    // Drops what the first frame recorded, so the empty lists below speak of the second frame
    // alone.
    ev.reset();
    m.requested_params.set(5, f[5]);  // the board already holds the requested fuel
    m.pending.pending_fuel.set();
    m.requested_params.set_s16le(69, m.dryer_status.s16le(69));
    m.pending.pending_plenum_setpoint_1.set();
    decode();
    EXPECT_TRUE(ev.repaints.empty());
    EXPECT_EQ(ev.view_arrangements, 0);
    EXPECT_EQ(ev.batch_button_arrangements, 0);
    EXPECT_FALSE(m.pending.pending_fuel.is_set());
    EXPECT_FALSE(m.pending.pending_plenum_setpoint_1.is_set());
}

// 180 is 0x00B4 and 436 is 0x01B4: the low bytes agree and only the high byte tells them apart. A
// comparison of one byte would confirm a setpoint the board does not hold.
TEST_F(Decoder, GeneralEchoComparesEveryByteOfTheValue) {
    m.requested_params.set_s16le(69, 180);
    m.pending.pending_plenum_setpoint_1.set();
    f.s16le(69, 180 + 256);  // low byte matches, high byte not
    decode();
    EXPECT_TRUE(m.pending.pending_plenum_setpoint_1.is_set());
    f.s16le(69, 180);
    decode();
    EXPECT_FALSE(m.pending.pending_plenum_setpoint_1.is_set());
}

// Sets one byte at a time to 0xFF against a new model, so a failure names the offset k that
// leaked. Both ends of a range belong to it. The whole model is searched because a byte could also
// land at another offset.
TEST(DecoderTable, NeverDecodedOffsetsLeaveTheModelAlone) {
    for (const auto& [first, last] : kNeverDecoded) {
        for (int k = first; k <= last; ++k) {
            DryerModel fresh;
            RecordingEvents events;
            FrameBytes frame;
            frame[static_cast<std::size_t>(k)] = 0xFF;
            decode_status_frame(fresh, events, frame.data());
            for (std::size_t i = 0; i < 300; ++i) ASSERT_EQ(fresh.dryer_status.get(i), 0) << k;
            EXPECT_TRUE(events.repaints.empty()) << k;
        }
    }
}

TEST_F(Decoder, ReloadFreezesTheRunningTimeUntilTheBoardReportsIt) {
    f.min_sec(9, 12, 34);
    f.min_sec(11, 20, 0);
    decode();
    // The reload takes the confirmed setpoint, 20:00.
    m.requested_params.set_min_sec(9, m.dryer_status.min_sec(11));
    m.pending.pending_hi_heat_timer_reload.set();

    struct Step {
        std::uint8_t m, s;
        MinSec shown;
        bool still_pending;
    };
    // The model shows 12:34 when the reload is requested. 12:33 and 12:32 are the old countdown
    // still arriving, so they are held back. 20:00 equals the requested time, which clears the
    // flag and shows it in the same frame; 19:59 then passes as an ordinary change.
    const Step steps[] = {
        {12, 33, {12, 34}, true},
        {12, 32, {12, 34}, true},
        {20, 0, {20, 0}, false},
        {19, 59, {19, 59}, false},
    };
    for (const Step& step : steps) {
        f.min_sec(9, step.m, step.s);
        decode();
        EXPECT_EQ(m.dryer_status.min_sec(9), step.shown) << int(step.m) << ":" << int(step.s);
        EXPECT_EQ(m.pending.pending_hi_heat_timer_reload.is_set(), step.still_pending);
    }
}

TEST_F(Decoder, ReloadRightAfterStartUpFreezesTheZeroModel) {
    // Before any frame the requested reload may already be set (setpoint 20:00 held requested).
    m.requested_params.set_min_sec(252, {20, 0});
    m.pending.pending_lo_heat_timer_reload.set();
    f.min_sec(252, 5, 0);
    decode();
    // The freeze keeps what the model held, here 0:00, although the board reports 5:00. Only the
    // requested 20:00 ends it.
    EXPECT_EQ(m.dryer_status.min_sec(252), (MinSec{0, 0}));
    f.min_sec(252, 20, 0);
    decode();
    EXPECT_EQ(m.dryer_status.min_sec(252), (MinSec{20, 0}));
    EXPECT_FALSE(m.pending.pending_lo_heat_timer_reload.is_set());
}

// Bit 7 of byte 159 is the knob bit, and a change of it in either direction counts as a turn. The
// low bits go to the requested image without the knob bit, so 0x81 is stored there as 0x01, while
// dryer_status takes the whole byte and only when bit 7 differs from the one it holds.
TEST_F(Decoder, ControlByteFollowsTheKnobBitOnly) {
    f[159] = 0x02;  // selection changes, knob bit does not
    decode();
    EXPECT_EQ(m.dryer_status.get(159), 0);
    EXPECT_EQ(m.requested_params.get(159), 0x02);
    EXPECT_TRUE(ev.repainted(W::meter_roll_dialog));
    EXPECT_FALSE(m.meter_roll_dialog_request.is_set());

    f[159] = 0x81;  // the operator turned the knob
    decode();
    EXPECT_EQ(m.dryer_status.get(159), 0x81);
    EXPECT_EQ(m.requested_params.get(159), 0x01);
    // take() also withdraws the request, which lets the last check of this test show that an open
    // dialog does not raise it again.
    EXPECT_TRUE(m.meter_roll_dialog_request.take());

    ev.dialog_open = true;  // an open dialog just repaints
    f[159] = 0x01;
    decode();
    EXPECT_EQ(m.dryer_status.get(159), 0x01);
    EXPECT_FALSE(m.meter_roll_dialog_request.is_set());
}

// Bytes 160 to 162 are copied into requested_params while nothing is pending. Once the operator's
// own block is pending, the board's older speeds must not overwrite it: 75 stays although the
// frame still says 70. The flag clears when the board sends 95, 75, 55 and the same selection.
TEST_F(Decoder, ControlBlockSpeedsFollowTheBoardUnlessAChangeIsPending) {
    f[160] = 90;
    f[161] = 70;
    f[162] = 50;
    decode();
    EXPECT_EQ(m.requested_params.get(161), 70);
    EXPECT_EQ(m.dryer_status.get(161), 0);  // the block lives in the requested image

    const std::uint8_t mine[] = {0x01, 95, 75, 55};
    m.request(m.pending.pending_meter_roll_control, 159, mine, 4);
    decode();
    EXPECT_EQ(m.requested_params.get(161), 75);
    EXPECT_TRUE(m.pending.pending_meter_roll_control.is_set());

    // 0x81 against the requested 0x01 differs in bit 7 only, so the echo has to leave that bit out
    // of the comparison.
    f[159] = 0x81;  // knob bit set on the board: does not stop the echo
    f[160] = 95;
    f[161] = 75;
    f[162] = 55;
    decode();
    EXPECT_FALSE(m.pending.pending_meter_roll_control.is_set());
}

// With touch_screen_metering_speed set, the block is only compared with what was sent. The first
// frame has the knob bit but zero speeds, so it neither confirms nor opens the dialog; the second
// repeats 0x02, 80, 60, 40 and confirms.
TEST_F(Decoder, TouchScreenMeteringConfirmsTheSpeedsSentToTheBlock) {
    m.touch_screen_metering_speed.set();
    const std::uint8_t block[] = {0x02, 80, 60, 40};
    m.requested_params.store(159, block, 4);
    m.pending.pending_meter_roll_speeds_to_control.set();
    f[159] = 0x80;  // a knob toggle changes nothing while the touch screen drives
    decode();
    EXPECT_EQ(m.dryer_status.get(159), 0);
    EXPECT_FALSE(m.meter_roll_dialog_request.is_set());
    EXPECT_TRUE(m.pending.pending_meter_roll_speeds_to_control.is_set());
    f[159] = 0x02;
    f[160] = 80;
    f[161] = 60;
    f[162] = 40;
    decode();
    EXPECT_FALSE(m.pending.pending_meter_roll_speeds_to_control.is_set());
    EXPECT_EQ(m.requested_params.get(160), 80);
}

// Covers the echoes that do not simply compare a whole value. For each case the request is stored,
// the flag set, one frame decoded and the flag read back; the flag is a pointer to member so that
// one loop serves them all.
TEST(DecoderTable, EchoVariants) {
    struct Case {
        const char* what;
        Flag PendingFlags::*flag;
        void (*request)(DryerModel&);
        void (*frame)(FrameBytes&);
        bool cleared;
    };
    // The masks show in the numbers: 0x41 and 0x40 agree in bit 6, and byte 216 may differ without
    // stopping the confirmation. 0xF3 and 0x03 agree in bits 0-1, while 0x01 does not. The restore
    // cases request nothing, as there the block at 160-162 is compared with the speeds at 156-158.
    // The clock flag stays set even when the byte matches.
    const Case cases[] = {
        {"printer options: bit 6 of 217 equal", &PendingFlags::pending_printer_options,
         [](DryerModel& m) { m.requested_params.set(217, 0x40); },
         [](FrameBytes& f) { f[216] = 0x11; f[217] = 0x41; }, true},
        {"printer options: bit 6 of 217 differs", &PendingFlags::pending_printer_options,
         [](DryerModel& m) { m.requested_params.set(217, 0x40); },
         [](FrameBytes& f) { f[217] = 0x3F; }, false},
        {"auto start: bits 0-1 equal", &PendingFlags::pending_auto_start_mode,
         [](DryerModel& m) { m.requested_params.set(279, 0x03); },
         [](FrameBytes& f) { f[279] = 0xF3; }, true},
        {"auto start: bit 1 differs", &PendingFlags::pending_auto_start_mode,
         [](DryerModel& m) { m.requested_params.set(279, 0x03); },
         [](FrameBytes& f) { f[279] = 0x01; }, false},
        {"restore: block equals confirmed speeds", &PendingFlags::pending_meter_roll_speeds_restore,
         [](DryerModel&) {},
         [](FrameBytes& f) { f[156] = 80; f[157] = 60; f[158] = 40; f[160] = 80; f[161] = 60; f[162] = 40; },
         true},
        {"restore: block differs", &PendingFlags::pending_meter_roll_speeds_restore,
         [](DryerModel&) {},
         [](FrameBytes& f) { f[156] = 80; f[157] = 60; f[158] = 40; f[160] = 80; f[161] = 61; f[162] = 40; },
         false},
        {"mid speed: frame 161 equals requested", &PendingFlags::pending_meter_roll_mid_speed_init,
         [](DryerModel& m) { m.requested_params.set(161, 33); },
         [](FrameBytes& f) { f[161] = 33; }, true},
        {"clock is never confirmed", &PendingFlags::clock_request,
         [](DryerModel& m) { m.requested_params.set(53, 7); },
         [](FrameBytes& f) { f[53] = 7; }, false},
    };
    for (const Case& c : cases) {
        DryerModel model;
        RecordingEvents events;
        FrameBytes frame;
        c.request(model);
        (model.pending.*c.flag).set();
        c.frame(frame);
        decode_status_frame(model, events, frame.data());
        EXPECT_EQ(!(model.pending.*c.flag).is_set(), c.cleared) << c.what;
    }
}

// Unlike the general echo, these setpoints are compared only when their byte changes. With 50
// requested, a repeated 50 is no change and confirms nothing, 51 is a change to the wrong value,
// and the return to 50 is both a change and a match.
TEST_F(Decoder, SpeedSetpointsConfirmOnlyInTheFrameTheyChange) {
    f[156] = 50;
    decode();
    m.requested_params.set(156, 50);
    m.pending.pending_meter_roll_speed_high.set();
    decode();  // already 50, nothing changed
    EXPECT_TRUE(m.pending.pending_meter_roll_speed_high.is_set());
    f[156] = 51;
    decode();
    EXPECT_TRUE(m.pending.pending_meter_roll_speed_high.is_set());
    f[156] = 50;
    decode();
    EXPECT_FALSE(m.pending.pending_meter_roll_speed_high.is_set());
}

// Bytes 24-25 hold the time left and 26-27 the setpoint. A load that starts in automatic sets the
// minimum to 601, one second above the setpoint, and each lower timer reading replaces it. When
// the load stops, the previous load time is setpoint minus minimum: 600 - 540 = 60. If the timer
// never moved, the minimum is still 601 and no time is recorded. Starts outside automatic leave
// the minimum at 0.
TEST_F(Decoder, PreviousLoadTime) {
    struct Step {
        const char* what;
        bool auto_load;     // byte 179 bit 4
        bool loading;       // byte 58 bit 7
        std::uint8_t minutes_left;
        std::uint32_t load_min, previous;
    };
    // Setpoint 10:00 = 600 s throughout.
    const Step steps[] = {
        {"start while load is not in automatic", false, true, 10, 0, 0},
        {"stop while load is not in automatic", true, false, 10, 0, 0},
        {"load starts", true, true, 10, 601, 0},
        {"no timer change: stops at once", true, false, 10, 601, 0},
        {"load starts again", true, true, 10, 601, 0},
        {"timer runs down", true, true, 9, 540, 0},
        {"load stops", true, false, 9, 540, 60},
    };
    f.min_sec(26, 10, 0);
    for (const Step& s : steps) {
        f[179] = s.auto_load ? 0x10 : 0;
        f[58] = s.loading ? 0x80 : 0;
        f.min_sec(24, s.minutes_left, 0);
        decode();
        EXPECT_EQ(m.load_min_remaining_seconds.load(), s.load_min) << s.what;
        EXPECT_EQ(m.previous_load_seconds.load(), s.previous) << s.what;
    }
    // The listener is not reset between steps, so this asks whether the window was repainted in at
    // least one of the frames.
    EXPECT_TRUE(ev.repainted(W::out_of_grain_child));
}

// A warning is recorded when its pair is new, and the same pair again only after the hold-off has
// run out. The return after 50 s falls 51 s after the recording and is dropped. The next return
// falls at 51 + 1 + 60 = 112 s and is recorded, which also shows that a dropped return does not
// restart the hold-off: only 61 s have passed since it.
TEST_F(Decoder, WarningRecordingAndHoldOff) {
    struct Step {
        const char* what;
        int seconds_before;
        std::uint8_t node, warning;
        bool recorded;
    };
    const Step steps[] = {
        {"a new warning", 0, 4, 5, true},
        {"the same pair every frame", 0, 4, 5, false},
        {"cleared", 1, 0, 0, false},
        {"back within 100 s", 50, 4, 5, false},
        {"cleared again", 1, 0, 0, false},
        {"back after 100 s", 60, 4, 5, true},
        {"a different pair at once", 1, 7, 3, true},
        {"the first pair again, held off but different from the last", 1, 4, 5, true},
    };
    for (const Step& s : steps) {
        seconds(s.seconds_before);
        ev.reset();
        // The frame has the warning at 185 and the node at 186, while record_shutdown and the
        // pairs in the listener put the node first.
        f[185] = s.warning;
        f[186] = s.node;
        decode();
        if (s.recorded) {
            ASSERT_EQ(ev.shutdowns.size(), 1u) << s.what;
            EXPECT_EQ(ev.shutdowns[0], std::make_pair(s.node, s.warning)) << s.what;
        } else {
            EXPECT_TRUE(ev.shutdowns.empty()) << s.what;
        }
    }
    // The active pair follows the frame whether or not a record was made; here it is the last
    // step's.
    EXPECT_EQ(m.active_warning_node.load(), 4);
    EXPECT_EQ(m.active_warning_id.load(), 5);
}

// Control is unavailable only in batch mode, when the criteria byte says time alone (0x10) or the
// unload selector is in manual (0x02 in byte 179). Three bytes feed the one flag, so the steps
// change them in turn and check that each change works it out again, in both directions.
TEST_F(Decoder, MoistureControlUnavailable) {
    struct Step {
        const char* what;
        std::uint8_t mode, switches, batch_options;
        bool unavailable;
    };
    const Step steps[] = {
        {"continuous flow", 0, 0, 0x10, false},
        {"batch with time alone: byte 8 sees the old 257 = 0x10", 1, 0, 0x10, true},
        {"criteria time and temperature", 1, 0, 0x30, false},
        {"unload selector in manual", 1, 0x02, 0x30, true},
        {"selector back to automatic", 1, 0x00, 0x30, false},
        {"time alone again", 1, 0x00, 0x10, true},
        {"back to continuous flow", 0, 0x00, 0x10, false},
    };
    for (const Step& s : steps) {
        f[8] = s.mode;
        f[179] = s.switches;
        f[257] = s.batch_options;
        decode();
        EXPECT_EQ(m.moisture_control_unavailable.is_set(), s.unavailable) << s.what;
    }
}

// Byte 8 is handled before byte 257, and its rule reads the criteria still stored from the last
// frame. The flag is therefore set and cleared within one decode, and only the final state counts.
// Changing the order of the two rules would change what the first one sees.
TEST_F(Decoder, ByteEightUsesThePreviousCriteria) {
    f[257] = 0x10;  // continuous flow: 257 alone leaves it available
    decode();
    EXPECT_FALSE(m.moisture_control_unavailable.is_set());
    f[8] = 1;  // now batch: the rule at byte 8 sees 257 = 0x10 from the last frame
    f[257] = 0x30;
    decode();  // ...and then 257's own rule clears it again
    EXPECT_FALSE(m.moisture_control_unavailable.is_set());
    // Both counts cover the two frames together. Byte 257 changed in both, so one call each means
    // that the drying mode asks for the arrangements and the criteria byte does not.
    EXPECT_EQ(ev.view_arrangements, 1);
    EXPECT_EQ(ev.batch_button_arrangements, 1);
}

// Only the view arrangement depends on the main screen being active. The batch buttons and the two
// repaints must still follow the new mode, or another screen would keep showing the old one.
TEST_F(Decoder, DryingModeRunsTheViewArrangementOnlyOnTheMainScreen) {
    ev.main_screen = false;
    f[8] = 1;
    decode();
    EXPECT_EQ(ev.view_arrangements, 0);
    EXPECT_EQ(ev.batch_button_arrangements, 1);
    EXPECT_TRUE(ev.repainted(W::batch_drying));
    EXPECT_TRUE(ev.repainted(W::setup_selection));
}

TEST_F(Decoder, DisplaySettingsByte) {
    struct Step {
        std::uint8_t value;
        bool celsius;
        int arrangements;
    };
    // Bit 7 selects Celsius and bit 6 asks for an arrangement when it changes either way. The
    // counts add up over the steps: 0x80 leaves bit 6 alone (0), 0xC0 sets it (1), 0x40 changes
    // only bit 7 (still 1) and 0x00 clears bit 6 (2).
    const Step steps[] = {{0x80, true, 0}, {0xC0, true, 1}, {0x40, false, 1}, {0x00, false, 2}};
    for (const Step& s : steps) {
        f[266] = s.value;
        decode();
        EXPECT_EQ(m.display_celsius.is_set(), s.celsius) << int(s.value);
        EXPECT_EQ(ev.view_arrangements, s.arrangements) << int(s.value);
    }
}

// The restore is requested when bit 7 of byte 187 falls while bit 0 is set. 0x82 to 0x02 also
// drops bit 7 but has bit 0 clear; an unchanged or rising bit 7 does nothing.
TEST(DecoderTable, VariableAutomaticControlEndingRestoresTheSpeeds) {
    struct Case {
        std::uint8_t before, after;
        bool restore;
    };
    const Case cases[] = {{0x83, 0x03, true}, {0x83, 0x01, true}, {0x82, 0x02, false},
                          {0x83, 0x83, false}, {0x03, 0x83, false}};
    for (const Case& c : cases) {
        DryerModel model;
        RecordingEvents events;
        FrameBytes frame;
        frame[187] = c.before;
        // Puts the starting value into the model. Without this frame the second one would be
        // compared with zero and no fall of bit 7 could be seen.
        decode_status_frame(model, events, frame.data());
        frame[187] = c.after;
        decode_status_frame(model, events, frame.data());
        EXPECT_EQ(model.pending.pending_meter_roll_speeds_restore.is_set(), c.restore)
            << std::hex << int(c.before) << "->" << int(c.after);
    }
}

// The request follows bit 5 of byte 188, up and down. Once the switch has been acknowledged, bit 5
// may come back, here within 0x60, without raising the request again.
TEST_F(Decoder, DefaultsSwitchRequest) {
    f[188] = 0x20;
    decode();
    EXPECT_TRUE(m.defaults_switch_request.is_set());
    f[188] = 0x00;
    decode();
    EXPECT_FALSE(m.defaults_switch_request.is_set());
    m.defaults_switch_acknowledged.set();
    f[188] = 0x60;
    decode();
    EXPECT_FALSE(m.defaults_switch_request.is_set());
}

// The mark belongs to the change, not to the level: take() consumes it, and the second frame, with
// 0x04 still set, must not raise it again.
TEST_F(Decoder, UnloadSwitchChangeMarksTheMeteringSwitch) {
    f[179] = 0x04;
    decode();
    EXPECT_TRUE(m.metering_switch_mark.take());
    decode();
    EXPECT_FALSE(m.metering_switch_mark.is_set());
}

// The test never sets the flag itself: the decoder raises pending_calibration_command whenever the
// requested bit 3 of byte 238 and the board's bit disagree. A counter of zero withdraws the
// request, which makes them disagree again until the board drops its bit too. The counter starts
// at 0x10 so that the request is not withdrawn before it has gone out.
TEST_F(Decoder, BushelZeroHandshake) {
    f[164] = 0x10;  // the counter is not zero yet
    decode();
    m.requested_params.set(238, 0x08);  // the operator asked to zero it

    struct Step {
        const char* what;
        std::uint8_t counter_low, board_238;
        bool pending;
        std::uint8_t requested_238;
    };
    const Step steps[] = {
        {"board has not seen the request: it goes out", 0x10, 0x00, true, 0x08},
        {"board holds the request while it counts", 0x20, 0x08, false, 0x08},
        {"counter reads zero: the request bit is withdrawn", 0x00, 0x08, true, 0x00},
        {"board echoes the withdrawn bit", 0x00, 0x00, false, 0x00},
    };
    for (const Step& s : steps) {
        f[164] = s.counter_low;
        f[238] = s.board_238;
        decode();
        EXPECT_EQ(m.pending.pending_calibration_command.is_set(), s.pending) << s.what;
        EXPECT_EQ(m.requested_params.get(238), s.requested_238) << s.what;
    }
}

// Compares the full list of calls, so an extra repaint, a repeated one or another order fails as
// well. Plenum 0 means the whole window, and it absorbs the single plenums: bytes 3 and 81
// together give one call for custom_view, not two.
TEST(DecoderTable, RepaintsAskForTheRightWindowsAndParts) {
    struct Case {
        const char* what;
        std::vector<std::size_t> changed;
        std::vector<RecordingEvents::RepaintCall> expected;
    };
    const Case cases[] = {
        {"plenum 1 temperature", {81}, {{W::custom_view, 1}}},
        {"plenum 4 setpoint", {63}, {{W::custom_view, 4}, {W::plenum_setpoint_child, 4}}},
        {"plenum 6 setpoint", {59}, {{W::plenum_setpoint_child, 6}}},
        {"second setpoint of plenum 2", {258}, {{W::plenum_setpoint_child, 2}}},
        {"burner status of plenums 1 and 2", {130, 129}, {{W::custom_view, 1}, {W::custom_view, 2}}},
        {"fan/heater count and a plenum: whole window once", {3, 81}, {{W::custom_view, 0}}},
        {"unloading", {172}, {{W::right_status_bar, 0}, {W::average_values, 0}}},
        {"an unused byte", {18}, {{W::batch_drying, 0}}},
        {"grain temperature upper setpoint",
         {151},
         {{W::dryer_pic, 0}, {W::grain_temp_setpoint_child, 0}}},
    };
    for (const Case& c : cases) {
        DryerModel model;
        RecordingEvents events;
        FrameBytes frame;
        // The model starts at zero, so a 1 is enough to make a byte count as changed, and the
        // order of the offsets in the list has no effect.
        for (std::size_t k : c.changed) frame[k] = 1;
        decode_status_frame(model, events, frame.data());
        EXPECT_EQ(events.repaints, c.expected) << c.what;
    }
}

// The frames here are all zero and change nothing, so the repaints come from the open requests
// alone. A display settings request repaints both dialogs, a pending batch time only the staged
// batch one.
TEST_F(Decoder, OpenRequestsRepaintTheirDialogsEveryFrame) {
    m.pending.display_settings_request.set();
    decode();
    EXPECT_TRUE(ev.repainted(W::continuous_flow_setup_dialog));
    EXPECT_TRUE(ev.repainted(W::staged_batch_setup_dialog));
    m.pending.display_settings_request.clear();
    m.pending.pending_batch_max_time.set();
    // The board sends 0 at this offset, so 9 is not confirmed and the request stays open during
    // the decode.
    m.requested_params.set(274, 9);
    ev.reset();
    decode();
    EXPECT_FALSE(ev.repainted(W::continuous_flow_setup_dialog));
    EXPECT_TRUE(ev.repainted(W::staged_batch_setup_dialog));
}

// The fixed seed gives the same frames on each run, so a failure can be repeated. The model is
// kept between rounds, which puts it into states that the tables above do not reach.
TEST(DecoderFuzz, RandomFramesStayInsideTheModel) {
    std::mt19937 rng(2026);
    DryerModel m;
    RecordingEvents ev;
    FrameBytes f;
    for (int round = 0; round < 3000; ++round) {
        for (std::size_t k = 0; k < 300; ++k) f[k] = static_cast<std::uint8_t>(rng());
        if (round % 3 == 0) {  // random requests too, so the echo paths run
            for (std::size_t k = 0; k < 300; ++k)
                m.requested_params.set(k, static_cast<std::uint8_t>(rng()));
            m.pending.pending_meter_roll_control.assign(rng() & 1);
            m.touch_screen_metering_speed.assign(rng() & 1);
            m.pending.pending_hi_heat_timer_reload.assign(rng() & 1);
        }
        ev.reset();
        decode_status_frame(m, ev, f.data());
        for (const auto& r : ev.repaints) {
            // The cast to unsigned makes a negative window fail too. Plenums run from 1 to 6, with
            // 0 for the whole window.
            ASSERT_LT(static_cast<unsigned>(r.window), static_cast<unsigned>(Window::count));
            ASSERT_LE(r.plenum, 6u);
        }
    }
    for (const auto& [first, last] : kNeverDecoded)
        for (int k = first; k <= last; ++k)
            EXPECT_EQ(m.dryer_status.get(static_cast<std::size_t>(k)), 0) << k;
    // Random timer bytes can give more time left than the setpoint. An unsigned difference would
    // then wrap to a huge number, which this bound would catch.
    EXPECT_LE(m.previous_load_seconds.load(), 86400u);
}

}  // namespace
}  // namespace orvane
