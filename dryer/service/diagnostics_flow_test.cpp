// One flow per dialog through a running OrvaneDryer with a board on a pseudo-terminal: open the
// dialog from its page, press its buttons, see the items leave for the board, come back in the
// board's frame and show on the screen. Then the light and switch tests against the simulator.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <map>
#include <optional>
#include <set>

#include "dryer/app/testing/simulated_board.h"
#include "dryer/model/frame_layout.h"
#include "dryer/service/testing/panel_rows.h"
#include "dryer/service/testing/service_harness.h"
#include "dryer/setup/testing/echo_board.h"

namespace orvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::wait_until;
using ui::Answer;

// The step limits of the calibrations as the board receives them: offsets -100..100 tenths,
// shown with one decimal; the bushel calibration 50..150; the output levels 0..64 and 165..255.
enum class Calibration { sensors, bushels, voltage };
// One case of limits_on_the_wire: the board holds `start`, the button is pressed `presses` times,
// and the text and the items that left are compared. With start FF 9D (-99 tenths) and three
// presses down, the first reaches -100 and the other two must change nothing, so `shown` is
// "-10.0" and `last` is FF 9C.
struct LimitOnTheWire {
    const char* name;
    Calibration dialog;
    std::uint16_t address;
    // Its length also says how wide the value is: two bytes, high byte first, for a sensor offset,
    // one byte for the others.
    Bytes start;  // the board's value before
    // More presses than steps left to the limit, so that the stop itself is tried as well as the
    // way to it.
    int button, presses;
    int field;
    const char* shown;          // once the panel has repainted it
    std::optional<Bytes> last;  // the last item that leaves for `address`; none at all without
    int lowest, highest;        // every item sent lies in this range
};

// A box of the light or switch test and the board's bit that marks it.
struct Box {
    int id;
    // Offset of the byte in the board's frame, and the bit counted from the least significant: bit
    // 3 is 0x08.
    unsigned byte, bit;
};

// GoogleTest builds a fresh fixture for each test, so the board's bytes and its list of received
// items start anew. A test sets the bytes it needs first, then calls run_program, then takes a
// mark before each action whose items it wants to look at.
class Flow : public ::testing::Test, protected test::ServiceHarness {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without a working
    // pseudo-terminal.
    void SetUp() override { ASSERT_TRUE(board.ok()); }
    // Starts the program on the board's line once the board holds its dryer.
    void run_program() {
        // The port must be in the options before start() reads them.
        options.port = board.port();
        start();
        // The model holds the board's bytes only once frames have been decoded; a dialog opened
        // sooner could show values that the board did not send.
        ASSERT_TRUE(wait_until([&] { return app->link().state().frames_decoded.load() >= 2; }))
            << "no frames decoded";
    }
    // Fetched through `app` at each call, so a test that starts the program a second time reads
    // the model then in use.
    ByteArea& s() { return app->model().dryer_status; }
    PendingFlags& pending() { return app->model().pending; }
    static void press(ui::Dialog& d, int id, int times = 1) {
        for (int i = 0; i < times; ++i) EXPECT_TRUE(click(d.client(), id)) << id;
    }
    static bool checked(ui::Dialog& d, int id) { return ui::is_checked(d.client(), id); }
    static std::string text(ui::Dialog& d, int id) { return ui::control_text(d.client(), id); }
    // The data of the first item for `address` that left after the first `mark` items.
    std::optional<Bytes> sent(std::uint16_t address, std::size_t mark) {
        // Stays empty when the wait runs out; the caller's comparison with a Bytes value then
        // fails too, next to the message below.
        std::optional<Bytes> data;
        const bool seen = wait_until([&] {
            // Only the front item counts. A mark taken after the press could miss it, and one
            // taken too early could pick up an item from the step before.
            const auto items = board.items_at(address, mark);
            if (!items.empty()) data = items.front().data;
            return data.has_value();
        });
        EXPECT_TRUE(seen) << "no item for address " << address;
        return data;
    }
    // Gives the program a measured chance to send something before a test claims that nothing was
    // sent. It counts packets at the board, not time, so the claim holds on a slow machine too.
    void let_packets_pass(std::size_t packets) {
        const std::size_t until = board.packets() + packets;
        EXPECT_TRUE(wait_until([&] { return board.packets() >= until; }));
    }
    // Runs `inside` while the diagnostics dialog is open and returns when it has closed, so
    // `inside` has to end by pressing 1043. It starts from the main window; a test that calls it
    // again must first go back there.
    void in_diagnostics(const std::function<void(ui::Dialog&)>& inside) {
        go_to_extended_page();
        EXPECT_EQ(from_extended_page(setup_page::kDiagnostics, inside), 168);
    }

    void limits_on_the_wire(const std::vector<LimitOnTheWire>& cases);
    void walk_boxes(ui::Dialog& d, const std::vector<Box>& boxes);

    // Its list of items grows through the whole test, which is why the checks work with marks and
    // do not clear it.
    testing::EchoBoard board;
};

TEST_F(Flow, AirswitchTestingOffAndOnAgainThroughTheBoard) {
    // By this code the option bytes in use are 105 and 106; 101 to 104 belong to positions that
    // are not fitted.
    board.set(frame::fan_heater_count_code.offset, 1);  // two fan/heaters
    // All six hold the same value, so a byte sent by mistake for an unfitted position would show
    // up as an item.
    for (unsigned k = 101; k <= 106; ++k) board.set(k, 0x01);
    run_program();
    in_diagnostics([&](ui::Dialog& d) {
        EXPECT_EQ(text(d, 1045), "DISABLE Testing");
        std::size_t mark = board.items().size();
        // The answers must be ready before the press, which asks both questions before it does
        // anything.
        prompter.script = {Answer::yes, Answer::yes};
        press(d, 1045);
        // Bit 0x04 is the disable bit: 0x01 | 0x04 = 0x05. Both checks use the same mark, so it
        // does not matter which of the two bytes leaves first.
        EXPECT_EQ(sent(106, mark), (Bytes{0x05}));
        EXPECT_EQ(sent(105, mark), (Bytes{0x05}));
        // The board's echo turns the button round.
        ASSERT_TRUE(wait_until([&] { return text(d, 1045) == "ENABLE Testing" && checked(d, 1047); }));
        // The flag marks a change still on its way to the board; once the echo matches, it must be
        // down.
        EXPECT_FALSE(pending().pending_fan_heater_options_1.is_set());
        for (std::uint16_t k = 101; k <= 104; ++k) EXPECT_TRUE(board.items_at(k, mark).empty()) << k;
        screenshot("flow_system_diagnostics_disabled.png");

        // The board now holds testing disabled without reporting it and will not let it be
        // disabled before a power cycle: the next repaint asks for testing again. The light
        // test, opened and closed over the dialog, brings one about.
        board.set(148, 0x08);
        ASSERT_TRUE(wait_until([&] { return s().get(148) == 0x08; }));
        // The new byte 148 is already in the model, so these packets show that its arrival alone
        // asks for nothing.
        let_packets_pass(3);
        EXPECT_FALSE(pending().pending_fan_heater_options_1.is_set()) << "no repaint yet";
        mark = board.items().size();
        // Opens the light test over this dialog; 1124 closes it again, which uncovers the dialog
        // below.
        from_dialog(d, 1048, [&](ui::Dialog& l) { press(l, 1124); });
        // The disable bit is taken out again, 0x05 back to 0x01, without any press of 1045.
        EXPECT_EQ(sent(106, mark), (Bytes{0x01}));
        EXPECT_EQ(sent(105, mark), (Bytes{0x01}));
        EXPECT_EQ(text(d, 1045), "DISABLE Testing");
        EXPECT_FALSE(checked(d, 1047));
        // Waits for the round trip to end. With the request still pending, a late item for 106
        // could land after the next mark and look like the disable that has to be refused.
        ASSERT_TRUE(wait_until([&] {
            return s().get(105) == 0x01 && s().get(106) == 0x01 &&
                   !pending().pending_fan_heater_options_1.is_set();
        }));

        // And a disable is refused meanwhile.
        prompter.asked.clear();
        mark = board.items().size();
        press(d, 1045);
        // Fatal, because the next line reads the first element.
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].text, "You must recycle power to enable the Disable Airswitch option.");
        let_packets_pass(3);
        EXPECT_TRUE(board.items_at(106, mark).empty());

        // The metering-roll sensor failure shutdown, off.
        mark = board.items().size();
        prompter.script = {Answer::yes};
        press(d, 1052);
        // The byte's bit 0x20 set means the shutdown is off, so switching it off sends a one, not
        // a zero.
        EXPECT_EQ(sent(49, mark), (Bytes{0x20}));
        ASSERT_TRUE(wait_until([&] { return s().get(49) == 0x20 && !pending().pending_option_flags.is_set(); }));
        press(d, 1043);
    });
}

TEST_F(Flow, LightAndSwitchTestsFollowTheBoardsBytes) {
    run_program();
    in_diagnostics([&](ui::Dialog& diag) {
        from_dialog(diag, 1048, [&](ui::Dialog& d) {
            board.set(240, 0x08);  // FAN 1 recently activated
            ASSERT_TRUE(wait_until([&] { return checked(d, 1073); }));
            board.set(178, 0x10);  // BURNER 1 shorted
            ASSERT_TRUE(wait_until([&] { return checked(d, 1057); }));
            // Clears only the byte of the activated marks; the shorted mark lives in byte 178 and
            // has to stay.
            board.set(240, 0x00);
            ASSERT_TRUE(wait_until([&] { return !checked(d, 1073); }));
            EXPECT_TRUE(checked(d, 1057));
            press(d, 1124);
        });
        // The three marks come from three different bytes, 179, 183 and 225, so each wait also
        // proves that its byte reaches the dialog.
        from_dialog(diag, 1049, [&](ui::Dialog& d) {
            board.set(179, 0x40);  // FAN 1 ON
            ASSERT_TRUE(wait_until([&] { return checked(d, 1076); }));
            board.set(183, 0x08);  // DEFAULTS
            ASSERT_TRUE(wait_until([&] { return checked(d, 1132); }));
            board.set(225, 0x80);  // PORT
            ASSERT_TRUE(wait_until([&] { return checked(d, 1133); }));
            press(d, 1126);
        });
        press(diag, 1043);
    });
}

// The boxes of the light and switch tests against the board's bytes, walked by the bits of each
// box's number in its table: every box is set alone in its own pattern of frames, so a box on the
// wrong bit or byte, or one that sticks, shows.
void Flow::walk_boxes(ui::Dialog& d, const std::vector<Box>& boxes) {
    // Two boxes with different numbers differ in at least one bit, so some pattern lights one and
    // not the other. Numbers 2 (010) and 3 (011) part at p = 0. Five boxes need p = 0, 1 and 2,
    // six patterns in all. A table of a single box would give no pattern, since 1 < 1 is false.
    for (unsigned p = 0; (1u << p) < boxes.size(); ++p) {
        // The inverted half is what lights box 0, whose number has no bit set, and it makes sure
        // that each box is seen both on and off.
        for (bool inverted : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "number bit " << p << (inverted ? ", inverted" : ""));
            const auto on = [&](std::size_t i) { return (((i >> p) & 1u) != 0) != inverted; };
            std::map<unsigned, std::uint8_t> bytes;
            // Every byte in the table gets an entry, even if no box in it is on; otherwise bits of
            // the previous pattern would stay set at the board.
            for (const Box& b : boxes) bytes[b.byte] = 0;
            for (std::size_t i = 0; i < boxes.size(); ++i)
                if (on(i)) bytes[boxes[i].byte] |= static_cast<std::uint8_t>(1u << boxes[i].bit);
            // The bytes are set one after another, so a frame may carry part of the old pattern
            // and part of the new. The wait below therefore asks for the whole pattern at once.
            for (const auto& [k, v] : bytes) board.set(k, v);
            const bool shown = wait_until([&] {
                for (std::size_t i = 0; i < boxes.size(); ++i)
                    if (checked(d, boxes[i].id) != on(i)) return false;
                return true;
            });
            EXPECT_TRUE(shown);
            // Runs only after a failed wait, to name the boxes that differ.
            for (std::size_t i = 0; i < boxes.size() && !shown; ++i)
                EXPECT_EQ(checked(d, boxes[i].id), on(i)) << "box " << boxes[i].id;
        }
    }
}

TEST_F(Flow, LightMarksFollowTheirBitsFromTheBoard) {
    std::vector<Box> boxes;
    // Each row adds its shorted box and then its activated box, so the shorted ones have even
    // numbers and the activated ones odd. The patterns of number bit 0 thus light one whole kind
    // and leave the other dark.
    for (const test::LightRow& row : test::kLightRows) {
        // The shorted bytes start at 178 and the activated ones at 240, both for connector 1; a
        // row uses the same bit in both.
        boxes.push_back({row.shorted, 177 + row.connector, row.bit});
        boxes.push_back({row.activated, 239 + row.connector, row.bit});
    }
    run_program();
    in_diagnostics([&](ui::Dialog& diag) {
        from_dialog(diag, 1048, [&](ui::Dialog& d) {
            walk_boxes(d, boxes);
            press(d, 1124);
        });
        press(diag, 1043);
    });
}

TEST_F(Flow, SwitchMarksFollowTheirBitsFromTheBoard) {
    std::vector<Box> boxes;
    // Here each row names its own byte, as the switch bytes do not follow from a connector number.
    for (const test::SwitchRow& row : test::kSwitchRows)
        boxes.push_back({row.id, row.byte, row.bit});
    run_program();
    in_diagnostics([&](ui::Dialog& diag) {
        from_dialog(diag, 1049, [&](ui::Dialog& d) {
            walk_boxes(d, boxes);
            press(d, 1126);
        });
        press(diag, 1043);
    });
}

TEST_F(Flow, SensorOffsetsSentWhenAccepted) {
    board.set(frame::moisture_out.offset, 0);
    // The reading is in tenths of a percent, high byte first: 0 and 155 make 15.5 %.
    board.set(frame::moisture_out.offset + 1, 155);
    run_program();
    click_main(cmd::setup);
    // Taken before the dialog opens, so that items sent by merely opening it or stepping in it
    // would count against the check before ACCEPT.
    std::size_t mark = board.items().size();
    with_dialog([&] { click(hardware_page(), setup_page::kCalibration); }, [&](ui::Dialog& d) {
        press(d, 1046, 5);  // DRY MOIST OFFSET -0.5
        press(d, 1154, 3);  // WET TEMP OFFSET +0.3
        EXPECT_EQ(text(d, 1148), "-0.5");
        EXPECT_EQ(text(d, 1156), "0.3");
        let_packets_pass(3);
        EXPECT_TRUE(board.items_at(232, mark).empty()) << "nothing before ACCEPT";
        press(d, 1147);
    });
    // Offsets travel as signed 16-bit tenths, high byte first: -0.5 is -5, which is 0xFFFB.
    EXPECT_EQ(sent(232, mark), (Bytes{0xFF, 0xFB}));
    EXPECT_EQ(sent(243, mark), (Bytes{0x00, 0x03}));
    // The values must come back in the board's frame and both flags drop; only then does opening
    // the dialog again show what the board holds.
    ASSERT_TRUE(wait_until([&] {
        return s().s16be(232) == -5 && s().s16be(243) == 3 &&
               !pending().pending_sensor_cal_232.is_set() && !pending().pending_sensor_cal_243.is_set();
    }));
    // The other two offsets were not touched, so ACCEPT must not send them.
    EXPECT_TRUE(board.items_at(234, mark).empty());
    EXPECT_TRUE(board.items_at(241, mark).empty());

    // Opened again: the board's offsets, and the reading that follows the board.
    with_dialog([&] { click(hardware_page(), setup_page::kCalibration); }, [&](ui::Dialog& d) {
        EXPECT_EQ(text(d, 1148), "-0.5");
        EXPECT_EQ(text(d, 1156), "0.3");
        // The high byte is still 0, so changing the low byte alone gives 150, shown as 15.0 %.
        board.set(frame::moisture_out.offset + 1, 150);
        ASSERT_TRUE(wait_until([&] { return s().u16be(frame::moisture_out.offset) == 150; }));
        EXPECT_NE(paint_dialog(d).find_text("MOISTURE:    15.0 %"), nullptr);
        screenshot("flow_moisture_sensor_calibration.png");
        press(d, 1147);
    });
}

TEST_F(Flow, UnloadBushelsCalibrationAndZeroingTheTotal) {
    board.set(frame::bushel_calibration.offset, 100);
    // 36000 is 0x8CA0, so a bushel is 3600 counts. This counter is low byte first, unlike the
    // sensor offsets.
    board.set(164, 0xA0);  // 36000 = 10 bushels, low byte first
    board.set(165, 0x8C);
    run_program();
    go_to_extended_page();
    std::size_t mark = board.items().size();
    from_extended_page(setup_page::kUnloadBushels, [&](ui::Dialog& d) {
        EXPECT_EQ(text(d, 1147), " 10");
        press(d, 1171, 2);
        EXPECT_EQ(text(d, 1146), "  102 %");
        press(d, 1173);
    });
    EXPECT_EQ(sent(163, mark), (Bytes{102}));
    // Waits for the echo before the dialog is opened a second time, so the calibration is settled
    // when the zeroing starts.
    ASSERT_TRUE(wait_until([&] { return s().get(163) == 102 && !pending().pending_bushel_calibration.is_set(); }));

    from_extended_page(setup_page::kUnloadBushels, [&](ui::Dialog& d) {
        mark = board.items().size();
        prompter.script = {Answer::yes};
        press(d, 1174);
        // The zero request goes out and is held while the counter is not zero.
        EXPECT_EQ(sent(238, mark), (Bytes{0x08}));
        let_packets_pass(4);
        // The request stays in the outgoing parameters while the board still reports 36000, so a
        // lost packet does not lose it.
        EXPECT_EQ(app->model().requested_params.get(238), 0x08);
        for (const auto& item : board.items_at(238, mark)) EXPECT_EQ(item.data, Bytes{0x08});
        // The total comes from the board's counter, not from the request, so it must not drop
        // before the counter does.
        EXPECT_EQ(text(d, 1147), " 10");

        // The board zeroes its counter; the display lets go and the total shows 0.
        board.set(164, 0);
        board.set(165, 0);
        // Looks at the last item, not the first: the first ones after the mark are the held 0x08,
        // and the 0x00 that lets go comes after them.
        ASSERT_TRUE(wait_until([&] {
            const auto items = board.items_at(238, mark);
            return !items.empty() && items.back().data == Bytes{0x00};
        }));
        ASSERT_TRUE(wait_until([&] {
            return !pending().pending_calibration_command.is_set() && s().get(238) == 0;
        }));
        ASSERT_TRUE(wait_until([&] { return text(d, 1147) == " 0"; }));
        // A new mark, taken once the release has been echoed; from here on byte 238 has to stay
        // quiet.
        const std::size_t after = board.items().size();
        let_packets_pass(4);
        EXPECT_TRUE(board.items_at(238, after).empty()) << "the handshake is over";
        screenshot("flow_unload_bushels_zeroed.png");
        press(d, 1173);
    });
}

TEST_F(Flow, VoltageStepsDefaultThenAccept) {
    // Neither level is at its default, so DEFAULT has to send both.
    board.set(236, 200);
    board.set(237, 20);
    run_program();
    in_diagnostics([&](ui::Dialog& diag) {
        from_dialog(diag, 1044, [&](ui::Dialog& d) {
            std::size_t mark = board.items().size();
            press(d, 1215);  // minimum up
            EXPECT_EQ(sent(237, mark), (Bytes{21}));
            // Besides the level, a step sends 2 in byte 238, which tells the board that the levels
            // are being set; it holds until the dialog is left.
            EXPECT_EQ(sent(238, mark), (Bytes{2}));
            // The echo must be in before the next mark, or items of this step could be taken for
            // those of DEFAULT.
            ASSERT_TRUE(wait_until([&] { return s().get(237) == 21 && s().get(238) == 2; }));

            mark = board.items().size();
            press(d, 1217);  // DEFAULT
            EXPECT_EQ(sent(237, mark), (Bytes{32}));
            EXPECT_EQ(sent(236, mark), (Bytes{190}));
            ASSERT_TRUE(wait_until([&] { return s().get(237) == 32 && s().get(236) == 190; }));
            EXPECT_TRUE(board.items_at(238, mark).empty()) << "DEFAULT keeps the setting";
            mark = board.items().size();
            press(d, 1219);  // ACCEPT
            // Leaving sends 0 in byte 238, which ends the setting; the levels themselves stay as
            // they were sent.
            EXPECT_EQ(sent(238, mark), (Bytes{0}));
        });
        press(diag, 1043);
    });
    ASSERT_TRUE(wait_until([&] { return s().get(238) == 0 && !pending().pending_calibration_command.is_set(); }));
    EXPECT_EQ(s().get(237), 32);
    EXPECT_EQ(s().get(236), 190);
}

// The fitted fan/heaters by fan_heater_count_code: the option bytes that leave when airswitch
// testing is disabled, 0x01 becoming 0x05 in each; none leaves for the others.
struct FittedOnTheWire {
    // A code, not a count: 0 stands for one option byte, 1 for two, 3 for four and 4 for six,
    // filled from 106 downwards. With 5 and 7 no byte leaves.
    std::uint8_t code;
    std::set<std::uint16_t> bytes;
};

TEST_F(Flow, AirswitchDisableSendsOnlyTheFittedOptionBytes) {
    const FittedOnTheWire cases[] = {
        {0, {106}}, {1, {105, 106}}, {3, {103, 104, 105, 106}}, {4, {101, 102, 103, 104, 105, 106}},
        {5, {}},    {7, {}},
    };
    // One run of the program serves all the cases, so each must set its bytes again and find its
    // way back to the main window.
    run_program();
    for (const FittedOnTheWire& c : cases) {
        SCOPED_TRACE(::testing::Message() << "count code " << int{c.code});
        board.set(frame::fan_heater_count_code.offset, c.code);
        // The case before left 0x05 in its fitted bytes; without the reset there would be nothing
        // left to disable.
        for (unsigned k = 101; k <= 106; ++k) board.set(k, 0x01);
        // Code and option bytes must all have arrived before the dialog opens, or it would work on
        // the case before.
        ASSERT_TRUE(wait_until([&] {
            bool all = s().get(frame::fan_heater_count_code.offset) == c.code;
            for (unsigned k = 101; k <= 106; ++k) all = all && s().get(k) == 0x01;
            return all;
        }));
        const std::size_t mark = board.items().size();
        prompter.asked.clear();
        prompter.script = {Answer::yes, Answer::yes};
        in_diagnostics([&](ui::Dialog& d) {
            press(d, 1045);
            press(d, 1043);
        });
        EXPECT_EQ(prompter.asked.size(), 2u) << "both questions, whatever is fitted";
        for (std::uint16_t k : c.bytes) EXPECT_EQ(sent(k, mark), (Bytes{0x05})) << "byte " << k;
        // For codes 5 and 7 the loop above waits for nothing, so these packets are what gives a
        // wrong item time to show.
        let_packets_pass(3);
        for (std::uint16_t k = 101; k <= 106; ++k) {
            if (c.bytes.count(k) == 0) {
                EXPECT_TRUE(board.items_at(k, mark).empty()) << "byte " << k;
            }
        }
        // Back through the hardware page to the main window, where in_diagnostics starts in the
        // next case.
        ASSERT_TRUE(click(extended_page(), cmd::to_hardware_setup));
        ASSERT_TRUE(click(hardware_page(), cmd::setup_select_return));
    }
}

// Takes all cases through one run of the program: set the start value, wait until the model has
// it, step in the dialog, leave it, then judge what the board received. The cases run in order and
// the board keeps what earlier ones left, so each sets the value it is about.
void Flow::limits_on_the_wire(const std::vector<LimitOnTheWire>& cases) {
    using C = Calibration;
    // Valid levels for the voltage cases, which set only the one they step; the other keeps this
    // value or the one an earlier case left.
    board.set(236, 190);
    board.set(237, 32);
    run_program();
    for (const LimitOnTheWire& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.start.size(); ++i) board.set(c.address + i, c.start[i]);
        // The dialog must open on the start value. If it opened on an older one, the presses would
        // end somewhere else.
        ASSERT_TRUE(wait_until([&] {
            for (std::size_t i = 0; i < c.start.size(); ++i)
                if (s().get(static_cast<std::uint16_t>(c.address + i)) != c.start[i]) return false;
            return true;
        }));
        const std::size_t mark = board.items().size();
        // At a technician's pace: a packet leaves after each press.
        const auto steps = [&](ui::Dialog& d, int leave) {
            for (int i = 0; i < c.presses; ++i) {
                press(d, c.button);
                // Two packets, because the first one counted after the press may have been built
                // before it.
                let_packets_pass(2);
            }
            // Read before leaving, as the control goes with the dialog.
            EXPECT_EQ(text(d, c.field), c.shown);
            press(d, leave);
        };
        // Each kind of dialog sits at a different depth: the sensors open from the hardware page,
        // the bushels from the extended page, the voltage from the diagnostics dialog.
        switch (c.dialog) {
            case C::sensors:
                click_main(cmd::setup);
                EXPECT_EQ(with_dialog([&] { click(hardware_page(), setup_page::kCalibration); },
                                      [&](ui::Dialog& d) { steps(d, 1147); }),
                          223);
                ASSERT_TRUE(click(hardware_page(), cmd::setup_select_return));
                break;
            case C::bushels:
                go_to_extended_page();
                EXPECT_EQ(from_extended_page(setup_page::kUnloadBushels,
                                             [&](ui::Dialog& d) { steps(d, 1173); }),
                          226);
                break;
            case C::voltage:
                in_diagnostics([&](ui::Dialog& diag) {
                    EXPECT_EQ(from_dialog(diag, 1044, [&](ui::Dialog& d) { steps(d, 1219); }), 252);
                    press(diag, 1043);
                });
                break;
        }
        // The sensors case has already gone back from the hardware page; the other two still stand
        // on the extended page, one step further in.
        if (c.dialog != C::sensors) {
            ASSERT_TRUE(click(extended_page(), cmd::to_hardware_setup));
            ASSERT_TRUE(click(hardware_page(), cmd::setup_select_return));
        }
        if (c.last) {
            // Steps in between may have been sent as well, so the wait is for the newest item to
            // be the final value.
            ASSERT_TRUE(wait_until([&] {
                const auto items = board.items_at(c.address, mark);
                return !items.empty() && items.back().data == *c.last;
            })) << "the last value sent";
            for (const auto& item : board.items_at(c.address, mark)) {
                // A two-byte item is signed: FF 9C joins to 65436, and the cast makes it -100. A
                // one-byte item stays unsigned, as levels up to 255 need.
                const int v = item.data.size() == 2
                                  ? static_cast<std::int16_t>(item.data[0] << 8 | item.data[1])
                                  : item.data[0];
                EXPECT_GE(v, c.lowest);
                EXPECT_LE(v, c.highest);
            }
        } else {
            // With no `last` the range is not looked at, which is why those cases give 0 and 0 for
            // it.
            let_packets_pass(3);
            EXPECT_TRUE(board.items_at(c.address, mark).empty()) << "nothing changed, nothing sent";
        }
        // Stepping a level put 2 in byte 238; this checks that the 0 follows in every voltage
        // case.
        if (c.dialog == C::voltage) {
            ASSERT_TRUE(wait_until([&] {
                const auto items = board.items_at(238, mark);
                return !items.empty() && items.back().data == Bytes{0};
            })) << "leaving ends the setting";
        }
    }
}

TEST_F(Flow, SensorOffsetLimitsOnTheWire) {
    using C = Calibration;
    // The cases next to a limit start one tenth short of it and press three times. The one from 0
    // to -0.5 is no limit: it crosses zero, so the high byte has to turn from 0x00 to 0xFF. The
    // two held cases start on the limit and press once against it.
    limits_on_the_wire({
        {"dry moisture to -10.0",
         C::sensors,
         232,
         {0xFF, 0x9D},
         1046,
         3,
         1148,
         "-10.0",
         Bytes{0xFF, 0x9C},
         -100,
         100},
        {"wet moisture to 10.0",
         C::sensors,
         234,
         {0x00, 0x63},
         1149,
         3,
         1146,
         "10.0",
         Bytes{0x00, 0x64},
         -100,
         100},
        {"dry temperature -0.5",
         C::sensors,
         241,
         {0x00, 0x00},
         1048,
         5,
         1153,
         "-0.5",
         Bytes{0xFF, 0xFB},
         -100,
         100},
        {"wet temperature held at -10.0",
         C::sensors,
         243,
         {0xFF, 0x9C},
         1155,
         1,
         1156,
         "-10.0",
         std::nullopt,
         0,
         0},
        {"dry moisture held at 10.0",
         C::sensors,
         232,
         {0x00, 0x64},
         1045,
         1,
         1148,
         "10.0",
         std::nullopt,
         0,
         0},
    });
}

TEST_F(Flow, BushelCalibrationLimitsOnTheWire) {
    using C = Calibration;
    // From 149 the first of three presses reaches 150 and the others are held; from 51 it is the
    // same downwards to 50. A press that starts on the limit must send nothing at all.
    limits_on_the_wire({
        {"bushels up to 150",
         C::bushels,
         163,
         {149},
         1171,
         3,
         1146,
         "  150 %",
         Bytes{150},
         50,
         150},
        {"bushels down to 50", C::bushels, 163, {51}, 1172, 3, 1146, "  50 %", Bytes{50}, 50, 150},
        {"bushels held at 150",
         C::bushels,
         163,
         {150},
         1171,
         1,
         1146,
         "  150 %",
         std::nullopt,
         0,
         0},
        {"bushels held at 50", C::bushels, 163, {50}, 1172, 1, 1146, "  50 %", std::nullopt, 0, 0},
    });
}

TEST_F(Flow, VoltageLevelLimitsOnTheWire) {
    using C = Calibration;
    // Each case starts two steps from its limit and presses four times. The text is the level as a
    // share of 255: 64 / 255 = 25.10 % and 165 / 255 = 64.71 %.
    limits_on_the_wire({
        {"minimum up to 64", C::voltage, 237, {62}, 1215, 4, 1146, "25.10 %", Bytes{64}, 0, 64},
        {"minimum down to 0", C::voltage, 237, {2}, 1216, 4, 1146, "0.00 %", Bytes{0}, 0, 64},
        {"maximum down to 165",
         C::voltage,
         236,
         {167},
         1046,
         4,
         1147,
         "64.71 %",
         Bytes{165},
         165,
         255},
        {"maximum up to 255",
         C::voltage,
         236,
         {253},
         1045,
         4,
         1147,
         "100.00 %",
         Bytes{255},
         165,
         255},
    });
}

TEST_F(Flow, DefaultsSwitchNoticeOnceAndAgainAfterARestart) {
    board.set(frame::run_flags.offset, 0x20);
    // Gives the resource number of the notice that came up, or 0 if none did within five seconds.
    const auto notice = [&] {
        int seen = 0;
        // Queued before check_requests is called, so that the press which closes the notice is
        // ready when that call opens it.
        ui::test::soon([&] {
            if (ui::Dialog* d = ui::Dialog::top()) {
                seen = d->resource();
                EXPECT_TRUE(click(d->client(), 1101));
            }
        });
        // The result is not checked, since no notice is a proper outcome for one of the callers.
        wait_until([&] {
            app->check_requests();
            return seen != 0;
        }, std::chrono::seconds(5));
        return seen;
    };
    run_program();
    EXPECT_EQ(notice(), 179);
    // The switch goes off and on again: no second notice in this run.
    board.set(frame::run_flags.offset, 0x00);
    // The model must be seen with the switch off; if it went back on too soon, the program might
    // not notice that it had moved.
    ASSERT_TRUE(wait_until([&] { return s().get(frame::run_flags.offset) == 0; }));
    board.set(frame::run_flags.offset, 0x20);
    ASSERT_TRUE(wait_until([&] { return s().get(frame::run_flags.offset) == 0x20; }));
    EXPECT_EQ(notice(), 0);

    run_program();  // the program again; the switch still on
    EXPECT_EQ(notice(), 179);
}

// The demo's board: the simulator's own dryer drives the lights, its commands move the switches.
TEST(FlowWithSimulator, LightAndSwitchTestsFollowTheSimulatedBoard) {
    test::SimulatedBoard board;
    ASSERT_FALSE(board.port().empty());
    // Declared after the board, so it is destroyed first and the program is gone before its line
    // is.
    test::ServiceHarness h;
    h.options.port = board.port();
    h.start();
    ASSERT_TRUE(wait_until([&] { return h.app->link().state().frames_decoded.load() >= 2; }));
    const auto checked = [](ui::Dialog& d, int id) { return ui::is_checked(d.client(), id); };

    h.go_to_extended_page();
    h.from_extended_page(setup_page::kDiagnostics, [&](ui::Dialog& diag) {
        h.from_dialog(diag, 1048, [&](ui::Dialog& d) {
            // Fans 1 and 2, their burners, the unload and the start light lit by the running
            // dryer; fan 3 is not fitted.
            ASSERT_TRUE(wait_until([&] {
                return checked(d, 1073) && checked(d, 1071) && checked(d, 1072) && checked(d, 1075) &&
                       checked(d, 1076);
            })) << "the lights of the running dryer";
            // Read only after the running lights have shown, so an empty box here means an unlit
            // lamp and not a dialog still waiting for its first frame.
            EXPECT_FALSE(checked(d, 1069));
            EXPECT_FALSE(checked(d, 1057));
            // Goes to the simulator directly, past the program; the mark can only appear by way of
            // the board's next frames.
            board.command("shorted J2-04 on");
            ASSERT_TRUE(wait_until([&] { return checked(d, 1057); }));
            h.screenshot("sim_light_outputs.png");
            EXPECT_TRUE(h.click(d.client(), 1124));
        });
        h.from_dialog(diag, 1049, [&](ui::Dialog& d) {
            ASSERT_TRUE(wait_until([&] { return checked(d, 1075) && checked(d, 1062) && checked(d, 1063); }))
                << "FAN 1 AUTO, BURNER 1 AUTO and LOAD AUTO";
            EXPECT_FALSE(checked(d, 1076));
            board.command("switch fan1-on on");
            board.command("switch fan1-auto off");
            // The two commands may arrive in different frames, so both boxes are waited for
            // together.
            ASSERT_TRUE(wait_until([&] { return checked(d, 1076) && !checked(d, 1075); }));
            board.command("switch mr-left on");
            ASSERT_TRUE(wait_until([&] { return checked(d, 1128); }));
            h.screenshot("sim_switch_test.png");
            EXPECT_TRUE(h.click(d.client(), 1126));
        });
        EXPECT_TRUE(h.click(diag.client(), 1043));
    });
}

TEST(FlowWithSimulator, MoistureOffsetReachesTheSimulatedBoard) {
    test::SimulatedBoard board;
    test::ServiceHarness h;
    h.options.port = board.port();
    h.start();
    // Can be kept for the whole test, as the program is started only once here.
    const ByteArea& s = h.app->model().dryer_status;
    ASSERT_TRUE(wait_until([&] { return h.app->link().state().frames_decoded.load() >= 2; }));
    h.click_main(cmd::setup);
    h.with_dialog([&] { h.click(h.hardware_page(), setup_page::kCalibration); }, [&](ui::Dialog& d) {
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(h.click(d.client(), 1046));
        EXPECT_TRUE(h.click(d.client(), 1147));
    });
    // The simulator keeps the offset, says so, and reports it back.
    ASSERT_TRUE(wait_until([&] {
        return s.s16be(232) == -5 && !h.app->model().pending.pending_sensor_cal_232.is_set();
    }));
    // Asks the simulator for its own view, so the check does not lean on the program's model. The
    // wet offset must still be zero, as only the dry one was stepped.
    const std::string shown = board.command("show calibration");
    EXPECT_NE(shown.find("dry moisture -0.5 %"), std::string::npos) << shown;
    EXPECT_NE(shown.find("wet moisture +0.0 %"), std::string::npos) << shown;
    // Opened again, the dialog must start from the offset that the board reports.
    h.with_dialog([&] { h.click(h.hardware_page(), setup_page::kCalibration); }, [&](ui::Dialog& d) {
        EXPECT_EQ(ui::control_text(d.client(), 1148), "-0.5");
        h.screenshot("sim_moisture_sensor_calibration.png");
        EXPECT_TRUE(h.click(d.client(), 1147));
    });
}

}  // namespace
}  // namespace orvane
