/*
 * Drives a simulated dryer through its public interface and reads the results back from the status
 * image byte by byte. A typical test builds a dryer from a config, writes bytes at a field's
 * address, steps simulated time and compares fields of the image. image() returns a reference, so
 * an `im` taken once shows the state after every later write and step. Checks made between a write
 * and the next step pin what the write does at once; checks after a step pin what the running
 * model makes of it. Byte order differs from field to field, which is why the readers and the
 * literal bytes in the writes come in both orders.
 */
#include "sim/sim_dryer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "sim/test_support.h"

namespace orvane::sim {
namespace {

using namespace std::chrono_literals;
namespace fr = orvane::frame;
using test::Bytes;
using test::min_sec;
using test::s16be;
using test::s16le;
using test::u16be;
using test::u32le;
using test::with;

// No simulated time passes here, so whatever has changed when this returns was done by apply()
// itself. The address and the length of the data must keep the item inside the image, because
// apply() leaves that check to its caller.
void write(SimDryer& dryer, std::uint16_t address, const Bytes& data) {
    dryer.apply(address, data);
}

// Changes just the count, so the dryer stays on the default continuous flow and is not a batch
// dryer.
DryerConfig fans(unsigned n) {
    return with<DryerConfig>([n](DryerConfig& c) { c.fan_heaters = n; });
}
DryerConfig batch_dryer() {
    return with<DryerConfig>([](DryerConfig& c) { c.batch = true; });
}

// Low byte first, the order in which plenum setpoints are stored. The cast to unsigned gives
// negative values their two's complement bytes: 150 becomes 96 00 and -2 becomes FE FF in hex.
Bytes s16le_bytes(int v) {
    const auto u = static_cast<std::uint16_t>(v);
    return {static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>(u >> 8)};
}

// --- configuration ---------------------------------------------------------------------------

struct FanCase {
    unsigned fan_heaters;
    // The code is not simply the count less one: 4 fan/heaters give 3, but 6 give 4, since there
    // is no dryer with 5.
    std::uint8_t code;
};
// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter;
// without it a failure would show the struct as raw bytes.
void PrintTo(const FanCase& c, std::ostream* os) {
    *os << c.fan_heaters << " fan/heaters";
}

class FanHeaters : public ::testing::TestWithParam<FanCase> {};

// A dryer with n fan/heaters reports them in the last n entries; the others stay zero.
void expect_plenums_in_last_entries(const SimDryer::Image& im, unsigned n) {
    // Walks all six entries rather than just the fitted ones, so that values left behind in an
    // unfitted entry are caught too.
    for (unsigned i = 0; i < 6; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const int setpoint = s16le(im, fr::plenum_setpoint.at(i));
        const int temperature = s16le(im, fr::plenum_temperature.at(i));
        const std::uint8_t status = im[fr::burner_status.at(i)];
        // With n = 2 the fitted entries are 4 and 5, and 0 to 3 must be zero. The arithmetic is
        // unsigned, so n must not exceed 6 or the difference wraps round.
        if (i >= 6 - n) {
            EXPECT_GE(setpoint, 150);
            EXPECT_LE(setpoint, 250);
            EXPECT_GT(temperature, 0);
            EXPECT_TRUE(status & 0x01) << "fan running";
            EXPECT_GT(im[fr::burner_differential.at(i)], 0);
        } else {
            EXPECT_EQ(setpoint, 0);
            EXPECT_EQ(temperature, 0);
            EXPECT_EQ(status, 0);
        }
    }
    // Plenum 1 sits at the highest offset and runs hottest.
    const int plenum_1 = s16le(im, fr::plenum_setpoint.at(fr::plenum_index(1)));
    // The loop includes plenum 1 itself, hence less-or-equal; equal setpoints are accepted as
    // well.
    for (unsigned i = 6 - n; i < 6; ++i) EXPECT_LE(s16le(im, fr::plenum_setpoint.at(i)), plenum_1);
}

TEST_P(FanHeaters, OptionPutsPlenumsInTheLastEntries) {
    SimDryer dryer(fans(GetParam().fan_heaters));
    dryer.step(1s);
    EXPECT_EQ(dryer.image()[fr::fan_heater_count_code.offset], GetParam().code);
    expect_plenums_in_last_entries(dryer.image(), GetParam().fan_heaters);
}

// Starting from both ends covers growing and shrinking: going from 6 to 1 has to clear five
// entries, and going from 1 to 6 has to fill five. The 30 seconds beforehand let the model run, so
// the change meets a dryer in operation and not one fresh from its constructor.
TEST_P(FanHeaters, CountWrittenByTheDisplayReconfiguresThePlenums) {
    for (const unsigned start : {1u, 6u}) {
        SCOPED_TRACE("from " + std::to_string(start));
        SimDryer dryer(fans(start));
        dryer.step(30s);
        write(dryer, fr::fan_heater_count_code.offset, {GetParam().code});
        dryer.step(1s);
        EXPECT_EQ(dryer.image()[fr::fan_heater_count_code.offset], GetParam().code);
        expect_plenums_in_last_entries(dryer.image(), GetParam().fan_heaters);
    }
}

// The last argument names each case after its count. GoogleTest needs these names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Counts, FanHeaters,
                         ::testing::Values(FanCase{1, 0}, FanCase{2, 1}, FanCase{3, 2},
                                           FanCase{4, 3}, FanCase{6, 4}),
                         [](const auto& p) { return std::to_string(p.param.fan_heaters); });

// Code 4 is the highest in use, so 5 must leave both the code byte (2, for three fan/heaters) and
// the plenum entries as they were. There is no step in between: the refusal has to happen within
// the write.
TEST(FanHeaters, CodeOfNoDryerIsRefused) {
    SimDryer dryer(fans(3));
    write(dryer, fr::fan_heater_count_code.offset, {5});
    EXPECT_EQ(dryer.image()[fr::fan_heater_count_code.offset], 2);
    expect_plenums_in_last_entries(dryer.image(), 3);
}

struct OptionByteCase {
    std::string name;
    DryerConfig config;
    unsigned offset;
    // Selects the bits that belong to the option, as the byte may carry others: the Celsius flag
    // is 0x80 of a byte whose low bits take the save and restore requests. The expected value must
    // lie within the mask, or the comparison can't succeed.
    std::uint8_t mask;
    std::uint8_t expected;
};
void PrintTo(const OptionByteCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfigurationByte : public ::testing::TestWithParam<OptionByteCase> {};

TEST_P(ConfigurationByte, ReportsTheOption) {
    const OptionByteCase& c = GetParam();
    SimDryer dryer(c.config);
    dryer.step(1s);
    EXPECT_EQ(dryer.image()[c.offset] & c.mask, c.expected);
}

// Module counts are reported less one, so three modules read as 2. The case names become test
// names, which is why they use underscores and no spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigurationByte,
    ::testing::Values(
        OptionByteCase{"one_module", with<DryerConfig>([](DryerConfig& c) { c.modules = 1; }),
                       fr::module_count_code.offset, 0xFF, 0},
        OptionByteCase{"three_modules", with<DryerConfig>([](DryerConfig& c) { c.modules = 3; }),
                       fr::module_count_code.offset, 0xFF, 2},
        OptionByteCase{"length_family",
                       with<DryerConfig>([](DryerConfig& c) { c.family = Family::length; }),
                       fr::dryer_family.offset, 0xF0, 0x80},
        OptionByteCase{"tower_family",
                       with<DryerConfig>([](DryerConfig& c) { c.family = Family::tower; }),
                       fr::dryer_family.offset, 0xF0, 0x20},
        OptionByteCase{"continuous", with<DryerConfig>([](DryerConfig& c) { c.batch = false; }),
                       fr::drying_mode.offset, 0xFF, 0},
        OptionByteCase{"batch", with<DryerConfig>([](DryerConfig& c) { c.batch = true; }),
                       fr::drying_mode.offset, 0xFF, 1},
        OptionByteCase{"fahrenheit", with<DryerConfig>([](DryerConfig& c) { c.celsius = false; }),
                       fr::display_settings.offset, 0x80, 0},
        OptionByteCase{"celsius", with<DryerConfig>([](DryerConfig& c) { c.celsius = true; }),
                       fr::display_settings.offset, 0x80, 0x80}),
    [](const auto& p) { return p.param.name; });

// Nothing is stepped here, so the constructor alone has to leave a complete, running image for a
// display that reads it at once.
TEST(StartValues, DescribeADryerThatIsRunning) {
    SimDryer dryer;
    const auto& im = dryer.image();
    EXPECT_EQ(u16be(im, fr::moisture_setpoint.offset), 155u);
    EXPECT_TRUE(im[fr::run_flags.offset] & 0x40) << "dryer started";
    EXPECT_TRUE(im[fr::switch_inputs.at(0)] & 0x10) << "load in automatic";
    EXPECT_TRUE(im[fr::switch_inputs.at(4)] & 0x04) << "hardware setup allowed";
    for (const auto& field :
         {fr::hi_heat_timer_setpoint, fr::cool_timer_setpoint, fr::unload_timer_setpoint,
          fr::lo_heat_timer_setpoint, fr::out_of_grain_timer_setpoint, fr::load_startup_delay}) {
        EXPECT_GT(min_sec(im, field.offset), 0u) << field.name;
    }
    EXPECT_GT(s16le(im, fr::grain_temp_setpoint.offset), 0);
    EXPECT_EQ(u16be(im, fr::unload_rate_max.offset), 80u) << "percent";
    EXPECT_EQ(u16be(im, fr::unload_rate_min.offset), 10u) << "percent";
    EXPECT_EQ(im[fr::moisture_control_type.offset], 1) << "temperature, two speed";
    // The OR of the three bytes is zero just when each of them is zero.
    EXPECT_EQ(im[0] | im[1] | im[2], 0) << "header";
    EXPECT_TRUE(im[fr::dryer_state_b.offset] & 0x01) << "continuous flow unloads from the start";
    EXPECT_GT(u16be(im, fr::bushels_per_hour.offset), 0u);
}

// --- what the board does with written bytes -----------------------------------------------------

TEST(Written, MeteringControlTakesSpeedBitsAndKeepsTheKnobBit) {
    SimDryer dryer;
    const auto& im = dryer.image();
    const unsigned at = fr::meter_roll_control.offset;

    // 0xC2 has bits 7, 6 and 1 set; keeping the low six bits leaves 0x02.
    write(dryer, at, {0xC2});
    EXPECT_EQ(im[at], 0x02) << "bits 6 and 7 are not the display's";
    dryer.turn_metering_knob();
    EXPECT_EQ(im[at], 0x82);
    write(dryer, at, {0x01});
    EXPECT_EQ(im[at], 0x81) << "a write keeps the knob bit";
    // 0x7F loses bit 6 and becomes 0x3F, and the knob bit already held adds 0x80, giving 0xBF. The
    // three bytes that follow in the same write are stored unchanged, so the masking applies to
    // the control byte alone.
    write(dryer, at, {0x7F, 10, 20, 30});
    EXPECT_EQ((Bytes{im[at], im[at + 1], im[at + 2], im[at + 3]}), (Bytes{0xBF, 10, 20, 30}));
    // Each turn flips the knob bit instead of setting it, so a second turn clears it and 0xBF
    // becomes 0x3F.
    dryer.turn_metering_knob();
    EXPECT_EQ(im[at], 0x3F);
}

TEST(Written, TimerReloadSetsTheRunningValueWhichThenCountsDown) {
    SimDryer dryer(batch_dryer());
    const auto& im = dryer.image();
    const unsigned running = fr::hi_heat_timer_remaining.offset;
    ASSERT_TRUE(im[fr::hi_heat_timer_flags.offset] & 0x01) << "HI-HEAT runs";

    // Timers are a minutes byte followed by a seconds byte: 2 and 30 make 150 seconds, and ten
    // one-second ticks leave 140.
    write(dryer, running, {2, 30});
    EXPECT_EQ(min_sec(im, running), 150u);
    dryer.step(10s);
    EXPECT_EQ(min_sec(im, running), 140u);
    // A reload may also raise the running value. From 45:00 the first tick must borrow from the
    // minutes, giving 44:59, or 2699 seconds.
    write(dryer, running, {45, 0});
    dryer.step(1s);
    EXPECT_EQ(min_sec(im, running), 45u * 60 - 1);
}

TEST(Written, ZeroBushelsCommandHoldsTheCounterAtZeroUntilReleased) {
    SimDryer dryer;
    const auto& im = dryer.image();
    const unsigned total = fr::total_bushels.offset;
    const unsigned command = fr::calibration_command.offset;
    dryer.step(60s);
    ASSERT_GT(u32le(im, total), 0u);

    write(dryer, command, {0x08});
    EXPECT_EQ(u32le(im, total), 0u);
    EXPECT_EQ(im[command], 0x08) << "echoed as written";
    // The command is a level, not a one-time pulse. The dryer goes on unloading during these ten
    // seconds, so a counter that was merely cleared once would have grown again.
    dryer.step(10s);
    EXPECT_EQ(u32le(im, total), 0u) << "the display must see zero before it lets go";

    write(dryer, command, {0x00});
    dryer.step(10s);
    EXPECT_GT(u32le(im, total), 0u);
}

TEST(Written, UnloadRateLimitsInPercentHoldTheRolls) {
    SimDryer dryer;  // continuous flow, the medium speed (50 %) selected
    const auto& im = dryer.image();
    // The rate is proportional to roll speed at 12 bushels an hour per percent: 50 % gives 600,
    // and the 40 % limit below gives 480.
    dryer.step(1s);
    EXPECT_EQ(im[fr::meter_roll_output.offset], 50);
    EXPECT_EQ(u16be(im, fr::bushels_per_hour.offset), 600u);
    write(dryer, fr::unload_rate_max.offset, {0, 40});
    dryer.step(1s);
    EXPECT_EQ(im[fr::meter_roll_output.offset], 40);
    EXPECT_EQ(u16be(im, fr::bushels_per_hour.offset), 480u);
    // One write covers both limits, as the minimum follows the maximum in the image, each high
    // byte first. With a maximum of 90 and a minimum of 60, the selected 50 % is now raised to 60.
    write(dryer, fr::unload_rate_max.offset, {0, 90, 0, 60});
    dryer.step(1s);
    EXPECT_EQ(im[fr::meter_roll_output.offset], 60);
}

TEST(Written, SensorOffsetsCorrectTheReadings) {
    // Two dryers run the same; one has had its offsets calibrated.
    SimDryer plain, calibrated;
    // Offsets are signed, high byte first, in tenths: FF FB is -5, and FF 9C further down is -100.
    write(calibrated, fr::sensor_cal_a.at(0), {0xFF, 0xFB});  // dry moisture -0.5 %
    write(calibrated, fr::sensor_cal_a.at(1), {0x00, 0x0C});  // wet moisture +1.2 %
    write(calibrated, fr::sensor_cal_b.at(0), {0xFF, 0x9C});  // dry temperature -10.0 F
    write(calibrated, fr::sensor_cal_b.at(1), {0x00, 0x07});  // wet temperature +0.7 F
    // The fixed random seed gives both dryers the same noise, so the differences can be compared
    // exactly. Checking over several seconds shows that the offset is applied to the published
    // reading and does not build up: added to the stored value each tick, -5 would become -10 in
    // the second round.
    for (int second = 0; second < 5; ++second) {
        plain.step(1s);
        calibrated.step(1s);
        const auto& a = plain.image();
        const auto& b = calibrated.image();
        // The readings are unsigned, so they are converted before subtracting; otherwise a
        // negative difference would wrap to a huge number.
        EXPECT_EQ(int(u16be(b, fr::moisture_out.offset)) - int(u16be(a, fr::moisture_out.offset)), -5);
        EXPECT_EQ(int(u16be(b, fr::moisture_in.offset)) - int(u16be(a, fr::moisture_in.offset)), 12);
        EXPECT_EQ(s16be(b, fr::grain_temp_out.offset) - s16be(a, fr::grain_temp_out.offset), -100);
        EXPECT_EQ(s16be(b, fr::grain_temp_in.offset) - s16be(a, fr::grain_temp_in.offset), 7);
    }
}

// --- the panel's lights and switches ------------------------------------------------------------

// Light output bits: J1 in bytes 177 (shorted) and 239 (activated) from bit 0 up, J2 in 178 and
// 240 from bit 7 down.
struct LightBit {
    const char* name;
    unsigned activated_byte;
    unsigned bit;
};
// Fans and burners alternate through the top bits of byte 240 (FAN 1 at 3, BURNER 1 at 4, up to
// FAN 3 at 7), then BURNER 3 carries on in byte 239 at bit 7.
constexpr LightBit kFan1{"FAN 1", 240, 3}, kFan2{"FAN 2", 240, 5}, kFan3{"FAN 3", 240, 7},
    kFan6{"FAN 6", 239, 2}, kBurner1{"BURNER 1", 240, 4}, kBurner2{"BURNER 2", 240, 6},
    kBurner3{"BURNER 3", 239, 7}, kLoad{"LOAD", 240, 2}, kUnload{"UNLOAD", 240, 1},
    kStart{"START", 240, 0}, kSpare{"SPARE", 239, 0};

bool lit(const SimDryer::Image& im, const LightBit& l) { return (im[l.activated_byte] >> l.bit) & 1u; }

TEST(Panel, LightsFollowWhatTheBoardDrivesAndFadeTenSecondsAfter) {
    SimDryer dryer(fans(2));
    const auto& im = dryer.image();
    dryer.step(1s);
    for (const LightBit& l : {kFan1, kFan2, kBurner1, kBurner2, kUnload, kStart})
        EXPECT_TRUE(lit(im, l)) << l.name;
    for (const LightBit& l : {kFan3, kFan6, kBurner3, kLoad, kSpare}) EXPECT_FALSE(lit(im, l)) << l.name;
    EXPECT_EQ(im[fr::light_outputs.at(0)] | im[fr::light_outputs.at(1)], 0) << "nothing shorted";

    // Plenum 1's burner goes out below ambient: its light stays for ten seconds, then goes.
    write(dryer, fr::plenum_setpoint.at(fr::plenum_index(1)), s16le_bytes(0));
    // A setpoint of 0 keeps the burner off from the next tick on. Looking at 10 and then at 12
    // seconds brackets the hold time and leaves a little room for which tick counts as the last
    // one driven.
    dryer.step(10s);
    EXPECT_TRUE(lit(im, kBurner1)) << "recently activated";
    dryer.step(2s);
    EXPECT_FALSE(lit(im, kBurner1));
    EXPECT_TRUE(lit(im, kBurner2));
    EXPECT_TRUE(lit(im, kFan1));
}

TEST(Panel, LoadLightComesWithTheLoad) {
    SimDryer dryer;
    const auto& im = dryer.image();
    bool seen = false;
    for (int second = 0; second < 200 && !seen; ++second) {
        dryer.step(1s);
        // The motor flag and the light must be on in the same image; seeing each at a different
        // time would not count.
        seen = (im[fr::load_motor_flags.offset] & 0x80) && lit(im, kLoad);
    }
    EXPECT_TRUE(seen) << "the continuous flow dryer loads within its first minutes";
}

TEST(Panel, FittedFanHeatersHaveTheirSwitchesInAuto) {
    // FAN n AUTO and BURNER n AUTO: byte and bit of fan/heaters 1 to 6.
    struct Auto {
        unsigned fan_byte, fan_bit, burner_byte, burner_bit;
    };
    // The spacing is irregular (FAN 2 lies five bits after FAN 1, FAN 3 four bits after FAN 2), so
    // the positions are listed and not calculated.
    constexpr Auto kAuto[] = {{179, 5, 180, 0}, {180, 2, 180, 4}, {180, 6, 181, 1},
                              {181, 3, 181, 5}, {181, 7, 182, 3}, {182, 5, 182, 7}};
    for (unsigned fitted : {1u, 2u, 6u}) {
        SimDryer dryer(fans(fitted));
        const auto& im = dryer.image();
        for (unsigned n = 1; n <= 6; ++n) {
            const Auto& a = kAuto[n - 1];
            EXPECT_EQ((im[a.fan_byte] >> a.fan_bit) & 1u, n <= fitted ? 1u : 0u) << fitted << " fitted, fan " << n;
            EXPECT_EQ((im[a.burner_byte] >> a.burner_bit) & 1u, n <= fitted ? 1u : 0u) << fitted << " fitted, burner " << n;
        }
    }
}

TEST(Written, DryingModeSwitchesBetweenBatchAndContinuousFlow) {
    SimDryer dryer;
    const auto& im = dryer.image();
    dryer.step(5s);
    EXPECT_FALSE(im[fr::hi_heat_timer_flags.offset] & 0x01);

    // The change must start a batch at its HI-HEAT stage with the timer running, which the flag
    // and a remaining time below the setpoint show five seconds later.
    write(dryer, fr::drying_mode.offset, {fr::kDryingBatch});
    dryer.step(5s);
    EXPECT_EQ(im[fr::drying_mode.offset], fr::kDryingBatch);
    EXPECT_TRUE(im[fr::hi_heat_timer_flags.offset] & 0x01);
    EXPECT_LT(min_sec(im, fr::hi_heat_timer_remaining.offset),
              min_sec(im, fr::hi_heat_timer_setpoint.offset));

    write(dryer, fr::drying_mode.offset, {fr::kDryingContinuous});
    dryer.step(1s);
    EXPECT_FALSE(im[fr::hi_heat_timer_flags.offset] & 0x01);
    EXPECT_TRUE(im[fr::dryer_state_b.offset] & 0x01) << "continuous flow unloads";
}

TEST(Written, UserSettingsAreSavedAndRestoredOnRequest) {
    SimDryer dryer(with<DryerConfig>([](DryerConfig& c) { c.celsius = true; }));
    const auto& im = dryer.image();
    const unsigned settings = fr::display_settings.offset;
    const unsigned plenum_1 = fr::plenum_setpoint.at(fr::plenum_index(1));
    const unsigned moisture = fr::moisture_setpoint.offset;
    // Plenum setpoints are low byte first, so this is 200. The moisture setpoint written further
    // down is high byte first, in tenths: 0, 170 is 17.0 %.
    write(dryer, plenum_1, {200, 0});

    // Restoring before anything was saved changes nothing.
    write(dryer, settings, {0x81});
    EXPECT_EQ(im[settings], 0x80) << "the request bits read clear once done";
    EXPECT_EQ(s16le(im, plenum_1), 200);

    // Bit 1 asks for a save and bit 0 for a restore. Bit 7 is the Celsius flag in the same byte,
    // so each request carries it along to keep the unit unchanged.
    write(dryer, settings, {0x82});
    EXPECT_EQ(im[settings], 0x80);
    write(dryer, plenum_1, {150, 0});
    write(dryer, moisture, {0, 170});
    // Set after the save, so the saved image still holds continuous flow and a restore that copied
    // the mode would be noticed.
    write(dryer, fr::drying_mode.offset, {fr::kDryingBatch});

    write(dryer, settings, {0x81});
    EXPECT_EQ(im[settings], 0x80);
    EXPECT_EQ(s16le(im, plenum_1), 200);
    EXPECT_EQ(u16be(im, moisture), 155u);
    EXPECT_EQ(im[fr::drying_mode.offset], fr::kDryingBatch) << "the drying mode is not a setting";
}

// --- physics ----------------------------------------------------------------------------------

TEST(Physics, PlenumTemperaturesFollowTheirSetpointsWhileBurnersCycle) {
    SimDryer dryer(fans(3));
    const auto& im = dryer.image();
    const auto temperature = [&](unsigned i) { return s16le(im, fr::plenum_temperature.at(i)); };
    const auto setpoint = [&](unsigned i) { return s16le(im, fr::plenum_setpoint.at(i)); };
    const auto differential = [&](unsigned i) { return int{im[fr::burner_differential.at(i)]}; };
    // Three fan/heaters occupy entries 3 to 5.
    constexpr unsigned kFirst = 3;

    dryer.step(1s);
    for (unsigned i = kFirst; i < 6; ++i) {
        // An assertion and not an expectation: high fire is expected because the plenum is far
        // below its setpoint, so a warm start would make the next check meaningless.
        ASSERT_LT(temperature(i), setpoint(i) - 50) << "starts cold";
        EXPECT_EQ(im[fr::burner_status.at(i)], 0x07) << "fan, burner and high fire far below";
    }

    // Ten minutes bring the plenums up to temperature. The following two minutes are sampled
    // second by second, because a longer step could jump over a burner going off and on again.
    dryer.step(10min);
    std::array<bool, 6> seen_on{};
    std::array<bool, 6> seen_off{};
    for (int s = 0; s < 120; ++s) {
        dryer.step(1s);
        for (unsigned i = kFirst; i < 6; ++i) {
            SCOPED_TRACE("entry " + std::to_string(i));
            // The burner works in the band from the setpoint less the differential up to the
            // setpoint, with 2 degrees of slack at each end. With a setpoint of 150, as used at
            // the end, the upper bound is 152.
            EXPECT_GE(temperature(i), setpoint(i) - differential(i) - 2);
            EXPECT_LE(temperature(i), setpoint(i) + 2);
            const std::uint8_t status = im[fr::burner_status.at(i)];
            EXPECT_FALSE(status & 0x04) << "low fire near the setpoint";
            EXPECT_EQ(im[fr::plenum_sensor_status.at(i)] & 0x02, status & 0x02) << "heat on";
            (status & 0x02 ? seen_on : seen_off)[i] = true;
        }
    }
    for (unsigned i = kFirst; i < 6; ++i) {
        EXPECT_TRUE(seen_on[i] && seen_off[i]) << "burner of entry " << i << " cycles";
    }

    const unsigned plenum_1 = fr::plenum_index(1);
    // Approaches the band from above this time: the plenum has to cool down to the new setpoint
    // and then hold it.
    write(dryer, fr::plenum_setpoint.at(plenum_1), s16le_bytes(150));
    dryer.step(10min);
    EXPECT_GE(temperature(plenum_1), 150 - differential(plenum_1) - 2);
    EXPECT_LE(temperature(plenum_1), 152);
}

TEST(Physics, GrainReadingsDriftWithinPlausibleBounds) {
    SimDryer dryer;
    const auto& im = dryer.image();
    std::set<unsigned> moistures;
    int last_grain = s16le(im, fr::grain_temperature.at(fr::grain_temperature_index(0)));
    for (int minute = 0; minute < 30; ++minute) {
        dryer.step(1min);
        SCOPED_TRACE("minute " + std::to_string(minute));
        for (unsigned e = 0; e < 3; ++e) {
            const int t = s16le(im, fr::grain_temperature.at(fr::grain_temperature_index(e)));
            EXPECT_GE(t, 60);
            EXPECT_LE(t, 180);
        }
        const int grain = s16le(im, fr::grain_temperature.at(fr::grain_temperature_index(0)));
        EXPECT_LE(std::abs(grain - last_grain), 5) << "drifts slowly";
        last_grain = grain;
        // These readings are in tenths of a degree, so 400 to 1800 means 40.0 to 180.0, whereas
        // the grain temperatures above are in whole degrees.
        EXPECT_GE(s16be(im, fr::grain_temp_out.offset), 400);
        EXPECT_LE(s16be(im, fr::grain_temp_out.offset), 1800);
        EXPECT_GE(s16be(im, fr::grain_temp_in.offset), 400);
        EXPECT_LE(s16be(im, fr::grain_temp_in.offset), 1000);
        EXPECT_GE(u16be(im, fr::moisture_in.offset), 150u);
        EXPECT_LE(u16be(im, fr::moisture_in.offset), 300u);
        moistures.insert(u16be(im, fr::moisture_out.offset));
    }
    EXPECT_GT(moistures.size(), 1u) << "readings move";
    const unsigned setpoint = u16be(im, fr::moisture_setpoint.offset);
    // The set is ordered, so its last element is the wettest reading and its first the driest.
    // With the starting setpoint of 155, readings must stay between 135 and 175, that is 13.5 % to
    // 17.5 %.
    EXPECT_LE(*moistures.rbegin(), setpoint + 20) << "dries down to the setpoint";
    EXPECT_GE(*moistures.begin(), setpoint - 20);
}

// --- load and unload cycles ---------------------------------------------------------------------

TEST(Cycle, ContinuousFlowUnloadsAllTheTimeAndLoadsAgainstTheOutOfGrainTimer) {
    SimDryer dryer;
    const auto& im = dryer.image();
    const unsigned og = fr::out_of_grain_timer_remaining.offset;
    const unsigned og_setpoint = min_sec(im, fr::out_of_grain_timer_setpoint.offset);
    int loads = 0;
    bool was_loading = false;
    // Holds a meaningful value just while a load is under way. The first second of a load compares
    // with the setpoint and then stores the time here, so this initial 0 is never compared.
    unsigned last_og = 0;
    std::uint32_t last_total = u32le(im, fr::total_bushels.offset);

    for (int s = 0; s < 300; ++s) {
        dryer.step(1s);
        SCOPED_TRACE("second " + std::to_string(s));
        const std::uint8_t state_a = im[fr::dryer_state_a.offset];
        EXPECT_TRUE(im[fr::dryer_state_b.offset] & 0x01) << "unloading";
        EXPECT_TRUE(state_a & 0x40) << "unloading";
        EXPECT_EQ(im[fr::load_motor_flags.offset] & 0x0C, 0x0C) << "rolls turning forward";
        const unsigned bph = u16be(im, fr::bushels_per_hour.offset);
        EXPECT_GT(bph, 0u);
        const std::uint32_t total = u32le(im, fr::total_bushels.offset);
        // The total counts in 1/3600 bushel, so each second adds exactly the hourly rate: at 600
        // bushels an hour it grows by 600 units, a sixth of a bushel.
        EXPECT_EQ(total - last_total, bph) << "one second at B bushels an hour is B/3600 bushel";
        last_total = total;

        const bool loading = im[fr::load_motor_flags.offset] & 0x80;
        EXPECT_EQ(bool(im[fr::load_flags.offset] & 0x01), loading);
        EXPECT_EQ((state_a & 0xA0) == 0xA0, !loading) << "bits 5 and 7 both set: not loading";
        if (loading) {
            EXPECT_FALSE(state_a & 0x80) << "filling";
            if (!was_loading) {
                ++loads;
                EXPECT_EQ(min_sec(im, og), og_setpoint) << "counts from its setpoint";
            } else {
                EXPECT_EQ(min_sec(im, og), last_og - 1);
            }
            last_og = min_sec(im, og);
        }
        was_loading = loading;
    }
    // At least two loads are needed to show that the timer starts again from its setpoint and
    // doesn't continue from where the previous load left it.
    EXPECT_GE(loads, 2);
}

struct BatchCase {
    std::string name;
    bool dual_plenum;
    std::vector<std::string> stages;
};
void PrintTo(const BatchCase& c, std::ostream* os) {
    *os << c.name;
}

class BatchCycle : public ::testing::TestWithParam<BatchCase> {};

// Works out the stage from status bits, as the image is the test's sole view of it. The order
// matters: the fan can run in several stages, so it means cooling just when none of the earlier
// signs is present, and a running load motor takes precedence over it. An empty result means no
// stage could be recognised.
std::string stage_of(const SimDryer::Image& im) {
    const bool fan = im[fr::burner_status.at(fr::plenum_index(1))] & 0x01;
    if (im[fr::hi_heat_timer_flags.offset] & 0x01) return "hi_heat";
    if (im[fr::ignition_status.at(fr::plenum_index(1))] & 0x10) return "lo_heat";
    if (im[fr::unload_flags.offset] & 0x01) return "cleanout";
    if ((im[fr::dryer_state_b.offset] & 0x01) && (im[fr::load_motor_flags.offset] & 0x08)) {
        return "unload";
    }
    if (im[fr::load_motor_flags.offset] & 0x80) return "fill";
    if (fan) return "cool";
    return "";
}

TEST_P(BatchCycle, TimersRunTheStagesInTurn) {
    SimDryer dryer(batch_dryer());
    const auto& im = dryer.image();
    write(dryer, fr::batch_options.offset, {std::uint8_t(GetParam().dual_plenum ? 0x02 : 0x00)});
    // Short stages: setpoints for the next batch, reloads for this one.
    for (const auto& [setpoint, running, seconds] :
         {std::tuple{fr::hi_heat_timer_setpoint, fr::hi_heat_timer_remaining, 5},
          std::tuple{fr::lo_heat_timer_setpoint, fr::lo_heat_timer_remaining, 4},
          std::tuple{fr::cool_timer_setpoint, fr::cool_timer_remaining, 3},
          std::tuple{fr::unload_timer_setpoint, fr::unload_timer_remaining, 4}}) {
        const Bytes ms{0, std::uint8_t(seconds)};
        write(dryer, setpoint.offset, ms);
        write(dryer, running.offset, ms);
    }
    // A short cleanout and no load start-up delay help the whole cycle fit into the 200 seconds
    // allowed below.
    write(dryer, fr::unload_cleanout_delay.offset, {0, 2});
    write(dryer, fr::load_startup_delay.offset, {0, 0});
    const unsigned batches = u16be(im, fr::batch_count.offset);

    // The stage before the first step opens the list, so the batch has to start in HI-HEAT without
    // being stepped into it.
    std::vector<std::string> stages{stage_of(im)};
    // Stops as soon as the expected number of stages has been seen, which leaves the dryer at the
    // very start of the next batch. The final checks depend on that: the timer still shows its
    // full 5 seconds and the batch count has gone up by exactly one.
    for (int s = 0; s < 200 && stages.size() < GetParam().stages.size(); ++s) {
        dryer.step(1s);
        const std::string stage = stage_of(im);
        // Repeats of the current stage and moments with no recognisable stage are skipped, so the
        // list records changes and not seconds.
        if (stage.empty() || stage == stages.back()) continue;
        stages.push_back(stage);
        if (stage == "unload") {
            EXPECT_GT(u16be(im, fr::bushels_per_hour.offset), 0u);
        }
        if (stage == "cool") {
            for (unsigned i = 0; i < 6; ++i) EXPECT_FALSE(im[fr::burner_status.at(i)] & 0x02);
        }
    }
    EXPECT_EQ(stages, GetParam().stages);
    EXPECT_EQ(u16be(im, fr::batch_count.offset), batches + 1);
    EXPECT_EQ(min_sec(im, fr::hi_heat_timer_remaining.offset), 5u) << "a new batch reloads";
}

// Both lists end with a second hi_heat, so the test goes once round the full cycle. Without the
// dual plenum option lo_heat must be missing, even though its timer was given 4 seconds.
INSTANTIATE_TEST_SUITE_P(Stages, BatchCycle,
                         ::testing::Values(BatchCase{"single_heat",
                                                     false,
                                                     {"hi_heat", "cool", "unload", "cleanout",
                                                      "fill", "hi_heat"}},
                                           BatchCase{"dual_plenum",
                                                     true,
                                                     {"hi_heat", "lo_heat", "cool", "unload",
                                                      "cleanout", "fill", "hi_heat"}}),
                         [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace orvane::sim
