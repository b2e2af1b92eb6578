// One flow per setup dialog through a running OrvaneDryer with a board on a pseudo-terminal:
// open the dialog from its page, change what a technician would, accept, and see the items
// leave for the board, come back in its frame, and show when the dialog is opened again. Then
// the same against the simulator the demo runs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <chrono>
#include <thread>

#include "dryer/link/testing/pty_board.h"
#include "dryer/model/frame_layout.h"
#include "dryer/setup/setup_screens.h"
#include "dryer/setup/testing/echo_board.h"
#include "dryer/setup/testing/setup_harness.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
namespace dm = drying_mode;
namespace cf = continuous_flow;
namespace br = bracketed;
namespace sb = staged_batch;
namespace pm = plenum_manager;
namespace bd = burner_differential;
namespace bm = burner_mode;

// Waits with the program running; a machine under load only makes it slower.
bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit = 60s) {
    // The deadline is fixed once, so the limit covers the whole wait rather than one pass. The
    // condition is tested before the clock, so one that already holds returns true even with a
    // limit of zero.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Events have to be handled here, because the test occupies the thread that would
        // otherwise run the Qt loop. The 20 caps one pass in milliseconds. The call returns early
        // when nothing is queued, and the short sleep after it keeps the loop from spinning.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// What both flows need: the program, clicks on the setup pages and their dialogs.
class Driver : public test::SetupHarness {
public:
    void run_program(const std::string& port) {
        // The port has to be in the options before start(). The function returns void because
        // ASSERT_TRUE needs that.
        options.port = port;
        start();
        ASSERT_TRUE(wait_until([&] { return app->link().state().frames_decoded.load() >= 2; }))
            << "no frames decoded";
    }
    // A reference into the running program's model, so each read sees the latest status. It can be
    // used only after run_program has started the program.
    ByteArea& s() { return app->model().dryer_status; }
    PendingFlags& pending() { return app->model().pending; }
    QWidget* first_page() { return window(ScreenId::setup_selection)->client(); }
    QWidget* extended_page() { return window(ScreenId::extended_setup_selection)->client(); }
    QWidget* wizard() { return window(ScreenId::auto_start)->client(); }

    // Clicks go out in list order. A click that fails is reported with its control id, and the
    // remaining ones are still tried.
    static void keys(ui::Dialog& d, std::initializer_list<int> ids) {
        for (int id : ids) EXPECT_TRUE(click(d.client(), id)) << id;
    }
    static std::string text(ui::Dialog& d, int id) { return ui::control_text(d.client(), id); }
    // Clicks the button on the page and hands the dialog that opens to `inside`, which does the
    // work while the dialog is up. The result is what with_dialog returns.
    int open(QWidget* page, int button, const std::function<void(ui::Dialog&)>& inside) {
        return with_dialog([&] { EXPECT_TRUE(click(page, button)) << button; }, inside);
    }
    // The same for a button inside a dialog that is already open. A callback can use it to work
    // through a nested dialog and then carry on with its own.
    int open_from(ui::Dialog& d, int button, const std::function<void(ui::Dialog&)>& inside) {
        return with_dialog([&] { EXPECT_TRUE(click(d.client(), button)) << button; }, inside);
    }
    // Every request has come back from the board.
    bool settled() {
        // One flag still set is enough to answer false. The flags are also clear before anything
        // was requested, so the tests pair this with the status byte they expect. A flow that
        // writes through a further flag needs that flag in this list, or the wait can end too
        // early.
        PendingFlags& p = pending();
        for (const Flag* f :
             {&p.pending_drying_mode, &p.pending_moisture_control_type, &p.pending_batch_options,
              &p.pending_control_flags, &p.pending_max_grain_temperature, &p.pending_batch_max_time,
              &p.pending_mc_setup_226, &p.pending_mc_setup_227, &p.pending_mc_setup_228,
              &p.pending_mc_setup_229, &p.pending_unload_rate_max, &p.pending_unload_rate_min,
              &p.pending_plenum_temp_manager, &p.pending_burner_differential_4,
              &p.pending_fan_heater_options_1, &p.pending_auto_start_mode,
              &p.pending_auto_start_281, &p.pending_auto_start_283})
            if (f->is_set()) return false;
        return true;
    }
};

// Runs the program against an EchoBoard that records the items it receives. A test notes the
// number of items so far as its mark, works a dialog, and then asks for the first item at an
// address after that mark. Once the change has come back in the status, it opens the dialog again
// or looks at the main screen. gtest builds a new fixture for each test, so no items or settings
// carry over.
class ModeFlow : public ::testing::Test, protected Driver {
protected:
    void SetUp() override {
        ASSERT_TRUE(board.ok());
        // The board is filled before run_program, so the first frames already carry these values.
        // Family 0x80 with length code 8 is a 24 ft dryer, which the bushels per hour in the
        // unload test depend on.
        board.set(frame::dryer_family.offset, 0x80);
        board.set(frame::fan_heater_count_code.offset, 1);
        board.set(frame::dryer_length_code.offset, 8);
        board.set(frame::moisture_control_type.offset, 1);
        board.set(frame::batch_options.offset, 0x08);
        board.set_s16le(frame::max_grain_temperature.offset, 130);
        // The unload limits and the moisture setpoint are stored high byte first, so a value below
        // 256 goes into the byte at offset + 1. The grain temperature above is low byte first and
        // goes through set_s16le.
        board.set(frame::unload_rate_max.offset + 1, 80);
        board.set(frame::unload_rate_min.offset + 1, 10);
        for (unsigned p = 1; p <= 6; ++p)
            board.set(frame::burner_differential.at(frame::plenum_index(p)), 5);
        // Bit 2 is set on fan/heater 1 alone, so the burner mode test can see that storing a mode
        // leaves that bit in place.
        board.set(frame::fan_heater_options.at(frame::plenum_index(1)), 0x04);
        // 6, 3, 6, 3 are the moisture scheme's default brackets: outer band, inner band, outer
        // step, inner step.
        board.set(frame::mc_setup.at(0), 6);
        board.set(frame::mc_setup.at(1), 3);
        board.set(frame::mc_setup.at(2), 6);
        board.set(frame::mc_setup.at(3), 3);
        board.set(frame::mc_setup_extra.offset, 50);
        board.set(frame::meter_roll_speed_med.offset, 50);
        // Tenths of a percent: 155 is shown as 15.5 %.
        board.set(frame::moisture_setpoint.offset + 1, 155);
        // The wizard test starts from these two values: five increases make 200 into 205, and one
        // decrease makes 150 into 149.
        board.set_s16le(frame::auto_start_values.at(0), 200);
        board.set_s16le(frame::auto_start_values.at(1), 150);
        run_program(board.port());
        click_main(cmd::setup);
    }
    // The data of the first item for `address` that left after the first `mark` items.
    std::optional<Bytes> sent(std::uint16_t address, std::size_t mark) {
        // Stays empty if nothing arrives before the limit. The failure is then recorded here, and
        // the caller's comparison with a Bytes value fails as well instead of reading missing
        // data.
        std::optional<Bytes> data;
        const bool seen = wait_until([&] {
            // Nothing is removed from the board's list, so one mark serves checks of several
            // addresses in any order. Only the first match counts, and a later write to the same
            // address goes unnoticed.
            const auto items = board.items_at(address, mark);
            if (!items.empty()) data = items.front().data;
            return data.has_value();
        });
        EXPECT_TRUE(seen) << "no item for address " << address;
        return data;
    }
    bool none_sent(std::uint16_t address, std::size_t mark) {
        // Looks once and does not wait. It says something only after a sent() or another wait has
        // given an unwanted item time to arrive.
        return board.items_at(address, mark).empty();
    }

    testing::EchoBoard board;
};

TEST_F(ModeFlow, StagedBatchAndBackTheMainScreenFollows) {
    std::size_t mark = board.items().size();
    open(first_page(), setup_page::kDryingMode, [&](ui::Dialog& d) {
        keys(d, {dm::kStagedBatch});
        // The scheme and the options leave before ACCEPT.
        EXPECT_EQ(sent(187, mark), (Bytes{6}));
        EXPECT_EQ(sent(257, mark), (Bytes{0x00}));
        // The mode itself waits for ACCEPT. The two waits above give a premature item time to show
        // up.
        EXPECT_TRUE(none_sent(8, mark));
        keys(d, {dm::kAccept});
    });
    EXPECT_EQ(sent(8, mark), (Bytes{1}));
    // Leaving the page is held back until the status reports the new mode, so the screen check
    // below does not race the board.
    ASSERT_TRUE(wait_until([&] { return settled() && s().get(8) == 1; }));
    ASSERT_TRUE(click(first_page(), cmd::setup_select_return));
    ASSERT_TRUE(wait_until([&] { return window(ScreenId::batch_drying)->isVisible(); }));
    EXPECT_FALSE(window(ScreenId::average_values)->isVisible());
    screenshot("mode_flow_staged_batch_main_screen.png");

    click_main(cmd::setup);
    open(first_page(), setup_page::kDryingMode, [&](ui::Dialog& d) {
        EXPECT_TRUE(ui::is_checked(d.client(), dm::kStagedIndicator));  // as the board confirmed
        // The mark moves forward here, after the dialog has opened. Otherwise sent() would find
        // the earlier staged batch items for 8 and 187 first. The lambda captures it by reference,
        // so the checks after the dialog use the new value.
        mark = board.items().size();
        keys(d, {dm::kContinuousFlow, dm::kAccept});
    });
    EXPECT_EQ(sent(8, mark), (Bytes{0}));
    EXPECT_EQ(sent(187, mark), (Bytes{1}));
    ASSERT_TRUE(wait_until([&] { return settled() && s().get(8) == 0; }));
    ASSERT_TRUE(click(first_page(), cmd::setup_select_return));
    ASSERT_TRUE(wait_until([&] { return window(ScreenId::average_values)->isVisible(); }));
    EXPECT_FALSE(window(ScreenId::batch_drying)->isVisible());
}

TEST_F(ModeFlow, ContinuousFlowSchemeBandsAndSafety) {
    std::size_t mark = board.items().size();
    open(first_page(), setup_page::kMoistureControl, [&](ui::Dialog& d) {
        keys(d, {cf::kMoisture});
        EXPECT_EQ(sent(187, mark), (Bytes{4}));
        // The brackets are shown in percent or in degrees depending on the scheme, so the new
        // scheme has to be in the status before the five speed dialog opens.
        ASSERT_TRUE(wait_until([&] { return s().get(187) == 4; }));
        open_from(d, cf::kFiveSpeedSetup, [&](ui::Dialog& b) {
            EXPECT_EQ(text(b, br::kSetpoint), "15.5 %");
            // The dialog starts on the outer pair. SELECT moves to the inner one, so BandUp raises
            // the inner band from 3 to 4 and byte 227 changes, not 226.
            keys(b, {br::kSelect, br::kBandUp, br::kAccept});
        });
        EXPECT_EQ(sent(227, mark), (Bytes{4}));
        keys(d, {cf::kSafety});
        open_from(d, cf::kMaxGrainTemp, [&](ui::Dialog& e) {
            keys(e, {setpoint_editor::kDefault, setpoint_editor::kAccept});
        });
        keys(d, {cf::kAccept});
    });
    EXPECT_EQ(sent(266, mark), (Bytes{0x30}));
    EXPECT_EQ(sent(277, mark), (Bytes{150, 0}));  // low byte first
    // Accepting the brackets writes the changed byte alone: the outer band and both steps stay
    // unsent.
    for (int k : {226, 228, 229, 224})
        EXPECT_TRUE(none_sent(static_cast<std::uint16_t>(k), mark)) << k;
    ASSERT_TRUE(
        wait_until([&] { return settled() && s().get(227) == 4 && s().s16le(277) == 150; }));

    // Opened again, the dialogs show what the board confirmed.
    open(first_page(), setup_page::kMoistureControl, [&](ui::Dialog& d) {
        EXPECT_TRUE(ui::is_checked(d.client(), cf::kMoistureFiveSpeedIndicator));
        EXPECT_EQ(text(d, cf::kMaxGrainTempField), "150 F");
        EXPECT_EQ(text(d, cf::kSafety), "DISABLE");
        open_from(d, cf::kFiveSpeedSetup, [&](ui::Dialog& b) {
            // One stored band gives both rows: 4 tenths appear as +0.4 above the setpoint and -0.4
            // below it.
            EXPECT_EQ(text(b, br::kInnerAbove), "+0.4 %");
            EXPECT_EQ(text(b, br::kInnerBelow), "-0.4 %");
            b.end(0);
        });
        d.end(0);
    });
}

TEST_F(ModeFlow, UnloadLimitsAndPlenumManager) {
    std::size_t mark = board.items().size();
    open(first_page(), setup_page::kUnloadParameters, [&](ui::Dialog& d) {
        // Two presses take the maximum from 80 to 82, and one takes the minimum from 10 to 9.
        keys(d, {unload::kMaxUp, unload::kMaxUp, unload::kMinDown, unload::kAccept});
    });
    EXPECT_EQ(sent(206, mark), (Bytes{0, 82}));  // high byte first
    EXPECT_EQ(sent(208, mark), (Bytes{0, 9}));
    open(first_page(), setup_page::kPlenumManager, [&](ui::Dialog& d) {
        keys(d, {pm::kOnOff, pm::kTimeUp, pm::kStepUp, pm::kAccept});
    });
    // 0x89 is 0x80 for on, time index 1 in bits 3 to 5 (0x08) and step index 1 in bits 0 to 2
    // (0x01).
    EXPECT_EQ(sent(50, mark), (Bytes{0x89}));  // on, 30 minutes, 2 DEG F
    ASSERT_TRUE(wait_until([&] { return settled() && s().get(50) == 0x89; }));
    open(first_page(), setup_page::kUnloadParameters, [&](ui::Dialog& d) {
        EXPECT_EQ(text(d, unload::kMaxPercent), "82");
        EXPECT_EQ(text(d, unload::kMinPercent), "9");
        // 2700 bushels at 80 % means 3375 at full rate. 82 % of that is 2767.5, and the fraction
        // is dropped.
        EXPECT_EQ(text(d, unload::kMaxBph), "2767");  // 24 ft, 7 inch rolls
        keys(d, {unload::kCancel});
    });
    open(first_page(), setup_page::kPlenumManager, [&](ui::Dialog& d) {
        EXPECT_EQ(text(d, pm::kTimeField), "30 MINUTES");
        EXPECT_EQ(text(d, pm::kStepField), "2 DEG F ");
        EXPECT_TRUE(ui::is_checked(d.client(), pm::kOn));
        keys(d, {pm::kCancel});
    });
}

TEST_F(ModeFlow, BurnerDifferentialAndBurnerMode) {
    std::size_t mark = board.items().size();
    ASSERT_TRUE(click(first_page(), cmd::to_extended_setup));
    open(extended_page(), setup_page::kBurnerDifferential, [&](ui::Dialog& d) {
        // Both arrays count from zero: entry 3 is plenum 4 and entry 2 is the value 3.
        keys(d, {bd::kPlenums[3], bd::kValues[2], bd::kAccept});
    });
    EXPECT_EQ(sent(97, mark), (Bytes{3}));
    // The other five plenums keep the 5 from SetUp and must not be written again.
    for (int k : {95, 96, 98, 99, 100})
        EXPECT_TRUE(none_sent(static_cast<std::uint16_t>(k), mark)) << k;
    ASSERT_TRUE(click(extended_page(), cmd::to_hardware_setup));
    open(first_page(), setup_page::kBurnerMode, [&](ui::Dialog& d) {
        keys(d, {bm::kAllAuto, bm::kAccept});
    });
    // Automatic is mode 3 in the low two bits. For byte 106 that joins the 0x04 from SetUp: 0x04 |
    // 0x03 = 0x07.
    for (std::uint16_t k = 101; k <= 106; ++k) {
        // Fan/heater 1 (byte 106) keeps its bit 2.
        EXPECT_EQ(sent(k, mark), (Bytes{static_cast<std::uint8_t>(k == 106 ? 0x07 : 0x03)})) << k;
    }
    ASSERT_TRUE(wait_until([&] { return settled() && s().get(97) == 3 && s().get(101) == 3; }));
    open(first_page(), setup_page::kBurnerMode, [&](ui::Dialog& d) {
        for (const auto& g : bm::kGroups) EXPECT_TRUE(ui::is_checked(d.client(), g.automatic));
        keys(d, {bm::kCancel});
    });
}

TEST_F(ModeFlow, StagedBatchSetupCriteriaAndLimits) {
    board.set(frame::drying_mode.offset, 1);
    board.set(frame::batch_options.offset, 0x10);
    board.set(frame::display_settings.offset, 0x30);
    // The same button opens a different dialog in staged batch mode, so the program must have seen
    // the new mode before the click.
    ASSERT_TRUE(wait_until([&] { return s().get(8) == 1; }));
    std::size_t mark = board.items().size();
    open(first_page(), setup_page::kMoistureControl, [&](ui::Dialog& d) {
        EXPECT_EQ(d.resource(), sb::kDialog);
        keys(d, {sb::kTemperature});
        EXPECT_EQ(sent(187, mark), (Bytes{0x81}));  // at once
        open_from(d, sb::kMaxTime, [&](ui::Dialog& e) {
            keys(e, {timer_editor::kDefault, timer_editor::kAccept});
        });
        keys(d, {sb::kAccept});
    });
    // The time criterion, 0x10, was set on the board above. Choosing temperature adds 0x20 and
    // leaves time on, which is why the description below asks for both.
    EXPECT_EQ(sent(257, mark), (Bytes{0x30}));
    // The timer's default of 255, low byte first. The dialog shows it as 255:00.
    EXPECT_EQ(sent(274, mark), (Bytes{255, 0}));
    EXPECT_EQ(sent(266, mark), (Bytes{0x38}));
    ASSERT_TRUE(wait_until([&] { return settled() && s().get(257) == 0x30; }));
    open(first_page(), setup_page::kMoistureControl, [&](ui::Dialog& d) {
        EXPECT_EQ(text(d, sb::kDescription),
                  "Time and Temp must both be met for drying to be complete");
        EXPECT_EQ(text(d, sb::kMaxTimeField), "255:00");
        d.end(0);
    });
}

TEST_F(ModeFlow, WizardToTheEnd) {
    std::size_t mark = board.items().size();
    // The wizard is a screen of its own and not a dialog, so it is worked with plain clicks
    // instead of open().
    ASSERT_TRUE(click(first_page(), setup_page::kAutoStart));
    QWidget* w = wizard();
    ASSERT_TRUE(click(w, wizard::kNext));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(click(w, wizard::kIncrease));
    ASSERT_TRUE(click(w, wizard::kNext));
    ASSERT_TRUE(click(w, wizard::kDecrease));
    ASSERT_TRUE(click(w, wizard::kNext));
    ASSERT_TRUE(click(w, wizard::kDecrease));  // DRY and COOL
    ASSERT_TRUE(click(w, wizard::kNext));
    ASSERT_TRUE(click(w, wizard::kNext));
    // The items are checked after the fifth Next, which ends the wizard. The two numbers carry the
    // presses made on the way, 205 and 149.
    EXPECT_EQ(sent(279, mark), (Bytes{0x03}));
    EXPECT_EQ(sent(281, mark), (Bytes{205, 0}));
    EXPECT_EQ(sent(283, mark), (Bytes{149, 0}));
    ASSERT_TRUE(wait_until([&] { return settled() && s().get(279) == 0x03; }));
    EXPECT_TRUE(window(ScreenId::setup_selection)->isVisible());
    // Automatic start-up is on now: the entry offers to switch it off.
    prompter.script = {ui::Answer::no};
    // The question is asked during the click, so the scripted answer has to be in place
    // beforehand.
    ASSERT_TRUE(click(first_page(), setup_page::kAutoStart));
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, "Do you wish to disable AUTO STARTUP MODE?");
}

// The demo's board: the simulator itself takes what the display writes.
TEST(ModeFlowWithSimulator, StagedBatchBandsBurnerAndWizard) {
    testing::SimProcess sim({"--fans", "2"});
    ASSERT_FALSE(sim.slave_path().empty());
    // Declared after the simulator and therefore destroyed before it, including when an assertion
    // leaves the test early.
    Driver h;
    h.run_program(sim.slave_path());
    // Setup is opened only once the simulator's own values have reached the status.
    ASSERT_TRUE(wait_until([&] { return h.s().get(frame::moisture_control_type.offset) == 1; }));
    h.click_main(cmd::setup);

    // Staged batch, and the main screen follows.
    h.open(h.first_page(), setup_page::kDryingMode, [&](ui::Dialog& d) {
        Driver::keys(d, {dm::kStagedBatch, dm::kAccept});
    });
    // This test keeps no list of items, so it judges each change by the status the simulator sends
    // back.
    ASSERT_TRUE(
        wait_until([&] { return h.settled() && h.s().get(8) == 1 && h.s().get(187) == 6; }));
    ASSERT_TRUE(Driver::click(h.first_page(), cmd::setup_select_return));
    ASSERT_TRUE(wait_until([&] { return h.window(ScreenId::batch_drying)->isVisible(); }));
    h.screenshot("sim_staged_batch_main_screen.png");

    // And back to continuous flow, five speed moisture, with a wider outer band.
    h.click_main(cmd::setup);
    h.open(h.first_page(), setup_page::kDryingMode, [&](ui::Dialog& d) {
        Driver::keys(d, {dm::kContinuousFlow});
        h.open_from(d, dm::kMoistureControlSetup, [&](ui::Dialog& c) {
            Driver::keys(c, {cf::kMoisture});
            h.open_from(c, cf::kFiveSpeedSetup, [&](ui::Dialog& b) {
                // Without SELECT the outer pair is the one that moves: two presses take byte 226
                // from 6 to 8, shown as +0.8 % when the dialog is opened again.
                Driver::keys(b, {br::kBandUp, br::kBandUp, br::kAccept});
            });
            Driver::keys(c, {cf::kAccept});
        });
    });
    ASSERT_TRUE(wait_until([&] {
        return h.settled() && h.s().get(8) == 0 && h.s().get(187) == 4 && h.s().get(226) == 8;
    }));
    h.open(h.first_page(), setup_page::kMoistureControl, [&](ui::Dialog& c) {
        h.open_from(c, cf::kFiveSpeedSetup, [&](ui::Dialog& b) {
            EXPECT_EQ(Driver::text(b, br::kOuterAbove), "+0.8 %");
            h.screenshot("sim_bracketed_setup.png");
            b.end(0);
        });
        c.end(0);
    });

    // A burner differential.
    ASSERT_TRUE(Driver::click(h.first_page(), cmd::to_extended_setup));
    h.open(h.extended_page(), setup_page::kBurnerDifferential, [&](ui::Dialog& d) {
        Driver::keys(d, {bd::kPlenums[1], bd::kValues[1], bd::kAccept});
    });
    const std::uint16_t plenum2 = frame::burner_differential.at(frame::plenum_index(2));
    ASSERT_TRUE(wait_until([&] { return h.settled() && h.s().get(plenum2) == 2; }));
    h.open(h.extended_page(), setup_page::kBurnerDifferential, [&](ui::Dialog& d) {
        // The line is painted by the dialog rather than held in a control, so the test paints it
        // and searches the drawn text. Value entry 1 stands for 2 degrees.
        EXPECT_NE(h.paint_dialog(d).find_text("PLENUM 2:   2 \u00B0F "), nullptr);
        d.end(0);
    });
    ASSERT_TRUE(Driver::click(h.extended_page(), cmd::to_hardware_setup));

    // The wizard to its end.
    ASSERT_TRUE(Driver::click(h.first_page(), setup_page::kAutoStart));
    // Five Next presses and no adjustment, so the simulator's own 200 and 155 must come through
    // unchanged.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Driver::click(h.wizard(), wizard::kNext));
    // Only bit 0 is tested, so the other bits of the byte may have any value.
    ASSERT_TRUE(wait_until([&] { return h.settled() && (h.s().get(279) & 0x01); }));
    EXPECT_EQ(h.s().s16le(281), 200);
    EXPECT_EQ(h.s().s16le(283), 155);
    EXPECT_EQ(sim.stop(), 0);
}

}  // namespace
}  // namespace orvane
