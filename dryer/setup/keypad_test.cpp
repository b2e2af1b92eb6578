// The keypad rules of the two editors and the SELECT steps of the hardware setup, as tables.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "dryer/setup/hardware_setup.h"
#include "dryer/setup/setpoint_editor.h"
#include "dryer/setup/timer_editor.h"
#include "dryer/setup/timer_page.h"

namespace orvane {
namespace {

using Key = TimerKeypad::Key;

// Keys as the operator presses them: "m2" a minutes digit, "s5" a seconds digit, "M" and "S"
// the two DELETE keys, "d" DEFAULT.
TimerKeypad type_timer(MinSec start, const std::string& keys, MinSec default_value = {}) {
    // Starts from the confirmed value, and the keys are applied to it in order. An empty key
    // string yields no token, so the pad returns as built.
    TimerKeypad pad(start);
    std::istringstream in(keys);
    std::string k;
    while (in >> k) {
        // Whole tokens are compared, so M is DELETE while m2 falls through to the digit case.
        // There any first letter but m means seconds, and the second character must be a digit.
        if (k == "M") pad.erase(Key::minutes);
        else if (k == "S") pad.erase(Key::seconds);
        else if (k == "d") pad.load_default(default_value);
        else pad.digit(k[0] == 'm' ? Key::minutes : Key::seconds, static_cast<unsigned>(k[1] - '0'));
    }
    return pad;
}

TEST(TimerKeypad, TypingRules) {
    struct Row {
        MinSec start;
        const char* keys;
        MinSec entry;
    };
    // The limits follow from the value so far. For m2 m4 m9 the 2 replaces the old 12, 24 is below
    // 25 and takes another digit, giving 249, the highest minutes that can be typed. Seconds take
    // a second digit only below 6, which caps them at 59.
    const Row rows[] = {
        {{12, 34}, "", {12, 34}},                 // nothing typed: the confirmed value
        {{12, 34}, "m2 m5 m0", {25, 34}},         // 25 is not below 25: no third digit
        {{12, 34}, "m2 m4 m9", {249, 34}},
        {{12, 34}, "m2 m4 m9 m1", {249, 34}},     // a fourth digit is ignored
        {{12, 34}, "m1 m0 m0", {100, 34}},
        {{12, 34}, "s7 s5", {12, 7}},             // 7 is not below 6: no second digit
        {{12, 34}, "s5 s9", {12, 59}},
        {{12, 34}, "s5 s9 s1", {12, 59}},
        {{12, 34}, "m0", {0, 34}},                // the first key clears its own field only
        {{12, 34}, "s0", {12, 0}},
        {{12, 34}, "m0 m0 m5", {5, 34}},          // leading zeros type nothing
        {{12, 34}, "s0 s7", {12, 7}},
        {{12, 34}, "m3 s4", {3, 4}},              // the second field starts from its first digit
        {{12, 34}, "m3 s0", {3, 34}},             // ... and a zero there types nothing
        {{0, 0}, "m2 m4 m9 M", {24, 0}},          // DELETE drops the last digit
        {{0, 0}, "m2 m4 m9 M m7", {247, 0}},
        {{0, 0}, "s5 s9 S S S", {0, 0}},
        {{12, 34}, "M", {0, 34}},                 // DELETE first clears its field too
        {{0, 0}, "m3 m1 s0", {31, 0}},
    };
    for (const Row& r : rows) {
        // These rows hold no d key, so the default value is left out.
        const TimerKeypad pad = type_timer(r.start, r.keys);
        EXPECT_EQ(pad.entry(), r.entry) << '"' << r.keys << '"';
    }
}

TEST(TimerKeypad, DefaultSetsTheDigitCountsOfTheDefault) {
    struct Row {
        MinSec default_value;
        const char* keys;  // after DEFAULT
        MinSec entry;
        // The digit counts expected straight after DEFAULT, before any further key.
        unsigned minute_digits, second_digits;
    };
    // The count decides whether the next digit is appended: 10 counts two digits, so a 5 gives
    // 105, while 200 is already full. With 3 seconds the count is zero, so a 5 replaces the 3
    // instead of making 35.
    const Row rows[] = {
        {{2, 0}, "", {2, 0}, 1, 0},
        {{2, 0}, "m5", {25, 0}, 2, 0},       // one minutes digit: the next is appended
        {{10, 0}, "m5", {105, 0}, 3, 0},
        {{200, 0}, "m5", {200, 0}, 3, 0},    // three digits: full
        {{0, 3}, "s5", {0, 5}, 1, 1},        // seconds below 10 count as no digit
        {{1, 30}, "s5", {1, 30}, 1, 1},      // 30 counts one digit; 3 is not below 6
        {{60, 0}, "", {60, 0}, 2, 0},
    };
    for (const Row& r : rows) {
        // The start of 7:07 matches no default in the table, so a value left over from it would
        // show up. The space after d keeps it a separate token.
        const TimerKeypad pad = type_timer({7, 7}, std::string("d ") + r.keys, r.default_value);
        EXPECT_EQ(pad.entry(), r.entry) << r.keys;
        // Further keys change the counts, so they are compared only in rows where DEFAULT is the
        // last key.
        if (*r.keys == '\0') {
            EXPECT_EQ(pad.minute_digits(), r.minute_digits);
            EXPECT_EQ(pad.second_digits(), r.second_digits);
        }
    }
}

TEST(TimerPage, RangesAndDefaultsOfTheFiveTimers) {
    using namespace timer_page;
    struct Row {
        int button;
        std::uint16_t address;
        MinSec minimum, maximum, default_value;
        Flag PendingFlags::*flag;
    };
    // Addresses and limits are written out as plain values, so a change to a timer's entry fails
    // here until the table is changed as well.
    const Row rows[] = {
        {kLoadDelay, 31, {0, 30}, {10, 0}, {2, 0}, &PendingFlags::pending_load_startup_delay},
        {kOutOfGrain, 26, {0, 0}, {30, 0}, {8, 0}, &PendingFlags::pending_out_of_grain_timer},
        {kFanStagger, 46, {0, 1}, {0, 25}, {0, 3}, &PendingFlags::pending_fan_start_stagger},
        {kFanRunOn, 269, {0, 0}, {60, 0}, {0, 0}, &PendingFlags::pending_fan_run_on_time},
        {kUnloadCleanout, 41, {0, 0}, {10, 0}, {1, 0}, &PendingFlags::pending_unload_cleanout_delay},
    };
    for (const Row& r : rows) {
        const auto e = TimerPage::edit_of(r.button);
        // ASSERT ends the test at once, so the lines below never dereference an empty result.
        ASSERT_TRUE(e) << r.button;
        EXPECT_EQ(e->address, r.address) << r.button;
        EXPECT_EQ(e->minimum, r.minimum) << r.button;
        EXPECT_EQ(e->maximum, r.maximum) << r.button;
        EXPECT_EQ(e->default_value, r.default_value) << r.button;
        // Compares pointers to members, which shows that each timer raises its own pending flag
        // and not a neighbour's.
        EXPECT_EQ(e->flag, r.flag) << r.button;
    }
    EXPECT_FALSE(TimerPage::edit_of(34836));  // the return button edits nothing
}

TEST(TimerPage, RangeEdges) {
    using namespace timer_page;
    struct Row {
        int button;
        MinSec value;
        bool accepted;
    };
    // Both ends are included, and minutes and seconds are compared as one time, not field by
    // field. 0:30 passes for the load delay although the maximum of 10:00 has zero seconds, while
    // 10:01 fails.
    const Row rows[] = {
        {kOutOfGrain, {30, 0}, true},  {kOutOfGrain, {30, 1}, false}, {kOutOfGrain, {31, 0}, false},
        {kLoadDelay, {0, 29}, false},  {kLoadDelay, {0, 30}, true},    {kLoadDelay, {10, 0}, true},
        {kLoadDelay, {10, 1}, false},  {kFanRunOn, {0, 0}, true},      {kFanStagger, {0, 0}, false},
        {kFanStagger, {0, 25}, true},  {kFanStagger, {0, 26}, false},
    };
    for (const Row& r : rows) {
        const auto e = TimerPage::edit_of(r.button);
        // Dereferences without a test, so a row may only use a button that edit_of knows.
        EXPECT_EQ(in_range(r.value, e->minimum, e->maximum), r.accepted)
            << r.button << " " << int{r.value.minutes} << ":" << int{r.value.seconds};
    }
}

// Keys: digits, "D" DELETE, "C" CLEAR, "F" DEFAULT.
SetpointKeypad type_setpoint(int start_f, bool celsius, const std::string& keys, int default_f = 0) {
    // The start and the default are given in Fahrenheit in either mode, while the digits are typed
    // in the unit shown.
    SetpointKeypad pad(start_f, celsius);
    // One character is one key, as there is a single field. F stands for DEFAULT here, not for the
    // unit.
    for (char k : keys) {
        if (k == 'D') pad.erase();
        else if (k == 'C') pad.clear();
        else if (k == 'F') pad.load_default(default_f);
        else pad.digit(static_cast<unsigned>(k - '0'));
    }
    return pad;
}

TEST(SetpointKeypad, TypingRules) {
    struct Row {
        int start_f;
        bool celsius;
        const char* keys;
        int default_f;
        int entry;
    };
    // Conversions drop the fraction: 180 F gives 740 / 9, shown as 82, and 20 F gives -60 / 9,
    // shown as -6. After DEFAULT the next digit is appended if there is room: 105 F is 40 C and
    // becomes 405, while in Fahrenheit 105 already has three digits. A DELETE pressed first
    // empties the entry, giving 0 rather than 18.
    const Row rows[] = {
        {180, false, "", 0, 180},
        {180, true, "", 0, 82},      // shown in C from the first paint: (180 - 32) * 5 / 9
        {20, true, "", 0, -6},       // truncated toward zero
        {180, false, "250", 0, 250},
        {180, false, "2501", 0, 250},  // a fourth digit is ignored
        {180, false, "250D", 0, 25},
        {180, false, "D", 0, 0},
        {180, false, "05", 0, 5},
        {180, false, "C", 0, 0},
        {180, false, "2C7", 0, 7},
        {100, false, "F", 180, 180},
        {100, true, "F", 180, 82},   // the default is entered in C as well
        {100, false, "F5", 105, 105},
        {100, true, "F5", 105, 405},  // 40 C is below 100: the digit is appended
    };
    for (const Row& r : rows) {
        const SetpointKeypad pad = type_setpoint(r.start_f, r.celsius, r.keys, r.default_f);
        EXPECT_EQ(pad.entry(), r.entry) << r.keys << (r.celsius ? " C" : " F");
    }
}

TEST(SetpointKeypad, StoredValueChecksTheRangeThenCorrects) {
    constexpr int kPlenumMin = 50, kPlenumMax = 250, kGrainMin = 50, kGrainMax = 160;
    struct Row {
        bool celsius;
        const char* typed;
        int minimum, maximum;
        // Empty when the entry is refused, otherwise the Fahrenheit value to store.
        std::optional<int> stored;
    };
    // Typing 71 C converts to 159 F, which would read back as 70, so 161 is stored. The correction
    // varies: 5 C stays at 41, 4 C goes from 39 to 40 and 3 C from 37 to 39. Since the range is
    // checked on the uncorrected value, 121 C passes as 249 and is stored as 251, while 122 C
    // converts to 251 and is refused.
    const Row rows[] = {
        {true, "71", kPlenumMin, kPlenumMax, 161},   // F 159, shown back as 71 C
        {true, "1", kPlenumMin, kPlenumMax, std::nullopt},  // 33 F is below a plenum's 50
        {true, "1", 0, 300, 35},
        {true, "5", 0, 300, 41},
        {true, "4", 0, 300, 40},
        {true, "3", 0, 300, 39},
        {true, "10", kGrainMin, kGrainMax, 50},
        {true, "9", kGrainMin, kGrainMax, std::nullopt},
        {true, "72", kGrainMin, kGrainMax, std::nullopt},
        {true, "71", kGrainMin, kGrainMax, 161},     // the check comes before the correction
        {true, "121", kPlenumMin, kPlenumMax, 251},
        {true, "122", kPlenumMin, kPlenumMax, std::nullopt},
        {false, "251", kPlenumMin, kPlenumMax, std::nullopt},
        {false, "250", kPlenumMin, kPlenumMax, 250},
        {false, "49", kPlenumMin, kPlenumMax, std::nullopt},
        {false, "50", kPlenumMin, kPlenumMax, 50},
        {false, "161", kGrainMin, kGrainMax, std::nullopt},
        {false, "151", kGrainMin, kGrainMax, 151},
        {false, "160", kGrainMin, kGrainMax, 160},
    };
    for (const Row& r : rows) {
        // The start of 0 does not matter, because every row types at least one digit.
        const SetpointKeypad pad = type_setpoint(0, r.celsius, r.typed);
        EXPECT_EQ(pad.stored_value(r.minimum, r.maximum), r.stored)
            << r.typed << (r.celsius ? " C" : " F");
    }
    // Every stored C value reads back as the degrees typed.
    for (int c = 10; c <= 121; ++c) {
        const SetpointKeypad pad = type_setpoint(0, true, std::to_string(c));
        // The wide range of 0 to 400 refuses none of these entries, so only the correction is
        // under test.
        const auto f = pad.stored_value(0, 400);
        ASSERT_TRUE(f);
        EXPECT_EQ(fahrenheit_to_celsius(static_cast<std::int16_t>(*f)), c) << c;
    }
}

TEST(SetpointKeypad, TemperatureTexts) {
    EXPECT_EQ(temperature_text(105, false, true), " 105 \u00B0F ");
    EXPECT_EQ(temperature_text(7, true, true), " 007 \u00B0C ");
    EXPECT_EQ(temperature_text(7, true, false), "   7 \u00B0C ");
}

TEST(HardwareSelect, StepsAndForcedRanges) {
    using C = HardwareCodes;
    struct Row {
        const char* what;
        C before;
        // A plain function pointer, so the step functions fit directly, and a lambda fits only if
        // it captures nothing; the unary + in the rows turns it into a pointer.
        C (*step)(C);
        C after;
    };
    // Codes: fans 0 One 1 Two 2 Three 3 Four 4 Six; modules 0 One 1 Two 2 Three.
    auto fans = [](C c) { return select_fans(c, false); };
    // select_fans takes a second argument that step has no room for, so these wrappers fix the
    // family flag.
    auto model_fans = [](C c) { return select_fans(c, true); };
    // Codes are listed as fans, modules, fuel, load, length. Going from three modules to one with
    // Four fans wraps modules from 2 to 0, and fans drop from 3 to 2. The model rows vary the
    // module code to show that it has no effect there.
    const Row rows[] = {
        {"one module: One -> Two", {0, 0, 0, 0, 0}, +fans, {1, 0, 0, 0, 0}},
        {"one module: Two -> Three", {1, 0, 0, 0, 0}, +fans, {2, 0, 0, 0, 0}},
        {"one module: Three -> One", {2, 0, 0, 0, 0}, +fans, {0, 0, 0, 0, 0}},
        {"one module: Four -> One", {3, 0, 0, 0, 0}, +fans, {0, 0, 0, 0, 0}},
        {"two modules: Three -> Four", {2, 1, 0, 0, 0}, +fans, {3, 1, 0, 0, 0}},
        {"two modules: Four -> Three", {3, 1, 0, 0, 0}, +fans, {2, 1, 0, 0, 0}},
        {"two modules: One -> Three", {0, 1, 0, 0, 0}, +fans, {2, 1, 0, 0, 0}},
        {"three modules: Four -> Six", {3, 2, 0, 0, 0}, +fans, {4, 2, 0, 0, 0}},
        {"three modules: Six -> Four", {4, 2, 0, 0, 0}, +fans, {3, 2, 0, 0, 0}},
        {"three modules: Three -> Four", {2, 2, 0, 0, 0}, +fans, {3, 2, 0, 0, 0}},
        {"model: One -> Three", {0, 2, 0, 0, 0}, +model_fans, {2, 2, 0, 0, 0}},
        {"model: Three -> One", {2, 0, 0, 0, 0}, +model_fans, {0, 0, 0, 0, 0}},
        {"model: Four -> One", {3, 1, 0, 0, 0}, +model_fans, {0, 1, 0, 0, 0}},
        {"modules Two -> Three keeps Four", {3, 1, 0, 0, 0}, select_modules, {3, 2, 0, 0, 0}},
        {"modules Three -> One forces Three", {3, 2, 0, 0, 0}, select_modules, {2, 0, 0, 0, 0}},
        {"modules One -> Two forces Three", {0, 0, 0, 0, 0}, select_modules, {2, 1, 0, 0, 0}},
        {"modules One -> Two keeps Three", {2, 0, 0, 0, 0}, select_modules, {2, 1, 0, 0, 0}},
        {"modules Two -> Three forces Four", {2, 1, 0, 0, 0}, select_modules, {3, 2, 0, 0, 0}},
        {"modules Three -> One keeps Two", {1, 2, 0, 0, 0}, select_modules, {1, 0, 0, 0, 0}},
        {"load End -> Center", {0, 0, 0, 0, 0}, select_load, {0, 0, 0, 1, 0}},
        {"load Dual -> End", {0, 0, 0, 2, 0}, select_load, {0, 0, 0, 0, 0}},
        {"fuel Vapor -> Diesel", {0, 0, 2, 0, 0}, select_fuel, {0, 0, 3, 0, 0}},
        {"fuel Diesel -> LP", {0, 0, 3, 0, 0}, select_fuel, {0, 0, 0, 0, 0}},
        {"length 13 -> 14", {0, 0, 0, 0, 13}, select_length, {0, 0, 0, 0, 14}},
        {"length 14 -> 0", {0, 0, 0, 0, 14}, select_length, {0, 0, 0, 0, 0}},
    };
    // Equality covers all five codes, so a step that disturbs an unrelated code fails too.
    for (const Row& r : rows) EXPECT_EQ(r.step(r.before), r.after) << r.what;
}

}  // namespace
}  // namespace orvane
