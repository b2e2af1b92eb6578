// One flow per dialog through a running OrvaneDryer with a board on a pseudo-terminal: open the
// dialog by clicks, change values, accept, and see the items leave for the board, come back in
// its frame and show. Last, the clock set on the display carries through a restart into the
// system information and the names of new log files.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <thread>

#include "dryer/model/frame_layout.h"
#include "dryer/service/kept_clock.h"
#include "dryer/service/moisture_setpoint.h"
#include "dryer/service/printer_setup.h"
#include "dryer/service/set_time_dialog.h"
#include "dryer/service/system_information.h"
#include "dryer/service/user_settings.h"
#include "dryer/service/watchdog_setup.h"
#include "dryer/setup/setup_pages.h"
#include "dryer/setup/testing/echo_board.h"
#include "dryer/setup/testing/setup_harness.h"
#include "platform/ui/testing/ui_test_support.h"

namespace orvane::service {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
namespace st = set_time;
namespace pr = printer;
namespace wd = watchdog;
namespace us = user_settings;
namespace ms = moisture_setpoint;
namespace mk = moisture_keypad;

constexpr ScreenId kFirst = ScreenId::setup_selection;
constexpr ScreenId kExtended = ScreenId::extended_setup_selection;

// Waits with the program running; a machine under load only makes it slower.
bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit = 60s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

bool click(QWidget* container, int id) {
    return ui::click_control(container, id);
}

void keys(ui::Dialog& d, std::initializer_list<int> ids) {
    for (int id : ids) EXPECT_TRUE(click(d.client(), id)) << id;
}

std::string text(ui::Dialog& d, int id) {
    return ui::control_text(d.client(), id);
}

// Runs `inside` in the next dialog to open, then `open`, which opens it; the dialog's resource
// or 0. A step that fails leaves the dialog closed, not the test hung.
int with_dialog(const std::function<void()>& open, const std::function<void(ui::Dialog&)>& inside) {
    int seen = 0;
    ui::test::soon([&] {
        ui::Dialog* d = ui::Dialog::top();
        if (d == nullptr) return;
        seen = d->resource();
        inside(*d);
        if (!d->ended()) d->end(-1);
    });
    open();
    QApplication::processEvents();
    return seen;
}

// What the program does with the board on the line; shared by the flows and the restart.
class BoardFlow {
protected:
    // Waits until an item for `address` with exactly `data` has left after the first `mark`
    // items.
    bool sent(std::uint16_t address, std::size_t mark, const Bytes& data) {
        const bool seen = wait_until([&] {
            for (const auto& item : board.items_at(address, mark))
                if (item.data == data) return true;
            return false;
        });
        if (!seen) {
            std::string got;
            for (const auto& item : board.items_at(address, mark)) {
                got += " [";
                for (auto b : item.data) got += std::to_string(b) + " ";
                got += "]";
            }
            ADD_FAILURE() << "no item for address " << address
                          << " with the bytes expected; sent:" << got;
        }
        return seen;
    }
    void let_packets_pass(std::size_t packets) {
        const std::size_t until = board.packets() + packets;
        EXPECT_TRUE(wait_until([&] { return board.packets() >= until; }));
    }
    // Goes from the main screen to a setup page and presses its button.
    void press_on_page(DryerApp& app, ScreenId page, int button) {
        DryerScreens& screens = app.screens();
        if (!screens.window(page)->isVisible()) {
            if (!screens.window(kFirst)->isVisible()) screens.main_button(cmd::setup)->click();
            if (page == kExtended) {
                EXPECT_TRUE(click(screens.window(kFirst)->client(), cmd::to_extended_setup));
            }
        }
        EXPECT_TRUE(click(screens.window(page)->client(), button)) << button;
    }

    testing::EchoBoard board;
};

class ServiceFlow : public ::testing::Test, protected test::SetupHarness, protected BoardFlow {
protected:
    void SetUp() override { ASSERT_TRUE(board.ok()); }
    void run_program() {
        options.port = board.port();
        start();
        ASSERT_TRUE(wait_until([&] { return app->link().state().frames_decoded.load() >= 2; }))
            << "no frames decoded";
    }
    ByteArea& s() { return app->model().dryer_status; }
    PendingFlags& pending() { return app->model().pending; }
    int from_page(ScreenId page, int button, const std::function<void(ui::Dialog&)>& inside) {
        return with_dialog([&] { press_on_page(*app, page, button); }, inside);
    }
};

TEST_F(ServiceFlow, SetTimeTheClockItemFollows) {
    clock.set({2009, 5, 21, 4, 14, 3, 22, 0});
    run_program();
    ASSERT_TRUE(sent(53, 0, {3, 14, 21, 5, 9})) << "the display's clock before";
    const std::size_t mark = board.items().size();
    const int seen = from_page(kExtended, setup_page::kClock, [&](ui::Dialog& d) {
        keys(d, {st::kHourUp, st::kMinuteDown, st::kMonthUp, st::kDateDown, st::kYearUp});
        keys(d, {st::kAccept});
    });
    EXPECT_EQ(seen, st::kDialog);
    // Minute, hour, day, month, year modulo 100: 3:02 PM on 20 June 2010.
    ASSERT_TRUE(sent(53, mark, {2, 15, 20, 6, 10}));
    const std::size_t after = board.items().size();
    let_packets_pass(6);
    for (const auto& item : board.items_at(53, after))
        EXPECT_EQ(item.data, (Bytes{2, 15, 20, 6, 10})) << "the clock stays set";
}

TEST_F(ServiceFlow, PrinterSetupAndSummaryPrint) {
    board.set(frame::printer_bin_number.offset, 5);
    board.set(frame::printer_grain_type.offset, 1);
    board.set(frame::printer_options.offset, 0x03);  // the board's own bits stay
    run_program();
    std::size_t mark = board.items().size();
    from_page(kExtended, setup_page::kPrinter, [&](ui::Dialog& d) {
        keys(d, {pr::kIncrease, pr::kCorn + 1, pr::kSelect, pr::kAccept});
    });
    EXPECT_TRUE(sent(202, mark, {6}));
    EXPECT_TRUE(sent(203, mark, {2}));
    EXPECT_TRUE(sent(216, mark, {0x03, 0x40}));
    ASSERT_TRUE(wait_until([&] {
        return !pending().pending_printer_options.is_set() &&
               !pending().pending_printer_grain_type.is_set() &&
               !pending().pending_printer_bin_number.is_set() && s().get(217) == 0x40;
    })) << "the board's echo did not confirm the printer setup";

    // The printer is now disabled: printing asks to enable it first.
    mark = board.items().size();
    prompter.script = {ui::Answer::yes};
    from_page(kExtended, setup_page::kPrinter, [&](ui::Dialog& d) {
        EXPECT_EQ(text(d, pr::kBin), "6");
        EXPECT_TRUE(ui::is_checked(d.client(), pr::kDisabledMark));
        keys(d, {pr::kPrintSummary});
    });
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].caption, "PRINTER IS NOT ENABLED");
    EXPECT_TRUE(sent(216, mark, {0x03, 0x00}));
    EXPECT_TRUE(sent(218, mark, {0x00, 0x20}));
    // The print request goes out once.
    let_packets_pass(4);
    EXPECT_EQ(board.items_at(218, mark).size(), 1u);
}

TEST_F(ServiceFlow, WatchdogFromTheFirstSetupPage) {
    board.set(frame::watchdog_setting.offset, 0x50);
    run_program();
    const std::size_t mark = board.items().size();
    const int seen = from_page(kFirst, setup_page::kWatchdog, [&](ui::Dialog& d) {
        keys(d, {wd::kFifteenRings, wd::kModem, wd::kAccept});
    });
    EXPECT_EQ(seen, wd::kDialog);
    EXPECT_TRUE(sent(246, mark, {0x57}));
    ASSERT_TRUE(wait_until(
        [&] { return !pending().pending_watchdog_setting.is_set() && s().get(246) == 0x57; }));
    // Shown again from the board's echo.
    from_page(kFirst, setup_page::kWatchdog, [&](ui::Dialog& d) {
        EXPECT_TRUE(ui::is_checked(d.client(), wd::kFifteenRings));
        EXPECT_TRUE(ui::is_checked(d.client(), wd::kModem));
        keys(d, {wd::kCancel});
    });
}

TEST_F(ServiceFlow, UserSettingsSaveGoesOutOnce) {
    board.set(frame::display_settings.offset, 0x80);
    run_program();
    ASSERT_TRUE(wait_until([&] { return s().get(266) == 0x80; }));
    const std::size_t mark = board.items().size();
    from_page(kExtended, setup_page::kUserSettings, [&](ui::Dialog& d) { keys(d, {us::kSave}); });
    EXPECT_TRUE(sent(266, mark, {0x82}));
    let_packets_pass(4);
    EXPECT_EQ(board.items_at(266, mark).size(), 1u);
}

TEST_F(ServiceFlow, MoistureSetpointFromTheMcButton) {
    board.set(frame::moisture_control_type.offset, 4);  // 5 SPEED, continuous flow
    board.set(frame::moisture_setpoint.offset, 0);
    board.set(frame::moisture_setpoint.offset + 1, 155);
    run_program();
    ASSERT_TRUE(wait_until([&] { return s().u16be(199) == 155; }));
    const std::size_t mark = board.items().size();
    const int seen = with_dialog(
        [&] { click_main(cmd::misc); },
        [&](ui::Dialog& d) {
            EXPECT_EQ(text(d, ms::kField), "15.5 %");
            with_dialog(
                [&] { click(d.client(), ms::kModify); },
                [&](ui::Dialog& k) {
                    keys(k, {mk::kDigitKeys[1], mk::kDigitKeys[8], mk::kDigitKeys[5], mk::kAccept});
                });
            EXPECT_TRUE(sent(199, mark, {0x00, 0xB9}));
            // The board's echo repaints the dialog with the new setpoint.
            EXPECT_TRUE(wait_until([&] { return text(d, ms::kField) == "18.5 %"; }))
                << text(d, ms::kField);
            EXPECT_TRUE(wait_until([&] { return !pending().pending_moisture_setpoint.is_set(); }));
            keys(d, {ms::kExit});
        });
    EXPECT_EQ(seen, ms::kDialog);
}

// The clock item (minute, hour, day, month, year modulo 100) after Set Time / Date: the 12-hour
// fields back in 24-hour form, the year's wrap, and a date that does not exist held back.
struct ClockOnTheWire {
    const char* what;
    LocalTime opened;
    std::vector<int> keys;  // ACCEPT / EXIT follows
    Bytes item;             // every clock item once accepted
};

TEST_F(ServiceFlow, SetTimeClockItemsForTheBoard) {
    const ClockOnTheWire cases[] = {
        {"00:30 accepted unchanged", {2009, 5, 21, 4, 0, 30, 0, 0}, {}, {30, 0, 21, 5, 9}},
        {"00:30, PM is half past noon", {2009, 5, 21, 4, 0, 30, 0, 0}, {1047}, {30, 12, 21, 5, 9}},
        {"12:45 PM, AM is 00:45", {2009, 5, 21, 4, 12, 45, 0, 0}, {1048}, {45, 0, 21, 5, 9}},
        {"11 PM, hour up is noon", {2009, 5, 21, 4, 23, 5, 0, 0}, {1210}, {5, 12, 21, 5, 9}},
        {"year up from 2050", {2050, 6, 1, 3, 9, 0, 0, 0}, {1060}, {0, 9, 1, 6, 0}},
        {"year down from 2000", {2000, 6, 1, 4, 9, 0, 0, 0}, {1059}, {0, 9, 1, 6, 50}},
    };
    run_program();
    for (const ClockOnTheWire& c : cases) {
        SCOPED_TRACE(c.what);
        clock.set(c.opened);
        let_packets_pass(2);
        const std::size_t mark = board.items().size();
        EXPECT_EQ(from_page(kExtended, setup_page::kClock,
                            [&](ui::Dialog& d) {
                                for (int k : c.keys) EXPECT_TRUE(click(d.client(), k)) << k;
                                keys(d, {st::kAccept});
                            }),
                  st::kDialog);
        EXPECT_TRUE(sent(53, mark, c.item));
        const std::size_t after = board.items().size();
        ASSERT_TRUE(wait_until([&] { return board.items_at(53, after).size() >= 2; }));
        for (const auto& item : board.items_at(53, after))
            EXPECT_EQ(item.data, c.item) << "the clock stays set";
    }
}

TEST_F(ServiceFlow, SetTimeImpossibleDateNeverReachesTheBoard) {
    clock.set({2009, 2, 28, 6, 9, 15, 0, 0});
    run_program();
    const std::size_t mark = board.items().size();
    from_page(kExtended, setup_page::kClock, [&](ui::Dialog& d) {
        keys(d, {st::kDateUp, st::kDateUp, st::kDateUp});
        EXPECT_EQ(text(d, st::kDate), " 31");
        keys(d, {st::kAccept});
        EXPECT_FALSE(d.ended()) << "refused";
        let_packets_pass(3);
        keys(d, {st::kCancel});
    });
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, "FEBRUARY 31, 2009 does not exist. Please correct the date.");
    ASSERT_TRUE(wait_until([&] { return board.items_at(53, mark).size() >= 3; }));
    for (const auto& item : board.items_at(53, mark))
        EXPECT_EQ(item.data, (Bytes{15, 9, 28, 2, 9}));
}

TEST_F(ServiceFlow, PrinterBinWrapsOnTheWire) {
    const struct {
        std::uint8_t bin;
        int key;
        std::uint8_t sent;
    } cases[] = {{0, pr::kDecrease, 99}, {99, pr::kIncrease, 0}, {50, pr::kIncrease, 51}};
    run_program();
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.bin});
        board.set(frame::printer_bin_number.offset, c.bin);
        ASSERT_TRUE(wait_until([&] { return s().get(202) == c.bin; }));
        const std::size_t mark = board.items().size();
        from_page(kExtended, setup_page::kPrinter, [&](ui::Dialog& d) {
            keys(d, {c.key, pr::kAccept});
        });
        EXPECT_TRUE(sent(202, mark, {c.sent}));
        ASSERT_TRUE(wait_until([&] { return s().get(202) == c.sent; }));
    }
}

// The moisture keypad's uses in one run, by the ids of its keys: "1" 1163, "2" 1164, "5" 1161,
// "9" 1159, DELETE 1167, ACCEPT 1168. The setpoint leaves high byte first.
TEST_F(ServiceFlow, MoistureKeypadUsesOnTheWire) {
    const struct {
        const char* what;
        std::vector<int> keys;
        Bytes sent;
    } uses[] = {
        {"1, 5, 5", {1163, 1161, 1161}, {0x00, 155}},
        {"1, 5, 5, DELETE", {1163, 1161, 1161, 1167}, {0x00, 15}},
        {"a second use from 0", {1164}, {0x00, 2}},
        {"DELETE first, from 0 as well", {1167, 1159}, {0x00, 9}},
    };
    board.set(frame::moisture_control_type.offset, 4);  // 5 SPEED
    board.set(frame::moisture_setpoint.offset + 1, 180);
    run_program();
    for (const auto& u : uses) {
        SCOPED_TRACE(u.what);
        const std::size_t mark = board.items().size();
        with_dialog([&] { click_main(cmd::misc); },
                    [&](ui::Dialog& d) {
                        EXPECT_EQ(with_dialog([&] { click(d.client(), ms::kModify); },
                                              [&](ui::Dialog& k) {
                                                  for (int id : u.keys) keys(k, {id});
                                                  keys(k, {1168});
                                              }),
                                  mk::kDialog);
                        keys(d, {ms::kExit});
                    });
        EXPECT_TRUE(sent(199, mark, u.sent));
        ASSERT_TRUE(wait_until([&] { return s().u16be(199) == (u.sent[0] << 8 | u.sent[1]); }));
    }
}

// ---- The clock across a restart -------------------------------------------------------------

// The program with the display's own clock, as on a panel where it may not set the machine's.
class ClockRestart : public ::testing::Test, protected BoardFlow {
protected:
    ClockRestart() {
        options.port = board.port();
        options.disk_root = (dir.path() / "disk").string();
        options.usb_root = (dir.path() / "usb").string();
        options.settings_file = (dir.path() / "settings.ini").string();
        fs::create_directories(options.disk_root);
    }
    void start() {
        app.reset();
        app = std::make_unique<DryerApp>(options, &prompter, nullptr);
        ASSERT_TRUE(app->start());
        app->root().show_on_panel(false);
        ASSERT_TRUE(wait_until([&] { return app->link().state().frames_decoded.load() >= 2; }));
    }
    // Presses UP until the field shows `wanted`.
    static void step_to(ui::Dialog& d, int up, int field, const std::string& wanted) {
        for (int i = 0; i < 60 && text(d, field) != wanted; ++i) keys(d, {up});
        EXPECT_EQ(text(d, field), wanted);
    }
    static std::string first_file(const fs::path& folder) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            return e.path().filename().string();
        return {};
    }

    test::TempFolder dir;
    AppOptions options;
    ui::ScriptedPrompter prompter;
    std::unique_ptr<DryerApp> app;
};

TEST_F(ClockRestart, SystemInformationAndNewLogNamesFollowTheSetClock) {
    ASSERT_TRUE(board.ok());
    start();
    const std::size_t mark = board.items().size();
    const int seen = with_dialog([&] { press_on_page(*app, kExtended, setup_page::kClock); },
                                 [&](ui::Dialog& d) {
                                     step_to(d, st::kYearUp, st::kYear, " 2031");
                                     step_to(d, st::kMonthUp, st::kMonth, " JULY");
                                     step_to(d, st::kDateUp, st::kDate, " 4");
                                     step_to(d, st::kHourUp, st::kHour, " 10");
                                     step_to(d, st::kMinuteUp, st::kMinute, " 15");
                                     keys(d, {st::kAm, st::kAccept});
                                 });
    ASSERT_EQ(seen, st::kDialog);
    // The board gets the new time at once, in the clock item of the next seconds.
    EXPECT_TRUE(sent(53, mark, {15, 10, 4, 7, 31}));
    app.reset();
    ASSERT_TRUE(Registry(options.settings_file).load_text(kClockKey, kClockOffset).has_value());

    // Restarted: the display's time is the one set, plus the seconds gone by.
    start();
    app->screens().main_button(cmd::view)->click();
    with_dialog(
        [&] { click(app->screens().window(ScreenId::view_selection)->client(), cmd::system_info); },
        [&](ui::Dialog& d) {
            EXPECT_EQ(text(d, system_info::kDate), "Friday  Jul 04, 2031");
            const std::string time = text(d, system_info::kTime);
            EXPECT_EQ(time.rfind("10:1", 0), 0u) << time;
            EXPECT_EQ(time.substr(time.size() - 3), " AM") << time;
            keys(d, {system_info::kExit});
        });

    // The dryer unloads: the day logger's first record starts a file named by that time, and
    // the graph log's, from the 11th unloading second, another.
    board.set(frame::dryer_state_b.offset, 0x01);
    const fs::path disk(options.disk_root);
    ASSERT_TRUE(wait_until(
        [&] {
            return !first_file(disk / "ShortTermDataLog").empty() &&
                   !first_file(disk / "GraphDataLog").empty();
        },
        120s))
        << "no log files after two minutes of unloading";
    const std::string day_file = first_file(disk / "ShortTermDataLog");
    const std::string graph_file = first_file(disk / "GraphDataLog");
    EXPECT_EQ(day_file.rfind("DATA_LOG_24HR31_07_04_10_", 0), 0u) << day_file;
    EXPECT_EQ(graph_file.rfind("GRAPH_DATA_LOG_24HR31_07_04_10_", 0), 0u) << graph_file;
}

}  // namespace
}  // namespace orvane::service
