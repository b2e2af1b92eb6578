#include "dryer/link/display_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "dryer/link/crc16.h"
#include "dryer/link/testing/pty_board.h"
#include "dryer/link/testing/recording_events.h"

namespace orvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

const Bytes kIdle(kIdlePacket, kIdlePacket + 7);
const Bytes kResync(kResyncPacket, kResyncPacket + 4);

Bytes frame_with(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
    Bytes f(frame::kFrameSize, 0);
    for (auto [k, v] : bytes) f[k] = v;
    crc16_append(f.data(), frame::kDataSize);
    return f;
}

TEST(LinkPacer, WakesTheLinkOnEverySecondTickNeverTheFirst) {
    LinkPacer pacer;
    const bool expected[] = {false, true, false, true, false, true};
    for (bool e : expected) EXPECT_EQ(pacer.tick(), e);
}

// The lines the link says, kept for the test to read.
struct Said {
    std::mutex mutex;
    std::vector<std::string> lines;
    void attach(DisplayLink& link) {
        link.set_reporter([this](std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        });
    }
    std::vector<std::string> all() {
        std::lock_guard lock(mutex);
        return lines;
    }
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(DisplayLink, MissingPortReportsFailureAndTicksStillCount) {
    DryerModel m;
    testing::RecordingEvents ev;
    DisplayLink link(m, ev);
    Said said;
    said.attach(link);
    EXPECT_FALSE(link.open_display_link("/nonexistent/tty"));
    link.link_timer_tick();
    link.link_timer_tick();
    EXPECT_EQ(link.tick_count(), 2u);
    EXPECT_EQ(link.state().link_alive.load(), 10u);
    const auto lines = said.all();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(contains(lines[0], "/nonexistent/tty does not exist")) << lines[0];
    EXPECT_TRUE(contains(lines[0], "trying again")) << lines[0];
}

// A line that is not there at start-up is used once it appears, and each change is said once.
TEST(DisplayLink, ALineThatAppearsLaterIsUsed) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("orvane-later-" + std::to_string(::getpid()));
    std::filesystem::remove(path);
    DryerModel m;
    testing::RecordingEvents ev;
    DisplayLink link(m, ev);
    Said said;
    said.attach(link);
    EXPECT_FALSE(link.open_port(path.string()));
    for (unsigned i = 0; i < 3 * DisplayLink::kReopenCycles; ++i) link.run_cycle();
    EXPECT_EQ(said.all().size(), 1u);  // the same failure is not said again every few seconds

    testing::PtyBoard board;
    ASSERT_TRUE(board.ok());
    std::filesystem::create_symlink(board.slave_path(), path);
    for (unsigned i = 0; i <= DisplayLink::kReopenCycles && !link.is_open(); ++i) link.run_cycle();
    EXPECT_TRUE(link.is_open());
    EXPECT_EQ(board.receive(), kIdle);
    const auto lines = said.all();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "the serial line " + path.string() + " is open");
    std::filesystem::remove(path);
}

// A display restarted while the board's answer to its last packet still waits on the line:
// that frame belongs to the previous run and must not be decoded (its warning would be
// recorded again at the wrong time).
TEST(DisplayLink, TheFrameWaitingFromBeforeTheOpenIsNotDecoded) {
    testing::PtyBoard board;
    ASSERT_TRUE(board.ok());
    const Bytes stale = frame_with({{185, 1}, {186, 2}});
    {
        DryerModel m;
        testing::RecordingEvents ev;
        DisplayLink first(m, ev);
        ASSERT_TRUE(first.open_port(board.slave_path()));
        first.run_cycle();
        EXPECT_EQ(board.receive(), kIdle);
        board.send(stale);  // the answer arrives after the display has gone
    }
    ASSERT_TRUE(board.wait_until_waiting(frame::kFrameSize));

    DryerModel m;
    testing::RecordingEvents ev;
    DisplayLink restarted(m, ev);
    ASSERT_TRUE(restarted.open_port(board.slave_path()));
    restarted.run_cycle();
    EXPECT_EQ(board.receive(), kIdle);
    EXPECT_EQ(restarted.state().frames_decoded.load(), 0u);
    EXPECT_TRUE(ev.shutdowns.empty());
    EXPECT_EQ(m.dryer_status.get(185), 0);

    // The answer to its own packet is decoded as usual.
    board.send(frame_with({{185, 5}, {186, 14}}));
    ASSERT_TRUE(board.wait_until_waiting(frame::kFrameSize));
    restarted.run_cycle();
    EXPECT_EQ(restarted.state().frames_decoded.load(), 1u);
    EXPECT_EQ(ev.shutdowns, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{14, 5}}));
}

// The display's side driven one exchange at a time against a scripted board on a pty.
class LinkOverPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(board.ok());
        ASSERT_TRUE(link.open_port(board.slave_path()));
    }
    // One cycle: the board's bytes (if any) arrive, then the display exchanges once.
    Bytes exchange(const Bytes& from_board = {}) {
        if (!from_board.empty()) {
            board.send(from_board);
            EXPECT_TRUE(board.wait_until_waiting(from_board.size()));
        }
        link.run_cycle();
        return board.receive();
    }
    testing::PtyBoard board;
    DryerModel m;
    testing::RecordingEvents ev;
    DisplayLink link{m, ev};
};

TEST_F(LinkOverPty, GoodFrameIsDecodedAndReloadsTheAliveCounter) {
    link.state().link_alive = 3;
    EXPECT_EQ(exchange(frame_with({{8, 1}, {69, 180}})), kIdle);
    EXPECT_EQ(link.state().link_alive.load(), 10u);
    EXPECT_EQ(m.dryer_status.get(8), 1);
    EXPECT_EQ(m.dryer_status.s16le(69), 180);
}

TEST_F(LinkOverPty, PendingItemGoesOutUntilEchoedThenNot) {
    const std::uint8_t batch[] = {1};
    m.request(m.pending.pending_drying_mode, 8, batch, 1);
    Bytes with_item = {0x08, 0x01, 0x00, 0x08, 0x01, 0x01, 0, 0};
    crc16_append(with_item.data(), 6);

    EXPECT_EQ(exchange(), with_item);  // no frame yet
    EXPECT_EQ(exchange(frame_with({})), with_item);  // board has not taken it
    EXPECT_EQ(exchange(frame_with({})), with_item);
    EXPECT_EQ(exchange(frame_with({{8, 1}})), kIdle);  // echoed
    EXPECT_FALSE(m.pending.pending_drying_mode.is_set());
    EXPECT_EQ(exchange(frame_with({{8, 1}})), kIdle);
}

TEST_F(LinkOverPty, BadFramesAreIgnoredAndAPacketStillGoesOut) {
    link.state().link_alive = 5;
    Bytes swapped = frame_with({{8, 1}});
    std::swap(swapped[300], swapped[301]);
    Bytes damaged = frame_with({{8, 1}});
    damaged[100] ^= 0xFF;
    const Bytes good = frame_with({{8, 1}});
    const Bytes short_frame(good.begin(), good.end() - 1);

    for (const Bytes& bad : {swapped, damaged, short_frame}) {
        EXPECT_EQ(exchange(bad), kIdle);
        EXPECT_EQ(link.state().link_alive.load(), 5u);
        EXPECT_EQ(m.dryer_status.get(8), 0);
    }
}

TEST_F(LinkOverPty, ALateByteIsPurgedNotJoinedToTheNextFrame) {
    const Bytes good = frame_with({{5, 2}});
    EXPECT_EQ(exchange(Bytes(good.begin(), good.end() - 1)), kIdle);  // 301 bytes
    EXPECT_EQ(exchange(Bytes(good.end() - 1, good.end())), kIdle);    // the 302nd, late
    EXPECT_EQ(link.state().frames_decoded.load(), 0u);
    EXPECT_EQ(exchange(good), kIdle);
    EXPECT_EQ(link.state().frames_decoded.load(), 1u);
    EXPECT_EQ(m.dryer_status.get(5), 2);
}

TEST_F(LinkOverPty, BytesBeyondTheFrameAreDiscarded) {
    Bytes burst = frame_with({{5, 3}});
    const Bytes next = frame_with({{5, 9}});
    burst.insert(burst.end(), next.begin(), next.begin() + 98);  // 400 bytes waiting
    EXPECT_EQ(exchange(burst), kIdle);
    EXPECT_EQ(m.dryer_status.get(5), 3);
    EXPECT_EQ(exchange(), kIdle);
    EXPECT_EQ(link.state().frames_rejected.load(), 0u);  // nothing left to misread
}

TEST_F(LinkOverPty, SilentBoardLosesTheLinkThenResyncAndEightIdleCycles) {
    for (int second = 0; second < 10; ++second) {
        EXPECT_FALSE(link.state().lost()) << second;
        decrement_to_zero(link.state().link_alive);  // the 1 s task
    }
    EXPECT_TRUE(link.state().lost());

    // The warning window asks for a resync while the link is lost.
    link.state().resync_request.set();
    EXPECT_EQ(exchange(), kResync);
    const std::uint8_t batch[] = {1};
    m.request(m.pending.pending_drying_mode, 8, batch, 1);
    for (int cycle = 1; cycle <= 8; ++cycle) {
        link.state().resync_request.set();  // repeated asks wait for the hold-off
        EXPECT_EQ(exchange(), kIdle) << cycle;
    }
    const Bytes ninth = exchange();
    ASSERT_GE(ninth.size(), 8u);
    EXPECT_EQ(ninth[1], 1);  // the change goes out in the ninth cycle
    EXPECT_EQ(exchange(), kResync);  // hold-off is over: the standing request is served
}

TEST_F(LinkOverPty, LossAndReturnOfTheDryerAreSaidOnceEach) {
    Said said;
    said.attach(link);
    Bytes damaged = frame_with({{8, 1}});
    damaged[7] ^= 0x10;
    exchange(damaged);
    link.state().link_alive = 0;  // ten seconds later, as the 1 s task counts
    exchange();
    exchange();
    ASSERT_EQ(said.all().size(), 1u);
    EXPECT_EQ(said.all()[0], "no answer from the dryer on " + board.slave_path() +
                                 " for 10 s (1 answers rejected (wrong length or CRC)): "
                                 "connection lost");
    exchange(frame_with({{8, 1}}));
    exchange(frame_with({{8, 1}}));
    ASSERT_EQ(said.all().size(), 2u);
    EXPECT_EQ(said.all()[1], "the dryer answers again on " + board.slave_path());
}

TEST_F(LinkOverPty, OneShotRequestsWaitOutTheResyncHoldOff) {
    link.state().resync_request.set();
    EXPECT_EQ(exchange(), kResync);
    const std::uint8_t celsius[] = {0x80};
    m.request(m.pending.display_settings_request, 266, celsius, 1);
    for (int cycle = 1; cycle <= 8; ++cycle) EXPECT_EQ(exchange(), kIdle);
    EXPECT_TRUE(m.pending.display_settings_request.is_set());
    const Bytes ninth = exchange();
    ASSERT_EQ(ninth.size(), 8u);
    EXPECT_EQ(ninth[3], 0x0A);
    EXPECT_EQ(ninth[5], 0x80);
    EXPECT_FALSE(m.pending.display_settings_request.is_set());
}

TEST(DisplayLinkDevice, AVanishedDeviceIsReopenedByItsPath) {
    // The display opens a fixed name; the device behind it goes away and comes back.
    const auto link_path = std::filesystem::temp_directory_path() /
                           ("orvane-link-" + std::to_string(::getpid()));
    std::filesystem::remove(link_path);
    DryerModel m;
    testing::RecordingEvents ev;
    DisplayLink link(m, ev);
    {
        testing::PtyBoard first;
        std::filesystem::create_symlink(first.slave_path(), link_path);
        ASSERT_TRUE(link.open_port(link_path.string()));
        link.run_cycle();
        EXPECT_EQ(first.receive(), kIdle);
    }
    link.run_cycle();  // the read fails: the port is closed
    link.run_cycle();  // nothing to open yet
    EXPECT_FALSE(link.is_open());

    testing::PtyBoard second;
    std::filesystem::remove(link_path);
    std::filesystem::create_symlink(second.slave_path(), link_path);
    // Reopened by its path within a few seconds' cycles, and answering again.
    for (unsigned i = 0; i <= DisplayLink::kReopenCycles && !link.is_open(); ++i) link.run_cycle();
    EXPECT_TRUE(link.is_open());
    EXPECT_EQ(second.receive(), kIdle);
    second.send(frame_with({{4, 2}}));
    ASSERT_TRUE(second.wait_until_waiting(frame::kFrameSize));
    link.run_cycle();
    EXPECT_EQ(m.dryer_status.get(4), 2);
    std::filesystem::remove(link_path);
}

// The whole display side with its own thread, paced by ticks, against the simulator.
TEST(LinkWithSimulator, FramesAreDecodedAndRequestsConfirmed) {
    testing::SimProcess sim({"--fans", "2"});
    ASSERT_FALSE(sim.slave_path().empty());
    DryerModel m;
    testing::RecordingEvents ev;
    DisplayLink link(m, ev);
    ASSERT_TRUE(link.open_display_link(sim.slave_path()));

    const std::uint8_t batch[] = {1};
    m.request(m.pending.pending_drying_mode, 8, batch, 1);
    m.requested_params.set_s16le(69, 185);
    m.pending.pending_plenum_setpoint_1.set();

    auto settled = [&] {
        return link.state().frames_decoded.load() >= 4 && !m.pending.pending_drying_mode.is_set() &&
               !m.pending.pending_plenum_setpoint_1.is_set();
    };
    // Polls as the panel does until the board has confirmed both; slower under load, never
    // cut short by it.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!settled() && std::chrono::steady_clock::now() < deadline) {
        link.link_timer_tick();
        link.link_timer_tick();
        std::this_thread::sleep_for(15ms);  // room for the simulator's answer
    }
    ASSERT_TRUE(settled()) << link.state().frames_decoded.load() << " frames in 60 s";
    EXPECT_EQ(m.dryer_status.get(8), 1);
    EXPECT_EQ(m.dryer_status.s16le(69), 185);
    EXPECT_EQ(m.dryer_status.get(3), 1);  // two fan/heaters
    EXPECT_TRUE(ev.repainted(Window::custom_view, 1) || ev.repainted(Window::custom_view, 0));
    EXPECT_EQ(link.state().link_alive.load(), 10u);
    EXPECT_EQ(sim.stop(), 0);
}

}  // namespace
}  // namespace orvane
