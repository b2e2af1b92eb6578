// One flow per page through a running OrvaneDryer with a board on a pseudo-terminal: open the
// page from its main button, open the editor, press keys, accept, and see the item leave for
// the board, come back in the board's frame and show on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <thread>

#include "dryer/link/testing/pty_board.h"
#include "dryer/model/frame_layout.h"
#include "dryer/setup/hardware_setup.h"
#include "dryer/setup/setpoint_editor.h"
#include "dryer/setup/setup_pages.h"
#include "dryer/setup/temp_page.h"
#include "dryer/setup/testing/echo_board.h"
#include "dryer/setup/testing/setup_harness.h"
#include "dryer/setup/timer_editor.h"
#include "dryer/setup/timer_page.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
namespace te = timer_editor;
namespace se = setpoint_editor;

// Waits with the program running; a machine under load only makes it slower.
bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit = 60s) {
    // The deadline is fixed once, and done() is tested before the clock, so a condition that
    // already holds returns true without pumping any events, and one that turns true during the
    // last round still counts.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // No event loop runs under the test body, so this call is what delivers the program's
        // timers and queued events. Without it a condition that depends on them would just run
        // into the limit.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Fixture for the flows against the echo board. A test fills in the board's bytes, calls
// run_program(), then takes a mark, acts on a page and checks three places: the item that left,
// the confirmed status bytes and the painted text. As a member, the board is built after the
// SetupHarness base and destroyed before it.
class Flow : public ::testing::Test, protected test::SetupHarness {
protected:
    // A fatal failure here makes gtest skip the test body, so no flow runs without a line to the
    // board.
    void SetUp() override { ASSERT_TRUE(board.ok()); }
    // Starts the program on the board's line once the board holds its dryer.
    void run_program() {
        // The port has to be in the options before start(). Values set on the board before this
        // point are what the first decoded frames carry.
        options.port = board.port();
        start();
        ASSERT_TRUE(wait_until([&] { return app->link().state().frames_decoded.load() >= 2; }))
            << "no frames decoded";
    }
    ByteArea& s() { return app->model().dryer_status; }
    PendingFlags& pending() { return app->model().pending; }
    static void keys(ui::Dialog& d, std::initializer_list<int> ids) {
        for (int id : ids) EXPECT_TRUE(click(d.client(), id)) << id;
    }
    // The data of the first item for `address` that left after the first `mark` items.
    std::optional<Bytes> sent(std::uint16_t address, std::size_t mark) {
        // The mark is the item count taken before the action, so earlier items for the same
        // address don't count. On a timeout the result stays empty, and an empty optional equals
        // no Bytes value, so the caller's comparison fails too.
        std::optional<Bytes> data;
        const bool seen = wait_until([&] {
            const auto items = board.items_at(address, mark);
            if (!items.empty()) data = items.front().data;
            return data.has_value();
        });
        EXPECT_TRUE(seen) << "no item for address " << address;
        return data;
    }
    // Lets `packets` more packets go by.
    void let_packets_pass(std::size_t packets) {
        // The target counts from the packets seen at the time of the call: with 40 seen and 3
        // asked for, the wait ends at 43.
        const std::size_t until = board.packets() + packets;
        EXPECT_TRUE(wait_until([&] { return board.packets() >= until; }));
    }
    ui::ScreenWindow* timer(const char* name) { return child(ScreenId::timer_select, name); }

    testing::EchoBoard board;
};

TEST_F(Flow, TimersPageLoadStartupDelayDefault) {
    board.set_min_sec(frame::load_startup_delay.offset, 0, 15);
    run_program();
    click_main(cmd::timers);
    ASSERT_TRUE(window(ScreenId::timer_select)->isVisible());
    // Checks the starting value on the page, so that the later 002 Minutes can only come from the
    // edit.
    EXPECT_NE(paint(timer("LOAD_DELAY_CHILD_WINDOW")).find_text("15 Seconds"), nullptr);

    std::size_t mark = board.items().size();
    // The first callable triggers the dialog and the second works its keys. The returned id shows
    // which dialog opened.
    const int opened = with_dialog(
        [&] { click(timer("LOAD_DELAY_CHILD_WINDOW")->client(), timer_page::kLoadDelay); },
        [&](ui::Dialog& d) { keys(d, {te::kDefault, te::kAccept}); });
    EXPECT_EQ(opened, te::kDialog);
    EXPECT_EQ(sent(31, mark), (Bytes{2, 0}));  // minutes, then seconds
    // Both conditions matter: the status bytes show that the board holds 2:00, and the cleared
    // flag shows that the request is no longer waiting for its echo.
    ASSERT_TRUE(wait_until([&] {
        return !pending().pending_load_startup_delay.is_set() &&
               s().min_sec(31) == MinSec{2, 0};
    })) << "the board's echo did not confirm 2:00";
    ui::RecordingCanvas shown = paint(timer("LOAD_DELAY_CHILD_WINDOW"));
    EXPECT_NE(shown.find_text("002 Minutes"), nullptr);
    EXPECT_NE(shown.find_text("00 Seconds"), nullptr);
    screenshot("flow_timers_after_echo.png");

    // Accepting the value the board already has sends nothing.
    mark = board.items().size();
    // The minute key 2 gives 2:00 again, equal to the confirmed bytes, so there is no change to
    // request.
    with_dialog([&] { click(timer("LOAD_DELAY_CHILD_WINDOW")->client(), timer_page::kLoadDelay); },
                [&](ui::Dialog& d) { keys(d, {te::kMinuteKeys[2], te::kAccept}); });
    // That nothing was sent can only be seen after a wait; four more packets give an unwanted item
    // the chance to show up.
    let_packets_pass(4);
    EXPECT_TRUE(board.items_at(31, mark).empty());

    // An item the board ignores goes out in every cycle and the page keeps the old value.
    board.take_writes(false);
    mark = board.items().size();
    with_dialog([&] { click(timer("FAN_DELAY_CHILD_WINDOW")->client(), timer_page::kFanRunOn); },
                [&](ui::Dialog& d) { keys(d, {te::kMinuteKeys[5], te::kAccept}); });
    EXPECT_EQ(sent(269, mark), (Bytes{5, 0}));
    let_packets_pass(3);
    EXPECT_GE(board.items_at(269, mark).size(), 3u);
    // With no echo the flag stays set, which is why the item keeps going out. The page paints the
    // confirmed bytes, not the requested 5:00, so it still reads 000 Minutes.
    EXPECT_TRUE(pending().pending_fan_run_on_time.is_set());
    EXPECT_NE(paint(timer("FAN_DELAY_CHILD_WINDOW")).find_text("000 Minutes"), nullptr);
}

TEST_F(Flow, TemperaturesPagePlenumSetpoint) {
    // Code 1 stands for two fan/heaters, so the page has a second plenum button to show.
    board.set(frame::fan_heater_count_code.offset, 1);
    board.set_s16le(frame::plenum_setpoint.at(frame::plenum_index(1)), 200);
    board.set_s16le(frame::plenum_setpoint.at(frame::plenum_index(2)), 190);
    run_program();
    click_main(cmd::temps);
    auto* plenums = child(ScreenId::temp_select, "PLENUM_SETPOINT_CHILD_WINDOW");
    // The button for plenum 2 appears once the page has taken in the fan count; waiting for it
    // keeps the click below from reaching a page not yet laid out.
    ASSERT_TRUE(wait_until([&] { return visible(plenums->client(), temp_page::kPlenum2); }));

    const std::size_t mark = board.items().size();
    with_dialog([&] { click(plenums->client(), temp_page::kPlenum1); }, [&](ui::Dialog& d) {
        keys(d, {se::kDigitKeys[1], se::kDigitKeys[9], se::kDigitKeys[5], se::kAccept});
    });
    EXPECT_EQ(sent(69, mark), (Bytes{0xC3, 0x00}));  // 195, low byte first
    ASSERT_TRUE(wait_until([&] {
        return !pending().pending_plenum_setpoint_1.is_set() && s().s16le(69) == 195;
    }));
    EXPECT_NE(paint(plenums).find_text(" 195 \u00B0F "), nullptr);

    // Back on the main screen the plenum panel shows the new setpoint.
    ASSERT_TRUE(click(window(ScreenId::temp_select)->client(), cmd::temp_select_return));
    ui::RecordingCanvas panels = paint(window(ScreenId::custom_view));
    bool found = false;
    // Looks for 195 inside any painted text. Neither starting setpoint, 200 or 190, contains it.
    for (const auto* t : panels.texts()) found = found || t->text.find("195") != std::string::npos;
    EXPECT_TRUE(found);
    screenshot("flow_temps_main_screen.png");
}

TEST_F(Flow, SetupPagesUnitsAndHardware) {
    board.set(frame::switch_inputs.at(4), 0x04);  // hardware setup allowed
    board.set(frame::dryer_family.offset, 0x80);
    board.set(frame::fan_heater_count_code.offset, 1);
    board.set(frame::dryer_length_code.offset, 6);
    board.set(frame::batch_options.offset, 0x12);
    board.set_s16le(frame::plenum_setpoint.at(frame::plenum_index(1)), 180);
    run_program();
    click_main(cmd::setup);
    ASSERT_TRUE(click(window(ScreenId::setup_selection)->client(), cmd::to_extended_setup));
    QWidget* ext = window(ScreenId::extended_setup_selection)->client();
    ASSERT_TRUE(wait_until([&] { return visible(ext, setup_page::kHardwareSetup); }))
        << "the 1 s task never showed the hardware setup";

    // Units to degrees C: the byte goes out and the board keeps it.
    std::size_t mark = board.items().size();
    // The answer must be in place before the click, because the prompt comes up while the click is
    // being handled.
    prompter.script = {ui::Answer::yes};
    ASSERT_TRUE(click(ext, setup_page::kUnits));
    EXPECT_EQ(sent(266, mark), (Bytes{0x80}));
    ASSERT_TRUE(wait_until([&] { return s().get(266) == 0x80; }));
    EXPECT_TRUE(app->model().display_celsius.is_set());

    // Hardware: Two fan/heaters become Three; only that code and the options leave.
    mark = board.items().size();
    // One press of the fan key steps the code from 1 to 2. Accepting also changes the options byte
    // from 0x12 to 0x10, clearing bit 0x02, so two items are expected.
    with_dialog([&] { click(ext, setup_page::kHardwareSetup); },
                [&](ui::Dialog& d) { keys(d, {hardware::kSelectFans, hardware::kAccept}); });
    EXPECT_EQ(sent(3, mark), (Bytes{2}));
    EXPECT_EQ(sent(257, mark), (Bytes{0x10}));
    // Waiting for both flags to clear first means the packets with the dialog's changes have gone
    // by, so the check for addresses 4 to 7 below has something to prove.
    ASSERT_TRUE(wait_until([&] {
        return !pending().pending_fan_heater_count.is_set() && s().get(3) == 2 &&
               !pending().pending_batch_options.is_set();
    }));
    for (int k : {4, 5, 6, 7})
        EXPECT_TRUE(board.items_at(static_cast<std::uint16_t>(k), mark).empty()) << k;

    // Back through the first page to the main screen, which now reads degrees C.
    ASSERT_TRUE(click(ext, cmd::to_hardware_setup));
    ASSERT_TRUE(click(window(ScreenId::setup_selection)->client(), cmd::setup_select_return));
    EXPECT_TRUE(window(ScreenId::custom_view)->isVisible());
    ui::RecordingCanvas panels = paint(window(ScreenId::custom_view));
    bool celsius = false;
    for (const auto* t : panels.texts()) celsius = celsius || t->text.find("\u00B0C") != std::string::npos;
    EXPECT_TRUE(celsius);
    screenshot("flow_setup_celsius_main_screen.png");

    // And back to degrees F.
    click_main(cmd::setup);
    ASSERT_TRUE(click(window(ScreenId::setup_selection)->client(), cmd::to_extended_setup));
    // A fresh mark is essential here: with the old one, sent() would return the earlier 0x80 item
    // for address 266 instead of the new 0x00.
    mark = board.items().size();
    prompter.script = {ui::Answer::yes};
    ASSERT_TRUE(click(ext, setup_page::kUnits));
    EXPECT_EQ(sent(266, mark), (Bytes{0x00}));
    ASSERT_TRUE(wait_until([&] { return s().get(266) == 0x00; }));
    EXPECT_FALSE(app->model().display_celsius.is_set());
}

TEST_F(Flow, MoistureControlButtonAndBatchTimers) {
    board.set(frame::moisture_control_type.offset, 5);
    board.set_s16le(frame::grain_temp_setpoint.offset, 100);
    board.set(frame::drying_mode.offset, 1);
    // Starts at 15:00 so that the default of 20:00 chosen below is a real change; an equal value
    // would send nothing.
    board.set_min_sec(frame::cool_timer_setpoint.offset, 15, 0);
    run_program();

    std::size_t mark = board.items().size();
    with_dialog([&] { click_main(cmd::misc); }, [&](ui::Dialog& d) {
        keys(d, {se::kDigitKeys[1], se::kDigitKeys[1], se::kDigitKeys[0], se::kAccept});
    });
    EXPECT_EQ(sent(149, mark), (Bytes{110, 0}));

    // The batch page depends on the drying mode in the board's frames, so the test waits for it to
    // show before clicking its cool button.
    ASSERT_TRUE(wait_until([&] { return window(ScreenId::batch_drying)->isVisible(); }));
    QWidget* batch = window(ScreenId::batch_drying)->client();
    mark = board.items().size();
    with_dialog([&] { click(batch, cmd::batch_cool); },
                [&](ui::Dialog& d) { keys(d, {te::kDefault, te::kAccept}); });
    EXPECT_EQ(sent(16, mark), (Bytes{20, 0}));
    ASSERT_TRUE(wait_until([&] { return s().min_sec(16) == MinSec{20, 0}; }));
}

// The demo's board: the simulator itself takes what the display writes.
TEST(FlowWithSimulator, TimersAndTemperaturesAgainstTheSimulator) {
    // Declared before the harness, so if an assertion returns early the harness is destroyed first
    // and the simulator after it.
    testing::SimProcess sim({"--fans", "2"});
    ASSERT_FALSE(sim.slave_path().empty());
    test::SetupHarness h;
    h.options.port = sim.slave_path();
    h.start();
    DryerModel& m = h.app->model();
    ASSERT_TRUE(wait_until([&] { return h.app->link().state().frames_decoded.load() >= 2; }));

    h.click_main(cmd::timers);
    auto* load = h.child(ScreenId::timer_select, "LOAD_DELAY_CHILD_WINDOW");
    h.with_dialog([&] { h.click(load->client(), timer_page::kLoadDelay); }, [&](ui::Dialog& d) {
        EXPECT_TRUE(h.click(d.client(), te::kDefault));
        EXPECT_TRUE(h.click(d.client(), te::kAccept));
    });
    // There is no item list to inspect here, so the proof is the round trip: the simulator's own
    // frames must bring back 2:00 and the flag must clear.
    ASSERT_TRUE(wait_until([&] {
        return m.dryer_status.min_sec(31) == MinSec{2, 0} &&
               !m.pending.pending_load_startup_delay.is_set();
    }));
    EXPECT_NE(h.paint(load).find_text("002 Minutes"), nullptr);
    h.screenshot("sim_timers_page.png");
    ASSERT_TRUE(h.click(h.window(ScreenId::timer_select)->client(), cmd::timer_select_return));

    h.click_main(cmd::temps);
    auto* plenums = h.child(ScreenId::temp_select, "PLENUM_SETPOINT_CHILD_WINDOW");
    ASSERT_TRUE(wait_until([&] { return h.visible(plenums->client(), temp_page::kPlenum2); }));
    h.with_dialog([&] { h.click(plenums->client(), temp_page::kPlenum2); }, [&](ui::Dialog& d) {
        for (int id : {se::kDigitKeys[1], se::kDigitKeys[7], se::kDigitKeys[3], se::kAccept})
            EXPECT_TRUE(h.click(d.client(), id));
    });
    // Plenum 2 sits at address 67 and plenum 1 at 69 in the flow above, so with two fans the
    // higher plenum number has the lower address.
    ASSERT_TRUE(wait_until([&] { return m.dryer_status.s16le(67) == 173; }));
    h.screenshot("sim_temps_page.png");
    EXPECT_EQ(sim.stop(), 0);
}

}  // namespace
}  // namespace orvane
