// Data logging in an in-process OrvaneDryer: the logs the one-second task writes, the status
// chart, the graph view and their dialogs, drawn on the offscreen surface.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <chrono>
#include <filesystem>
#include <thread>

#include "dryer/app/dryer_app.h"
#include "dryer/app/testing/app_harness.h"
#include "dryer/logging/day_log.h"
#include "dryer/logging/day_logger_setup.h"
#include "dryer/logging/graph_log.h"
#include "dryer/logging/graph_window.h"
#include "dryer/logging/status_chart.h"
#include "dryer/logging/testing/graph_data.h"
#include "dryer/logging/testing/log_folder.h"
#include "dryer/model/frame_layout.h"
#include "platform/ui/controls.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/testing/ui_test_support.h"

namespace orvane::logging {
namespace {

namespace fs = std::filesystem;
namespace cc = chart_control;
namespace gc = graph_control;
using namespace std::chrono_literals;
using Call = ui::RecordingCanvas::Call;
using ui::Answer;
using ui::Rect;

constexpr ui::Color kYellow{255, 255, 0};
constexpr ui::Color kMagenta{255, 0, 255};
constexpr ui::Color kGreen{0, 255, 0};
constexpr ui::Color kCyan{0, 255, 255};
constexpr ui::Color kRed{255, 0, 0};

// Every single-line text's ink lies within its rectangle.
void expect_texts_fit(const ui::RecordingCanvas& canvas, const std::string& where) {
    for (const Call* c : canvas.texts()) {
        const QFontMetrics m(ui::panel_font(c->font));
        const QString text = QString::fromUtf8(c->text.data(), static_cast<qsizetype>(c->text.size()));
        // Measured the way label_font() does it: ink can stick out past the advance, so the larger
        // of the two must fit.
        const int width = std::max(m.boundingRect(text).width(), m.horizontalAdvance(text));
        EXPECT_LE(width, c->rect.width) << where << ": " << ui::to_string(*c);
        EXPECT_LE(m.height(), c->rect.height) << where << ": " << ui::to_string(*c);
    }
}

// Matches the exact rectangle, so it also proves where a text was drawn. If several texts share
// it, the last one drawn wins; null means that none was drawn there.
const Call* text_at(const ui::RecordingCanvas& canvas, Rect r) {
    const Call* found = nullptr;
    for (const Call* c : canvas.texts())
        if (c->rect == r) found = c;
    return found;
}

// SetUp starts an app for each test, which then plays the dryer by writing status bytes and lets
// time pass by calling second(). Settings that the app takes over at its start have to be stored
// before start() is called.
class Logging : public ::testing::Test, protected orvane::test::AppHarness {
protected:
    void SetUp() override {
        // All six traces on, as an operator who switched them on left them.
        Registry(options.settings_file).store(kSettingsKey, kGraphTracesOnOff, 0x3F);
        start();
    }
    fs::path disk() const { return options.disk_root; }
    ByteArea& s() { return app->model().dryer_status; }
    void unloading(bool on) { s().set(frame::dryer_state_b.offset, on ? 0x01 : 0x00); }
    void logging_on(bool on) { s().set(frame::data_log_settings.offset, on ? 0x01 : 0x00); }
    ui::ScreenWindow* window(ScreenId id) { return app->screens().window(id); }
    // Moves the clock and runs the task by hand, so a test covers minutes without waiting and
    // knows exactly how many task runs have passed.
    void second() {
        clock.advance(1s);
        app->tasks().one_second();
    }
    // Calls the window's own paint handler, so besides recording the drawing it updates what the
    // handler keeps, such as the graph's max_scroll_.
    ui::RecordingCanvas paint(ScreenId id) {
        ui::RecordingCanvas canvas(window(id)->client_size());
        window(id)->on_paint(canvas);
        return canvas;
    }
    QScrollBar* chart_bar() {
        return ui::find_control_as<QScrollBar>(window(ScreenId::average_values)->client(),
                                               cc::scroll_bar);
    }
    QScrollBar* graph_bar() {
        return ui::find_control_as<QScrollBar>(window(ScreenId::graph)->client(), gc::scroll_bar);
    }
    // Day records numbered by their minute: record i was taken at 10:i (i < 60) on 5/21.
    void day_file(unsigned records, unsigned first = 0) {
        // A start other than 0 lets a second file carry on where the first stopped: record 144
        // gets the hour 10 + 144 / 60 = 12 and the minute 144 % 60 = 24.
        std::vector<std::uint8_t> bytes;
        for (unsigned i = first; i < first + records; ++i) {
            SampleRecord r{};
            r[1] = 100;               // 100 F grain
            r[5] = static_cast<std::uint8_t>(i);  // incoming moisture 0.i %
            r[13] = static_cast<std::uint8_t>(10 + i / 60);
            r[14] = static_cast<std::uint8_t>(i % 60);
            r[16] = 5;
            r[17] = 21;
            bytes.insert(bytes.end(), r.begin(), r.end());
        }
        test::write_bytes(disk() / "ShortTermDataLog" / stamped_name(kDayPrefix, clock.now()), bytes);
        // The file name holds the clock's time, so without this step the next call would write to
        // the same name.
        clock.advance(1min);
    }
    // Row i spans y from 40 + 16 * i to 55 + 16 * i, so the eighth starts at 152. Rows not drawn
    // are skipped, which makes the size of the result the number of rows shown.
    std::vector<std::string> row_times(const ui::RecordingCanvas& canvas) {
        std::vector<std::string> out;
        for (int i = 0; i < 8; ++i) {
            const Call* c = text_at(canvas, Rect::from_corners(0, 40 + 16 * i, 100, 55 + 16 * i));
            if (c) out.push_back(c->text);
        }
        return out;
    }
    QImage screenshot(const std::string& name) {
        QApplication::processEvents();
        const QImage image =
            ui::test::grab_image(app->root()).convertToFormat(QImage::Format_RGB32);
        const fs::path file = fs::path(ORVANE_SCREENSHOT_DIR) / name;
        fs::create_directories(file.parent_path());
        EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
        return image;
    }
    // An absent setting gives an empty optional, which equals no number, so comparing with the
    // expected value also proves that something was stored.
    std::optional<std::uint8_t> setting(std::string_view name) {
        return app->registry().load(kSettingsKey, name);
    }
    // GRAPH VIEW as the board confirms it.
    void show_graph() {
        s().set(frame::display_settings.offset, 0x40);
        app->shell().view_arrangement();
        // A failed ASSERT here ends only this helper; the calling test goes on.
        ASSERT_TRUE(window(ScreenId::draw_graph)->isVisible());
    }
};

// Counts task runs to pin down when each log is written. The long-term log steps on runs 1 and 13,
// the day log on the first unloading run and the graph log on the eleventh. The sizes are single
// records: 18 bytes for a day or graph sample, 16 for a long-term one.
TEST_F(Logging, TheOneSecondTaskWritesTheLogsWhileUnloading) {
    logging_on(true);
    second();  // the first long-term step, before the task has seen the dryer unload
    EXPECT_EQ(fs::file_size(disk() / "DataLog" / "LongTermDataLog.dat"), 0u);
    EXPECT_FALSE(fs::exists(disk() / "ShortTermDataLog"));

    unloading(true);
    // Gives 0 both for no file and for an empty one, so it also works before the graph file
    // exists.
    const auto size_of = [this](const char* folder) {
        const auto names = test::names_in(disk() / folder);
        return names.empty() ? 0 : fs::file_size(disk() / folder / names.front());
    };
    second();  // the first unloading second: a day sample
    EXPECT_EQ(size_of("ShortTermDataLog"), 18u);
    for (int i = 0; i < 9; ++i) second();
    EXPECT_EQ(size_of("GraphDataLog"), 0u);
    second();  // the 11th: a graph sample
    EXPECT_EQ(size_of("GraphDataLog"), 18u);
    second();  // the 13th second since start: the second long-term step
    EXPECT_EQ(fs::file_size(disk() / "DataLog" / "LongTermDataLog.dat"), 16u);
    EXPECT_EQ(size_of("ShortTermDataLog"), 18u);  // next after the sample time

    unloading(false);
    // These are runs 14 to 37 and include the long-term steps at 25 and 37, yet neither file may
    // grow once unloading has stopped.
    for (int i = 0; i < 24; ++i) second();
    EXPECT_EQ(size_of("GraphDataLog"), 18u);
    EXPECT_EQ(fs::file_size(disk() / "DataLog" / "LongTermDataLog.dat"), 16u);
}

// With 20 records and eight rows the newest view starts at record 12, and a page back starts it at
// 4. That view must hold still when a sample arrives, while a view at the end must move with it.
TEST_F(Logging, TheChartScrollsAndFollowsTheNewestRows) {
    day_file(20);
    ui::RecordingCanvas c = paint(ScreenId::average_values);
    ASSERT_NE(chart_bar(), nullptr);
    EXPECT_TRUE(chart_bar()->isVisibleTo(window(ScreenId::average_values)));
    EXPECT_EQ(row_times(c), (std::vector<std::string>{"10:12AM 5/21", "10:13AM 5/21", "10:14AM 5/21",
                                                      "10:15AM 5/21", "10:16AM 5/21", "10:17AM 5/21",
                                                      "10:18AM 5/21", "10:19AM 5/21"}));

    chart_bar()->triggerAction(QAbstractSlider::SliderPageStepSub);  // up by 8
    c = paint(ScreenId::average_values);
    EXPECT_EQ(row_times(c).front(), "10:04AM 5/21");
    // A new sample does not move a view scrolled back.
    app->tasks().state().day_logger_countdown = 0;
    unloading(true);
    second();
    c = paint(ScreenId::average_values);
    EXPECT_EQ(row_times(c).front(), "10:04AM 5/21");
    EXPECT_EQ(row_times(c).back(), "10:11AM 5/21");

    // Back at the end, the view follows the newest rows again.
    chart_bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // There are now 21 records, so the last possible start is 13. The first page goes from 4 to
    // 12, and this one is stopped at 13, one row on.
    chart_bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    c = paint(ScreenId::average_values);
    EXPECT_EQ(row_times(c).front(), "10:13AM 5/21");
    EXPECT_EQ(row_times(c).back().substr(0, 7), " 2:04PM");  // the sample just taken
    // A countdown of 0 makes the next run take a sample without waiting for the sample time.
    app->tasks().state().day_logger_countdown = 0;
    second();
    c = paint(ScreenId::average_values);
    EXPECT_EQ(row_times(c).front(), "10:14AM 5/21");
}

// Five records fit into the eight rows, so there is nothing to scroll and the bar stays hidden.
TEST_F(Logging, FiveRecordsFiveRowsAndNoScrollBar) {
    day_file(5);
    const ui::RecordingCanvas c = paint(ScreenId::average_values);
    EXPECT_FALSE(chart_bar()->isVisibleTo(window(ScreenId::average_values)));
    EXPECT_EQ(row_times(c), (std::vector<std::string>{"10:00AM 5/21", "10:01AM 5/21", "10:02AM 5/21",
                                                      "10:03AM 5/21", "10:04AM 5/21"}));
}

TEST_F(Logging, ChartAskedEverySecondShowsTheDayLoggersNewRow) {
    // Between paints the chart reads its files only after the day logger writes; the new row
    // must still be found by the once-a-second repaint request.
    day_file(3);
    logging_on(true);
    unloading(true);
    second();  // a day sample: four rows
    ui::ScreenWindow* w = window(ScreenId::average_values);
    ASSERT_TRUE(w->isVisible());
    ui::RecordingCanvas c = paint(ScreenId::average_values);
    ASSERT_EQ(row_times(c).size(), 4u);

    second();  // no sample: the rows stand
    const Rect fifth_row = Rect::from_corners(0, 40 + 16 * 4, 350, 55 + 16 * 4);
    // Edges that merely meet do not count as overlap, so a change ending at y = 104, where the
    // fifth row starts, is not taken for it.
    const auto touches_fifth_row = [&] {
        for (const Rect& r : w->changed_areas())
            if (r.left < fifth_row.right() && fifth_row.left < r.right() &&
                r.top < fifth_row.bottom() && fifth_row.top < r.bottom())
                return true;
        return false;
    };
    // Without this check the later one would prove little, as a chart that repainted itself whole
    // every second would pass it too.
    EXPECT_FALSE(touches_fifth_row());

    app->tasks().state().day_logger_countdown = 0;
    second();  // a day sample: a fifth row
    EXPECT_TRUE(touches_fifth_row());
    c = paint(ScreenId::average_values);
    EXPECT_EQ(row_times(c).size(), 5u);
}

TEST_F(Logging, ChartRowsInTheirColumns) {
    // 12:59 PM on 12/31: -5 F grain, 6553.5 % in, 0.0 % out, 85 F out, 255 % output.
    const std::vector<std::uint8_t> r = {0xFF, 0xFB, 0x02, 0x9B, 0xFF, 0xFF, 0x03, 0x52, 0x00,
                                         0x00, 0x00, 0xFF, 0,    12,   59,   3,    12,   31};
    test::write_bytes(disk() / "ShortTermDataLog" / stamped_name(kDayPrefix, clock.now()), r);
    unloading(true);
    second();  // the chart reads the unloading flag the task keeps
    // The run above took a day sample of its own. Emptying the folder and writing the record again
    // leaves that record as the only row.
    std::filesystem::remove_all(disk() / "ShortTermDataLog");
    test::write_bytes(disk() / "ShortTermDataLog" / stamped_name(kDayPrefix, clock.now()), r);

    ui::RecordingCanvas c = paint(ScreenId::average_values);
    struct Cell {
        int left, right;
        const char* text;
        ui::Color color;
    };
    // Values are stored high byte first: 0xFFFB is -5, 0xFFFF is 65535 tenths or 6553.5 %, and
    // 0x0352 is 850 tenths or 85 F. Grain temperature and output are whole numbers, so 0x00FF is
    // 255 %.
    const Cell cells[] = {{0, 100, "12:59PM 12/31", kGreen},   {100, 150, "-5\u00B0F", kYellow},
                          {150, 200, "6553.5%", kMagenta},     {200, 250, "0.0%", kGreen},
                          {250, 300, "85\u00B0F", kCyan},      {300, 350, "255 %", kRed}};
    for (const Cell& cell : cells) {
        const Call* call = text_at(c, Rect::from_corners(cell.left, 40, cell.right, 55));
        ASSERT_NE(call, nullptr) << cell.text;
        EXPECT_EQ(call->text, cell.text);
        EXPECT_EQ(call->color, cell.color) << cell.text;
    }
    expect_texts_fit(c, "status chart");
    const Call* on = text_at(c, Rect::from_corners(363, 0, 391, 15));
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->text, "ON");
    EXPECT_EQ(on->color, (ui::Color{0, 56, 255}));
    ASSERT_NE(text_at(c, Rect::from_corners(363, 15, 391, 30)), nullptr);
    EXPECT_EQ(text_at(c, Rect::from_corners(363, 15, 391, 30))->text, "0%");

    // The conversion drops the fraction: -5 F is about -20.6 C and shows as -20, and 85 F is about
    // 29.4 C and shows as 29.
    app->model().display_celsius.set();
    unloading(false);
    second();
    c = paint(ScreenId::average_values);
    EXPECT_EQ(text_at(c, Rect::from_corners(100, 40, 150, 55))->text, "-20\u00B0C");
    EXPECT_EQ(text_at(c, Rect::from_corners(250, 40, 300, 55))->text, "29\u00B0C");
    EXPECT_EQ(text_at(c, Rect::from_corners(363, 0, 391, 15))->text, "OFF");
    EXPECT_EQ(text_at(c, Rect::from_corners(363, 0, 391, 15))->color, (ui::Color{150, 0, 0}));
}

// resize_file() needs an existing file, hence the empty one first. Stretching it to the limit
// saves writing the records, and FULL then takes the place of the percentage.
TEST_F(Logging, TheChartSaysFullWhenTheLongTermLogIs) {
    fs::create_directories(disk() / "DataLog");
    std::ofstream(disk() / "DataLog" / "LongTermDataLog.dat").close();
    fs::resize_file(disk() / "DataLog" / "LongTermDataLog.dat", kLongTermLimit);
    unloading(true);
    second();
    const ui::RecordingCanvas c = paint(ScreenId::average_values);
    EXPECT_EQ(text_at(c, Rect::from_corners(363, 15, 391, 30))->text, "FULL");
}

// The checks inside the dialog are queued before the click, because the click returns after the
// dialog has ended. Choosing a time just moves the mark; accept stores it, changes the button text
// and clears the countdown.
TEST_F(Logging, SampleTimeDialog) {
    QWidget* chart = window(ScreenId::average_values)->client();
    EXPECT_EQ(ui::control_text(chart, cc::sample_time), "SAMPLE TIME 10 Min");
    bool seen = false;
    ui::test::soon([&] {
        ui::Dialog* d = ui::Dialog::top();
        ASSERT_NE(d, nullptr);
        seen = d->resource() == cc::sample_time_dialog;
        EXPECT_TRUE(ui::is_checked(d->client(), 1226));  // 10 MINUTE
        // Centred over the chart, 20 pixels higher.
        EXPECT_EQ(d->x(), 240 + (400 - d->width()) / 2);
        EXPECT_EQ(d->y(), std::max(0, 40 + (205 - d->height()) / 2 - 20));
        screenshot("sample_time_dialog.png");
        ui::click_control(d->client(), 1223);  // 1 MINUTE
        EXPECT_TRUE(ui::is_checked(d->client(), 1222));
        EXPECT_FALSE(ui::is_checked(d->client(), 1226));
        ui::click_control(d->client(), cc::accept);
    });
    // Far from due, so that the 0 checked below can come only from accepting the dialog. The next
    // run then samples without finishing the old wait.
    app->tasks().state().day_logger_countdown = 300;
    ASSERT_TRUE(ui::click_control(chart, cc::sample_time));
    EXPECT_TRUE(seen);
    EXPECT_EQ(setting(kTempDataLogSampleTime), 1);
    EXPECT_EQ(app->tasks().state().day_logger_interval_minutes, 1u);
    EXPECT_EQ(app->tasks().state().day_logger_countdown, 0u);
    EXPECT_EQ(ui::control_text(chart, cc::sample_time), "SAMPLE TIME 1 Min");

    // Opened again it shows 1 MINUTE and keeps the value.
    ui::test::soon([&] {
        ui::Dialog* d = ui::Dialog::top();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(ui::is_checked(d->client(), 1222));
        for (int other : {1224, 1226, 1228}) EXPECT_FALSE(ui::is_checked(d->client(), other));
        ui::click_control(d->client(), cc::accept);
    });
    ASSERT_TRUE(ui::click_control(chart, cc::sample_time));
    EXPECT_EQ(app->tasks().state().day_logger_interval_minutes, 1u);
}

// Seven minutes is not among the choices, so the dialog falls back to five when it opens. It is
// ended with 0 and not with accept, which shows that opening alone changes and stores the value.
TEST_F(Logging, AnOddSampleTimeBecomesFive) {
    app->tasks().state().day_logger_interval_minutes = 7;
    ui::test::soon([&] {
        ui::Dialog* d = ui::Dialog::top();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(ui::is_checked(d->client(), 1224));
        d->end(0);
    });
    app->screens().run_dialog(cc::sample_time_dialog, ScreenId::average_values);
    EXPECT_EQ(app->tasks().state().day_logger_interval_minutes, 5u);
    EXPECT_EQ(setting(kTempDataLogSampleTime), 5);
}

// No is tried before yes, since after a yes there would be no files left to show that no keeps
// them. The two calls make two files, the second carrying on at record 144.
TEST_F(Logging, ClearTableAsksThenDeletesTheDayFiles) {
    day_file(144);
    day_file(3, 144);
    for (Answer answer : {Answer::no, Answer::yes}) {
        prompter.script = {answer};
        ui::test::soon([&] {
            ui::Dialog* d = ui::Dialog::top();
            ASSERT_NE(d, nullptr);
            ui::click_control(d->client(), cc::clear_table);
        });
        app->screens().run_dialog(cc::sample_time_dialog, ScreenId::average_values);
        EXPECT_EQ(ui::Dialog::top(), nullptr);  // closed either way
        EXPECT_EQ(prompter.asked.back().text, "Are you sure you want to clear table?");
        EXPECT_EQ(prompter.asked.back().caption, "DELETE SHORT TERM DATA-LOG FILES!");
        EXPECT_EQ(prompter.asked.back().icon, ui::Icon::exclamation);
        EXPECT_EQ(test::names_in(disk() / "ShortTermDataLog").size(), answer == Answer::yes ? 0u : 2u);
    }
}

// Each trace has one bit, lowest first: 0x3F without bit 0 is 0x3E, and without bit 5 as well it
// is 0x1E. The first line left must then be that of trace 1, recognised by its colour.
TEST_F(Logging, GraphTogglesAreSavedAndDrawn) {
    show_graph();
    QWidget* graph = window(ScreenId::graph)->client();
    ui::RecordingCanvas c = paint(ScreenId::draw_graph);
    EXPECT_EQ(c.of_kind(ui::RecordingCanvas::Kind::polyline).size(), 6u);
    ASSERT_TRUE(ui::click_control(graph, gc::moisture_in));
    EXPECT_EQ(setting(kGraphTracesOnOff), 0x3E);
    ASSERT_TRUE(ui::click_control(graph, gc::moisture_in + 5));  // metering roll output
    EXPECT_EQ(setting(kGraphTracesOnOff), 0x1E);
    c = paint(ScreenId::draw_graph);
    const auto lines = c.of_kind(ui::RecordingCanvas::Kind::polyline);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.front()->color, (ui::Color{255, 128, 64}));
    // No labels in the switched-off traces' columns.
    EXPECT_EQ(text_at(c, Rect::from_corners(6, 170, 39, 190)), nullptr);
    EXPECT_EQ(text_at(c, Rect::from_corners(340, 170, 365, 190)), nullptr);
    // This column belongs to a trace still on, so the two empty columns above are not just the
    // result of a plot without labels.
    ASSERT_NE(text_at(c, Rect::from_corners(35, 170, 65, 190)), nullptr);
}

// The scale is the position among the choices: four hours is the third, so its mark is 1049 + 2 =
// 1051 and the stored value is 2.
TEST_F(Logging, GraphSetupSavesTheScale) {
    show_graph();
    bool seen = false;
    ui::test::soon([&] {
        ui::Dialog* d = ui::Dialog::top();
        ASSERT_NE(d, nullptr);
        seen = d->resource() == gc::setup_dialog;
        EXPECT_TRUE(ui::is_checked(d->client(), 1049));
        EXPECT_GE(d->x(), 0);
        screenshot("graph_setup_dialog.png");
        ui::click_control(d->client(), gc::four_hours);
        EXPECT_TRUE(ui::is_checked(d->client(), 1051));
        EXPECT_FALSE(ui::is_checked(d->client(), 1049));
        ui::click_control(d->client(), gc::accept);
    });
    ASSERT_TRUE(ui::click_control(window(ScreenId::graph)->client(), gc::setup));
    EXPECT_TRUE(seen);
    EXPECT_EQ(setting(kGraphHorizontalScale), 2);

    ui::test::soon([&] {
        ui::Dialog* d = ui::Dialog::top();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(ui::is_checked(d->client(), 1051));
        d->end(0);
    });
    ASSERT_TRUE(ui::click_control(window(ScreenId::graph)->client(), gc::setup));
}

TEST_F(Logging, TheGraphScrollsByWholeHours) {
    // Five hours stored, the 2-hour scale: three hours to look back.
    const LocalTime nine{2009, 5, 21, 4, 9, 0, 0, 0};
    test::write_bytes(disk() / "GraphDataLog" / stamped_name(kGraphPrefix, nine),
                      test::drifting_samples(5 * 360, nine));
    // The app takes the scale over when it starts, so the value is stored first and the app then
    // started again.
    Registry(options.settings_file).store(kSettingsKey, kGraphHorizontalScale, 1);
    start();
    paint(ScreenId::draw_graph);
    ASSERT_NE(graph_bar(), nullptr);
    EXPECT_EQ(graph_bar()->maximum(), 5);
    EXPECT_EQ(graph_bar()->value(), 5);
    EXPECT_EQ(text_at(paint(ScreenId::draw_graph), Rect::from_corners(55, 195, 120, 215))->text, "[-0 HR]");
    // Five steps back are two more than the data allow, so the last two must leave the offset at 3
    // and the bar at 5 - 3 = 2.
    for (int i = 0; i < 5; ++i) {
        graph_bar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        paint(ScreenId::draw_graph);
    }
    ui::RecordingCanvas c = paint(ScreenId::draw_graph);
    EXPECT_EQ(text_at(c, Rect::from_corners(55, 195, 120, 215))->text, "[-3 HR]");
    EXPECT_EQ(graph_bar()->value(), 2);
    // The span now ends three hours before the newest sample: at 11:00 AM.
    EXPECT_EQ(text_at(c, Rect::from_corners(300, 195, 367, 215))->text, "10:59AM");
    // At 360 samples an hour the two-hour span holds 720, ten seconds apart. The first is taken at
    // 9:00:00 and the last at 10:59:50, which is why the right-hand time is not yet 11:00.
    EXPECT_EQ(text_at(c, Rect::from_corners(3, 195, 100, 215))->text, "9:00AM");
    EXPECT_EQ(text_at(c, Rect::from_corners(135, 195, 235, 215))->text, "10:00AM 5/21");
    graph_bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(text_at(paint(ScreenId::draw_graph), Rect::from_corners(55, 195, 120, 215))->text,
              "[-2 HR]");
}

TEST_F(Logging, GraphLabelsAndTimesFit) {
    // The widest a drying dryer shows: 40 % moisture, 250 F, a 100 % output, the widest times.
    std::vector<std::uint8_t> bytes;
    for (unsigned i = 0; i < 360; ++i) {
        // In record order: grain temperature in whole degrees, then temperature and moisture in,
        // temperature and moisture out, these four in tenths, and last the output. The first and
        // last alternate, which gives their axes a spread of values.
        const std::uint16_t values[] = {static_cast<std::uint16_t>(i % 2 ? 250 : 180),
                                        2500, 400, 2500, 400, static_cast<std::uint16_t>(i % 2 ? 100 : 20)};
        for (std::uint16_t x : values) {
            bytes.push_back(static_cast<std::uint8_t>(x >> 8));
            bytes.push_back(static_cast<std::uint8_t>(x));
        }
        // Bytes 13 and 14 of a record are the hour and minute, 16 and 17 the month and day. With
        // the twelve value bytes this makes up the 18 bytes of a record.
        const std::uint8_t tail[] = {0, 12, 59, 0, 12, 31};
        bytes.insert(bytes.end(), std::begin(tail), std::end(tail));
    }
    test::write_bytes(disk() / "GraphDataLog" / stamped_name(kGraphPrefix, clock.now()), bytes);
    const ui::RecordingCanvas c = paint(ScreenId::draw_graph);
    EXPECT_EQ(text_at(c, Rect::from_corners(135, 195, 235, 215))->text, "12:59PM 12/31");
    // Four characters have to fit into a column 25 pixels wide, the case for which label_font()
    // goes below its normal size.
    EXPECT_EQ(text_at(c, Rect::from_corners(340, 5, 365, 20))->text, "100%");
    expect_texts_fit(c, "graph");
}

// The file is given the length of 232,653 records of 16 bytes, and the first logging run then asks
// its question. Answering yes opens the setup dialog, which the queued lambda counts and closes so
// that second() can return.
TEST_F(Logging, TheCloseToFullQuestionOpensTheSetupOnce) {
    fs::create_directories(disk() / "DataLog");
    std::ofstream(disk() / "DataLog" / "LongTermDataLog.dat").close();
    fs::resize_file(disk() / "DataLog" / "LongTermDataLog.dat", 3'722'448);
    logging_on(true);
    prompter.script = {Answer::yes};
    int opened = 0;
    ui::test::soon([&] {
        ui::Dialog* d = ui::Dialog::top();
        if (d && d->resource() == setup_control::dialog) ++opened;
        if (d) d->end(0);
    });
    second();
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, std::string(kCloseToFullText));
    EXPECT_EQ(prompter.asked[0].caption, "DATA LOG FILE SIZE WARNING");
    EXPECT_EQ(prompter.asked[0].buttons, ui::Buttons::yes_no);
    EXPECT_EQ(prompter.asked[0].icon, ui::Icon::exclamation);
    EXPECT_EQ(opened, 1);
    // With a long-term step on every twelfth run, these 25 runs bring two more steps, and neither
    // may ask again.
    for (int i = 0; i < 25; ++i) second();
    EXPECT_EQ(prompter.asked.size(), 1u);
}

TEST_F(Logging, Screenshots) {
    // Two full graph files of a drying day, the status chart with rows, and the setup dialog.
    const LocalTime yesterday{2009, 5, 19, 2, 14, 3, 22, 0};
    const LocalTime today{2009, 5, 20, 3, 14, 3, 22, 0};
    test::write_bytes(disk() / "GraphDataLog" / stamped_name(kGraphPrefix, yesterday),
                      test::drifting_samples(8'640, yesterday));
    // newer() compares creation times, which the file system takes from the real clock and not
    // from the test's, and equal times are not newer. The pause keeps the two files apart.
    std::this_thread::sleep_for(5ms);
    test::write_bytes(disk() / "GraphDataLog" / stamped_name(kGraphPrefix, today),
                      test::drifting_samples(8'640, today, 8'640 / 700.0));
    test::write_bytes(disk() / "ShortTermDataLog" / stamped_name(kDayPrefix, today),
                      test::drifting_samples(30, today));
    fs::create_directories(disk() / "DataLog");
    std::ofstream(disk() / "DataLog" / "LongTermDataLog.dat").close();
    fs::resize_file(disk() / "DataLog" / "LongTermDataLog.dat", 1'310'720);
    unloading(true);
    logging_on(true);
    second();

    window(ScreenId::average_values)->request_repaint();
    QImage image = screenshot("status_chart.png");
    // A grey grid line of the chart, and the scroll bar beside the rows.
    const QPoint grid = window(ScreenId::average_values)->client()->mapTo(&app->root(), QPoint(150, 100));
    EXPECT_EQ(image.pixelColor(grid), QColor(150, 150, 150));
    EXPECT_TRUE(chart_bar()->isVisible());

    show_graph();
    image = screenshot("graph_view.png");
    // The baseline of the plot in its green.
    const QPoint base = window(ScreenId::draw_graph)->client()->mapTo(&app->root(), QPoint(200, 185));
    // The baseline is drawn before the traces, so this has to be a point that no trace crosses.
    EXPECT_EQ(image.pixelColor(base), QColor(0, 200, 0));
    // 8,640 samples at 360 an hour are 24 hours a file, and the bar's range comes out as 24 with
    // two such files stored.
    EXPECT_EQ(graph_bar()->maximum(), 24);

    ui::test::soon([&] {
        ui::Dialog* d = ui::Dialog::top();
        ASSERT_NE(d, nullptr);
        screenshot("day_logger_setup.png");
        EXPECT_EQ(ui::control_text(d->client(), setup_control::used_space), "25 %");
        d->end(0);
    });
    EXPECT_TRUE(run_day_logger_setup(app->screens(), ScreenId::extended_setup_selection));
}

}  // namespace
}  // namespace orvane::logging
