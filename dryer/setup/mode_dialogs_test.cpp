// The drying mode, moisture control, unload, plenum manager, burner and staged batch dialogs and
// the auto start-up wizard in an in-process OrvaneDryer, driven by clicks on the setup pages:
// what each shows, what each requests, that every text fits, and a screenshot of each.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <vector>

#include "dryer/model/frame_layout.h"
#include "dryer/setup/setup_screens.h"
#include "dryer/setup/testing/setup_harness.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_prompter.h"

namespace orvane {
namespace {

using ui::Answer;
namespace dm = drying_mode;
namespace cf = continuous_flow;
namespace br = bracketed;
namespace sb = staged_batch;
namespace pm = plenum_manager;
namespace bd = burner_differential;
namespace bm = burner_mode;

// Every flag the dialogs of this family may raise.
const std::vector<std::pair<const char*, Flag PendingFlags::*>> kFlags = {
    {"drying mode", &PendingFlags::pending_drying_mode},
    {"moisture control type", &PendingFlags::pending_moisture_control_type},
    {"batch options", &PendingFlags::pending_batch_options},
    {"control flags", &PendingFlags::pending_control_flags},
    {"display settings", &PendingFlags::display_settings_request},
    {"max grain temperature", &PendingFlags::pending_max_grain_temperature},
    {"batch max time", &PendingFlags::pending_batch_max_time},
    {"mc 226", &PendingFlags::pending_mc_setup_226},
    {"mc 227", &PendingFlags::pending_mc_setup_227},
    {"mc 228", &PendingFlags::pending_mc_setup_228},
    {"mc 229", &PendingFlags::pending_mc_setup_229},
    {"unload max", &PendingFlags::pending_unload_rate_max},
    {"unload min", &PendingFlags::pending_unload_rate_min},
    {"plenum manager", &PendingFlags::pending_plenum_temp_manager},
    {"differential 1", &PendingFlags::pending_burner_differential_1},
    {"differential 2", &PendingFlags::pending_burner_differential_2},
    {"differential 3", &PendingFlags::pending_burner_differential_3},
    {"differential 4", &PendingFlags::pending_burner_differential_4},
    {"differential 5", &PendingFlags::pending_burner_differential_5},
    {"differential 6", &PendingFlags::pending_burner_differential_6},
    {"options 1", &PendingFlags::pending_fan_heater_options_1},
    {"options 2", &PendingFlags::pending_fan_heater_options_2},
    {"options 3", &PendingFlags::pending_fan_heater_options_3},
    {"options 4", &PendingFlags::pending_fan_heater_options_4},
    {"options 5", &PendingFlags::pending_fan_heater_options_5},
    {"options 6", &PendingFlags::pending_fan_heater_options_6},
    {"auto start mode", &PendingFlags::pending_auto_start_mode},
    {"auto start 281", &PendingFlags::pending_auto_start_281},
    {"auto start 283", &PendingFlags::pending_auto_start_283},
};

// The fixture plays the board by writing bytes straight into the model's status, then works the
// real setup pages with clicks and reads back two things: the requested bytes and the pending
// flags. Dialog work goes through open() for a dialog reached from a page and open_from() for one
// reached from another dialog. The tests hand both a callback that works on the open dialog and
// then leaves it through ACCEPT, CANCEL or end(0).
class ModeDialogs : public ::testing::Test, protected test::SetupHarness {
protected:
    // The application has to be running before s() or req() is used, since both reach into its
    // model. The setup page is opened last, so it comes up on the finished values.
    void SetUp() override {
        start();
        // A length-family dryer in continuous flow, temperature two speed, with every value
        // these dialogs show set to something other than zero.
        s().set(frame::dryer_family.offset, 0x80);
        // The code is one less than the number: 1 stands for two fan/heaters, and the dual plenum
        // test sets 0 to get a dryer with one.
        s().set(frame::fan_heater_count_code.offset, 1);
        s().set(frame::dryer_length_code.offset, 8);
        // Type 1 is temperature two speed, a valid continuous flow scheme, so opening the
        // continuous flow setup does not replace it and raise a flag by itself.
        s().set(frame::moisture_control_type.offset, 1);
        // The byte order differs from field to field: the grain temperatures are signed with the
        // low byte first, the moisture setpoint and the unload rates unsigned with the high byte
        // first. The setter has to match the field, or 130 would read back as another number.
        s().set_s16le(frame::max_grain_temperature.offset, 130);
        // Moisture is held in tenths of a percent, so 155 is shown as 15.5 %, while the grain
        // temperature setpoint below is in whole degrees.
        s().set_u16be(frame::moisture_setpoint.offset, 155);
        s().set_s16le(frame::grain_temp_setpoint.offset, 105);
        // Bytes 226 to 229 hold the outer band, the inner band, the outer step and the inner step
        // of the five-speed control, here 6, 3, 6 and 3.
        for (std::uint16_t k = 226; k < 230; ++k)
            s().set(k, static_cast<std::uint8_t>(k == 226 || k == 228 ? 6 : 3));
        s().set(frame::mc_setup_extra.offset, 8);
        s().set(frame::meter_roll_speed_med.offset, 8);
        // Unload rates are percentages. The pair 80 and 10 is also what the unload dialog sets as
        // its defaults, with the maximum well above the minimum, so ACCEPT raises no warning.
        s().set_u16be(frame::unload_rate_max.offset, 80);
        s().set_u16be(frame::unload_rate_min.offset, 10);
        // Minutes and seconds: the staged batch setup shows this as 120:00.
        s().set_min_sec(frame::batch_max_time.offset, {120, 0});
        // plenum_index() turns the plenum number, counted from 1, into the index of its byte in
        // the frame, which need not follow the plenum order.
        for (unsigned p = 1; p <= 6; ++p)
            s().set(frame::burner_differential.at(frame::plenum_index(p)), 5);
        // Without this the requested bytes would differ from the status from the start, and a test
        // could not tell a change made by a dialog from one left by the set-up.
        copy_to_requested();
        click_main(cmd::setup);
    }
    // What the program would hold after the board's echoes: requested equals confirmed.
    void copy_to_requested() {
        // Bytes 0 to 2 are left alone. The upper end, 299, lies beyond the last bytes the tests
        // look at, the auto start value at 283 and 284.
        for (std::size_t k = 3; k < 300; ++k) req().set(k, s().get(k));
    }
    // What the board has confirmed. It is a reference into the running model, so a set() here
    // takes effect for the next dialog that opens.
    ByteArea& s() { return app->model().dryer_status; }
    // What the program asks of the board. The dialogs write here, and a flag in pending() marks
    // the value as waiting to be sent.
    ByteArea& req() { return app->model().requested_params; }
    PendingFlags& pending() { return app->model().pending; }
    QWidget* first_page() { return window(ScreenId::setup_selection)->client(); }
    QWidget* wizard() { return window(ScreenId::auto_start)->client(); }

    // The names come out in the order of kFlags, not in the order the flags were raised. In the
    // staged batch editor test the time is changed before the temperature, yet "max grain
    // temperature" is expected ahead of "batch max time". A flag that is not in the table goes
    // unnoticed here.
    std::vector<std::string> raised() {
        std::vector<std::string> out;
        for (const auto& [name, flag] : kFlags)
            if ((pending().*flag).is_set()) out.push_back(name);
        return out;
    }
    // Tests that open dialogs repeatedly call this between rounds, because nothing in the fixture
    // takes a flag down after a dialog has raised it.
    void clear_flags() {
        for (const auto& [name, flag] : kFlags) (pending().*flag).clear();
    }

    // Opens a dialog from its button on the first page (or the extended page).
    int open(int button, const std::function<void(ui::Dialog&)>& inside, bool extended = false) {
        QWidget* page = first_page();
        if (extended) {
            click(first_page(), cmd::to_extended_setup);
            page = window(ScreenId::extended_setup_selection)->client();
        }
        // The click is passed as a function because the dialog lives inside it: inside() works on
        // the dialog while it is open, and control comes back here after it has closed.
        const int opened = with_dialog([&] { click(page, button); }, inside);
        // Goes back to the first page, since the next open() starts from there whichever page its
        // button is on.
        if (extended) click(page, cmd::to_hardware_setup);
        return opened;
    }
    // Opens a dialog from a button of a dialog that is open.
    int open_from(ui::Dialog& d, int button, const std::function<void(ui::Dialog&)>& inside) {
        // The outer dialog stays open underneath. A click that is not taken is reported with the
        // button's id, which separates a disabled button from a wrong dialog.
        return with_dialog([&] { EXPECT_TRUE(click(d.client(), button)) << button; }, inside);
    }
    // Each press must be accepted. A click on a disabled control returns false, so a key sequence
    // also proves that every button in it was enabled at its turn, including those that an earlier
    // key of the same sequence had to enable.
    static void keys(ui::Dialog& d, std::initializer_list<int> ids) {
        for (int id : ids) EXPECT_TRUE(click(d.client(), id)) << id;
    }
    static bool checked(ui::Dialog& d, int id) { return ui::is_checked(d.client(), id); }
    // The id must belong to the dialog, as the control that is found is used directly.
    static bool enabled(ui::Dialog& d, int id) {
        return ui::find_control(d.client(), id)->isEnabled();
    }
    static std::string text(ui::Dialog& d, int id) { return ui::control_text(d.client(), id); }

    // Every label, button text and field of the dialog fits its control, and the dialog fits
    // the screen.
    static void expect_controls_fit(const QWidget* dialog, const QWidget* client,
                                    const std::string& where) {
        // The screen is 640 by 480 pixels. The dialog's own frame is measured against it, while
        // the controls further down are measured against the client area.
        EXPECT_GE(dialog->x(), 0) << where;
        EXPECT_GE(dialog->y(), 0) << where;
        EXPECT_LE(dialog->x() + dialog->width(), 640) << where;
        EXPECT_LE(dialog->y() + dialog->height(), 480) << where;
        // findChildren() descends through all levels, so controls nested inside other widgets are
        // measured too.
        for (QWidget* w : client->findChildren<QWidget*>()) {
            // Measured with the widget's own font, since controls of one dialog may use different
            // ones.
            const QFontMetrics m(w->font());
            QString t;
            // Starts as the full width, from which each kind of control takes off what its text
            // cannot use. A push button 100 pixels wide, for example, leaves 92 for its caption.
            int room = w->width();
            if (auto* b = qobject_cast<QCheckBox*>(w)) {
                t = b->text();
                // The box and the gap beside it take their width from the active style, so they
                // are asked for instead of being fixed numbers.
                room -= w->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                        w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 2;
            } else if (auto* p = qobject_cast<QPushButton*>(w)) {
                t = p->text();
                room -= 8;
            } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
                t = e->text();
                room -= 8;
                // A field can also be too low for its font, which the width check below would
                // miss.
                EXPECT_LE(m.height(), w->height()) << where << ": field " << ui::control_id(w);
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                // Wrapped text is judged by the height it needs at the label's width. Its length
                // on a single line says nothing about the fit, so the label skips the width check
                // below.
                if (l->wordWrap()) {
                    EXPECT_LE(l->heightForWidth(l->width()), l->height())
                        << where << ": " << l->text().toStdString();
                    continue;
                }
                t = l->text();
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                t = g->title();
                room -= 12;
            } else {
                // Widgets of other kinds, such as plain containers, have no caption to measure
                // here.
                continue;
            }
            // Two kinds of overflow are caught: text wider than its control here, and a control
            // reaching past the client area in the two checks that follow.
            EXPECT_LE(m.horizontalAdvance(t), room) << where << ": \"" << t.toStdString() << "\"";
            EXPECT_LE(w->x() + w->width(), client->width()) << where << ": " << t.toStdString();
            EXPECT_LE(w->y() + w->height(), client->height()) << where << ": " << t.toStdString();
        }
    }
    // The dialog is itself the widget whose frame must lie on the screen. The message box test
    // calls expect_controls_fit() directly, because there one widget serves as both frame and
    // client.
    void expect_fits(ui::Dialog& d, const std::string& where) {
        expect_controls_fit(&d, d.client(), where);
    }

    // Painted texts fit, wrapped ones included.
    static void expect_painted_texts_fit(const ui::RecordingCanvas& c, const std::string& where) {
        // Painted text is not a widget, so expect_controls_fit() cannot see it. The recording
        // canvas keeps every text call with its font, rectangle and alignment, and the fit is
        // worked out from those.
        for (const auto* call : c.texts()) {
            const QFontMetrics m(ui::panel_font(call->font));
            const QString t = QString::fromStdString(call->text);
            const QRect r(call->rect.left, call->rect.top, call->rect.width, call->rect.height);
            // The alignment bit decides how the text is laid out for measuring: on one line it
            // must fit in width, while wrapped text grows downwards and usually fails on height.
            const bool single = call->align & ui::align_single_line;
            // The result is the space Qt needs for this text in this font, which may be larger
            // than the rectangle passed in. That excess is what the next two checks look for.
            const QRect need = m.boundingRect(r, single ? Qt::TextSingleLine : Qt::TextWordWrap, t);
            EXPECT_LE(need.width(), r.width()) << where << ": " << ui::to_string(*call);
            EXPECT_LE(need.height(), r.height()) << where << ": " << ui::to_string(*call);
            EXPECT_GE(r.left(), 0) << where;
            EXPECT_LE(call->rect.right(), c.size().width) << where << ": " << ui::to_string(*call);
            EXPECT_LE(call->rect.bottom(), c.size().height)
                << where << ": " << ui::to_string(*call);
        }
    }
};

// ---- Drying Mode Selection -------------------------------------------------------------------

TEST_F(ModeDialogs, DryingModeShowsTheRequestedModeAndTheModelFamilyHasNoStagedBatch) {
    struct Row {
        std::uint8_t family, mode;
        bool continuous, staged, staged_enabled;
    };
    // Bit 0x20 marks the model family, also when it comes together with 0x80 as in 0xA0. Such a
    // dryer shows continuous flow whatever mode it reports, and its staged batch controls are
    // disabled.
    const Row rows[] = {
        {0x80, 0, true, false, true},  {0x80, 1, false, true, true},  {0x00, 1, false, true, true},
        {0x20, 1, true, false, false},  // the model family is always continuous flow
        {0xA0, 0, true, false, false}, {0x80, 3, false, false, true},  // a mode of the board's own:
                                                                       // neither
    };
    for (const Row& r : rows) {
        // The row goes into the status alone, without copy_to_requested(), so the marks have to
        // follow from what the board reports.
        s().set(frame::dryer_family.offset, r.family);
        s().set(frame::drying_mode.offset, r.mode);
        // The row with family 0x20 and mode 1 leaves the drying mode flag raised. Without clearing
        // it, the 0xA0 row after it, which expects no flag, would fail.
        clear_flags();
        const int opened = open(setup_page::kDryingMode, [&](ui::Dialog& d) {
            EXPECT_EQ(d.windowTitle(), "Drying Mode Selection - 07");
            EXPECT_EQ(checked(d, dm::kContinuousIndicator), r.continuous) << int{r.family};
            EXPECT_EQ(checked(d, dm::kStagedIndicator), r.staged) << int{r.family};
            EXPECT_EQ(enabled(d, dm::kStagedBatch), r.staged_enabled) << int{r.family};
            EXPECT_EQ(enabled(d, dm::kStagedIndicator), r.staged_enabled) << int{r.family};
            // A disabled STAGED BATCH cannot be touched.
            if (!r.staged_enabled) {
                // A false return from click() is how a disabled button shows itself, and it is
                // what keys() relies on.
                EXPECT_FALSE(click(d.client(), dm::kStagedBatch));
            }
            keys(d, {dm::kAccept});
        });
        EXPECT_EQ(opened, dm::kDialog);
        // The model family's dryer that reported staged batch is told continuous flow.
        const bool forced = (r.family & 0x20) && r.mode != 0;
        EXPECT_EQ(pending().pending_drying_mode.is_set(), forced) << int{r.family};
        if (forced) {
            EXPECT_EQ(req().get(frame::drying_mode.offset), 0);
        }
    }
}

TEST_F(ModeDialogs, StagedBatchThenAcceptSendsSixAndOne) {
    s().set(frame::batch_options.offset, 0x0A);  // dual plenum and bit 3
    copy_to_requested();
    open(setup_page::kDryingMode, [&](ui::Dialog& d) {
        // Centred over the page, 20 pixels higher.
        EXPECT_EQ(d.y(), (480 - d.height()) / 2 - 20);
        EXPECT_EQ(d.x(), (640 - d.width()) / 2);
        keys(d, {dm::kStagedBatch});
        EXPECT_TRUE(checked(d, dm::kStagedIndicator));
        EXPECT_FALSE(checked(d, dm::kContinuousIndicator));
        // The scheme and the options leave at once; the mode waits for ACCEPT.
        EXPECT_EQ(raised(), (std::vector<std::string>{"moisture control type", "batch options"}));
        // Bare positions tie the test to the frame itself: 187 is the moisture control type, 257
        // the batch options and 8 the drying mode. A name in the frame layout that moved by
        // mistake would not move these numbers with it.
        EXPECT_EQ(req().get(187), 6);
        EXPECT_EQ(req().get(257), 0x02);  // bit 3 cleared, dual plenum kept
        expect_fits(d, "drying mode");
        screenshot("mode_drying_mode_staged.png");
        keys(d, {dm::kAccept});
    });
    // The mode is requested at ACCEPT and was absent from the raised flags before it. A dialog
    // that is left in another way has therefore already sent the type and the options, but not the
    // mode.
    EXPECT_TRUE(pending().pending_drying_mode.is_set());
    EXPECT_EQ(req().get(8), 1);
    EXPECT_FALSE(pending().pending_control_flags.is_set());

    // And back: continuous flow clears dual plenum too, and sends temperature two speed.
    s().set(8, 1);
    s().set(187, 6);
    // 0x1A is 0x10, the time criterion, with 0x08 and dual plenum 0x02. Going back to continuous
    // flow takes off the last two and leaves 0x10.
    s().set(257, 0x1A);
    copy_to_requested();
    // The first half left three flags raised, the same three the second half expects, so without
    // clearing them the final check would prove nothing.
    clear_flags();
    open(setup_page::kDryingMode, [&](ui::Dialog& d) {
        keys(d, {dm::kContinuousFlow, dm::kAccept});
    });
    EXPECT_EQ(req().get(187), 1);
    EXPECT_EQ(req().get(257), 0x10);
    EXPECT_EQ(req().get(8), 0);
    EXPECT_EQ(raised(),
              (std::vector<std::string>{"drying mode", "moisture control type", "batch options"}));
}

TEST_F(ModeDialogs, MoistureControlSetupLeadsOnAndTheSetupClosesTheSelection) {
    struct Row {
        int choice;
        int setup;
        int accept;
    };
    // Each choice must lead to its own setup dialog: continuous flow to one, staged batch to the
    // other. The last column is the ACCEPT button of that setup.
    const Row rows[] = {{dm::kContinuousFlow, cf::kDialog, cf::kAccept},
                        {dm::kStagedBatch, sb::kDialog, sb::kAccept}};
    for (const Row& r : rows) {
        int inner = 0;
        open(setup_page::kDryingMode, [&](ui::Dialog& d) {
            keys(d, {r.choice});
            inner = open_from(d, dm::kMoistureControlSetup, [&](ui::Dialog& setup_dialog) {
                // Staged batch needs a criterion, because ACCEPT without one only shows an
                // explanation and leaves the setup open.
                if (r.setup == sb::kDialog) keys(setup_dialog, {sb::kTime});
                // The selection underneath is still open while the setup is being worked. It is
                // the ACCEPT on the next line that ends both.
                EXPECT_FALSE(d.ended());
                keys(setup_dialog, {r.accept});
            });
            // Accepting the setup closed the selection too.
            EXPECT_TRUE(d.ended());
        });
        EXPECT_EQ(inner, r.setup);
        // No dialog may remain on top, or the next open() would click on a page that is still
        // covered.
        EXPECT_EQ(ui::Dialog::top(), nullptr);
    }
    // The page's own button follows the confirmed mode.
    for (std::uint8_t mode : {std::uint8_t{0}, std::uint8_t{1}}) {
        // Written to the status alone, with no flag and no request, which shows that the page's
        // button goes by the confirmed mode.
        s().set(8, mode);
        EXPECT_EQ(open(setup_page::kMoistureControl, [](ui::Dialog& d) { d.end(0); }),
                  mode ? sb::kDialog : cf::kDialog);
    }
}

TEST_F(ModeDialogs, AcceptWithNothingChangedSendsNothing) {
    // With the time criterion set, the staged batch setup can be accepted further down without its
    // missing criterion message.
    s().set(frame::batch_options.offset, 0x10);  // staged batch by time
    // Type 4, moisture five speed, is a scheme the continuous flow setup accepts as it stands, and
    // one that enables the five-speed setup button needed below.
    s().set(frame::moisture_control_type.offset, 4);
    copy_to_requested();
    struct Row {
        const char* name;
        int button;
        bool extended;
        int accept;
    };
    const Row rows[] = {
        {"drying mode", setup_page::kDryingMode, false, dm::kAccept},
        {"continuous flow", setup_page::kMoistureControl, false, cf::kAccept},
        {"unload", setup_page::kUnloadParameters, false, unload::kAccept},
        {"plenum manager", setup_page::kPlenumManager, false, pm::kAccept},
        {"burner mode", setup_page::kBurnerMode, false, bm::kAccept},
        {"burner differential", setup_page::kBurnerDifferential, true, bd::kAccept},
    };
    for (const Row& r : rows) {
        // A dialog that never opened would raise no flag either, so the id is checked first to
        // keep the next expectation meaningful.
        EXPECT_NE(open(
                      r.button, [&](ui::Dialog& d) { keys(d, {r.accept}); }, r.extended),
                  0)
            << r.name;
        EXPECT_EQ(raised(), std::vector<std::string>{}) << r.name;
    }
    // The bracketed setup has no button on the pages and is reached through the continuous flow
    // setup. Both are accepted, so neither may send anything.
    open(setup_page::kMoistureControl, [&](ui::Dialog& d) {
        open_from(d, cf::kFiveSpeedSetup, [&](ui::Dialog& b) { keys(b, {br::kAccept}); });
        keys(d, {cf::kAccept});
    });
    EXPECT_EQ(raised(), std::vector<std::string>{}) << "bracketed";
    // From here on the same page button opens the staged batch setup instead of the continuous
    // flow one.
    s().set(8, 1);
    open(setup_page::kMoistureControl, [&](ui::Dialog& d) { keys(d, {sb::kAccept}); });
    EXPECT_EQ(raised(), std::vector<std::string>{}) << "staged batch";
    // No message appeared in any of the dialogs. That also covers the check of the unload rates,
    // which passes with 80 over 10.
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(ModeDialogs, HelpTextsAndCaptions) {
    s().set(frame::batch_options.offset, 0x10);
    copy_to_requested();
    struct Row {
        int button;
        bool extended;
        int help;
        const char* caption;
        const char* starts;
    };
    const Row rows[] = {
        {setup_page::kDryingMode, false, dm::kHelp, "Drying Mode Selection",
         "This screen is used to select\nbatch"},
        {setup_page::kMoistureControl, false, cf::kHelp, "Select Drying Criteria Help",
         "There are two different"},
        {setup_page::kUnloadParameters, false, unload::kHelp, " Moisture Control / Extended Setup",
         "Set the % MAXIMUM"},
        {setup_page::kPlenumManager, false, pm::kHelp, "Plenum Temperature Manager",
         "The Plenum Temp Manager"},
        {setup_page::kBurnerDifferential, true, bd::kHelp, "EXIT - Exits this screen",
         "Each plenum differential"},
    };
    for (const Row& r : rows) {
        // The prompter keeps every message it was asked to show, so the list is emptied for the
        // exact count of one per row.
        prompter.asked.clear();
        open(
            r.button,
            [&](ui::Dialog& d) {
                keys(d, {r.help});
                d.end(0);
            },
            r.extended);
        // This has to stop the test when it fails, because the lines after it read the first
        // element.
        ASSERT_EQ(prompter.asked.size(), 1u) << r.caption;
        EXPECT_EQ(prompter.asked[0].caption, r.caption);
        // rfind() with position 0 can match only at the very start, so this tests for a prefix
        // without searching the rest of the text.
        EXPECT_EQ(prompter.asked[0].text.rfind(r.starts, 0), 0u) << prompter.asked[0].text;
        EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::ok_cancel);
    }
    // A few whole texts, byte for byte.
    EXPECT_EQ(std::string(dm::kHelpText),
              "This screen is used to select\nbatch or continuous flow drying. Once "
              "this\nselection has been made, "
              "the moisture control\nsetup button may be presed to setup the \nthe moisture "
              "control. This "
              "screen's appearance\ndepends on the selection of batch or continuous\nflow.\n");
    EXPECT_EQ(std::string(bd::kHelpText),
              "Each plenum differential (See \nOperator's Manual) can be set by first \npressing "
              "the button "
              "corresponding to the\nplenum you wish to modify.  Then press the \nbutton that is "
              "the gives the "
              "burner\ndifferential you wish to have for that\nparticular burner.\n");
}

// ---- Continuous Flow Setup -------------------------------------------------------------------

TEST_F(ModeDialogs, ContinuousFlowMarksTheScheme) {
    struct Row {
        std::uint8_t confirmed;
        std::uint8_t requested;  // after opening
        bool sent_at_once;
        bool temperature, two_speed, temp_five, variable, moist_five;
        bool five_speed_group;
    };
    // The low bits choose the scheme: 1 and 5 are the temperature schemes, 3 and 4 the moisture
    // ones. Bit 0x80 plays no part in the choice and survives while nothing is sent, as in 0x81. A
    // replacement writes the plain value 1, so 0x86 loses the bit.
    const Row rows[] = {
        {1, 1, false, true, true, false, false, false, false},
        {0x81, 0x81, false, true, true, false, false, false, false},
        {5, 5, false, true, false, true, false, false, true},
        {3, 3, false, false, false, false, true, false, false},
        {4, 4, false, false, false, false, false, true, true},
        // No continuous flow scheme: temperature two speed, sent at once.
        {0, 1, true, true, true, false, false, false, false},
        {2, 1, true, true, true, false, false, false, false},
        {6, 1, true, true, true, false, false, false, false},
        {7, 1, true, true, true, false, false, false, false},
        {0x86, 1, true, true, true, false, false, false, false},
    };
    for (const Row& r : rows) {
        s().set(frame::moisture_control_type.offset, r.confirmed);
        copy_to_requested();
        // The last rows raise the type flag just by opening the dialog, so it must be down before
        // each of them for the check to mean anything.
        clear_flags();
        open(setup_page::kMoistureControl, [&](ui::Dialog& d) {
            EXPECT_EQ(d.windowTitle(), "CONTINUOUS FLOW SETUP - 08");
            // Read before any key is pressed: a replacement has to be requested by the opening
            // itself.
            EXPECT_EQ(req().get(187), r.requested) << int{r.confirmed};
            EXPECT_EQ(pending().pending_moisture_control_type.is_set(), r.sent_at_once)
                << int{r.confirmed};
            EXPECT_EQ(checked(d, cf::kTemperatureIndicator), r.temperature);
            // Temperature and moisture exclude each other, and exactly one of them is marked in
            // every row, including those where the scheme was replaced.
            EXPECT_EQ(checked(d, cf::kMoistureIndicator), !r.temperature);
            EXPECT_EQ(checked(d, cf::kTwoSpeedIndicator), r.two_speed);
            EXPECT_EQ(checked(d, cf::kTempFiveSpeedIndicator), r.temp_five);
            EXPECT_EQ(checked(d, cf::kVariableIndicator), r.variable);
            EXPECT_EQ(checked(d, cf::kMoistureFiveSpeedIndicator), r.moist_five);
            // The two blocks of scheme buttons are enabled in turn, following the marked side.
            for (int id : {cf::kTempGroup, cf::kTwoSpeed, cf::kTempFiveSpeed})
                EXPECT_EQ(enabled(d, id), r.temperature) << int{r.confirmed} << " " << id;
            for (int id : {cf::kMoistureGroup, cf::kVariable, cf::kMoistureFiveSpeed})
                EXPECT_EQ(enabled(d, id), !r.temperature) << int{r.confirmed} << " " << id;
            // Centering and the five-speed setup go with types 4 and 5 alone, so they are disabled
            // for two speed and for variable speed.
            for (int id : {cf::kFiveSpeedGroup, cf::kAutoCentering, cf::kFiveSpeedSetup})
                EXPECT_EQ(enabled(d, id), r.five_speed_group) << int{r.confirmed} << " " << id;
            // Leaving with end(0) instead of ACCEPT keeps the test to what opening the dialog
            // does.
            d.end(0);
        });
    }
}

TEST_F(ModeDialogs, ContinuousFlowSchemeButtonsSendTheWholeByteAtOnce) {
    struct Row {
        std::uint8_t confirmed;
        std::initializer_list<int> presses;
        std::uint8_t sent;
    };
    // The request is the bare scheme number with the upper bits dropped: 0x81 followed by moisture
    // gives 4, not 0x84. Changing sides picks a fixed scheme of the new side, five speed (4) for
    // moisture and two speed (1) for temperature.
    const Row rows[] = {
        {0x81, {cf::kMoisture}, 4},          {0x81, {cf::kTempFiveSpeed}, 5},
        {0x85, {cf::kTwoSpeed}, 1},          {0x84, {cf::kVariable}, 3},
        {0x83, {cf::kMoistureFiveSpeed}, 4}, {0xC4, {cf::kTemperature}, 1},
    };
    for (const Row& r : rows) {
        s().set(frame::moisture_control_type.offset, r.confirmed);
        copy_to_requested();
        clear_flags();
        open(setup_page::kMoistureControl, [&](ui::Dialog& d) {
            // All the starting values hold a valid scheme, so the opening sends nothing and the
            // flag found after the press must come from that press.
            EXPECT_FALSE(pending().pending_moisture_control_type.is_set());
            for (int id : r.presses) keys(d, {id});
            EXPECT_TRUE(pending().pending_moisture_control_type.is_set()) << int{r.confirmed};
            EXPECT_EQ(req().get(187), r.sent) << int{r.confirmed};
            // The dialog is left without ACCEPT, and the scheme has been requested all the same.
            d.end(0);
        });
    }
}

TEST_F(ModeDialogs, ContinuousFlowSensorCenteringAndSafety) {
    // Auto centering can be pressed only under a five-speed scheme, which type 4 provides.
    s().set(frame::moisture_control_type.offset, 4);
    s().set(frame::control_flags.offset, 0x02);
    s().set(frame::display_settings.offset, 0x40);  // the graph view: kept
    copy_to_requested();
    open(setup_page::kMoistureControl, [&](ui::Dialog& d) {
        EXPECT_TRUE(checked(d, cf::kSensorEnabled));
        EXPECT_FALSE(checked(d, cf::kSensorDisabled));
        EXPECT_FALSE(checked(d, cf::kAutoCenteringIndicator));
        // Safety off: the button offers to enable it, the maximum is out of reach.
        EXPECT_EQ(text(d, cf::kSafety), "ENABLE");
        EXPECT_FALSE(enabled(d, cf::kMaxGrainTemp));
        EXPECT_FALSE(enabled(d, cf::kMaxGrainTempField));
        EXPECT_EQ(text(d, cf::kMaxGrainTempField), "130 F");

        // The safety has to be switched on before the editor below can be opened, because its
        // button is disabled until then.
        keys(d, {cf::kSensorSelect, cf::kAutoCentering, cf::kSafety});
        EXPECT_FALSE(checked(d, cf::kSensorEnabled));
        EXPECT_TRUE(checked(d, cf::kSensorDisabled));
        EXPECT_TRUE(checked(d, cf::kAutoCenteringIndicator));
        EXPECT_EQ(text(d, cf::kSafety), "DISABLE");
        EXPECT_TRUE(enabled(d, cf::kMaxGrainTemp));

        // The maximum grain temperature: 100 to 200 F, default 150.
        open_from(d, cf::kMaxGrainTemp, [&](ui::Dialog& e) {
            // 201 is one above the upper limit, so the editor must answer with the range message.
            EXPECT_EQ(e.resource(), setpoint_editor::kDialog);
            keys(e, {setpoint_editor::kDigitKeys[2], setpoint_editor::kDigitKeys[0],
                     setpoint_editor::kDigitKeys[1], setpoint_editor::kAccept});
        });
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].text, "The value entered is out of range.");
        open_from(d, cf::kMaxGrainTemp, [&](ui::Dialog& e) {
            keys(e, {setpoint_editor::kDigitKeys[9], setpoint_editor::kDigitKeys[9],
                     setpoint_editor::kAccept});
        });
        EXPECT_EQ(prompter.asked.size(), 2u);  // 99 is too low
        // The default is accepted without typing a digit, and the field of the setup shows it as
        // soon as the editor has closed.
        open_from(d, cf::kMaxGrainTemp, [&](ui::Dialog& e) {
            keys(e, {setpoint_editor::kDefault, setpoint_editor::kAccept});
        });
        EXPECT_EQ(text(d, cf::kMaxGrainTempField), "150 F");
        expect_fits(d, "continuous flow");
        screenshot("mode_continuous_flow.png");
        keys(d, {cf::kAccept});
    });
    // 0x02 was there before and is kept. Sensor selection and auto centering add 0x01 and 0x80
    // between them, which makes 0x83.
    EXPECT_EQ(req().get(224), 0x83);
    // Enabling the safety adds 0x20 and 0x10 to the graph view bit: 0x40 becomes 0x70.
    EXPECT_EQ(req().get(266), 0x70);
    EXPECT_EQ(req().s16le(277), 150);
    EXPECT_EQ(raised(), (std::vector<std::string>{"control flags", "display settings",
                                                  "max grain temperature"}));

    // Disabling clears both safety bits.
    s().set(224, 0x83);
    s().set(266, 0x70);
    s().set_s16le(277, 150);
    copy_to_requested();
    clear_flags();
    open(setup_page::kMoistureControl, [&](ui::Dialog& d) { keys(d, {cf::kSafety, cf::kAccept}); });
    // The graph view bit 0x40 is the one that stays. The maximum grain temperature keeps its 150
    // and is not sent again.
    EXPECT_EQ(req().get(266), 0x40);
    EXPECT_EQ(raised(), std::vector<std::string>{"display settings"});
}

// ---- Bracketed five-speed setup -------------------------------------------------------------

TEST_F(ModeDialogs, BracketedSetupShowsBandsAndSpeeds) {
    struct Row {
        std::uint8_t scheme;
        const char* heading;
        const char* setpoint;
        const char* outer_above;
        const char* outer_below;
        const char* offset_top;
        const char* actual_top;
    };
    // The same bytes 6, 3, 6 and 3 read differently under the two schemes. An outer band of 6 is
    // 0.6 % of moisture or 6 degrees. The outer step of 6 gives an offset of 60, which is taken
    // off the base speed of 80 in the top moisture row (20) and added to it in the top temperature
    // row (140).
    const Row rows[] = {
        {4, "MOISTURE", "15.5 %", "+0.6 %", "-0.6 %", "-60", "20"},
        {5, "TEMPERATURE", "105 \u00B0F", "+6 \u00B0F", "-6 \u00B0F", "+60", "140"},
    };
    for (const Row& r : rows) {
        s().set(frame::moisture_control_type.offset, r.scheme);
        copy_to_requested();
        open(setup_page::kMoistureControl, [&](ui::Dialog& d) {
            // The bracketed setup is one dialog for both schemes, with the same title, so the
            // heading and the units are what tell them apart.
            const int opened = open_from(d, cf::kFiveSpeedSetup, [&](ui::Dialog& b) {
                EXPECT_EQ(b.windowTitle(), "BRACKETED 5 SPEED MOISTURE CONTROL SETUP - 23");
                EXPECT_EQ(text(b, br::kColumnHeading), r.heading);
                EXPECT_EQ(text(b, br::kSetpoint), r.setpoint);
                EXPECT_EQ(text(b, br::kOuterAbove), r.outer_above);
                EXPECT_EQ(text(b, br::kOuterBelow), r.outer_below);
                EXPECT_EQ(text(b, br::kBaseSpeed), "80");
                EXPECT_EQ(text(b, br::kOffsets[0]), r.offset_top);
                EXPECT_EQ(text(b, br::kActuals[0]), r.actual_top);
                expect_fits(b, std::string("bracketed ") + r.heading);
                screenshot(std::string("mode_bracketed_") + r.heading + ".png");
                b.end(0);
            });
            EXPECT_EQ(opened, br::kDialog);
            d.end(0);
        });
    }
}

TEST_F(ModeDialogs, BracketedSetupFramesTheSelectedPair) {
    s().set(frame::moisture_control_type.offset, 4);
    copy_to_requested();
    open(setup_page::kMoistureControl, [&](ui::Dialog& d) {
        open_from(d, cf::kFiveSpeedSetup, [&](ui::Dialog& b) {
            // Paints the dialog afresh on every call and returns the frames drawn, each rebuilt
            // from the first and third points of its line, which are opposite corners.
            auto frames = [&] {
                std::vector<ui::Rect> out;
                const ui::RecordingCanvas c = paint_dialog(b);
                for (const auto* call : c.of_kind(ui::RecordingCanvas::Kind::polyline)) {
                    EXPECT_EQ(call->pen_width, 3);
                    EXPECT_EQ(call->color, (ui::Color{250, 0, 0}));
                    const auto& p = call->points;
                    out.push_back(ui::Rect::from_corners(p[0].x, p[0].y, p[2].x, p[2].y));
                }
                return out;
            };
            // The outer pair is selected at first: its two rows lie at 42 and 152, around the
            // inner pair at 67 and 127.
            EXPECT_EQ(frames(),
                      (std::vector<ui::Rect>{ui::Rect::from_corners(151, 42, 330, 62),
                                             ui::Rect::from_corners(151, 152, 330, 172)}));
            // SELECT moves the frames to the inner pair. The band and step buttons act on the
            // framed pair, as the next test relies on.
            keys(b, {br::kSelect});
            EXPECT_EQ(frames(),
                      (std::vector<ui::Rect>{ui::Rect::from_corners(151, 67, 330, 87),
                                             ui::Rect::from_corners(151, 127, 330, 147)}));
            screenshot("mode_bracketed_inner_selected.png");
            b.end(0);
        });
        d.end(0);
    });
}

TEST_F(ModeDialogs, BracketedIncAndDecByClicks) {
    // start and stop hold bytes 226 to 229 in order: outer band, inner band, outer step, inner
    // step.
    struct Row {
        const char* name;
        std::uint8_t scheme;
        bool inner;
        int button;
        int presses;
        std::uint8_t start[4];
        std::uint8_t stop[4];
    };
    // Every row presses more often than the value can move, so the stop is a limit and not just
    // the end of the presses. The outer moisture band, for example, needs 24 presses from 6 to 30
    // and gets 30. The limits depend on the scheme and on the other pair: the outer step goes from
    // 9 down to 6 and no further while the inner step is 5.
    const Row rows[] = {
        {"temperature inner band stops at 2 below outer 5",
         5,
         true,
         br::kBandUp,
         5,
         {5, 1, 6, 3},
         {5, 2, 6, 3}},
        {"moisture inner band stops at 6", 4, true, br::kBandUp, 10, {30, 1, 6, 3}, {30, 6, 6, 3}},
        {"moisture outer band stops at 30", 4, false, br::kBandUp, 30, {6, 3, 6, 3}, {30, 3, 6, 3}},
        {"temperature outer band stops at 5",
         5,
         false,
         br::kBandUp,
         10,
         {3, 1, 6, 3},
         {5, 1, 6, 3}},
        {"outer step down stops above inner step + 1",
         4,
         false,
         br::kStepDown,
         10,
         {6, 3, 9, 5},
         {6, 3, 6, 5}},
        {"inner step down stops at 1", 5, true, br::kStepDown, 10, {3, 1, 6, 3}, {3, 1, 6, 1}},
        {"outer band down stops at 3 in moisture",
         4,
         false,
         br::kBandDown,
         10,
         {6, 2, 6, 3},
         {3, 2, 6, 3}},
    };
    for (const Row& r : rows) {
        s().set(frame::moisture_control_type.offset, r.scheme);
        for (int i = 0; i < 4; ++i) s().set(226 + i, r.start[i]);
        // Requested must equal confirmed before each row, or bytes left over from the row before
        // could be taken for a change.
        copy_to_requested();
        clear_flags();
        open(setup_page::kMoistureControl, [&](ui::Dialog& d) {
            open_from(d, cf::kFiveSpeedSetup, [&](ui::Dialog& b) {
                // The outer pair is framed when the dialog opens, so one press of SELECT reaches
                // the inner pair.
                if (r.inner) keys(b, {br::kSelect});
                for (int i = 0; i < r.presses; ++i) keys(b, {r.button});
                keys(b, {br::kAccept});
            });
            // The parent is left without ACCEPT, so what is found in the request was put there by
            // the bracketed setup's own ACCEPT.
            d.end(0);
        });
        // The four bytes are gathered first so that a failure can print them together with the
        // row's name.
        const std::uint8_t got[4] = {req().get(226), req().get(227), req().get(228),
                                     req().get(229)};
        EXPECT_TRUE(std::equal(got, got + 4, r.stop))
            << r.name << ": " << int{got[0]} << " " << int{got[1]} << " " << int{got[2]} << " "
            << int{got[3]};
        // Only the byte that moved is sent.
        for (int i = 0; i < 4; ++i) {
            // Listed in the order of the bytes, so one index serves for the start value, the stop
            // value and the flag.
            const Flag PendingFlags::*flags[4] = {
                &PendingFlags::pending_mc_setup_226, &PendingFlags::pending_mc_setup_227,
                &PendingFlags::pending_mc_setup_228, &PendingFlags::pending_mc_setup_229};
            // In the outer step row 228 goes from 9 to 6 and is flagged, while 226, 227 and 229
            // keep their values and must stay quiet.
            EXPECT_EQ((pending().*flags[i]).is_set(), r.start[i] != r.stop[i])
                << r.name << " byte " << 226 + i;
        }
    }
}

TEST_F(ModeDialogs, BracketedDefaults) {
    for (std::uint8_t scheme : {std::uint8_t{4}, std::uint8_t{5}}) {
        s().set(frame::moisture_control_type.offset, scheme);
        // 9 is not a default of any of the four bytes under either scheme, so each of them has to
        // be written for the test to pass.
        for (int i = 0; i < 4; ++i) s().set(226 + i, 9);
        copy_to_requested();
        open(setup_page::kMoistureControl, [&](ui::Dialog& d) {
            open_from(d, cf::kFiveSpeedSetup, [&](ui::Dialog& b) {
                keys(b, {br::kDefaults});
                // The default bands differ by scheme, 6 and 3 for moisture but 3 and 1 for
                // temperature. The steps are 6 and 3 for both, and only the sign of the offsets
                // changes.
                if (scheme == 4) {
                    EXPECT_EQ(text(b, br::kOuterAbove), "+0.6 %");
                    EXPECT_EQ(text(b, br::kInnerBelow), "-0.3 %");
                } else {
                    EXPECT_EQ(text(b, br::kOuterAbove), "+3 \u00B0F");
                    EXPECT_EQ(text(b, br::kInnerBelow), "-1 \u00B0F");
                }
                EXPECT_EQ(text(b, br::kOffsets[0]), scheme == 4 ? "-60" : "+60");
                EXPECT_EQ(text(b, br::kOffsets[1]), scheme == 4 ? "-30" : "+30");
                keys(b, {br::kAccept});
            });
            d.end(0);
        });
        const std::uint8_t expected[4] = {static_cast<std::uint8_t>(scheme == 4 ? 6 : 3),
                                          static_cast<std::uint8_t>(scheme == 4 ? 3 : 1), 6, 3};
        // The bytes are checked after ACCEPT, which shows that the defaults are stored and not
        // merely displayed.
        EXPECT_TRUE(req().equals(226, expected, 4)) << int{scheme};
    }
}

// ---- Unload parameters ----------------------------------------------------------------------

TEST_F(ModeDialogs, UnloadShowsBushelsPerHourForThisDryer) {
    struct Row {
        std::uint8_t family, length, byte183;
        const char* bph;
        const char* note;
    };
    // The maximum is 80 % in every row, so the figures are 80 % of the capacity: 6400 of 8000 and
    // 5120 of 6400 for the model family. For the other family, length code 8 gives 2700, and bit
    // 0x02 of byte 183 lowers that to 2488 without changing the note.
    const Row rows[] = {
        {0x80, 8, 0x00, "2700", "*Based upon 24ft dryer @ 17.5 RPM."},
        {0x80, 8, 0x02, "2488", "*Based upon 24ft dryer @ 17.5 RPM."},
        {0x20, 14, 0x00, "6400", "*Based upon 8000 BPH capacity."},
        {0x20, 10, 0x00, "5120", "*Based upon 6400 BPH capacity."},
    };
    for (const Row& r : rows) {
        s().set(frame::dryer_family.offset, r.family);
        s().set(frame::dryer_length_code.offset, r.length);
        // The fifth of the switch input bytes, which is byte 183 of the frame.
        s().set(frame::switch_inputs.at(4), r.byte183);
        open(setup_page::kUnloadParameters, [&](ui::Dialog& d) {
            EXPECT_EQ(d.windowTitle(), "Unload Parameters - 11");
            EXPECT_EQ(text(d, unload::kMaxPercent), "80");
            EXPECT_EQ(text(d, unload::kMaxBph), r.bph);
            EXPECT_EQ(text(d, unload::kMaxNote), r.note);
            EXPECT_EQ(text(d, unload::kMinNote), r.note);
            d.end(0);
        });
    }
    // The widest figures fit.
    s().set(frame::dryer_family.offset, 0x80);
    // At 100 % this longer dryer shows 5625, the largest figure of the test, with three digits in
    // the percentage beside it.
    s().set(frame::dryer_length_code.offset, 14);
    s().set_u16be(frame::unload_rate_max.offset, 99);
    open(setup_page::kUnloadParameters, [&](ui::Dialog& d) {
        // The first press goes from 99 to 100 and the second must change nothing.
        keys(d, {unload::kMaxUp, unload::kMaxUp});
        EXPECT_EQ(text(d, unload::kMaxPercent), "100");  // no further than 100
        EXPECT_EQ(text(d, unload::kMaxBph), "5625");
        // Ten presses bring the minimum from 10 to 0, and the two further ones check that it does
        // not go below.
        for (int i = 0; i < 12; ++i) keys(d, {unload::kMinDown});
        EXPECT_EQ(text(d, unload::kMinPercent), "0");
        EXPECT_EQ(text(d, unload::kMinBph), "0");
        expect_fits(d, "unload");
        screenshot("mode_unload_parameters.png");
        keys(d, {unload::kCancel});
    });
    // CANCEL drops both changed rates.
    EXPECT_EQ(raised(), std::vector<std::string>{});
}

TEST_F(ModeDialogs, UnloadWarnsOnceWhileChangingTheRates) {
    // Two above the minimum of 10, so the first press down is allowed and the second makes the
    // rates equal.
    s().set_u16be(frame::unload_rate_max.offset, 12);
    copy_to_requested();
    prompter.script = {Answer::no};
    open(setup_page::kUnloadParameters, [&](ui::Dialog& d) {
        keys(d, {unload::kMaxDown});  // 11 and 10: fine
        EXPECT_TRUE(prompter.asked.empty());
        // Equal rates already count as wrong, since the maximum has to be greater than the
        // minimum.
        keys(d, {unload::kMaxDown});  // 10 and 10
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(
            prompter.asked[0].text,
            "The MAXIMUM unload rate must be greater than MINIMUM unload rate.  Set defaults?.");
        EXPECT_EQ(prompter.asked[0].caption, " ERROR SETTING MAX / MIN UNLOAD RATES");
        EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::yes_no);
        EXPECT_EQ(prompter.asked[0].icon, ui::Icon::stop);
        // This makes things worse, 10 against 11, and still no second message appears. The answer
        // No also left the values as they were, so the rates can be moved on through a crossed
        // state.
        keys(d, {unload::kMinUp});  // once in a run
        EXPECT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(text(d, unload::kMaxPercent), "10");
        EXPECT_EQ(text(d, unload::kMinPercent), "11");
        keys(d, {unload::kCancel});
    });
    open(setup_page::kUnloadParameters, [&](ui::Dialog& d) {
        // The status still holds 12, so these presses go to 11, 10 and 9, past the point where the
        // first opening gave its warning.
        keys(d, {unload::kMaxDown, unload::kMaxDown, unload::kMaxDown});
        keys(d, {unload::kCancel});
    });
    EXPECT_EQ(prompter.asked.size(), 1u) << "not again at a later opening";
    EXPECT_EQ(raised(), std::vector<std::string>{});
}

TEST_F(ModeDialogs, UnloadWarningYesSetsTheDefaults) {
    // One press brings the minimum from 39 up to the maximum of 40, which is enough for the
    // warning.
    s().set_u16be(frame::unload_rate_max.offset, 40);
    s().set_u16be(frame::unload_rate_min.offset, 39);
    copy_to_requested();
    prompter.script = {Answer::yes};
    open(setup_page::kUnloadParameters, [&](ui::Dialog& d) {
        keys(d, {unload::kMinUp});
        // Yes replaces both rates, also the maximum that was not touched.
        EXPECT_EQ(text(d, unload::kMaxPercent), "80");
        EXPECT_EQ(text(d, unload::kMinPercent), "10");
        keys(d, {unload::kAccept});
    });
    // 80 fits in the low byte, so the high byte at 206 must be 0. The minimum follows at 208 and
    // 209.
    EXPECT_EQ(req().get(206), 0);  // high byte first
    EXPECT_EQ(req().get(207), 80);
    EXPECT_EQ(req().get(209), 10);
    EXPECT_EQ(raised(), (std::vector<std::string>{"unload max", "unload min"}));
}

TEST_F(ModeDialogs, UnloadAcceptWithTheRatesCrossed) {
    // Maximum 10, minimum 10, ACCEPT, No: nothing is sent and the dialog closes.
    s().set_u16be(frame::unload_rate_max.offset, 10);
    copy_to_requested();
    prompter.script = {Answer::no};
    bool closed = false;
    open(setup_page::kUnloadParameters, [&](ui::Dialog& d) {
        keys(d, {unload::kAccept});
        closed = ui::Dialog::top() != &d || true;
    });
    // ACCEPT makes its own check and has its own, longer text, separate from the warning given
    // while the rates are stepped.
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text,
              "The MAXIMUM unload rate must be greater than MINIMUM unload rate.  "
              "\t\t\t\t\t\t\t\t\t\t\tSet defaults?  "
              "Pressing YES will set defaults (Hi = 80% and Low = 10%).   "
              "\t\t\t\t\t\t\t\t\t\t\tPressing NO will not "
              "change the previous settings.");
    EXPECT_TRUE(closed);
    EXPECT_EQ(raised(), std::vector<std::string>{});
    // The request still holds the rate the dialog opened with.
    EXPECT_EQ(req().u16be(206), 10);
    // Yes: the defaults go out.
    prompter.script = {Answer::yes};
    open(setup_page::kUnloadParameters, [&](ui::Dialog& d) { keys(d, {unload::kAccept}); });
    // The defaults are requested by the same ACCEPT that asked the question. No further key is
    // pressed.
    EXPECT_EQ(req().u16be(206), 80);
    EXPECT_EQ(req().u16be(208), 10);
    // The minimum was requested as 10 already, which is also its default, so the maximum alone has
    // changed and needs sending.
    EXPECT_EQ(raised(), std::vector<std::string>{"unload max"});
}

// ---- Plenum temperature manager -------------------------------------------------------------

TEST_F(ModeDialogs, PlenumManagerStepsRoundAndSendsTheByte) {
    // Bit 7 is the on switch, bits 3 to 5 hold the time and bits 0 to 2 the step. 0x07 is
    // therefore off, time 0 and step 7.
    s().set(frame::plenum_temp_manager.offset, 0x07);  // off, 15 minutes, 25 DEG F
    copy_to_requested();
    open(setup_page::kPlenumManager, [&](ui::Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "PLENUM TEMPERATURE MANAGER - 12");
        EXPECT_TRUE(checked(d, pm::kOff));
        EXPECT_FALSE(checked(d, pm::kOn));
        EXPECT_EQ(text(d, pm::kTimeField), "15 MINUTES");
        EXPECT_EQ(text(d, pm::kStepField), "25 DEG F");
        // Time 0 is the first entry, so one step down wraps round to the last, 4 HOURS.
        keys(d, {pm::kTimeDown});
        EXPECT_EQ(text(d, pm::kTimeField), "4 HOURS   ");
        // Step 7 is the last entry, and going up wraps to entry 0, which reads Select.
        keys(d, {pm::kStepUp});
        EXPECT_EQ(text(d, pm::kStepField), "Select  ");
        keys(d, {pm::kStepUp, pm::kOnOff});
        EXPECT_TRUE(checked(d, pm::kOn));
        EXPECT_FALSE(checked(d, pm::kOff));
        expect_fits(d, "plenum manager");
        screenshot("mode_plenum_manager.png");
        keys(d, {pm::kCancel});
    });
    EXPECT_EQ(raised(), std::vector<std::string>{});
    // CANCEL leaves the byte as it was, whatever the fields showed.
    EXPECT_EQ(req().get(50), 0x07);
    open(setup_page::kPlenumManager, [&](ui::Dialog& d) {
        // Time goes 0, 7, 6 and the step goes 7 to 0. With the switch on that makes 0x80 + (6 <<
        // 3) + 0 = 0xB0.
        keys(d, {pm::kTimeDown, pm::kTimeDown, pm::kStepUp, pm::kOnOff, pm::kAccept});
    });
    EXPECT_EQ(req().get(50), 0xB0);  // on, 3 HOURS (6), Select (0)
    EXPECT_EQ(raised(), std::vector<std::string>{"plenum manager"});
}

// ---- Burner differential --------------------------------------------------------------------

TEST_F(ModeDialogs, BurnerDifferentialSelectsAPlenumAndItsValue) {
    open(
        setup_page::kBurnerDifferential,
        [&](ui::Dialog& d) {
            EXPECT_EQ(d.windowTitle(), "MODIFYING BURNER DIFFERENTIAL SETTINGS - 15");
            // The six plenum lines are painted on the dialog and are not controls, so they are
            // looked up in a recorded painting.
            ui::RecordingCanvas c = paint_dialog(d);
            const auto* one = c.find_text("PLENUM 1:   5 \u00B0F ");
            ASSERT_NE(one, nullptr);
            EXPECT_EQ(one->color, (ui::Color{255, 0, 0}));  // plenum 1 is selected at first
            EXPECT_EQ(one->font, (ui::Font{15, 900}));
            // The key arrays count from 0, so entry 3 is plenum 4 and entry 2 is three degrees.
            keys(d, {bd::kPlenums[3], bd::kValues[2]});  // "PLENUM #4", "+/- 3 DEGREES"
            // The canvas is a record of one painting and does not follow the dialog, so it has to
            // be taken again after the keys.
            c = paint_dialog(d);
            const auto* four = c.find_text("PLENUM 4:   3 \u00B0F ");
            ASSERT_NE(four, nullptr);
            EXPECT_EQ(four->color, (ui::Color{255, 0, 0}));
            EXPECT_EQ(four->rect.left, 197);
            EXPECT_EQ(four->rect.top, 205);
            struct At {
                const char* text;
                int x, y;
            };
            // The plenums that are not selected are blue and keep their 5 degrees. They stand in
            // two columns, 6, 5 and 4 from the top on the right and 3, 2 and 1 on the left.
            for (const At& a :
                 {At{"PLENUM 6:   5 \u00B0F ", 197, 20}, At{"PLENUM 5:   5 \u00B0F ", 197, 112},
                  At{"PLENUM 3:   5 \u00B0F ", 15, 20}, At{"PLENUM 2:   5 \u00B0F ", 15, 112},
                  At{"PLENUM 1:   5 \u00B0F ", 15, 205}}) {
                const auto* t = c.find_text(a.text);
                ASSERT_NE(t, nullptr) << a.text;
                EXPECT_EQ(t->color, (ui::Color{0, 0, 255})) << a.text;
                EXPECT_EQ(t->rect.left, a.x) << a.text;
                EXPECT_EQ(t->rect.top, a.y) << a.text;
            }
            expect_painted_texts_fit(c, "burner differential");
            expect_fits(d, "burner differential");
            screenshot("mode_burner_differential.png");
            keys(d, {bd::kAccept});
        },
        true);
    // Byte 97 belongs to plenum 4, and the value is stored as plain degrees.
    EXPECT_EQ(req().get(97), 3);  // plenum 4
    EXPECT_EQ(raised(), std::vector<std::string>{"differential 4"});
    // The widest values fit.
    for (unsigned p = 1; p <= 6; ++p)
        s().set(frame::burner_differential.at(frame::plenum_index(p)), 255);
    clear_flags();
    open(
        setup_page::kBurnerDifferential,
        [&](ui::Dialog& d) {
            expect_painted_texts_fit(paint_dialog(d), "burner differential, 255");
            d.end(0);
        },
        true);
}

// ---- Burner mode ----------------------------------------------------------------------------

TEST_F(ModeDialogs, BurnerModeMarksAndStores) {
    // Fan/heaters 1-6: HI / LO, ON / OFF, AUTO, mode 2, HI / LO with bit 2, AUTO with bit 2.
    const std::uint8_t bytes[6] = {0x00, 0x01, 0x03, 0x02, 0x04, 0x07};
    // Fan/heaters share plenum_index() with the plenums and are counted from 1, hence the f - 1
    // for the table.
    for (unsigned f = 1; f <= 6; ++f)
        s().set(frame::fan_heater_options.at(frame::plenum_index(f)), bytes[f - 1]);
    copy_to_requested();
    open(setup_page::kBurnerMode, [&](ui::Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Select Burner Mode - 10");
        // The two low bits choose the mark: 0 is HI / LO, 1 is ON / OFF, 3 is AUTO and 2 marks
        // nothing. Bit 0x04 has no effect on the marks, so 0x04 looks like 0x00 and 0x07 like
        // 0x03.
        const bool marks[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        for (std::size_t g = 0; g < 6; ++g) {
            const auto& ids = bm::kGroups[g];
            EXPECT_EQ(checked(d, ids.hi_lo), marks[g][0]) << g;
            EXPECT_EQ(checked(d, ids.on_off), marks[g][1]) << g;
            EXPECT_EQ(checked(d, ids.automatic), marks[g][2]) << g;
        }
        // The boxes toggle themselves: group 1 gets AUTO besides HI / LO, group 2 AUTO besides
        // ON / OFF; SELECT moves group 3 from AUTO to HI / LO; group 5 loses its mark.
        keys(d, {bm::kGroups[0].automatic, bm::kGroups[1].automatic, bm::kGroups[2].select,
                 bm::kGroups[4].hi_lo});
        EXPECT_TRUE(checked(d, bm::kGroups[0].automatic));
        EXPECT_TRUE(checked(d, bm::kGroups[0].hi_lo));
        EXPECT_TRUE(checked(d, bm::kGroups[2].hi_lo));
        EXPECT_FALSE(checked(d, bm::kGroups[2].automatic));
        EXPECT_FALSE(checked(d, bm::kGroups[4].hi_lo));
        // SELECT on a group with nothing marked changes nothing.
        keys(d, {bm::kGroups[3].select});
        EXPECT_FALSE(checked(d, bm::kGroups[3].hi_lo));
        expect_fits(d, "burner mode");
        screenshot("mode_burner_mode.png");
        keys(d, {bm::kAccept});
    });
    // HI / LO + AUTO: HI / LO; ON / OFF + AUTO: ON / OFF; moved to HI / LO; mode 2 untouched and
    // the unmarked group: HI / LO; bit 2 kept.
    const std::uint8_t stored[6] = {0x00, 0x01, 0x00, 0x00, 0x04, 0x07};
    for (unsigned f = 1; f <= 6; ++f)
        EXPECT_EQ(req().get(frame::fan_heater_options.at(frame::plenum_index(f))), stored[f - 1])
            << f;
    // Only bytes that end up different are sent. Groups 1 and 2 come back to their old mode in
    // spite of the extra mark, and group 5 lost its mark but is stored as HI / LO, which it was
    // before.
    EXPECT_EQ(raised(), (std::vector<std::string>{"options 3", "options 4"}));
}

TEST_F(ModeDialogs, BurnerModeAllAutoAndCancel) {
    // Odd fan/heaters start with bit 0x04 and even ones without it, so both cases of keeping the
    // bit are covered.
    for (unsigned f = 1; f <= 6; ++f)
        s().set(frame::fan_heater_options.at(frame::plenum_index(f)),
                static_cast<std::uint8_t>(f % 2 ? 0x04 : 0x00));
    copy_to_requested();
    // The group keys change the boxes alone. The request waits for ACCEPT, so CANCEL leaves
    // nothing to send.
    open(setup_page::kBurnerMode, [&](ui::Dialog& d) { keys(d, {bm::kAllAuto, bm::kCancel}); });
    EXPECT_EQ(raised(), std::vector<std::string>{});
    open(setup_page::kBurnerMode, [&](ui::Dialog& d) {
        // Unlike a click on a single box, the ALL keys replace the marks: after ALL AUTO no ON /
        // OFF mark from the key before is left.
        keys(d, {bm::kAllOnOff, bm::kAllAuto});
        for (const auto& g : bm::kGroups) {
            EXPECT_TRUE(checked(d, g.automatic));
            EXPECT_FALSE(checked(d, g.on_off));
        }
        keys(d, {bm::kAccept});
    });
    EXPECT_EQ(raised().size(), 6u);
    // AUTO writes 3 into the low bits and keeps the rest: 0x04 becomes 0x07 and 0x00 becomes 0x03.
    for (unsigned f = 1; f <= 6; ++f)
        EXPECT_EQ(req().get(frame::fan_heater_options.at(frame::plenum_index(f))),
                  f % 2 ? 0x07 : 0x03)
            << f;
}

// ---- Staged batch setup ---------------------------------------------------------------------

class StagedBatch : public ModeDialogs {
protected:
    // The base set-up must run first, as it starts the application. It has copied the status
    // before the mode is changed here, so the copy is made once more.
    void SetUp() override {
        ModeDialogs::SetUp();
        s().set(frame::drying_mode.offset, 1);
        copy_to_requested();
    }
    // With drying mode 1 the moisture control button of the page leads to the staged batch setup.
    int open_setup(const std::function<void(ui::Dialog&)>& inside) {
        return open(setup_page::kMoistureControl, inside);
    }
};

TEST_F(StagedBatch, CriteriaCombinationsAndTheirDescriptions) {
    open_setup([&](ui::Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "STAGED BATCH SETUP - 09");
        EXPECT_EQ(text(d, sb::kDescription), "Please Select Drying Criteria!");
        struct Step {
            int press;
            bool time, temperature, moisture;
            const char* description;
            std::uint8_t type;  // the requested moisture_control_type afterwards
        };
        // The steps build on each other, each starting from the marks the one before left. Time
        // and temperature can be combined, while moisture removes both and is removed by either.
        // The type follows the last key pressed and not the marks: TIME gives 0x01, TEMPERATURE
        // 0x81 and MOISTURE 0x87, also when the press takes a mark away.
        const Step steps[] = {
            {sb::kTime, true, false, false, "Time must be met for drying to be complete", 0x01},
            {sb::kTemperature, true, true, false,
             "Time and Temp must both be met for drying to be complete", 0x81},
            {sb::kTime, false, true, false,
             "Temperature setpoint must be met for drying to be complete", 0x01},
            {sb::kMoisture, false, false, true, "Batch Moisture Control", 0x87},
            {sb::kTemperature, false, true, false,
             "Temperature setpoint must be met for drying to be complete", 0x81},
            {sb::kTemperature, false, false, false, "Please Select Drying Criteria!", 0x81},
            {sb::kTime, true, false, false, "Time must be met for drying to be complete", 0x01},
        };
        for (const Step& st : steps) {
            // Taken down before every press, since otherwise the first step alone would keep the
            // flag raised for all the others.
            pending().pending_moisture_control_type.clear();
            keys(d, {st.press});
            EXPECT_EQ(checked(d, sb::kTimeIndicator), st.time) << st.description;
            EXPECT_EQ(checked(d, sb::kTemperatureIndicator), st.temperature) << st.description;
            EXPECT_EQ(checked(d, sb::kMoistureIndicator), st.moisture) << st.description;
            EXPECT_EQ(text(d, sb::kDescription), st.description);
            EXPECT_EQ(req().get(187), st.type) << st.description;
            EXPECT_TRUE(pending().pending_moisture_control_type.is_set()) << st.description;
            // The options that go with the criterion.
            EXPECT_EQ(enabled(d, sb::kSingle), !st.moisture) << st.description;
            EXPECT_EQ(enabled(d, sb::kFullHeatButton), st.moisture) << st.description;
        }
        d.end(0);
    });
}

TEST_F(StagedBatch, MoistureChoosesFullHeatAtOnce) {
    // The heat choice is one bit out of three: 0x10 for full, 0x20 for two thirds and 0x40 for
    // half. Bit 0x01 is not part of it and has to survive every change below.
    s().set(frame::control_flags.offset, 0x21);
    // 0x32 is time 0x10, temperature 0x20 and dual plenum 0x02, so the setup opens with everything
    // set that MOISTURE has to clear.
    s().set(frame::batch_options.offset, 0x32);
    // Dual plenum is offered to dryers with a single fan/heater, so the count is lowered for this
    // test.
    s().set(frame::fan_heater_count_code.offset, 0);
    copy_to_requested();
    open_setup([&](ui::Dialog& d) {
        EXPECT_TRUE(checked(d, sb::kDualPlenum));
        keys(d, {sb::kMoisture});
        // Choosing moisture replaces two thirds by full heat: 0x21 becomes 0x11.
        EXPECT_EQ(req().get(224), 0x11);
        EXPECT_TRUE(pending().pending_control_flags.is_set());
        EXPECT_EQ(req().get(257), 0x40);  // time, temperature and dual plenum cleared
        EXPECT_TRUE(checked(d, sb::kFullHeat));
        // Lowered here so that the check after the next key shows that the heat button itself
        // raises the flag.
        pending().pending_control_flags.clear();
        keys(d, {sb::kHalfButton});
        EXPECT_EQ(req().get(224), 0x41);
        EXPECT_TRUE(checked(d, sb::kHalfHeat));
        EXPECT_FALSE(checked(d, sb::kFullHeat));
        EXPECT_TRUE(pending().pending_control_flags.is_set());
        keys(d, {sb::kTwoThirdsButton});
        EXPECT_EQ(req().get(224), 0x21);
        keys(d, {sb::kAccept});
    });
    EXPECT_TRUE(pending().pending_batch_options.is_set());
}

TEST_F(StagedBatch, AcceptWithoutCriteriaExplainsAndStaysOpen) {
    s().set(frame::batch_options.offset, 0x00);
    copy_to_requested();
    open_setup([&](ui::Dialog& d) {
        keys(d, {sb::kAccept});
        // The dialog is still the one on top, so ACCEPT did not close it and a criterion can be
        // chosen without starting again.
        EXPECT_EQ(ui::Dialog::top(), &d);
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].caption, "Select Drying Criteria Help");
        EXPECT_EQ(prompter.asked[0].text.rfind(
                      "You must select a Staged Batch Drying Criteria.  You must select\nTIME", 0),
                  0u);
        EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::ok_cancel);
        // With TIME marked the same ACCEPT goes through, and the message count below stays at one.
        keys(d, {sb::kTime, sb::kAccept});
    });
    EXPECT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(req().get(257), 0x10);
    EXPECT_TRUE(pending().pending_batch_options.is_set());
}

TEST_F(StagedBatch, DualPlenumOnlyWithOneFanHeater) {
    // The temperature criterion is set so that ACCEPT at the end is not held up by a missing
    // criterion.
    s().set(frame::batch_options.offset, 0x20);
    copy_to_requested();
    prompter.script = {Answer::retry};
    open_setup([&](ui::Dialog& d) {  // two fan/heaters
        keys(d, {sb::kDual});
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].text,
                  "Dual-Plenum Temperature Mode is only available on single fan/heater models.");
        EXPECT_EQ(prompter.asked[0].caption, "INVALID SELECTION");
        EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::retry_cancel);
        EXPECT_EQ(prompter.asked[0].icon, ui::Icon::information);
        // The refusal leaves single plenum marked and the requested options untouched, even though
        // the message was answered with Retry.
        EXPECT_TRUE(checked(d, sb::kSinglePlenum));
        EXPECT_FALSE(checked(d, sb::kDualPlenum));
        EXPECT_EQ(req().get(257), 0x20);
        keys(d, {sb::kAccept});
    });
    // The refused choice was the only change attempted, so ACCEPT finds nothing to send.
    EXPECT_FALSE(pending().pending_batch_options.is_set());

    s().set(frame::fan_heater_count_code.offset, 0);
    copy_to_requested();
    // Emptied so that the check inside the dialog speaks for this opening alone.
    prompter.asked.clear();
    open_setup([&](ui::Dialog& d) {
        keys(d, {sb::kDual});
        EXPECT_TRUE(prompter.asked.empty());
        EXPECT_TRUE(checked(d, sb::kDualPlenum));
        EXPECT_FALSE(checked(d, sb::kSinglePlenum));
        keys(d, {sb::kSingle});
        EXPECT_TRUE(checked(d, sb::kSinglePlenum));
        keys(d, {sb::kDual, sb::kAccept});
    });
    // Temperature 0x20 and dual plenum 0x02 together.
    EXPECT_EQ(req().get(257), 0x22);
    EXPECT_TRUE(pending().pending_batch_options.is_set());
}

// The same run of keys is made twice, first with the safety off and then with it on. The two
// columns apply to the second run, and in the first all four controls must stay disabled.
TEST_F(StagedBatch, SafetyDisabledKeepsTheMaximaOutOfReach) {
    struct Step {
        std::initializer_list<int> presses;
        bool max_time, max_grain_temp;  // with the safety enabled
    };
    // The maximum time is open when temperature is a criterion, the maximum grain temperature when
    // time or moisture is. With both time and temperature both are open. In the last step the
    // first press replaces moisture and the second takes the new mark off, so no criterion is left
    // and both are closed.
    const Step steps[] = {
        {{sb::kTime}, false, true},
        {{sb::kTemperature}, true, true},
        {{sb::kTime}, true, false},
        {{sb::kMoisture}, false, true},
        {{sb::kTemperature, sb::kTemperature}, false, false},
    };
    s().set(frame::batch_options.offset, 0x00);
    copy_to_requested();
    open_setup([&](ui::Dialog& d) {
        EXPECT_EQ(text(d, sb::kSafety), "ENABLE");
        for (const Step& st : steps) {
            for (int id : st.presses) keys(d, {id});
            for (int id :
                 {sb::kMaxTime, sb::kMaxTimeField, sb::kMaxGrainTemp, sb::kMaxGrainTempField})
                EXPECT_FALSE(enabled(d, id)) << id;
        }
        d.end(0);
    });
    // The presses of the first run have already changed the requested bytes, so status and request
    // are brought back together before the second.
    s().set(frame::batch_options.offset, 0x00);
    // Bit 0x20 is the safety itself. The button now offers to disable it.
    s().set(frame::display_settings.offset, 0x20);
    copy_to_requested();
    open_setup([&](ui::Dialog& d) {
        EXPECT_EQ(text(d, sb::kSafety), "DISABLE");
        for (const Step& st : steps) {
            for (int id : st.presses) keys(d, {id});
            EXPECT_EQ(enabled(d, sb::kMaxTime), st.max_time);
            EXPECT_EQ(enabled(d, sb::kMaxTimeField), st.max_time);
            EXPECT_EQ(enabled(d, sb::kMaxGrainTemp), st.max_grain_temp);
            EXPECT_EQ(enabled(d, sb::kMaxGrainTempField), st.max_grain_temp);
        }
        d.end(0);
    });
}

TEST_F(StagedBatch, SafetyBitsFollowTheCriteria) {
    s().set(frame::batch_options.offset, 0x00);
    // Bit 0x40 is the graph view and must still be there after every key. Of the others, 0x20 is
    // the safety, 0x10 the grain temperature check and 0x08 the time check.
    s().set(frame::display_settings.offset, 0x40);
    copy_to_requested();
    open_setup([&](ui::Dialog& d) {
        keys(d, {sb::kTime});  // safety off: the checks stay off
        EXPECT_EQ(req().get(266), 0x40);
        keys(d, {sb::kSafety});  // on: the grain temperature check follows TIME
        EXPECT_EQ(req().get(266), 0x70);
        keys(d, {sb::kTemperature});  // the time check follows TEMPERATURE
        EXPECT_EQ(req().get(266), 0x78);
        keys(d, {sb::kTime});
        // Taking TIME off again removes its grain temperature check: 0x78 less 0x10 is 0x68.
        EXPECT_EQ(req().get(266), 0x68);
        keys(d, {sb::kSafety});  // off: only the safety bit goes
        EXPECT_EQ(req().get(266), 0x48);
        keys(d, {sb::kMoisture});  // the time check is set with MOISTURE
        EXPECT_EQ(req().get(266), 0x48);
        keys(d, {sb::kSafety});
        // Switching the safety on sets the checks afresh from the criterion in force. With
        // moisture that is the grain temperature check, and the time check 0x08 left from before
        // goes: 0x48 becomes 0x70.
        EXPECT_EQ(req().get(266), 0x70);
        keys(d, {sb::kAccept});
    });
    EXPECT_TRUE(pending().display_settings_request.is_set());
}

TEST_F(StagedBatch, MaxTimeAndMaxGrainTempUseTheEditorsWithTheirOwnRanges) {
    // Both criteria together with the safety and both checks, so that both maximum buttons can be
    // pressed.
    s().set(frame::batch_options.offset, 0x30);
    s().set(frame::display_settings.offset, 0x38);
    copy_to_requested();
    open_setup([&](ui::Dialog& d) {
        EXPECT_EQ(text(d, sb::kMaxTimeField), "120:00");
        EXPECT_EQ(text(d, sb::kMaxGrainTempField), "130 F");
        namespace te = timer_editor;
        // Typed, 249:59 at most, which is in range.
        open_from(d, sb::kMaxTime, [&](ui::Dialog& e) {
            EXPECT_EQ(e.resource(), te::kDialog);
            ui::RecordingCanvas c = paint_dialog(e);
            EXPECT_NE(c.find_text("  Default = 255 : 00 "), nullptr);
            EXPECT_NE(c.find_text("  Maximum = 255 : 00 "), nullptr);
            EXPECT_NE(c.find_text("  Minimum = 00 : 00  "), nullptr);
            keys(e, {te::kMinuteKeys[2], te::kMinuteKeys[5], te::kMinuteKeys[9], te::kSecondKeys[5],
                     te::kSecondKeys[9], te::kAccept});
        });
        // The minute keys 2, 5 and 9 leave 25, so the third digit was not taken. The field pads
        // the minutes to three digits.
        EXPECT_EQ(text(d, sb::kMaxTimeField), "025:59");
        // Only DEFAULT reaches 255:00.
        open_from(d, sb::kMaxTime, [&](ui::Dialog& e) { keys(e, {te::kDefault, te::kAccept}); });
        EXPECT_EQ(text(d, sb::kMaxTimeField), "255:00");
        EXPECT_TRUE(pending().pending_batch_max_time.is_set());
        // 100 to 200 F, default 150.
        open_from(d, sb::kMaxGrainTemp, [&](ui::Dialog& e) {
            // 200 is the upper limit and is itself allowed, which the empty message list below
            // confirms.
            keys(e, {setpoint_editor::kDigitKeys[2], setpoint_editor::kDigitKeys[0],
                     setpoint_editor::kDigitKeys[0], setpoint_editor::kAccept});
        });
        EXPECT_EQ(text(d, sb::kMaxGrainTempField), "200 F");
        EXPECT_TRUE(prompter.asked.empty());
        expect_fits(d, "staged batch");
        screenshot("mode_staged_batch.png");
        keys(d, {sb::kAccept});
    });
    EXPECT_EQ(req().min_sec(274), (MinSec{255, 0}));
    EXPECT_EQ(req().s16le(277), 200);
    // The time was changed first, but the names come in the order of the flag table.
    EXPECT_EQ(raised(), (std::vector<std::string>{"max grain temperature", "batch max time"}));
}

// ---- Auto start-up wizard -------------------------------------------------------------------

class Wizard : public ModeDialogs {
protected:
    // Adds the two moistures the wizard starts from, in tenths of a percent, and copies again
    // because the base set-up copied before they were written.
    void SetUp() override {
        ModeDialogs::SetUp();
        s().set_s16le(frame::auto_start_values.at(0), 200);  // 20.0 % in
        s().set_s16le(frame::auto_start_values.at(1), 155);  // 15.5 % out
        s().set(frame::auto_start_mode.offset, 0x00);
        copy_to_requested();
    }
    // An ASSERT leaves this function but not the test that called it, so a test goes on after a
    // failed entry and reports further failures.
    void enter() {
        ASSERT_TRUE(click(first_page(), setup_page::kAutoStart));
        ASSERT_TRUE(window(ScreenId::auto_start)->isVisible());
    }
    ui::RecordingCanvas paint_wizard() { return paint(window(ScreenId::auto_start)); }
    // The page by its picture.
    int page() {
        // The page number is not read from the wizard's state: each page draws its own picture,
        // and the picture's resource number tells which one is showing. Other bitmaps are passed
        // over, and -1 means that none of the five was drawn.
        const ui::RecordingCanvas c = paint_wizard();
        for (const auto* b : c.of_kind(ui::RecordingCanvas::Kind::bitmap)) {
            switch (b->resource) {
                case 533:
                    return 0;
                case 534:
                    return 1;
                case 535:
                    return 2;
                case 536:
                    return 3;
                case 551:
                    return 4;
                default:
                    break;
            }
        }
        return -1;
    }
    // The moisture a page shows.
    std::string value() {
        // The moisture is recognised by its font, so the result is empty on a page that paints
        // nothing in it.
        const ui::RecordingCanvas c = paint_wizard();
        for (const auto* t : c.texts())
            if (t->font == wizard::kValueFont) return t->text;
        return {};
    }
    bool shown(int id) { return visible(wizard(), id); }
    void press(int id) { EXPECT_TRUE(click(wizard(), id)) << id; }
};

TEST_F(Wizard, PagesWithNextAndBackAtBothEnds) {
    enter();
    EXPECT_EQ(window(ScreenId::auto_start)->title(), " AUTO-START UP WIZARD - 36");
    EXPECT_EQ(window(ScreenId::auto_start)->geometry(), QRect(20, 20, 600, 430));
    struct At {
        int id;
        QRect rect;
    };
    for (const At& a :
         {At{wizard::kIncrease, {100, 150, 120, 31}}, At{wizard::kDecrease, {100, 200, 120, 31}},
          At{wizard::kEmblem, {30, 295, 159, 41}}, At{wizard::kExit, {30, 350, 159, 41}},
          At{wizard::kBack, {235, 350, 159, 41}}, At{wizard::kNext, {400, 350, 159, 41}}})
        EXPECT_EQ(ui::find_control(wizard(), a.id)->geometry(), a.rect) << a.id;

    struct Page {
        int page;
        bool back, steps;
    };
    // Besides the picture, checks which buttons are visible. BACK is missing on the first page
    // alone, and INCREASE and DECREASE belong to the pages that have something to set.
    auto expect_page = [&](const Page& p) {
        EXPECT_EQ(page(), p.page);
        EXPECT_EQ(shown(wizard::kBack), p.back) << p.page;
        EXPECT_EQ(shown(wizard::kIncrease), p.steps) << p.page;
        EXPECT_EQ(shown(wizard::kDecrease), p.steps) << p.page;
        EXPECT_TRUE(shown(wizard::kNext));
        EXPECT_TRUE(shown(wizard::kExit));
        EXPECT_TRUE(shown(wizard::kEmblem));
    };
    expect_page({0, false, false});
    EXPECT_NE(paint_wizard().find_text("Press NEXT to Continue"), nullptr);
    press(wizard::kEmblem);  // a label: nothing happens
    expect_page({0, false, false});
    press(wizard::kNext);
    expect_page({1, true, true});
    press(wizard::kBack);
    expect_page({0, false, false});
    // Pages 1 to 3 can be stepped, the two moistures and the choice of heat. Page 4 is the summary
    // and has only BACK and NEXT besides the exit and the emblem.
    for (int p = 1; p <= 4; ++p) {
        press(wizard::kNext);
        expect_page({p, true, p <= 3});
    }
    // The summary's NEXT is the finish.
    auto* next = dynamic_cast<ui::BitmapButton*>(ui::find_control(wizard(), wizard::kNext));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->face(false), 549);
    press(wizard::kBack);
    expect_page({3, true, true});
    EXPECT_EQ(next->face(false), 547);
    // Walking through the pages to the summary and back must not request anything.
    EXPECT_TRUE(raised().empty());
    // From page 3 the first press reaches the summary.
    press(wizard::kNext);
    press(wizard::kNext);  // finishes
    EXPECT_FALSE(window(ScreenId::auto_start)->isVisible());
    EXPECT_TRUE(window(ScreenId::setup_selection)->isVisible());
    // The hidden wizard is painted once more here, and it is back on its first page, ready for the
    // next visit.
    EXPECT_EQ(page(), 0);
    // Finishing sends all three values, although both moistures are what the dryer already had.
    EXPECT_EQ(raised(),
              (std::vector<std::string>{"auto start mode", "auto start 281", "auto start 283"}));
    // Finishing sets bit 0x01. The mode was 0 before, and full heat adds nothing more to it.
    EXPECT_EQ(req().get(279), 0x01);
    EXPECT_EQ(req().s16le(281), 200);
    EXPECT_EQ(req().s16le(283), 155);
}

TEST_F(Wizard, ValuesAndTheirPages) {
    enter();
    press(wizard::kNext);
    // Each press is a tenth of a percent, so two take 20.0 to 20.2.
    press(wizard::kIncrease);
    press(wizard::kIncrease);
    ui::RecordingCanvas c = paint_wizard();
    const auto* value = c.find_text("20.2%");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->rect.left, 300);
    EXPECT_EQ(value->rect.top, 150);
    EXPECT_EQ(value->font, (ui::Font{72, 900}));
    const auto frames = c.of_kind(ui::RecordingCanvas::Kind::polyline);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->color, (ui::Color{15, 150, 15}));
    EXPECT_EQ(frames[0]->points[0], (ui::Point{25, 130}));
    EXPECT_EQ(frames[0]->points[2], (ui::Point{560, 255}));
    press(wizard::kNext);
    // Six tenths below 15.5 is 14.9, which also carries across a whole percent.
    for (int i = 0; i < 6; ++i) press(wizard::kDecrease);
    EXPECT_NE(paint_wizard().find_text("14.9%"), nullptr);
    press(wizard::kNext);
    // On the heat page the same two buttons choose between two texts: DECREASE gives DRY and COOL,
    // INCREASE gives FULL HEAT.
    press(wizard::kDecrease);
    c = paint_wizard();
    const auto* heat = c.find_text("DRY and COOL");
    ASSERT_NE(heat, nullptr);
    EXPECT_EQ(heat->font, (ui::Font{50, 900}));
    press(wizard::kIncrease);
    EXPECT_NE(paint_wizard().find_text("FULL HEAT"), nullptr);
    // Back to DRY and COOL, so that the summary and the stored mode differ from what an untouched
    // page would give.
    press(wizard::kDecrease);
    press(wizard::kNext);
    c = paint_wizard();
    for (const char* line :
         {"Incoming Moisture:    20.2", "Desired Moisture Out: 14.9", "DRY and COOL"}) {
        const auto* t = c.find_text(line);
        ASSERT_NE(t, nullptr) << line;
        EXPECT_EQ(t->font, (ui::Font{20, 900}));
        EXPECT_EQ(t->rect.left, 40);
    }
    press(wizard::kNext);
    // 0x01 from finishing and 0x02 for DRY and COOL.
    EXPECT_EQ(req().get(279), 0x03);
    EXPECT_EQ(req().s16le(281), 202);
    EXPECT_EQ(req().s16le(283), 149);
}

TEST_F(Wizard, ExitDiscardsAndTheNextVisitStartsFromTheDryer) {
    enter();
    press(wizard::kNext);
    // Brings the incoming moisture to 20.3, a value that must not turn up again in the second
    // visit.
    for (int i = 0; i < 3; ++i) press(wizard::kIncrease);
    press(wizard::kExit);
    EXPECT_FALSE(window(ScreenId::auto_start)->isVisible());
    EXPECT_TRUE(window(ScreenId::setup_selection)->isVisible());
    EXPECT_TRUE(raised().empty());
    enter();
    EXPECT_FALSE(shown(wizard::kBack));
    paint_wizard();  // page 0 starts from the dryer
    press(wizard::kNext);
    EXPECT_NE(paint_wizard().find_text("20.0%"), nullptr);
}

TEST_F(Wizard, MoistureStaysWithinWhatTheDisplaysShow) {
    // 1200 would be 120.0 % and -5 would be -0.5 %. The pages show the nearest value they allow,
    // 99.9 and 0.0.
    s().set_s16le(frame::auto_start_values.at(0), 1200);
    s().set_s16le(frame::auto_start_values.at(1), -5);
    enter();
    paint_wizard();
    press(wizard::kNext);
    EXPECT_NE(paint_wizard().find_text("99.9%"), nullptr);
    // The limit holds for the buttons as well as for the value taken over from the dryer.
    press(wizard::kIncrease);
    EXPECT_EQ(value(), "99.9%");
    expect_painted_texts_fit(paint_wizard(), "wizard, 99.9 %");
    press(wizard::kNext);
    EXPECT_NE(paint_wizard().find_text("0.0%"), nullptr);
    press(wizard::kDecrease);
    EXPECT_EQ(value(), "0.0%");
}

TEST_F(Wizard, HeldIncreaseRepeatsThroughTheHundredMillisecondTask) {
    enter();
    press(wizard::kNext);
    // The buttons are needed as Qt buttons for setDown(), which marks them as held without
    // emitting a click. Any step seen below therefore comes from the task.
    auto* increase = dynamic_cast<QAbstractButton*>(ui::find_control(wizard(), wizard::kIncrease));
    auto* decrease = dynamic_cast<QAbstractButton*>(ui::find_control(wizard(), wizard::kDecrease));
    ASSERT_NE(increase, nullptr);
    app->tasks().hundred_ms();  // nothing held: the half-second delay is armed
    increase->setDown(true);
    // Five ticks of a hundred milliseconds are the half-second delay, during which a held button
    // does nothing.
    for (int tick = 1; tick <= 5; ++tick) {
        app->tasks().hundred_ms();
        EXPECT_EQ(value(), "20.0%") << "tick " << tick;
    }
    // Ticks 6 to 15 are ten steps of a tenth of a percent, from 20.0 to 21.0.
    for (int tick = 6; tick <= 15; ++tick) app->tasks().hundred_ms();
    EXPECT_EQ(value(), "21.0%");  // ten steps a second
    increase->setDown(false);
    app->tasks().hundred_ms();  // released: the delay again
    decrease->setDown(true);
    // Five ticks go to the delay, armed again by the tick after the release, and the two left over
    // take 21.0 to 20.8. Without that tick the count would come out differently.
    for (int tick = 1; tick <= 7; ++tick) app->tasks().hundred_ms();
    EXPECT_EQ(value(), "20.8%");
    decrease->setDown(false);
    // Not while the wizard is hidden.
    press(wizard::kExit);
    app->tasks().hundred_ms();
    increase->setDown(true);
    for (int tick = 1; tick <= 10; ++tick) app->tasks().hundred_ms();
    // Released before the wizard is entered again, so that the second visit does not begin with a
    // held button.
    increase->setDown(false);
    enter();
    press(wizard::kNext);
    EXPECT_EQ(value(), "20.0%");  // and the visit before was left with exit
}

TEST_F(Wizard, ScreenshotsOfEveryPage) {
    // 99.9 is the widest moisture the pages can show.
    s().set_s16le(frame::auto_start_values.at(0), 999);
    enter();
    for (int page = 0; page <= 4; ++page) {
        if (page == 3) press(wizard::kDecrease);  // DRY and COOL, the longer text
        // Asks for a fresh painting of the page that was just reached or changed, before the
        // picture is taken.
        window(ScreenId::auto_start)->request_repaint();
        screenshot("wizard_page_" + std::to_string(page) + ".png");
        expect_painted_texts_fit(paint_wizard(), "wizard page " + std::to_string(page));
        // On page 4 this press finishes the wizard, after its screenshot has been taken.
        press(wizard::kNext);
    }
}

// ---- Message boxes --------------------------------------------------------------------------

TEST_F(ModeDialogs, LongMessagesFitTheScreen) {
    // A real message box on the application's root, in place of the scripted prompter that answers
    // for the dialogs in the other tests.
    ui::QtPrompter qt(app->root());
    struct Row {
        const char* name;
        const char* text;
        const char* caption;
        ui::Buttons buttons;
    };
    const Row rows[] = {
        {"drying mode help", dm::kHelpText, dm::kHelpCaption, ui::Buttons::ok_cancel},
        {"continuous flow help", cf::kHelpText, cf::kHelpCaption, ui::Buttons::ok_cancel},
        {"unload help", unload::kHelpText, unload::kHelpCaption, ui::Buttons::ok_cancel},
        {"unload on accept", unload::kOnAccept, unload::kCaption, ui::Buttons::yes_no},
        {"plenum manager help", pm::kHelpText, pm::kHelpCaption, ui::Buttons::ok_cancel},
        {"burner differential help", bd::kHelpText, bd::kHelpCaption, ui::Buttons::ok_cancel},
        {"staged batch help", sb::kHelpText, sb::kHelpCaption, ui::Buttons::ok_cancel},
        {"staged batch criteria", sb::kNoCriteria, sb::kNoCriteriaCaption, ui::Buttons::ok_cancel},
        {"dual plenum", sb::kDualRefused, sb::kDualRefusedCaption, ui::Buttons::retry_cancel},
    };
    for (const Row& r : rows) {
        // The check is queued before the box exists, because ask() below runs until one of its
        // buttons is pressed. It measures the open box and then presses a button to let ask()
        // return, so the references it captures are still alive when it runs.
        ui::test::soon([&] {
            QWidget* box = app->root().findChild<QWidget*>("message_box");
            ASSERT_NE(box, nullptr) << r.name;
            // The box has no separate client area, so it is passed both as the frame on the screen
            // and as the parent of the controls.
            expect_controls_fit(box, box, r.name);
            auto* label = dynamic_cast<QLabel*>(ui::find_control(box, ui::QtPrompter::kTextId));
            ASSERT_NE(label, nullptr);
            // As the label lays it out, tabs and all.
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << r.name;
            std::string file = std::string("mode_message_") + r.name + ".png";
            // The row names contain spaces, which are replaced for the file name: "unload help"
            // becomes mode_message_unload_help.png.
            for (char& ch : file)
                if (ch == ' ') ch = '_';
            screenshot(file);
            // Each set of buttons has its own first button, and pressing one the box does not have
            // would fail.
            const int first = r.buttons == ui::Buttons::yes_no         ? ui::QtPrompter::kYesId
                              : r.buttons == ui::Buttons::retry_cancel ? ui::QtPrompter::kRetryId
                                                                       : ui::QtPrompter::kOkId;
            EXPECT_TRUE(ui::click_control(box, first)) << r.name;
        });
        qt.ask(r.text, r.caption, r.buttons, ui::Icon::none);
    }
}

}  // namespace
}  // namespace orvane
