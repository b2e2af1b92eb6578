/*
 * Draws the day logger's records as a table of eight rows and handles its scroll bar, button and
 * sample time dialog. Painting and scrolling first drop the cached log data, then count the
 * records, fit the scroll position to that count and fetch the rows in view. The position counts
 * from the oldest end, while the log is read by how many of the newest records to skip, so draw
 * converts one into the other. The dialog changes the interval in the shared task state and stores
 * it in the registry.
 */
#include "dryer/logging/status_chart.h"

#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <cstdio>

#include "dryer/model/frame_layout.h"
#include "platform/ui/controls.h"

namespace orvane::logging {
namespace {

namespace cc = chart_control;
using ui::Color;
using ui::Rect;

constexpr Color kYellow{255, 255, 0};
constexpr Color kMagenta{255, 0, 255};
constexpr Color kGreen{0, 255, 0};
constexpr Color kCyan{0, 255, 255};
constexpr Color kRed{255, 0, 0};
constexpr Color kGrid{150, 150, 150};
// Pure blue is next to unreadable at this size on black: the nearest readable shade, as the
// plenum names use.
constexpr Color kOn{0, 56, 255};
constexpr Color kOff{150, 0, 0};
constexpr ui::Font kHeadingFont{13, 700};
constexpr ui::Font kRowFont{13, 400};
constexpr ui::Font kIndicatorFont{12, 300};
constexpr unsigned kCentred = ui::align_center | ui::align_single_line;
constexpr unsigned kRows = 8;
// The order matters: index i belongs to mark 1222 + 2i and button 1223 + 2i, so 10 minutes, at
// index 2, has mark 1226 and button 1227.
constexpr int kSampleTimes[] = {1, 5, 10, 15};

// A push button whose text wraps onto a second line, as the chart's SAMPLE TIME button does.
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // The style draws the button with its text removed, then the text is drawn separately, because
    // the word wrap flag can be given only to drawText.
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        p.drawControl(QStyle::CE_PushButton, option);
        p.setPen(palette().color(QPalette::ButtonText));
        // Moves the text one pixel right and down while the button is pressed.
        const int shift = isDown() ? 1 : 0;
        p.drawText(rect().adjusted(3 + shift, 1 + shift, -3 + shift, -1 + shift),
                   Qt::AlignCenter | Qt::TextWordWrap, text());
    }
};

// The format must take exactly one int. Output beyond 47 characters is cut off by snprintf.
std::string format(const char* f, int a) {
    char buf[48];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}

// "%d.%d%%" of a value in tenths.
std::string tenths_percent(unsigned v) {
    // Splits the value by whole-number arithmetic: 155 gives 15 and 5, shown as "15.5%".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u.%u%%", v / 10, v % 10);
    return buf;
}

std::string temperature(int fahrenheit, bool celsius) {
    if (celsius) return format("%d\u00B0C", fahrenheit_to_celsius(static_cast<std::int16_t>(fahrenheit)));
    return format("%d\u00B0F", fahrenheit);
}

std::string row_time(const SampleValues& v) {
    // Twelve-hour clock: hours 0 and 12 both show as 12, and 14 shows as 2. At 14:03 on 21 May the
    // row reads " 2:03PM 5/21".
    const unsigned hour = v.hour % 12 == 0 ? 12 : v.hour % 12;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%2u:%.2u%s %u/%u", hour, v.minute, v.hour < 12 ? "AM" : "PM",
                  v.month, v.day);
    return buf;
}

}  // namespace

std::string sample_time_text(unsigned minutes) {
    return format("SAMPLE TIME %d Min", static_cast<int>(minutes));
}

StatusChart::StatusChart(DayLog& day_log, const LongTermLog& long_term, const DryerModel& model,
                         TaskState& tasks, Registry& registry, ShellHost& host,
                         ui::Prompter& prompter)
    : day_log_(day_log),
      long_term_(long_term),
      model_(model),
      tasks_(tasks),
      registry_(registry),
      host_(host),
      prompter_(prompter) {}

// Builds the controls and hooks them to this object. The window pointer is set first because
// set_button_text does nothing without it.
void StatusChart::attach(ui::ScreenWindow& window) {
    window_ = &window;
    ui::ControlTemplate bar;
    bar.type = ui::ControlType::scroll_bar;
    bar.id = cc::scroll_bar;
    bar.rect = {361, 37, 30, 135};
    auto* scroll = static_cast<QScrollBar*>(ui::create_control(window.client(), bar));
    bar_ = scroll;
    scroll->setSingleStep(1);
    scroll->setPageStep(8);
    // Without tracking, the bar's value stays put during a drag; only sliderPosition follows the
    // thumb, which is why the release handler reads that.
    scroll->setTracking(false);
    // Steps are worked out from position_ rather than from the bar's own value. Qt emits this
    // signal before it commits the new value, so the setValue call in update_scroll_bar decides
    // where the bar ends up.
    QObject::connect(scroll, &QAbstractSlider::actionTriggered, scroll, [this](int action) {
        switch (action) {
            case QAbstractSlider::SliderSingleStepSub: return this->scroll(ChartScroll::line_up);
            case QAbstractSlider::SliderSingleStepAdd: return this->scroll(ChartScroll::line_down);
            case QAbstractSlider::SliderPageStepSub: return this->scroll(ChartScroll::page_up);
            case QAbstractSlider::SliderPageStepAdd: return this->scroll(ChartScroll::page_down);
            default: return;  // the thumb counts where it is let go
        }
    });
    QObject::connect(scroll, &QAbstractSlider::sliderReleased, scroll, [this, scroll] {
        this->scroll(ChartScroll::thumb, scroll->sliderPosition());
    });

    // The client area is the button's parent, so Qt deletes the button along with it.
    auto* button = new WrappingButton(QString(), window.client());
    button->setGeometry(1, 1, 98, 31);
    ui::set_control_id(button, cc::sample_time);
    QObject::connect(button, &QPushButton::clicked, button, [this] { sample_time_button(); });
    set_button_text();
    button->show();

    update_scroll_bar(logged_count());
    // Asked to repaint every second; its rows change once a sample.
    ui::paint_changes_only(
        window, [this](ui::Canvas& canvas) { draw(canvas); },
        [this] { update_scroll_bar(logged_count()); });
    // Wraps the paint handler in place at this point, so it must come after paint_changes_only.
    // Forgetting the log first makes a real paint read the files again, while the periodic check
    // can use the cache.
    window.on_paint = [this, painted = std::move(window.on_paint)](ui::Canvas& canvas) {
        forget_log();
        painted(canvas);
    };
}

unsigned StatusChart::logged_count() const {
    // An empty read_at_ never equals a change count, so forget_log forces a new count here. The
    // rows go at the same time because they belong to the old count.
    if (read_at_ != day_log_.changes()) {
        rows_.reset();
        count_ = day_log_.record_count();
        read_at_ = day_log_.changes();
    }
    return count_;
}

const std::vector<SampleRecord>& StatusChart::logged_rows(unsigned skip) const {
    // Called for its side effect: it drops cached rows if the log has changed since they were
    // read. The rows are then reused only for the same skip. The returned reference lasts until
    // the cache is next reset.
    logged_count();
    if (!rows_ || rows_->first != skip) {
        rows_.reset();
        // Three files left by a fault are deleted here; the next count sees the change.
        rows_.emplace(skip, day_log_.read_rows(kRows, skip));
    }
    return rows_->second;
}

void StatusChart::forget_log() const {
    // count_ can keep its old value, since logged_count replaces it before returning while
    // read_at_ is empty.
    read_at_.reset();
    rows_.reset();
}

void StatusChart::set_button_text() {
    if (window_)
        ui::set_control_text(window_->client(), cc::sample_time,
                             sample_time_text(tasks_.day_logger_interval_minutes));
}

// Fits the position to the number of records and passes it to the bar. With 20 records the last
// place is 13; with seven or fewer it is 0.
void StatusChart::update_scroll_bar(unsigned count) {
    // The bar's last place shows the newest eight rows.
    const unsigned last = count > 7 ? count - 7 : 0;
    // Until the user scrolls back, the chart follows new records. Once scrolled back, the position
    // stays fixed from the oldest end, so the same records stay in view as the log grows.
    if (!scrolled_back_) position_ = last;
    // Needed when the log has shrunk, for example after the table was cleared.
    position_ = std::min(position_, last);
    // The QPointer turns null once the bar is destroyed, and it is null before attach; the
    // position is still kept up to date in both cases.
    QScrollBar* bar = bar_;
    if (bar == nullptr) return;
    bar->setRange(0, static_cast<int>(last));
    bar->setValue(static_cast<int>(position_));
    // Eight records fit without scrolling, so the bar appears from the ninth on.
    bar->setVisible(count >= 9);
}

void StatusChart::paint(ui::Canvas& c) {
    forget_log();
    update_scroll_bar(logged_count());
    draw(c);
}

// Changes no scroll state; it reads the position that update_scroll_bar or scroll has already
// fitted to the count.
void StatusChart::draw(ui::Canvas& c) const {
    const unsigned count = logged_count();

    const auto heading = [&c](const char* top, const char* bottom, int left, Color color) {
        c.text(top, Rect::from_corners(left, 0, left + 50, 15), kHeadingFont, color, kCentred);
        if (bottom)
            c.text(bottom, Rect::from_corners(left, 15, left + 50, 30), kHeadingFont, color, kCentred);
    };
    heading("GRAIN", "TEMP", 100, kYellow);
    heading("MOIST", "IN", 150, kMagenta);
    heading("MOIST", "OUT", 200, kGreen);
    heading("TEMP", "OUT", 250, kCyan);
    heading("M.R.O.", nullptr, 300, kRed);
    c.text("SAMPLE TIME", Rect::from_corners(0, 0, 100, 15), kHeadingFont, kGreen, kCentred);
    c.text(format("%d Min", static_cast<int>(tasks_.day_logger_interval_minutes)),
           Rect::from_corners(60, 15, 98, 30), kHeadingFont, kGreen, kCentred);

    if (tasks_.unloading) {
        c.text("ON", Rect::from_corners(363, 0, 391, 15), kIndicatorFont, kOn, kCentred);
        // The fill level of the long-term log, shown only while unloading; from 100 percent on,
        // the word FULL replaces the number.
        const unsigned full = long_term_.percent();
        c.text(full >= 100 ? std::string("FULL") : format("%d%%", static_cast<int>(full)),
               Rect::from_corners(363, 15, 391, 30), kIndicatorFont, kOn, kCentred);
    } else {
        c.text("OFF", Rect::from_corners(363, 0, 391, 15), kIndicatorFont, kOff, kCentred);
    }

    // Turns the position into a number of newest records to skip. With 20 records, position 13
    // gives 20 - 8 - 13 + 1 = 0, the newest rows, and position 5 gives 8. The sum is signed
    // because a short log goes negative: 3 records at position 0 give -4, which is raised to 0
    // below.
    const long skip = static_cast<long>(count) - static_cast<long>(kRows) -
                      static_cast<long>(position_) + 1;
    const std::vector<SampleRecord>& rows = logged_rows(static_cast<unsigned>(std::max(skip, 0L)));
    const bool celsius = model_.display_celsius.is_set();
    // A log with fewer than eight records leaves the remaining rows blank.
    for (std::size_t i = 0; i < rows.size() && i < kRows; ++i) {
        const SampleValues v = read_sample(rows[i]);
        const int top = 40 + 16 * static_cast<int>(i);
        const auto cell = [&](int left, int right, const std::string& text, Color color) {
            c.text(text, Rect::from_corners(left, top, right, top + 15), kRowFont, color, kCentred);
        };
        cell(0, 100, row_time(v), kGreen);
        cell(100, 150, temperature(v.grain_temp_f, celsius), kYellow);
        cell(150, 200, tenths_percent(v.incoming_moisture_tenths), kMagenta);
        cell(200, 250, tenths_percent(v.outgoing_moisture_tenths), kGreen);
        // Whole-number division drops the tenths before any conversion to Celsius, so 856 counts
        // as 85 F.
        cell(250, 300, temperature(v.outgoing_temp_tenths / 10, celsius), kCyan);
        cell(300, 350, format("%d %%", static_cast<int>(v.meter_roll_output)), kRed);
    }

    for (int x : {100, 150, 200, 250, 300}) c.line({x, 0}, {x, 205}, 1, kGrid);
    c.line({0, 33}, {400, 33}, 1, kGrid);
    c.line({0, 35}, {400, 35}, 1, kGrid);
    c.line({361, 0}, {361, 33}, 1, kGrid);
}

void StatusChart::scroll(ChartScroll how, int to) {
    // Moves are measured against a fresh count, so the limits below fit the log as it is now.
    forget_log();
    const unsigned count = logged_count();
    // Signed on purpose: a step up from position 0 gives -1, which the clamp turns back into 0,
    // where an unsigned value would wrap to a huge one.
    long p = static_cast<long>(position_);
    switch (how) {
        case ChartScroll::line_up: p -= 1; break;
        case ChartScroll::line_down: p += 1; break;
        case ChartScroll::page_up: p -= 8; break;
        case ChartScroll::page_down: p += 8; break;
        case ChartScroll::thumb: p = to; break;
    }
    const long last = count > 7 ? static_cast<long>(count) - 7 : 0;
    position_ = static_cast<unsigned>(std::clamp(p, 0L, last));
    // Being at the last place means following new records again: with 20 records, position 13
    // gives 13 + 7 = 20, so the flag clears, while position 12 sets it.
    scrolled_back_ = count != position_ + 7;
    update_scroll_bar(count);
    host_.repaint(ScreenId::average_values);
}

void StatusChart::sample_time_button() {
    host_.run_dialog(cc::sample_time_dialog, ScreenId::average_values);
}

// Returns handlers that keep a pointer to this chart, so the chart must outlive the dialog that
// uses them.
ui::DialogHandler StatusChart::sample_time_dialog() {
    // Checks the mark of the given interval and clears the others, so the marks behave as one
    // choice.
    const auto mark = [](ui::Dialog& d, int minutes) {
        for (std::size_t i = 0; i < std::size(kSampleTimes); ++i)
            ui::check_control(d.client(), cc::one_minute_mark + 2 * static_cast<int>(i),
                              kSampleTimes[i] == minutes);
    };
    ui::DialogHandler h;
    h.init = [this, mark](ui::Dialog& d) {
        // Centred over the chart and 20 pixels higher, not above the top.
        const Rect parent = window_ ? window_->description().rect : Rect{0, 0, 640, 480};
        d.move(std::max(0, parent.left + (parent.width - d.width()) / 2),
               std::max(0, parent.top + (parent.height - d.height()) / 2 - 20));
        // A reference into the shared task state, so the correction below changes the interval in
        // use, not a copy.
        unsigned& minutes = tasks_.day_logger_interval_minutes;
        // An interval that none of the marks stands for is replaced by 5 minutes and stored, so
        // the dialog opens with one mark checked.
        if (std::find(std::begin(kSampleTimes), std::end(kSampleTimes), static_cast<int>(minutes)) ==
            std::end(kSampleTimes)) {
            minutes = 5;
            store_setting(registry_, kTempDataLogSampleTime, 5);
        }
        mark(d, static_cast<int>(minutes));
    };
    h.command = [this, mark](ui::Dialog& d, int id) {
        for (std::size_t i = 0; i < std::size(kSampleTimes); ++i) {
            const int button = cc::one_minute + 2 * static_cast<int>(i);
            // A tap on a mark counts as a tap on its button.
            if (id == button || id == button - 1) {
                mark(d, kSampleTimes[i]);
                // The choice goes into the task state at once; the registry is written only on
                // accept.
                tasks_.day_logger_interval_minutes = static_cast<unsigned>(kSampleTimes[i]);
            }
        }
        if (id == cc::accept) {
            // Accept reads the choice back from the marks; 5 minutes stands if none is checked.
            int minutes = 5;
            for (std::size_t i = 0; i < std::size(kSampleTimes); ++i) {
                if (ui::is_checked(d.client(), cc::one_minute_mark + 2 * static_cast<int>(i))) {
                    minutes = kSampleTimes[i];
                    break;
                }
            }
            tasks_.day_logger_interval_minutes = static_cast<unsigned>(minutes);
            // Clears what was left of the countdown for the previous interval.
            tasks_.day_logger_countdown = 0;
            store_setting(registry_, kTempDataLogSampleTime, static_cast<std::uint8_t>(minutes));
            d.end(cc::accept);
            set_button_text();
            host_.repaint(ScreenId::average_values);
        } else if (id == cc::clear_table) {
            if (prompter_.ask("Are you sure you want to clear table?",
                              "DELETE SHORT TERM DATA-LOG FILES!", ui::Buttons::yes_no,
                              ui::Icon::exclamation) == ui::Answer::yes) {
                // Only a yes deletes the files, but the dialog closes after either answer.
                day_log_.remove_files();
                host_.repaint(ScreenId::average_values);
            }
            d.end(cc::clear_table);
        }
    };
    return h;
}

}  // namespace orvane::logging
