// The drying mode, moisture control, unload, plenum manager, burner and staged batch dialogs and
// the auto start-up wizard in an in-process OrvaneDryer, driven by clicks: what each shows,
// what each requests, and a screenshot of each.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include "dryer/model/frame_layout.h"
#include "dryer/setup/testing/setup_harness.h"
#include "dryer/setup/setup_screens.h"

namespace orvane {
namespace {

class ModeDialogs : public ::testing::Test, protected test::SetupHarness {
protected:
    void SetUp() override { start(); }
    ByteArea& s() { return app->model().dryer_status; }
    ByteArea& req() { return app->model().requested_params; }
    PendingFlags& pending() { return app->model().pending; }
    QWidget* first_page() { return window(ScreenId::setup_selection)->client(); }
    QWidget* extended_page() { return window(ScreenId::extended_setup_selection)->client(); }
};

TEST_F(ModeDialogs, Screens) {
    click_main(cmd::setup);
    struct Row { int id; const char* name; };
    const Row rows[] = {
        {34865, "drying_mode"},
        {34883, "continuous_flow"},
        {36974, "unload"},
        {36975, "plenum_manager"},
        {34867, "burner_mode"},
    };
    for (const Row& r : rows) {
        with_dialog([&] { click(first_page(), r.id); }, [&](ui::Dialog& d) {
            screenshot(std::string("explore_") + r.name + ".png");
            d.end(0);
        });
    }
    s().set(8, 1);
    with_dialog([&] { click(first_page(), 34883); }, [&](ui::Dialog& d) {
        screenshot("explore_staged.png");
        d.end(0);
    });
    s().set(187, 4);
    pending().pending_moisture_control_type.clear();
    s().set(8, 0);
    with_dialog([&] { click(first_page(), 34883); }, [&](ui::Dialog& d) {
        with_dialog([&] { click(d.client(), 1317); }, [&](ui::Dialog& d2) {
            screenshot("explore_bracketed.png");
            d2.end(0);
        });
        d.end(0);
    });
    click(first_page(), cmd::to_extended_setup);
    with_dialog([&] { click(extended_page(), 36979); }, [&](ui::Dialog& d) {
        screenshot("explore_burner_diff.png");
        d.end(0);
    });
}

}  // namespace
}  // namespace orvane
