/*
 * Drives the board through packets, typed commands and a hand-moved clock, then checks the bytes
 * of the frames that come back. Most checks follow one path: a command or packet changes the
 * dryer, and a later or the same reply is read at a fixed offset. Tables cover replies, echoed
 * writes, frame faults and commands; single tests cover sequences where order or elapsed time
 * matters. Each test builds its own board, so nothing carries over from one case to the next.
 */
#include "sim/display_board.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sim/test_support.h"

namespace orvane::sim {
namespace {

using namespace std::chrono_literals;
namespace fr = orvane::frame;
using test::Bytes;
using test::command;
using test::with;
using Clock = DisplayBoard::Clock;
using Status = CommandResult::Status;

// A board with a clock the test moves by hand.
class Board {
public:
    // Without options the board runs at real speed with no faults and no scheduled warnings.
    explicit Board(const BoardOptions& options = {}) : board_(options, kStart) {}

    // Sends bytes `at` after the start and returns the reply.
    Bytes send(const Bytes& bytes, std::chrono::milliseconds at) {
        // `at` counts from the start, not from the previous send, so the times within a test must
        // rise for the dryer to move on.
        return board_.receive(bytes, kStart + at);
    }
    CommandResult run(std::string_view line) { return board_.command(line); }
    DisplayBoard& board() { return board_; }

private:
    // An hour past the clock's epoch, so a time point mistaken for elapsed time would be off by
    // that hour.
    static constexpr Clock::time_point kStart = Clock::time_point{} + 1h;
    DisplayBoard board_;
};

// The size is tested first, which keeps the CRC check and the three header bytes within the
// buffer.
bool good_frame(const Bytes& f) {
    return f.size() == fr::kFrameSize && crc16_check(f.data(), fr::kDataSize) && f[0] == 0 &&
           f[1] == 0 && f[2] == 0;
}

// --- replies ------------------------------------------------------------------------------------

struct ReplyCase {
    // Becomes the last part of the test's name, so it must be unique in its table and hold just
    // letters, digits and underscores.
    std::string name;
    Bytes bytes;
    // Also tells the test whether the batch command should have reached the dryer: each case that
    // expects a frame carries it.
    std::size_t frames;
};
// Makes a failing case print by name; the other PrintTo functions here do the same for their
// tables.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class Reply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(Reply, OneGoodFramePerGoodPacketAndNothingForBadOnes) {
    const ReplyCase& c = GetParam();
    Board b;
    const Bytes reply = b.send(c.bytes, 1ms);
    // Stops the test on a wrong size, because the loop below cuts the reply into frames by
    // position.
    ASSERT_EQ(reply.size(), c.frames * fr::kFrameSize);
    for (std::size_t i = 0; i < c.frames; ++i) {
        const auto at = static_cast<std::ptrdiff_t>(i * fr::kFrameSize);
        EXPECT_TRUE(good_frame(Bytes(reply.begin() + at, reply.begin() + at + fr::kFrameSize)));
    }
    // Nothing a bad packet carried reached the dryer.
    const Bytes next = b.send(test::kIdle, 100ms);
    // A second, harmless packet fetches a frame even where the first one got no answer, so the
    // dryer's state can be seen in both cases.
    ASSERT_TRUE(good_frame(next));
    EXPECT_EQ(next[fr::drying_mode.offset],
              c.frames > 0 ? fr::kDryingBatch : fr::kDryingContinuous);
}

// Takes its bytes by value, so the shared kBatch stays whole while one bit of the copy flips.
Bytes corrupt(Bytes b, std::size_t at) {
    b[at] ^= 0x10;
    return b;
}

// Batch differs from the mode a new board starts in, so a single byte of a later frame tells
// whether this packet was applied.
const Bytes kBatch = command({{fr::drying_mode.offset, {fr::kDryingBatch}}});

// The bad packets fail in different places: CRC, length, item count and item bounds. In the last
// two the first item alone selects batch mode, so the expected continuous mode proves that a
// packet is refused whole and not applied up to its bad part. Two bytes at address 299 would reach
// byte 300, past the data.
INSTANTIATE_TEST_SUITE_P(
    Table, Reply,
    ::testing::Values(ReplyCase{"command", kBatch, 1},
                      ReplyCase{"idle_then_command", test::concat({test::kIdle, kBatch}), 2},
                      ReplyCase{"resync_then_command", test::concat({test::kResync, kBatch}), 2},
                      ReplyCase{"command_with_bad_crc", corrupt(kBatch, 5), 0},
                      ReplyCase{"command_with_bad_length", corrupt(kBatch, 0), 0},
                      ReplyCase{"command_with_bad_count", test::with_crc({8, 2, 0, 8, 1, 1}), 0},
                      ReplyCase{"command_beyond_byte_299",
                                command({{fr::drying_mode.offset, {1}}, {299, {1, 2}}}), 0},
                      ReplyCase{"command_with_long_item",
                                command({{fr::drying_mode.offset, {1, 0, 0, 0, 0, 0}}}), 0}),
    [](const auto& p) { return p.param.name; });

// A plain TEST may share the name Reply with the table, whose tests are registered under
// Table/Reply.
TEST(Reply, IdleAndResyncAreAnsweredToo) {
    Board b;
    EXPECT_TRUE(good_frame(b.send(test::kIdle, 1ms)));
    EXPECT_TRUE(good_frame(b.send(test::kResync, 400ms)));
}

// --- echo ---------------------------------------------------------------------------------------

struct EchoCase {
    std::string name;
    std::uint16_t address;
    Bytes written;
    // Kept apart from written because some bytes are not echoed as they came.
    Bytes echoed;
};
void PrintTo(const EchoCase& c, std::ostream* os) {
    *os << c.name;
}

class Echo : public ::testing::TestWithParam<EchoCase> {};

TEST_P(Echo, NextFrameShowsTheWrittenBytes) {
    const EchoCase& c = GetParam();
    Board b;
    // The reply to the writing packet itself is examined; no second packet is needed, since items
    // are applied before the frame is built.
    const Bytes frame = b.send(command({{c.address, c.written}}), 1ms);
    ASSERT_TRUE(good_frame(frame));
    // Compares just the bytes named in echoed, so the rest of the frame is free to hold other
    // values.
    const auto at = frame.begin() + c.address;
    EXPECT_EQ(Bytes(at, at + static_cast<std::ptrdiff_t>(c.echoed.size())), c.echoed);
}

// Two cases echo something other than what was written. The roll select 0xC2 comes back as 0x02,
// without its two top bits, and writes to the first three bytes leave the header zero, as
// good_frame() demands of each frame.
INSTANTIATE_TEST_SUITE_P(
    Table, Echo,
    ::testing::Values(
        EchoCase{"drying_mode", fr::drying_mode.offset, {1}, {1}},
        EchoCase{"clock", fr::clock.offset, {7, 14, 21, 6, 24}, {7, 14, 21, 6, 24}},
        EchoCase{"plenum_1_setpoint",
                 fr::plenum_setpoint.at(fr::plenum_index(1)),
                 {0xB4, 0x00},
                 {0xB4, 0x00}},
        EchoCase{"moisture_setpoint", fr::moisture_setpoint.offset, {0x00, 0x9B}, {0x00, 0x9B}},
        EchoCase{"batch_options", fr::batch_options.offset, {0x12}, {0x12}},
        EchoCase{"second_setpoint", fr::plenum_second_setpoint.offset, {0x2C, 0x01}, {0x2C, 0x01}},
        EchoCase{"hi_heat_setpoint", fr::hi_heat_timer_setpoint.offset, {45, 30}, {45, 30}},
        EchoCase{"cool_reload", fr::cool_timer_remaining.offset, {12, 0}, {12, 0}},
        EchoCase{"zero_bushels", fr::calibration_command.offset, {0x08}, {0x08}},
        EchoCase{"meter_roll_select", fr::meter_roll_control.offset, {0xC2}, {0x02}},
        EchoCase{"meter_roll_block",
                 fr::meter_roll_control.offset,
                 {0x01, 70, 40, 10},
                 {0x01, 70, 40, 10}},
        EchoCase{"fan_heater_count", fr::fan_heater_count_code.offset, {4}, {4}},
        EchoCase{"header_stays_zero", 0, {1, 2, 3}, {0, 0, 0}}),
    [](const auto& p) { return p.param.name; });

// One packet writes three separate places, and all of them must show in its one reply. The
// moisture value has its high byte first: 0x00 0x96 is 150.
TEST(Echo, SeveralItemsInOnePacket) {
    Board b;
    const Bytes frame = b.send(command({{fr::drying_mode.offset, {1}},
                                        {fr::moisture_setpoint.offset, {0x00, 0x96}},
                                        {fr::data_log_settings.offset, {0x00}}}),
                               1ms);
    ASSERT_TRUE(good_frame(frame));
    EXPECT_EQ(frame[fr::drying_mode.offset], 1);
    EXPECT_EQ(test::u16be(frame, fr::moisture_setpoint.offset), 150u);
    EXPECT_EQ(frame[fr::data_log_settings.offset], 0);
}

// --- faults -------------------------------------------------------------------------------------

struct FrameFaultCase {
    std::string name;
    BoardOptions options;
    // Run after the board is built, so a command can switch off a fault that the options switched
    // on.
    std::vector<std::string> commands;
    std::size_t size;
    // Has no effect where size is 301, since the CRC is then not checked.
    bool crc_good;
};
void PrintTo(const FrameFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameFault : public ::testing::TestWithParam<FrameFaultCase> {};

TEST_P(FrameFault, ShapesEveryFrame) {
    const FrameFaultCase& c = GetParam();
    Board b(c.options);
    for (const std::string& line : c.commands) ASSERT_EQ(b.run(line).status, Status::ok) << line;
    // Two packets show that a fault stays on from frame to frame and is not used up by the first.
    for (const auto at : {1ms, 400ms}) {
        const Bytes reply = b.send(kBatch, at);
        ASSERT_EQ(reply.size(), c.size);
        // The faults touch just the end of the frame, so the command is still applied and visible
        // in the data.
        EXPECT_EQ(reply[fr::drying_mode.offset], fr::kDryingBatch) << "the data is still there";
        // A short frame lacks its last CRC byte, so checking it would need a byte that is not
        // there.
        if (c.size == fr::kFrameSize) {
            EXPECT_EQ(crc16_check(reply.data(), fr::kDataSize), c.crc_good);
        }
    }
}

// Each fault is reached by option and by command, and is switched off again by command. A whole
// frame has 302 bytes and a short one 301; with both faults on the length is still 301.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameFault,
    ::testing::Values(
        FrameFaultCase{"none", {}, {}, 302, true},
        FrameFaultCase{"bad_crc_option",
                       with<BoardOptions>([](BoardOptions& o) { o.bad_crc = true; }),
                       {},
                       302,
                       false},
        FrameFaultCase{"bad_crc_command", {}, {"badcrc on"}, 302, false},
        FrameFaultCase{"bad_crc_switched_off",
                       with<BoardOptions>([](BoardOptions& o) { o.bad_crc = true; }),
                       {"badcrc off"},
                       302,
                       true},
        FrameFaultCase{"short_option",
                       with<BoardOptions>([](BoardOptions& o) { o.short_frames = true; }),
                       {},
                       301,
                       false},
        FrameFaultCase{"short_command", {}, {"short on"}, 301, false},
        FrameFaultCase{"short_switched_off",
                       with<BoardOptions>([](BoardOptions& o) { o.short_frames = true; }),
                       {"short off"},
                       302,
                       true},
        FrameFaultCase{"short_with_bad_crc", {}, {"short on", "badcrc on"}, 301, false}),
    [](const auto& p) { return p.param.name; });

TEST(Silence, DropsPacketsUntilResumed) {
    Board b;
    ASSERT_EQ(b.run("silence").status, Status::ok);
    EXPECT_TRUE(b.send(test::kIdle, 1ms).empty());
    // Sent while silent on purpose: the mode after `resume` tells whether this packet was thrown
    // away or merely held back.
    EXPECT_TRUE(b.send(kBatch, 400ms).empty());
    ASSERT_EQ(b.run("resume").status, Status::ok);
    const Bytes frame = b.send(test::kIdle, 800ms);
    ASSERT_TRUE(good_frame(frame));
    EXPECT_EQ(frame[fr::drying_mode.offset], fr::kDryingContinuous) << "dropped, not applied";
}

TEST(Silence, StartsAfterTheGivenTimeAndEndsOnResume) {
    // The 2 s are real time from the start: the packet at 1.5 s is answered, the one at 2.1 s is
    // not.
    Board b(with<BoardOptions>([](BoardOptions& o) { o.silence_after = 2s; }));
    EXPECT_TRUE(good_frame(b.send(test::kIdle, 1500ms)));
    EXPECT_TRUE(b.send(test::kIdle, 2100ms).empty());
    EXPECT_TRUE(b.send(test::kIdle, 5s).empty());
    b.run("resume");
    EXPECT_TRUE(good_frame(b.send(test::kIdle, 5500ms)));
    // By now 9 s have passed, far beyond the limit of 2 s. A limit that was still armed after
    // firing would have silenced the board again at this or the previous send.
    EXPECT_TRUE(good_frame(b.send(test::kIdle, 9s))) << "silence comes once";
}

TEST(Warning, CommandSetsAndClearsThePair) {
    Board b;
    // The command names the node first, but the frame holds the warning at 185 and the node at
    // 186. Two different numbers make a swap show.
    ASSERT_EQ(b.run("warn 4 5").status, Status::ok);
    Bytes frame = b.send(test::kIdle, 1ms);
    EXPECT_EQ(frame[185], 5) << "warning id";
    EXPECT_EQ(frame[186], 4) << "node id";
    ASSERT_EQ(b.run("clear").status, Status::ok);
    frame = b.send(test::kIdle, 400ms);
    EXPECT_EQ(frame[185], 0);
    EXPECT_EQ(frame[186], 0);
}

TEST(Warning, ScheduledWarningComesAtItsSimulatedSecond) {
    // At ten times speed the warning due at simulated second 30 comes after 3 real seconds.
    Board b(with<BoardOptions>([](BoardOptions& o) {
        o.speed = 10.0;
        o.warnings = {{30s, 14, 5}};
    }));
    // At ten times speed 2 s are 20 simulated seconds, too early for the warning at 30; the 4 s
    // below make 40. Time moves before the reply is built, so that same reply carries the warning.
    Bytes frame = b.send(test::kIdle, 2s);
    EXPECT_EQ(frame[185], 0);
    frame = b.send(test::kIdle, 4s);
    EXPECT_EQ(frame[185], 5);
    EXPECT_EQ(frame[186], 14);
}

// --- commands -----------------------------------------------------------------------------------

struct CommandCase {
    std::string line;
    unsigned offset;
    // Picks the bits that count, so a case need not know what else shares the byte; expected is
    // given already masked.
    std::uint8_t mask;
    std::uint8_t expected;
};
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.line;
}

class Command : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Command, ChangesTheDryer) {
    const CommandCase& c = GetParam();
    Board b;
    ASSERT_EQ(b.run(c.line).status, Status::ok);
    // Commands return no frame, so an idle packet fetches one that shows the result.
    const Bytes frame = b.send(test::kIdle, 1ms);
    EXPECT_EQ(frame[c.offset] & c.mask, c.expected);
}

// Fan counts go into the frame as a code: 6 gives 4 and 1 gives 0. The shorted bits run in
// opposite directions: J1-01 is bit 0 of byte 177, while in byte 178 J2-04 is bit 4 and J2-08 is
// bit 0. The defaults switch appears twice because it shows in two bytes. Tests are named by
// index, since command lines hold blanks that test names may not.
INSTANTIATE_TEST_SUITE_P(
    Table, Command,
    ::testing::Values(CommandCase{"mode batch", fr::drying_mode.offset, 0xFF, 1},
                      CommandCase{"  mode   continuous \r", fr::drying_mode.offset, 0xFF, 0},
                      CommandCase{"fans 6", fr::fan_heater_count_code.offset, 0xFF, 4},
                      CommandCase{"fans 1", fr::fan_heater_count_code.offset, 0xFF, 0},
                      CommandCase{"knob", fr::meter_roll_control.offset, 0x80, 0x80},
                      CommandCase{"datalog off", fr::data_log_settings.offset, 0x01, 0x00},
                      CommandCase{"switch fan1-on on", 179, 0x40, 0x40},
                      CommandCase{"switch load-auto off", 179, 0x10, 0x00},
                      CommandCase{"switch burner6-auto on", 182, 0x80, 0x80},
                      CommandCase{"switch start on", 183, 0x01, 0x01},
                      CommandCase{"switch mr-right on", 183, 0x40, 0x40},
                      CommandCase{"switch defaults on", 183, 0x08, 0x08},
                      CommandCase{"switch defaults on", fr::run_flags.offset, 0x20, 0x20},
                      CommandCase{"shorted J1-01 on", 177, 0x01, 0x01},
                      CommandCase{"shorted J2-04 on", 178, 0x10, 0x10},
                      CommandCase{"shorted J2-08 on", 178, 0x01, 0x01}),
    [](const auto& p) { return "line_" + std::to_string(p.index); });

TEST(Command, DataLoggingSwitchesOnAndOff) {
    BoardOptions options;
    // Starting with logging off makes the later 0x01 the work of the command and not of the
    // starting state.
    options.dryer.data_log = false;
    Board b(options);
    EXPECT_EQ(b.send(test::kIdle, 1ms)[fr::data_log_settings.offset], 0x00);
    ASSERT_EQ(b.run("datalog on").status, Status::ok);
    EXPECT_EQ(b.send(test::kIdle, 2ms)[fr::data_log_settings.offset], 0x01);
}

TEST(Command, SwitchesAndShortsGoOffAgain) {
    Board b;
    for (const char* line : {"switch defaults on", "shorted J1-08 on", "switch stop on"})
        ASSERT_EQ(b.run(line).status, Status::ok) << line;
    Bytes frame = b.send(test::kIdle, 1ms);
    // Compared whole, not masked: J1-08 is bit 7, and no other output of that byte may be marked
    // as shorted.
    EXPECT_EQ(frame[177], 0x80);
    EXPECT_TRUE(frame[179] & 0x01);
    // Undoes the three commands in the same order; the checks below then look for each bit to be
    // gone, including both bits of the defaults switch.
    for (const char* line : {"switch defaults off", "shorted J1-08 off", "switch stop off"})
        ASSERT_EQ(b.run(line).status, Status::ok) << line;
    frame = b.send(test::kIdle, 2ms);
    EXPECT_EQ(frame[177], 0x00);
    EXPECT_FALSE(frame[179] & 0x01);
    EXPECT_FALSE(frame[183] & 0x08);
    EXPECT_FALSE(frame[fr::run_flags.offset] & 0x20);
    EXPECT_TRUE(frame[fr::run_flags.offset] & 0x40) << "the dryer stays started";
}

TEST(Command, ShowPrintsWhatTheBoardHolds) {
    Board b;
    // The bytes 0xFF 0xFB are -5 in tenths, which the report below must print as -0.5.
    b.send(command({{fr::sensor_cal_a.at(0), {0xFF, 0xFB}}, {fr::bushel_calibration.offset, {90}}}), 1ms);
    // Commands move no time, so this send is what runs the dryer to 1.5 s before its lights are
    // read.
    b.send(test::kIdle, 1500ms);
    ASSERT_EQ(b.run("shorted J2-07 on").status, Status::ok);
    ASSERT_EQ(b.run("switch fan1-on on").status, Status::ok);

    const CommandResult lights = b.run("show lights");
    EXPECT_EQ(lights.status, Status::ok);
    EXPECT_NE(lights.output.find("activated: J2-02 BURNER 2"), std::string::npos) << lights.output;
    EXPECT_NE(lights.output.find("J2-05 FAN 1"), std::string::npos) << lights.output;
    EXPECT_NE(lights.output.find("shorted: J2-07 UNLOAD"), std::string::npos) << lights.output;
    // The report must stay on one line.
    EXPECT_EQ(lights.output.find('\n'), std::string::npos);

    const CommandResult switches = b.run("show switches");
    EXPECT_NE(switches.output.find("FAN 1 ON"), std::string::npos) << switches.output;
    EXPECT_NE(switches.output.find("LOAD AUTO"), std::string::npos) << switches.output;
    // Looks for the pair in the opposite order and expects not to find it, which pins the order of
    // the list without spelling it out in full.
    EXPECT_EQ(switches.output.find("FAN 1 AUTO, FAN 1 ON"), std::string::npos) << "in wiring order";

    const CommandResult calibration = b.run("show calibration");
    EXPECT_NE(calibration.output.find("dry moisture -0.5 %"), std::string::npos) << calibration.output;
    // The wet entry was not written, so it shows the starting value; zero is printed with a plus
    // sign. The metering-roll figures below are starting values too.
    EXPECT_NE(calibration.output.find("wet moisture +0.0 %"), std::string::npos) << calibration.output;
    EXPECT_NE(calibration.output.find("bushel counter 90 %"), std::string::npos) << calibration.output;
    EXPECT_NE(calibration.output.find("32 at minimum, 190 at maximum"), std::string::npos)
        << calibration.output;
}

TEST(Command, QuitAndEmptyLines) {
    Board b;
    EXPECT_EQ(b.run("").status, Status::ok);
    // A line of blanks has no words and counts as an empty one, not as an unknown command.
    EXPECT_EQ(b.run("   ").status, Status::ok);
    EXPECT_EQ(b.run("quit").status, Status::quit);
}

TEST(Command, ShowReportsWhatTheDisplayWrote) {
    Board b;
    // One packet fills many settings with values that differ from the starting ones, so that the
    // report can be checked field by field.
    b.send(command({{fr::drying_mode.offset, {1}},
                    {fr::moisture_control_type.offset, {0x86}},
                    {fr::batch_options.offset, {0x40}},
                    {fr::mc_setup.at(0), {9}},
                    {fr::unload_rate_max.offset, {0, 75}},
                    {fr::burner_differential.at(fr::plenum_index(4)), {3}},
                    {fr::fan_heater_options.at(fr::plenum_index(1)), {0x07}},
                    {fr::batch_max_time.offset, {255, 0}},
                    {fr::auto_start_mode.offset, {0x03}},
                    {fr::auto_start_values.at(0), {0xCA, 0x00}}}),
           1ms);
    const CommandResult shown = b.run("show");
    EXPECT_EQ(shown.status, Status::ok);
    // Some parts mix written and starting values: in "bands 9 3" just the 9 was written, and in "5
    // 5 0 3 0 0" just the 3 for plenum 4. The incoming moisture 0xCA 0x00 has its low byte first,
    // so it is 202 tenths, or 20.2 %.
    for (const char* part :
         {"drying mode 1 (staged batch)", "moisture control type 0x86", "batch options 0x40",
          "bands 9 3", "unload rate max 75 % min 10 %", "plenum 1-6: 5 5 0 3 0 0",
          "fan/heater options 1-6: 0x07 0x00", "batch max time 255:00", "auto start-up 0x03",
          "incoming moisture 20.2 %", "moisture out 15.5 %"})
        EXPECT_NE(shown.message.find(part), std::string::npos) << part << "\n" << shown.message;
    // An unknown word after `show` is an error and does not fall back to the full report.
    EXPECT_EQ(b.run("show all").status, Status::error);
}

TEST(Command, MistakesAreReportedAndChangeNothing) {
    // Covers missing, surplus and unreadable arguments, unknown names and numbers out of range.
    // "fans 5" differs from "warn 300 1": 5 passes the number limit of 6 and is refused by the
    // dryer itself.
    for (const char* line : {"bogus", "warn 4", "warn 300 1", "warn a b", "badcrc maybe", "short",
                             "fans 5", "fans", "mode fast", "silence now", "quit now",
                             "datalog", "datalog maybe", "switch", "switch fan7-on on",
                             "switch fan1-on", "shorted J3-01 on", "shorted J1-01 maybe",
                             "show everything", "show lights now"}) {
        SCOPED_TRACE(line);
        // A new board for each line, so a change left by one mistake cannot hide behind or spoil
        // the next.
        Board b;
        const CommandResult result = b.run(line);
        EXPECT_EQ(result.status, Status::error);
        EXPECT_FALSE(result.message.empty());
        // An error must fit on one line.
        EXPECT_EQ(result.message.find('\n'), std::string::npos);
        const Bytes frame = b.send(test::kIdle, 1ms);
        EXPECT_TRUE(good_frame(frame)) << "not silenced, no fault switched on";
        EXPECT_EQ(frame[185], 0);
        // Code 1 and mode 0 are what a new board holds, so any other value means that a refused
        // line still changed something.
        EXPECT_EQ(frame[fr::fan_heater_count_code.offset], 1);
        EXPECT_EQ(frame[fr::drying_mode.offset], 0);
    }
}

}  // namespace
}  // namespace orvane::sim
