// The rules of the drying mode and burner setups that need no screen: bracket limits and their
// texts, unload capacities, the plenum temperature manager's settings, burner mode marks and
// the staged batch criteria.
#include <gtest/gtest.h>

#include "dryer/setup/bracketed_setup.h"
#include "dryer/setup/burner_mode.h"
#include "dryer/setup/plenum_manager.h"
#include "dryer/setup/staged_batch.h"
#include "dryer/setup/unload_parameters.h"

namespace orvane {
namespace {

using P = BracketPair;

// ---- Bracketed five-speed setup -------------------------------------------------------------

enum class Op { band_up, band_down, step_up, step_down };

// One key pressed over and over from `start` has to come to rest at `stop`. Brackets lists outer
// band, inner band, outer step and inner step, and a key moves just one of them.
struct LimitCase {
    const char* name;
    Op op;
    P pair;
    // Picks the scheme's band limits. The step keys do not take it, so in step cases it has no
    // effect.
    bool moisture;
    Brackets start;
    Brackets stop;  // after pressing far more often than the range is long
};

// Where each INC and DEC stops, written from the limits of each scheme.
const LimitCase kLimits[] = {
    {"outer band up, moisture: 30", Op::band_up, P::outer, true, {6, 3, 6, 3}, {30, 3, 6, 3}},
    {"outer band up, temperature: 5", Op::band_up, P::outer, false, {3, 1, 6, 3}, {5, 1, 6, 3}},
    {"outer band down, moisture: 3", Op::band_down, P::outer, true, {20, 2, 6, 3}, {3, 2, 6, 3}},
    {"outer band down, moisture: not below inner",
     Op::band_down,
     P::outer,
     true,
     {20, 5, 6, 3},
     {5, 5, 6, 3}},
    {"outer band down, temperature: 2", Op::band_down, P::outer, false, {5, 1, 6, 3}, {2, 1, 6, 3}},
    {"outer band down, temperature: not below inner",
     Op::band_down,
     P::outer,
     false,
     {5, 2, 6, 3},
     {2, 2, 6, 3}},
    {"inner band up, moisture: 6", Op::band_up, P::inner, true, {30, 1, 6, 3}, {30, 6, 6, 3}},
    {"inner band up, moisture: not above outer",
     Op::band_up,
     P::inner,
     true,
     {4, 1, 6, 3},
     {4, 4, 6, 3}},
    {"inner band up, temperature: 2 even below outer 5",
     Op::band_up,
     P::inner,
     false,
     {5, 1, 6, 3},
     {5, 2, 6, 3}},
    {"inner band up, temperature: not above outer",
     Op::band_up,
     P::inner,
     false,
     {1, 1, 6, 3},
     {1, 1, 6, 3}},
    {"inner band down, moisture: 1", Op::band_down, P::inner, true, {30, 6, 6, 3}, {30, 1, 6, 3}},
    {"inner band down, temperature: 1", Op::band_down, P::inner, false, {5, 2, 6, 3}, {5, 1, 6, 3}},
    {"outer step up: 30", Op::step_up, P::outer, true, {6, 3, 6, 3}, {6, 3, 30, 3}},
    {"outer step down: above inner + 1",
     Op::step_down,
     P::outer,
     false,
     {3, 1, 30, 3},
     {3, 1, 4, 3}},
    {"outer step down: 3", Op::step_down, P::outer, true, {6, 3, 30, 1}, {6, 3, 3, 1}},
    {"inner step up: one past the outer step",
     Op::step_up,
     P::inner,
     true,
     {6, 3, 6, 1},
     {6, 3, 6, 7}},
    {"inner step up: 10", Op::step_up, P::inner, false, {3, 1, 30, 1}, {3, 1, 30, 10}},
    {"inner step down: 1", Op::step_down, P::inner, true, {6, 3, 6, 5}, {6, 3, 6, 1}},
};

// Some limits depend on the partner value. The outer step falls from 30 to 4 while the inner step
// is 3, since it stays one above it, but reaches 3 when the inner step is 1. The inner step may
// climb one past the outer, to 7 for an outer step of 6, and is held at 10 when the outer is 30.
TEST(BracketRules, IncAndDecStopAtTheSchemesLimits) {
    for (const LimitCase& c : kLimits) {
        Brackets b = c.start;
        // The longest way in the table is 27 presses, from 30 down to 3. The rest keep pushing
        // against the limit, so a value that slips past it or wraps round is caught.
        for (int i = 0; i < 60; ++i) {
            switch (c.op) {
                case Op::band_up:
                    b = band_up(b, c.pair, c.moisture);
                    break;
                case Op::band_down:
                    b = band_down(b, c.pair, c.moisture);
                    break;
                case Op::step_up:
                    b = step_up(b, c.pair);
                    break;
                case Op::step_down:
                    b = step_down(b, c.pair);
                    break;
            }
        }
        // All four values are compared, so a key that also disturbs a neighbouring one fails too.
        EXPECT_EQ(b, c.stop) << c.name;
    }
}

TEST(BracketRules, OneStepMovesByOne) {
    // Single presses, because the table above sees only the resting place and would miss a key
    // that moves two at a time.
    EXPECT_EQ(band_up({6, 3, 6, 3}, P::outer, true), (Brackets{7, 3, 6, 3}));
    EXPECT_EQ(band_down({6, 3, 6, 3}, P::inner, true), (Brackets{6, 2, 6, 3}));
    EXPECT_EQ(step_up({6, 3, 6, 3}, P::inner), (Brackets{6, 3, 6, 4}));
    EXPECT_EQ(step_down({6, 3, 6, 3}, P::outer), (Brackets{6, 3, 5, 3}));
}

TEST(BracketRules, Defaults) {
    // The schemes differ only in their bands. The steps start at 6 and 3 in both.
    EXPECT_EQ(bracket_defaults(true), (Brackets{6, 3, 6, 3}));   // 0.6 and 0.3 points, 60 and 30
    EXPECT_EQ(bracket_defaults(false), (Brackets{3, 1, 6, 3}));  // 3 and 1 degrees
}

TEST(BracketTexts, MoistureScheme) {
    // Moisture above the setpoint slows the metering rolls.
    const BracketTexts t = bracket_texts({6, 3, 6, 3}, true, 155, 8, 8);
    // The setpoint and the bands are in tenths of a percent, so 155 reads 15.5 and 6 reads 0.6.
    EXPECT_EQ(t.setpoint, "15.5 %");
    EXPECT_EQ(t.bands, (std::array<std::string, 4>{"+0.6 %", "+0.3 %", "-0.3 %", "-0.6 %"}));
    // Speeds and steps are stored in tens: a base of 8 shows 80 and a step of 6 shows 60.
    EXPECT_EQ(t.base, "80");
    EXPECT_EQ(t.offsets, (std::array<std::string, 4>{"-60", "-30", "+30", "+60"}));
    // Base plus offset for each row, from wettest to driest: 80 - 60 = 20, 80 - 30 = 50, 80 + 30 =
    // 110, 80 + 60 = 140.
    EXPECT_EQ(t.actuals, (std::array<std::string, 4>{"20", "50", "110", "140"}));
    EXPECT_EQ(bracket_texts({30, 6, 6, 3}, true, 1234, 8, 8).bands[0], "+3.0 %");
    EXPECT_EQ(bracket_texts({30, 6, 6, 3}, true, 1234, 8, 8).setpoint, "123.4 %");
}

TEST(BracketTexts, TemperatureScheme) {
    // Grain hotter than the setpoint speeds the rolls up.
    const BracketTexts t = bracket_texts({3, 1, 6, 3}, false, 105, 8, 8);
    // Here the setpoint and the bands are whole degrees, so 105 is not divided by ten.
    EXPECT_EQ(t.setpoint, "105 \u00B0F");
    EXPECT_EQ(t.bands,
              (std::array<std::string, 4>{"+3 \u00B0F", "+1 \u00B0F", "-1 \u00B0F", "-3 \u00B0F"}));
    // The rows still run from above the setpoint to below it, but the signs are the reverse of the
    // moisture scheme, and so the actual speeds run from 140 down to 20.
    EXPECT_EQ(t.offsets, (std::array<std::string, 4>{"+60", "+30", "-30", "-60"}));
    EXPECT_EQ(t.actuals, (std::array<std::string, 4>{"140", "110", "50", "20"}));
}

TEST(BracketTexts, SlowerRowsNeverBelowZero) {
    struct Case {
        int base, medium;
        std::uint8_t step;
        const char* shown;
    };
    // The third row is cut by the medium speed alone: 100 - 60 would leave 40, but a step of 6
    // exceeds the medium 5. In the fourth the step passes the medium speed, and 30 - 40 falls
    // below zero.
    const Case cases[] = {
        {8, 8, 6, "20"}, {8, 8, 8, "0"},  // exactly the base: 0
        {10, 5, 6, "0"},                  // a step above the medium speed shows 0
        {3, 8, 4, "0"},                   // a step above the base would be negative: 0, not -10
        {0, 50, 6, "0"},                  // no base speed yet
    };
    for (const Case& c : cases) {
        const BracketTexts t = bracket_texts({6, 3, c.step, 1}, true, 150, c.base, c.medium);
        // Row 0 is the slowest in the moisture scheme. The int conversion prints the step as a
        // number, where a uint8_t would come out as a character.
        EXPECT_EQ(t.actuals[0], c.shown) << c.base << " " << c.medium << " " << int{c.step};
        // The fastest row is not cut by the medium speed: base 10 with step 6 gives 160 although
        // the medium is 5.
        EXPECT_EQ(t.actuals[3], std::to_string((c.base + c.step) * 10));
    }
}

// ---- Unload capacities ----------------------------------------------------------------------

TEST(UnloadCapacity, BushelsPerHour) {
    struct Case {
        const char* name;
        UnloadCapacity dryer;
        int percent;
        const char* bph;
    };
    // Family 0x20 reads the length code as a model with a fixed capacity: code 14 is 8000, and 80
    // % of it is 6400. The others count feet, so the same code 14 is a 40 ft dryer. With 7 inch
    // rolls, 24 ft gives 3375 at full rate and 40 ft gives 3375 * 40 / 24 = 5625.
    const Case cases[] = {
        {"24 ft, 7 inch rolls", {0x80, 8, false}, 80, "2700"},
        {"24 ft, 4 inch rolls", {0x80, 8, true}, 80, "2488"},
        {"model 4742", {0x20, 14, false}, 80, "6400"},
        {"model 2521", {0x20, 10, false}, 80, "5120"},
        {"model 1008", {0x20, 0, false}, 50, "1500"},
        {"model 1875", {0x20, 7, false}, 100, "4000"},
        {"model 24100", {0x20, 9, false}, 10, "400"},
        {"model 3026", {0x20, 11, false}, 1, "80"},
        {"40 ft at 100 %", {0x80, 14, false}, 100, "5625"},
        {"8 ft at 0 %", {0x80, 0, true}, 0, "0"},
        {"a family without a length bit still counts feet", {0x00, 8, false}, 80, "2700"},
    };
    for (const Case& c : cases) EXPECT_EQ(bph_text(c.dryer, c.percent), c.bph) << c.name;
}

TEST(UnloadCapacity, NotesUnderTheRates) {
    struct Case {
        UnloadCapacity dryer;
        const char* note;
    };
    // The note names the length for family 0x80 and the full capacity for family 0x20. Family 0x00
    // gets an empty note, even though its bushels are still worked out from feet.
    const Case cases[] = {
        {{0x80, 8, false}, "*Based upon 24ft dryer @ 17.5 RPM."},
        {{0x80, 0, true}, "*Based upon 8ft dryer @ 17.5 RPM."},
        {{0x20, 6, false}, "*Based upon 3000 BPH capacity."},
        {{0x20, 7, false}, "*Based upon 4000 BPH capacity."},
        {{0x20, 9, false}, "*Based upon 4000 BPH capacity."},
        {{0x20, 10, false}, "*Based upon 6400 BPH capacity."},
        {{0x20, 11, false}, "*Based upon 8000 BPH capacity."},
        {{0x20, 14, false}, "*Based upon 8000 BPH capacity."},
        {{0x00, 8, false}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(capacity_note(c.dryer), c.note)
            << int{c.dryer.family} << " " << int{c.dryer.length_code};
}

// ---- Plenum temperature manager -------------------------------------------------------------

TEST(PlenumManagerRules, TextsArePaddedToTheirFields) {
    // The trailing spaces belong to the expected text: times fill ten characters and step sizes
    // eight.
    const char* times[8] = {"15 MINUTES", "30 MINUTES", "45 MINUTES", "1 HOUR    ",
                            "1.5 HOURS ", "2 HOURS   ", "3 HOURS   ", "4 HOURS   "};
    const char* steps[8] = {"Select  ", "2 DEG F ", "3 DEG F ", "5 DEG F ",
                            "10 DEG F", "15 DEG F", "20 DEG F", "25 DEG F"};
    // Eight entries are all that a three bit index can hold.
    for (std::uint8_t i = 0; i < 8; ++i) {
        EXPECT_EQ(time_between_steps_text(i), times[i]);
        EXPECT_EQ(step_size_text(i), steps[i]);
    }
}

TEST(PlenumManagerRules, ByteLayout) {
    // 0xBA is 10 111 010 in binary: bit 7 is on, bits 3 to 5 hold time 7 and bits 0 to 2 hold step
    // 2.
    const PlenumManagerSetting s = PlenumManagerSetting::from_byte(0xBA);  // on, time 7, step 2
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.time_index, 7);
    EXPECT_EQ(s.step_index, 2);
    // Time 3 moves up three bits to 0x18, and step 5 makes it 0x1D.
    EXPECT_EQ((PlenumManagerSetting{false, 3, 5}).to_byte(0x00), 0x1D);
    // The argument is the byte as it stood. From 0x7F only bit 6 survives (0x40), the old time and
    // step are replaced by zeros, and on adds 0x80.
    EXPECT_EQ((PlenumManagerSetting{true, 0, 0}).to_byte(0x7F), 0xC0);  // bit 6 kept
}

// ---- Burner mode ----------------------------------------------------------------------------

TEST(BurnerModeRules, SelectMovesTheMarkOn) {
    // The mark goes from HI / LO to ON / OFF to AUTO and round again. With nothing marked there is
    // nothing to move, so SELECT cannot create a first mark.
    EXPECT_EQ(select_next({true, false, false}), (BurnerMarks{false, true, false}));
    EXPECT_EQ(select_next({false, true, false}), (BurnerMarks{false, false, true}));
    EXPECT_EQ(select_next({false, false, true}), (BurnerMarks{true, false, false}));
    EXPECT_EQ(select_next({false, false, false}), (BurnerMarks{false, false, false}));
}

TEST(BurnerModeRules, WhatAcceptStores) {
    struct Case {
        BurnerMarks marks;
        std::uint8_t mode;
    };
    // When several are marked, ON / OFF wins over HI / LO, and HI / LO over AUTO. AUTO is
    // therefore stored, as 3, only when it is marked alone.
    const Case cases[] = {
        {{true, false, false}, 0},  {{false, true, false}, 1},
        {{false, false, true}, 3},  {{false, true, true}, 1},  // ON / OFF with AUTO: ON / OFF
        {{true, false, true}, 0},                              // HI / LO with AUTO: HI / LO
        {{true, true, false}, 1},   {{true, true, true}, 1},
        {{false, false, false}, 0},  // nothing marked: HI / LO
    };
    for (const Case& c : cases)
        EXPECT_EQ(mode_of(c.marks), c.mode) << c.marks.hi_lo << c.marks.on_off << c.marks.automatic;
}

// ---- Staged batch ---------------------------------------------------------------------------

TEST(StagedBatchRules, CriteriaDescriptions) {
    struct Case {
        std::uint8_t options;
        const char* text;
    };
    // Bit 0x10 asks for time and 0x20 for temperature. The low four bits do not count: 0x32 reads
    // like 0x30, and 0x0F like no choice at all.
    const Case cases[] = {
        {0x30, "Time and Temp must both be met for drying to be complete"},
        {0x32, "Time and Temp must both be met for drying to be complete"},
        {0x20, "Temperature setpoint must be met for drying to be complete"},
        {0x10, "Time must be met for drying to be complete"},
        {0x40, "Batch Moisture Control"},
        {0x00, "Please Select Drying Criteria!"},
        {0x0F, "Please Select Drying Criteria!"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(criteria_description(c.options), c.text) << int{c.options};
}

}  // namespace
}  // namespace orvane
