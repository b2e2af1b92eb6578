/*
 * Draws a scrollable plot of six logged dryer traces and runs the buttons, scroll bar and scale
 * dialog around it. attach() creates the controls and ties a repaint of the drawing window to
 * paint(), which loads a view for the current scale and scroll offset and hands it to
 * paint_graph(). Input goes the other way: command(), scroll() and the dialog change the traces,
 * offset or scale and then ask the host for a repaint. Each paint brings back max_scroll_ and
 * stored_hours_, which bound the next scroll step and the bar.
 */
#include "dryer/logging/graph_window.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <cstdio>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/qt_canvas.h"

namespace orvane::logging {
namespace {

namespace gc = graph_control;
using ui::Color;
using ui::Point;
using ui::Rect;

// One row per trace, in the order of the Trace values. The row number also indexes view.axes,
// view.y and the toggle states and gives the button id, so rows cannot be reordered on their own.
struct TraceLook {
    Color trace;
    Color label;
    int label_left;
    int label_right;
    bool right_aligned;
    const char* button_text;
    Point button;
    int bitmap_on;
    int bitmap_off;
};
// clang-format off
constexpr std::array<TraceLook, kTraceCount> kLooks{{
    {{0, 255, 0},    {0, 200, 0},    6,   39,  false, "GRAPH_MOIST_IN_BUTTON",         {8, 260},   229, 230},
    {{255, 128, 64}, {200, 105, 50}, 35,  65,  false, "GRAPH_TEMP_IN_BUTTON",          {8, 300},   231, 232},
    {{0, 255, 255},  {0, 200, 200},  60,  90,  false, "GRAPH_MOIST_OUT_BUTTON",        {138, 260}, 233, 234},
    {{255, 0, 255},  {200, 0, 200},  280, 310, true,  "GRAPH_TEMP_OUT_BUTTON",         {138, 300}, 235, 236},
    {{255, 255, 0},  {200, 200, 0},  310, 337, true,  "GRAPH_DRYER_GRAIN_TEMP_BUTTON", {270, 260}, 237, 238},
    {{255, 0, 0},    {150, 0, 0},    340, 365, true,  "GRAPH_MR_SPEED_BUTTON",         {270, 300}, 239, 240},
}};
// clang-format on

// Where the five value labels go, bottom tick first.
constexpr std::array<std::pair<int, int>, 5> kLabelRows{{{170, 190}, {142, 162}, {95, 115},
                                                         {47, 67},   {5, 20}}};
constexpr ui::Font kLabelFont{12, 400};
constexpr ui::Font kTimeFont{14, 600};
constexpr Color kGridGreen{0, 255, 0};
constexpr Color kBaseline{0, 200, 0};
constexpr Color kFrameGrey{100, 100, 100};
constexpr Color kOffsetGreen{0, 80, 0};
constexpr unsigned kSingle = ui::align_single_line;

// Moisture ticks are in tenths of a percent and split by integer division, so 405 gives 40.5% and
// 5 gives 0.5%. The other traces are printed as whole numbers.
std::string tick_text(Trace t, unsigned v) {
    char buf[32];
    switch (t) {
        case Trace::moisture_in:
        case Trace::moisture_out:
            std::snprintf(buf, sizeof buf, "%u.%u%%", v / 10, v % 10);
            break;
        case Trace::meter_roll_output:
            std::snprintf(buf, sizeof buf, "%u%%", v);
            break;
        default:
            std::snprintf(buf, sizeof buf, "%uF", v);
            break;
    }
    return buf;
}

// The label font, a pixel smaller at a time while a wide tick ("100%" in the metering roll's
// narrow column) would run out of its column.
ui::Font label_font(const std::string& text, int width) {
    ui::Font f = kLabelFont;
    const QString q = QString::fromStdString(text);
    // Heights 12, 11 and 10 are measured; 9 is the floor and is returned unmeasured, even if the
    // text is still too wide. Either the ink box or the advance can be the larger, so both must
    // fit.
    for (; f.height > 9; --f.height) {
        const QFontMetrics m(ui::panel_font(f));
        if (std::max(m.boundingRect(q).width(), m.horizontalAdvance(q)) <= width) break;
    }
    return f;
}

QScrollBar* scroll_bar_of(const ui::ScreenWindow* graph) {
    return graph ? ui::find_control_as<QScrollBar>(graph->client(), gc::scroll_bar) : nullptr;
}

}  // namespace

void paint_graph(ui::Canvas& c, const GraphView& view, const std::array<bool, 6>& traces,
                 unsigned scroll_offset) {
    const ui::Size size = c.size();
    c.fill_rect({0, 0, size.width, size.height}, ui::colors::black);
    // The dotted lines share their heights with the top edges of the middle three rows of
    // kLabelRows, so the two must move together.
    for (int y : {47, 95, 142})
        for (int x = 1; x <= 376; x += 3) c.pixel({x, y}, kGridGreen);
    c.line({0, 185}, {380, 185}, 1, kBaseline);

    for (unsigned t = 0; t < kTraceCount; ++t) {
        if (!traces[t]) continue;
        const TraceLook& look = kLooks[t];
        const unsigned align = kSingle | (look.right_aligned ? ui::align_right : ui::align_left);
        for (unsigned i = 0; i < 5; ++i) {
            const Rect r = Rect::from_corners(look.label_left, kLabelRows[i].first, look.label_right,
                                              kLabelRows[i].second);
            const std::string label = tick_text(static_cast<Trace>(t), view.axes[t].tick(i));
            c.text(label, r, label_font(label, r.width), look.label, align);
        }
    }
    std::array<Point, kGraphPoints> points;
    for (unsigned t = 0; t < kTraceCount; ++t) {
        if (!traces[t]) continue;
        for (unsigned i = 0; i < kGraphPoints; ++i)
            points[i] = {static_cast<int>(i) + 5, view.y[t][i]};
        c.polyline(points, 1, kLooks[t].trace);
    }

    // The frame goes on after the traces, so it covers what runs into its strips. The times need
    // this grey band filled before they are drawn on it.
    c.fill_rect(Rect::from_corners(0, 190, 380, 220), kFrameGrey);
    c.fill_rect(Rect::from_corners(0, 0, 5, 220), kFrameGrey);
    c.fill_rect(Rect::from_corners(365, 0, 370, 220), kFrameGrey);
    c.fill_rect(Rect::from_corners(0, 0, 380, 3), kFrameGrey);
    c.text(graph_time(view.first, false), Rect::from_corners(3, 195, 100, 215), kTimeFont,
           ui::colors::black, kSingle | ui::align_left);
    c.text(graph_time(view.middle, true), Rect::from_corners(135, 195, 235, 215), kTimeFont,
           ui::colors::black, kSingle | ui::align_center);
    c.text(graph_time(view.last, false), Rect::from_corners(300, 195, 367, 215), kTimeFont,
           ui::colors::black, kSingle | ui::align_right);
    char offset[24];
    // Offset 3 of 5 stored hours gives [-3 HR], and offset 5 would give [END]. With no whole hour
    // stored both numbers are 0, so [END] shows without any scrolling.
    if (scroll_offset == view.stored_hours) {
        std::snprintf(offset, sizeof offset, "[END]");
    } else {
        std::snprintf(offset, sizeof offset, "[-%u HR]", scroll_offset);
    }
    c.text(offset, Rect::from_corners(55, 195, 120, 215), kTimeFont, kOffsetGreen,
           kSingle | ui::align_right);
}

// Masking with 3 keeps the scale within the dialog's four choices, 0 to 3, whatever was stored: 6
// becomes 2.
GraphWindow::GraphWindow(const Disk& disk, const DisplayPreferences& preferences,
                         Registry& registry, ShellHost& host)
    : disk_(disk),
      registry_(registry),
      host_(host),
      scale_(preferences.graph_horizontal_scale & 3u),
      traces_(preferences.graph_traces) {}

void GraphWindow::attach(ui::ScreenWindow& graph, ui::ScreenWindow& draw) {
    graph_ = &graph;
    for (unsigned t = 0; t < kTraceCount; ++t) {
        const TraceLook& look = kLooks[t];
        ui::ControlTemplate tpl;
        tpl.type = ui::ControlType::bitmap_button;
        tpl.id = gc::moisture_in + static_cast<int>(t);
        tpl.text = look.button_text;
        tpl.rect = {look.button.x, look.button.y, 110, 33};
        tpl.bitmap_normal = look.bitmap_on;
        tpl.bitmap_pressed = look.bitmap_on;
        auto* button = static_cast<ui::BitmapButton*>(ui::create_control(graph.client(), tpl));
        // The bitmap is picked from traces_, not from the pressed flag, so a released button goes
        // on showing whether its trace is on.
        button->face = [this, t](bool) { return traces_[t] ? kLooks[t].bitmap_on : kLooks[t].bitmap_off; };
    }
    ui::ControlTemplate bar;
    bar.type = ui::ControlType::scroll_bar;
    bar.id = gc::scroll_bar;
    bar.rect = {5, 225, 380, 25};
    ui::ControlTemplate setup;
    setup.type = ui::ControlType::push_button;
    setup.id = gc::setup;
    setup.text = "SETUP";
    setup.rect = {270, 340, 110, 25};
    ui::create_control(graph.client(), setup);

    auto* scroll = static_cast<QScrollBar*>(ui::create_control(graph.client(), bar));
    scroll->setPageStep(1);
    scroll->setSingleStep(1);
    // The thumb only shows where the view is: hours are stepped with the arrows and the track.
    scroll->setTracking(false);
    // Qt has already moved the slider position when actionTriggered comes, but not yet the value.
    // scroll() sets the value from scroll_offset_, which overrides the bar's own step; a drag
    // falls to the default case, which puts the thumb back.
    QObject::connect(scroll, &QAbstractSlider::actionTriggered, scroll, [this](int action) {
        switch (action) {
            case QAbstractSlider::SliderSingleStepSub: return this->scroll(ScrollAction::line_back);
            case QAbstractSlider::SliderSingleStepAdd: return this->scroll(ScrollAction::line_forward);
            case QAbstractSlider::SliderPageStepSub: return this->scroll(ScrollAction::page_back);
            case QAbstractSlider::SliderPageStepAdd: return this->scroll(ScrollAction::page_forward);
            default: return update_scroll_bar();
        }
    });
    QObject::connect(scroll, &QAbstractSlider::sliderReleased, scroll, [this] { update_scroll_bar(); });
    // The bar must exist and graph_ must be set by now, because update_scroll_bar() looks the bar
    // up through graph_.
    stored_hours_ = stored_hours(GraphLog(disk_).list());
    update_scroll_bar();

    draw.on_paint = [this](ui::Canvas& canvas) { paint(canvas); };
}

void GraphWindow::paint(ui::Canvas& canvas) {
    const GraphView& view = loader_.load(disk_, scale_, scroll_offset_);
    // scroll() stops at this limit, and it is 0 until the first paint, so a step back before then
    // does nothing.
    max_scroll_ = view.max_scroll;
    paint_graph(canvas, view, traces_, scroll_offset_);
    // The bar follows the files as they grow.
    if (view.stored_hours != stored_hours_) {
        stored_hours_ = view.stored_hours;
        update_scroll_bar();
    }
}

void GraphWindow::command(int id) {
    if (id >= gc::moisture_in && id < gc::moisture_in + static_cast<int>(kTraceCount)) {
        const auto t = static_cast<std::size_t>(id - gc::moisture_in);
        traces_[t] = !traces_[t];
        // Only the traces byte of this temporary is stored, so its other fields do not matter. Bit
        // t stands for trace t: switching off trace 0 with all six on stores 0x3E.
        DisplayPreferences p;
        p.graph_traces = traces_;
        store_setting(registry_, kGraphTracesOnOff, p.traces_byte());
        if (graph_) {
            if (QWidget* b = ui::find_control(graph_->client(), id)) b->update();
        }
        host_.repaint(ScreenId::draw_graph);
    } else if (id == gc::setup) {
        host_.run_dialog(gc::setup_dialog, ScreenId::graph);
    }
}

// Page and line steps both move one hour. Back raises the offset up to max_scroll_, forward lowers
// it to 0; at either limit the offset stays and the bar is put back where it was.
void GraphWindow::scroll(ScrollAction action) {
    const bool back = action == ScrollAction::line_back || action == ScrollAction::page_back;
    if (back && scroll_offset_ < max_scroll_) ++scroll_offset_;
    if (!back && scroll_offset_ > 0) --scroll_offset_;
    update_scroll_bar();
    repaint_both();
}

// The bar's value runs opposite to the offset, with the newest data at its maximum: 5 stored hours
// and offset 3 give the value 2.
void GraphWindow::update_scroll_bar() {
    QScrollBar* bar = scroll_bar_of(graph_);
    if (bar == nullptr) return;
    const int hours = static_cast<int>(stored_hours_);
    // The range comes first because setValue clamps to it: under a range of 0 to 5, a value of 24
    // would be cut to 5.
    bar->setRange(0, hours);
    bar->setValue(hours - static_cast<int>(scroll_offset_));
}

void GraphWindow::repaint_both() {
    host_.repaint(ScreenId::graph);
    host_.repaint(ScreenId::draw_graph);
}

// The choice lives in the check marks until accept; closing the dialog another way leaves the
// chosen scale and the stored setting alone. The handlers capture this, so they must not run after
// the GraphWindow is gone.
ui::DialogHandler GraphWindow::setup_dialog() {
    // The position in this table is the scale. The button ids are not consecutive and need a
    // table, while the mark ids are computed from one_hour_mark.
    static constexpr int kChoices[] = {gc::one_hour, gc::two_hours, gc::four_hours, gc::eight_hours};
    const auto mark = [](ui::Dialog& d, unsigned scale) {
        for (unsigned i = 0; i < 4; ++i)
            ui::check_control(d.client(), gc::one_hour_mark + static_cast<int>(i), i == scale);
    };
    ui::DialogHandler h;
    h.init = [this, mark](ui::Dialog& d) {
        // Centred over the graph window, kept on the screen.
        const Rect parent = graph_ ? graph_->description().rect : Rect{0, 0, 640, 480};
        d.move(std::max(0, parent.left + (parent.width - d.width()) / 2),
               std::max(0, parent.top + (parent.height - d.height()) / 2));
        if (scale_ > 3) scale_ = 0;
        mark(d, scale_);
    };
    h.command = [this, mark](ui::Dialog& d, int id) {
        for (unsigned i = 0; i < 4; ++i) {
            // A tap on a mark counts as a tap on its button.
            if (id == kChoices[i] || id == gc::one_hour_mark + static_cast<int>(i)) mark(d, i);
        }
        if (id != gc::accept) return;
        unsigned chosen = 0;
        for (unsigned i = 0; i < 4; ++i) {
            if (ui::is_checked(d.client(), gc::one_hour_mark + static_cast<int>(i))) {
                chosen = i;
                break;
            }
        }
        scale_ = chosen;
        store_setting(registry_, kGraphHorizontalScale, static_cast<std::uint8_t>(scale_));
        host_.repaint(ScreenId::graph);
        host_.repaint(ScreenId::draw_graph);
        d.end(gc::accept);
    };
    return h;
}

}  // namespace orvane::logging
