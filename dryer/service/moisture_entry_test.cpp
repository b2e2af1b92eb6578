// The moisture keypad's entry: typing in tenths, DELETE, the value kept between uses.
#include "dryer/service/moisture_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::service {
namespace {

// Keys as typed: digits, and 'D' for DELETE. Returns the field after each key.
std::vector<std::string> type(MoistureEntry& e, const std::string& keys) {
    std::vector<std::string> shown;
    e.open();
    for (char k : keys) {
        if (k == 'D')
            e.remove_digit();
        else
            e.digit(static_cast<unsigned>(k - '0'));
        shown.push_back(typed_moisture_text(e.value()));
    }
    return shown;
}

TEST(MoistureEntry, TypingInTenths) {
    MoistureEntry e;
    EXPECT_EQ(type(e, "155"), (std::vector<std::string>{"00.1 %", "01.5 %", "15.5 %"}));
    EXPECT_EQ(e.value(), 155u);
    EXPECT_EQ(e.high_byte(), 0);
    EXPECT_EQ(e.low_byte(), 155);

    EXPECT_EQ(type(e, "155D"), (std::vector<std::string>{"00.1 %", "01.5 %", "15.5 %", "01.5 %"}));
    EXPECT_EQ(e.value(), 15u);
}

TEST(MoistureEntry, EachUseStartsFromZeroAndAcceptAloneKeepsTheLastValue) {
    MoistureEntry e;
    EXPECT_EQ(e.value(), 0u) << "0 at start-up";
    type(e, "2");
    EXPECT_EQ(e.value(), 2u);
    // A second use beginning with a digit starts from 0, not from 2.
    type(e, "18");
    EXPECT_EQ(e.value(), 18u);
    // One beginning with DELETE starts from 0 as well.
    EXPECT_EQ(type(e, "D"), (std::vector<std::string>{"00.0 %"}));
    type(e, "176");
    // Opening and accepting at once keeps what the last use left.
    e.open();
    EXPECT_EQ(e.value(), 176u);
}

TEST(MoistureEntry, NoRangeOnlyTheLowSixteenBitsGoOut) {
    MoistureEntry e;
    type(e, "70000");  // 0x11170
    EXPECT_EQ(e.value(), 70000u);
    EXPECT_EQ(e.high_byte(), 0x11);
    EXPECT_EQ(e.low_byte(), 0x70);
    EXPECT_EQ(typed_moisture_text(e.value()), "7000.0 %");
}

TEST(MoistureEntry, ConfirmedSetpointText) {
    const struct {
        std::uint16_t tenths;
        const char* text;
    } rows[] = {{155, "15.5 %"}, {0, "0.0 %"}, {9, "0.9 %"}, {200, "20.0 %"}, {65535, "6553.5 %"}};
    for (const auto& r : rows) EXPECT_EQ(moisture_setpoint_text(r.tenths), r.text);
}

}  // namespace
}  // namespace orvane::service
