// Every text of the operator's screens, painted with the longest values it can be asked to
// show, must be whole where it is drawn at 640 x 480: measured in the panel's own font against
// its rectangle and its window.
//
#include "platform/ui/testing/text_fit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "dryer/app/testing/app_harness.h"
#include "dryer/model/frame_layout.h"
#include "dryer/views/dryer_pic.h"
#include "dryer/views/meter_roll_dialog.h"
#include "dryer/views/testing/longest_values.h"
#include "dryer/warnings/warning_catalogue.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/resource_catalogue.h"
#include "platform/ui/testing/ui_test_support.h"

namespace orvane {
namespace {

using ui::RecordingCanvas;

// Gathers the texts of many paints and measures each distinct one once: cut by its rectangle
// or its window, running into another text, or running under a control of the window.
class TextsSeen {
public:
    // Also tells texts too faint to read on `background`: below 3:1 in contrast of luminance,
    // the least that large text needs; fine strokes need more.
    void add_on(const RecordingCanvas& canvas, std::function<ui::Color(ui::Rect)> background,
                const QWidget* controls = nullptr, bool clear_of_bitmaps = false) {
        // Fit is judged first, for each text of the canvas. The loop below then judges contrast
        // alone, so one text can land in the cut list, in the faint list or in both.
        add(canvas, controls, clear_of_bitmaps);
        for (const RecordingCanvas::Call* c : canvas.texts()) {
            const ui::Rect ink = ui::ink_of(*c);
            // A text without ink, such as one of blanks, has no glyphs whose background could be
            // sampled.
            if (ink.width == 0) continue;
            // Type of 30 pixels and more reads by its size.
            const double ratio = std::round(contrast(c->color, background(ink)) * 100) / 100;
            // The ratio is already rounded to two decimals, so 2.996 counts as 3.00 and passes,
            // while 2.994 becomes 2.99 and is listed. The set keeps one line per distinct text and
            // ratio, however many paints repeat it.
            if (c->font.height < 30 && ratio < 3.0)
                faint_.insert(ui::to_string(*c) + ", contrast " +
                              std::to_string(ratio).substr(0, 4));
        }
    }
    std::string faint() const {
        std::string out;
        for (const std::string& line : faint_) out += "\n  " + line;
        return out;
    }
    static double luminance(ui::Color c) {
        // Undoes the sRGB transfer curve, because luminance adds up only in linear light. The
        // straight piece serves the darkest values; a mid grey of 128 gives x = 0.502 and comes
        // out near 0.216, not 0.5.
        auto lin = [](std::uint8_t v) {
            const double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        // The weights add up to 1, so white yields 1 and black 0. Blue counts least: full blue
        // alone has a luminance of 0.0722.
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    }
    // Symmetric in its arguments and between 1 and 21. The 0.05 keeps black from dividing by zero:
    // pure blue on black is (0.0722 + 0.05) / 0.05 = 2.44, which is too faint for small type.
    static double contrast(ui::Color a, ui::Color b) {
        const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
        return la > lb ? la / lb : lb / la;
    }

    // Measures texts not met before, then tests this paint's texts against each other and, when
    // asked, against its bitmaps and the window's controls. Every finding goes into cut_ as a line
    // of text, so callers check only for an empty result at the end.
    void add(const RecordingCanvas& canvas, const QWidget* controls = nullptr,
             bool clear_of_bitmaps = false) {
        const auto texts = canvas.texts();
        // Runs parallel to texts: measured[i] belongs to texts[i]. The pointers stay valid while
        // later texts are inserted, because a std::map does not move its entries.
        std::vector<const Measured*> measured;
        for (const RecordingCanvas::Call* c : texts) {
            // Colour is left out of the key, since it changes neither the size nor the place of
            // the glyphs. A blinking text painted in two colours is therefore measured once.
            const Key key{c->text,        c->rect.left,   c->rect.top,    c->rect.width,
                          c->rect.height, c->font.height, c->font.weight, c->align};
            auto [it, fresh] = measured_.try_emplace(key);
            if (fresh) {
                it->second.ink = ui::ink_of(*c);
                it->second.glyphs = ui::text_glyph_boxes(c->text, c->rect, c->font, c->align);
                // A canvas of the same size holding just this text, so that a misfit is reported
                // for it alone and not again for its neighbours.
                RecordingCanvas one(canvas.size());
                one.text(c->text, c->rect, c->font, c->color, c->align);
                if (!one.texts_not_fitting().empty()) cut_.insert(ui::to_string(*c));
            }
            // Known texts are added as well as fresh ones. The pair tests below run on each paint,
            // because an unchanged text can get a new neighbour.
            measured.push_back(&it->second);
        }
        // Two texts whose glyphs meet cannot both be read.
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                if (meet(measured[i]->glyphs, measured[j]->glyphs))
                    cut_.insert(ui::to_string(*texts[i]) + "\n    runs into " +
                                ui::to_string(*texts[j]));
        // Asked for by the caller, because some screens write on their picture by design: the
        // dryer picture leaves this off and the warning window turns it on.
        if (clear_of_bitmaps) {
            for (const RecordingCanvas::Call* b : canvas.of_kind(RecordingCanvas::Kind::bitmap)) {
                const auto size = ui::catalogue().bitmap_size(b->resource);
                // Without a size from the catalogue there is no rectangle to compare, so the
                // bitmap is passed over.
                if (!size) continue;
                const std::vector<ui::Rect> picture{
                    {b->points[0].x, b->points[0].y, size->width, size->height}};
                for (std::size_t i = 0; i < texts.size(); ++i)
                    if (meet(measured[i]->glyphs, picture))
                        cut_.insert(ui::to_string(*texts[i]) + "\n    runs over bitmap " +
                                    std::to_string(b->resource));
            }
        }
        if (controls == nullptr) return;
        for (const QWidget* w : controls->findChildren<QWidget*>()) {
            // Skips controls that would stay hidden if the window were shown, and widgets with a
            // negative control id. isVisibleTo asks about visibility relative to the window, so
            // the window itself need not be on screen.
            if (!w->isVisibleTo(controls) || ui::control_id(w) < 0) continue;
            const QRect g = w->geometry();
            const std::vector<ui::Rect> control{{g.x(), g.y(), g.width(), g.height()}};
            for (std::size_t i = 0; i < texts.size(); ++i)
                if (meet(measured[i]->glyphs, control))
                    cut_.insert(ui::to_string(*texts[i]) + "\n    runs under control " +
                                std::to_string(ui::control_id(w)));
        }
    }
    // Findings on captions and controls join the same cut_ set as those on painted texts, but they
    // do not raise measured().
    void add_widget(const QWidget* w) {
        for (const std::string& line : ui::test::texts_not_fitting(w)) cut_.insert(line);
    }
    // An empty string means that everything fitted. Tests compare with "" so that a failure prints
    // the whole list, one finding to a line.
    std::string cut() const {
        std::string out;
        for (const std::string& line : cut_) out += "\n  " + line;
        return out;
    }
    // The number of distinct texts, not of paints. Tests compare it with a lower bound, so that
    // paints which draw nothing cannot pass unnoticed.
    std::size_t measured() const { return measured_.size(); }

private:
    using Key = std::tuple<std::string, int, int, int, int, int, int, unsigned>;
    // Overlap is tested on the glyph boxes and not on the layout rectangles, because neighbouring
    // texts may have rectangles that overlap while their letters stay apart.
    struct Measured {
        ui::Rect ink;
        std::vector<ui::Rect> glyphs;
    };
    // Tests each box of one text with each box of the other. Touching edges do not count: if one
    // box ends at 70 and the next begins at 70, 70 < 70 is false.
    static bool meet(const std::vector<ui::Rect>& a, const std::vector<ui::Rect>& b) {
        for (const ui::Rect& x : a)
            for (const ui::Rect& y : b)
                if (x.left < y.right() && y.left < x.right() && x.top < y.bottom() &&
                    y.top < x.bottom())
                    return true;
        return false;
    }
    std::map<Key, Measured> measured_;
    std::set<std::string> cut_;
    std::set<std::string> faint_;
};

// Runs the screens in the application harness. A test writes status bytes into the live model,
// paints a window into a recording canvas and hands that to seen; the verdict is read once after
// all variants. Since seen is a member, each test starts with an empty one.
class TextFit : public ::testing::Test, protected test::AppHarness {
protected:
    // The longest values are written into the application's own model, so start() has to come
    // first.
    void SetUp() override {
        start();
        longest_values();
    }
    // A reference to the live status bytes, so a write shows in the next paint without any further
    // call.
    ByteArea& s() { return app->model().dryer_status; }
    void set(const frame::Field& f, std::uint8_t v) { s().set(f.offset, v); }
    void units(bool celsius) { app->model().display_celsius.assign(celsius); }

    void temperatures(std::int16_t plenum, std::int16_t grain) {
        test::set_temperatures(s(), plenum, grain);
    }
    void longest_values() { test::set_longest_values(s()); }

    // What a screen window paints now, into a canvas of its client size.
    RecordingCanvas paint(ScreenId id) {
        // The canvas takes the window's client size because texts are measured against that edge
        // too. A window without a paint handler gives an empty canvas, which adds nothing to seen.
        ui::ScreenWindow* w = app->screens().window(id);
        RecordingCanvas canvas(w->client_size());
        if (w->on_paint) w->on_paint(canvas);
        return canvas;
    }

    // The colour under a text: the window's fill, or for the dryer picture the average of the
    // picture's pixels under the glyphs.
    static ui::Color on_black(ui::Rect) { return ui::colors::black; }
    static ui::Color on_grey(ui::Rect) { return {100, 100, 100}; }
    // Takes a snapshot of the picture for the current model, so call it after module count and
    // family are set and again when they change. The returned function shares ownership of the
    // image and can outlive this call.
    std::function<ui::Color(ui::Rect)> picture() {
        auto image = std::make_shared<QImage>(240, 420, QImage::Format_RGB32);
        image->fill(Qt::black);
        {
            // The canvas lives only within this block and is gone before the image's pixels are
            // read.
            ui::QtCanvas canvas(*image);
            for (const views::PlacedBitmap& b : views::picture_elements(s(), app->tasks().state()))
                canvas.bitmap(b.resource, b.at);
        }
        return [image](ui::Rect r) {
            long red = 0, green = 0, blue = 0, n = 0;
            // Clamped to the image: a text that reaches past the edge is averaged over the part
            // inside, and one wholly outside leaves n at 0 and counts as standing on black.
            for (int y = std::max(r.top, 0); y < std::min(r.bottom(), image->height()); ++y)
                for (int x = std::max(r.left, 0); x < std::min(r.right(), image->width()); ++x) {
                    const QColor c = image->pixelColor(x, y);
                    red += c.red();
                    green += c.green();
                    blue += c.blue();
                    ++n;
                }
            if (n == 0) return ui::colors::black;
            return ui::Color{static_cast<std::uint8_t>(red / n),
                             static_cast<std::uint8_t>(green / n),
                             static_cast<std::uint8_t>(blue / n)};
        };
    }

    TextsSeen seen;
};

TEST_F(TextFit, PlenumPanelsInEveryArrangement) {
    struct Burner {
        const char* what;
        std::uint8_t ignition, sensor, burner;
    };
    const Burner burners[] = {
        {"purging", 0x01, 0, 0},     {"igniting", 0x02, 0, 0}, {"sensor shorted", 0, 0x20, 0},
        {"sensor open", 0, 0x10, 0}, {"off", 0, 0, 0},         {"low fire", 0, 0, 0x02},
        {"high fire", 0, 0, 0x06},
    };
    // Family 0x22 shows the single panel whatever the count code, with the words BURNER ON and
    // BURNER OFF. Family 0x00 lets the codes 0 to 4 below bring up the one, two, three, four and
    // six panel layouts.
    for (std::uint8_t family : {std::uint8_t{0x00}, std::uint8_t{0x22}}) {
        set(frame::dryer_family, family);
        for (std::uint8_t code = 0; code <= 4; ++code) {
            set(frame::fan_heater_count_code, code);
            for (bool celsius : {false, true}) {
                units(celsius);
                // Both values lie outside the range of -35 to 260 that the four and six panel
                // layouts accept, so they bring up the long sensor messages there as well as wide
                // temperatures.
                for (std::int16_t t : {std::int16_t{288}, std::int16_t{-40}}) {
                    temperatures(t, 188);
                    for (const Burner& b : burners) {
                        for (unsigned p = 1; p <= 6; ++p) {
                            const unsigned i = frame::plenum_index(p);
                            s().set(frame::ignition_status.at(i), b.ignition);
                            s().set(frame::plenum_sensor_status.at(i), b.sensor);
                            s().set(frame::burner_status.at(i), b.burner);
                        }
                        for (std::uint8_t batch : {std::uint8_t{0}, std::uint8_t{0x02}}) {
                            set(frame::drying_mode, batch ? 1 : 0);
                            set(frame::batch_options, batch);
                            // Bit 0x10 makes the second setpoint of plenum 1 the active one. It is
                            // combined with the burner's own ignition bits so that purging and
                            // igniting still show.
                            for (std::uint8_t second : {std::uint8_t{0}, std::uint8_t{0x10}}) {
                                s().set(frame::ignition_status.at(frame::plenum_index(1)),
                                        static_cast<std::uint8_t>(b.ignition | second));
                                seen.add_on(paint(ScreenId::custom_view), on_black);
                            }
                        }
                    }
                }
            }
        }
    }
    // Guards the empty lists below: they would also be empty if the panels had drawn nothing.
    EXPECT_GT(seen.measured(), 100u);
    EXPECT_EQ(seen.cut(), "");
    EXPECT_EQ(seen.faint(), "");
}

TEST_F(TextFit, StateBarLines) {
    struct Line {
        const char* what;
        void (*prepare)(ByteArea&);
    };
    const Line lines[] = {
        {"airswitch disabled", [](ByteArea& s) { s.set(frame::status_bar_bytes.offset, 0x20); }},
        {"learning, 255 minutes",
         [](ByteArea& s) {
             s.set(frame::mc_learning_minutes.offset, 255);
             s.set(frame::switch_inputs.offset, 0x04);
             s.set(frame::dryer_state_a.offset, 0xA8);
             s.set(frame::moisture_control_type.offset, 0x03);
         }},
        {"learning, last 5 minutes",
         [](ByteArea& s) {
             s.set(frame::mc_learning_minutes.offset, 5);
             s.set(frame::switch_inputs.offset, 0x04);
             s.set(frame::dryer_state_a.offset, 0xA8);
             s.set(frame::moisture_control_type.offset, 0x03);
         }},
        {"temperature hold, grain far above the setpoint",
         [](ByteArea& s) {
             // Setpoint 50 against grain at 250 makes the difference 50 - 250 = -200 when the
             // source is entry 0, so the line must hold a minus sign and three digits.
             s.set(frame::control_flags.offset, 0x08);
             s.set(frame::run_flags.offset, 0x40);
             s.set_s16le(frame::grain_temp_setpoint.offset, 50);
         }},
        {"temperature hold, grain far below the setpoint",
         [](ByteArea& s) {
             s.set(frame::control_flags.offset, 0x08);
             s.set(frame::run_flags.offset, 0x40);
             s.set_s16le(frame::grain_temperature.at(frame::grain_temperature_index(0)), 0);
         }},
        {"loading for longer than the setpoint",
         [](ByteArea& s) {
             // With a setpoint of 0:00 and 29:59 remaining, the time so far is negative and both
             // parts carry a sign, as in -29:-59.
             s.set(frame::dryer_state_a.offset, 0x20);
             s.set(frame::load_flags.offset, 0x01);
             s.set_min_sec(frame::out_of_grain_timer_setpoint.offset, {0, 0});
             s.set_min_sec(frame::out_of_grain_timer_remaining.offset, {29, 59});
         }},
        {"loading, 30 minutes",
         [](ByteArea& s) {
             s.set(frame::dryer_state_a.offset, 0x20);
             s.set(frame::load_flags.offset, 0x01);
             s.set_min_sec(frame::out_of_grain_timer_setpoint.offset, {30, 0});
         }},
        {"unloading with clean-out",
         [](ByteArea& s) {
             s.set(frame::dryer_state_b.offset, 0x01);
             s.set(frame::unload_flags.offset, 0x01);
         }},
        {"unload hold",
         [](ByteArea& s) {
             s.set(frame::run_flags.offset, 0x40);
             s.set(frame::batch_options.offset, 0x01);
             s.set(frame::drying_mode.offset, 1);
         }},
        {"started", [](ByteArea& s) { s.set(frame::run_flags.offset, 0x40); }},
        {"cooling down", [](ByteArea& s) { s.set(frame::cooling_state.offset, 0x01); }},
        {"stopped", [](ByteArea&) {}},
    };
    // Holds the blink in its on phase. In the off phase a blinking line is blank, and the count of
    // one text below would fail.
    app->tasks().state().blink_flags = TaskState::kSlowBlink;
    for (const Line& l : lines) {
        SCOPED_TRACE(l.what);
        // Clears the conditions earlier rows switched on. The bar shows the first condition that
        // holds, so a leftover one could hide the line this row is meant to measure.
        for (auto* f :
             {&frame::status_bar_bytes, &frame::mc_learning_minutes, &frame::switch_inputs,
              &frame::moisture_control_type, &frame::control_flags, &frame::run_flags,
              &frame::load_flags, &frame::dryer_state_b, &frame::unload_flags,
              &frame::batch_options, &frame::drying_mode, &frame::cooling_state})
            s().set(f->offset, 0);
        set(frame::dryer_state_a, 0xA0);
        temperatures(288, 250);
        s().set_min_sec(frame::out_of_grain_timer_remaining.offset, {0, 0});
        // Runs after the baseline is written, because a row overrides only the bytes it needs.
        l.prepare(s());
        const RecordingCanvas c = paint(ScreenId::right_status_bar);
        ASSERT_EQ(c.texts().size(), 1u);
        seen.add_on(c, on_black);
    }
    EXPECT_EQ(seen.cut(), "");
    EXPECT_EQ(seen.faint(), "");
}

TEST_F(TextFit, BatchTimersAtTheirLongest) {
    set(frame::drying_mode, 1);
    // Option 0x00 gives one heat stage and 0x02 two; 0x40 is paired with type 0x06 below, which
    // the averaging text requires.
    const std::uint8_t batch_options[] = {0x00, 0x02, 0x40};
    const MinSec hi_heat[] = {{200, 0}, {188, 59}, {5, 7}};
    for (std::uint8_t o : batch_options) {
        set(frame::batch_options, o);
        set(frame::moisture_control_type, o == 0x40 ? 0x06 : 0x00);
        for (MinSec t : hi_heat) {
            s().set_min_sec(frame::hi_heat_timer_remaining.offset, t);
            s().set_min_sec(frame::lo_heat_timer_remaining.offset, t);
            seen.add_on(paint(ScreenId::batch_drying), on_black);
        }
    }
    EXPECT_EQ(seen.cut(), "");
    EXPECT_EQ(seen.faint(), "");
}

TEST_F(TextFit, DryerPictureAndStatusColumns) {
    struct Picture {
        std::uint8_t modules, family;
    };
    const Picture pictures[] = {{0, 0x00}, {1, 0x00}, {2, 0x00}, {0, 0x20}};
    const std::uint8_t types[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
    const std::uint8_t controls[] = {0x00, 0x80, 0xC0};
    const std::uint8_t criteria[] = {0x00, 0x30, 0x72};
    for (const Picture& p : pictures) {
        set(frame::module_count_code, p.modules);
        set(frame::dryer_family, p.family);
        // Taken once for each module count and family, ahead of the loops that vary only the
        // texts, so several hundred paints share one image.
        const auto under_text = picture();
        for (bool celsius : {false, true}) {
            units(celsius);
            for (std::uint8_t mode : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{3}}) {
                set(frame::drying_mode, mode);
                for (std::uint8_t type : types) {
                    for (std::uint8_t control : controls) {
                        set(frame::moisture_control_type,
                            static_cast<std::uint8_t>(type | control));
                        set(frame::control_flags, 0x80);
                        for (std::uint8_t c : criteria) {
                            set(frame::batch_options, c);
                            for (std::uint8_t disabled : {std::uint8_t{0}, std::uint8_t{0x20}}) {
                                set(frame::option_flags, disabled);
                                seen.add_on(paint(ScreenId::dryer_pic), under_text);
                            }
                        }
                    }
                }
            }
            // The coldest values are painted once per unit, over the last combination left by the
            // loops; 288 is then put back for the next unit.
            temperatures(-40, -40);
            seen.add_on(paint(ScreenId::dryer_pic), under_text);
            temperatures(288, 288);
        }
    }
    EXPECT_GT(seen.measured(), 100u);
    EXPECT_EQ(seen.cut(), "");
    EXPECT_EQ(seen.faint(), "");
}

TEST_F(TextFit, WarningWindowWithEveryCatalogueText) {
    ui::ScreenWindow* window = app->screens().window(ScreenId::warning);
    app->tasks().state().blink_flags = TaskState::kSlowBlink;
    // Any warning texts need a live link here; the counter is set to zero after the loops to paint
    // the window for a lost link.
    app->link().state().link_alive.store(10);
    for (unsigned node = 0; node <= 15; ++node) {
        for (unsigned id = 1; id <= 29; ++id) {
            // Not every pair of node and id has a message, so the loops try all of them and skip
            // the gaps.
            if (warning_message(static_cast<std::uint8_t>(node), static_cast<std::uint8_t>(id))
                    .empty())
                continue;
            // The active warning takes two bytes, the id first and the node after it.
            s().set(frame::active_warning.offset, static_cast<std::uint8_t>(id));
            s().set(frame::active_warning.offset + 1, static_cast<std::uint8_t>(node));
            for (std::uint8_t run :
                 {std::uint8_t{0x00}, std::uint8_t{0x10}, std::uint8_t{0x02}, std::uint8_t{0x12}}) {
                set(frame::run_flags, run);
                for (std::int16_t t : {std::int16_t{288}, std::int16_t{-40}}) {
                    temperatures(t, t);
                    seen.add_on(paint(ScreenId::warning), on_grey, window->client(), true);
                }
            }
        }
    }
    app->link().state().link_alive.store(0);
    seen.add_on(paint(ScreenId::warning), on_grey, window->client(), true);
    seen.add_widget(window);
    EXPECT_EQ(seen.cut(), "");
    EXPECT_EQ(seen.faint(), "");
}

TEST_F(TextFit, WindowCaptionsButtonsAndTheMainWindow) {
    for (const ScreenEntry& entry : kScreens) seen.add_widget(app->screens().window(entry.id));
    // The heat stage buttons show only in batch drying.
    set(frame::drying_mode, 1);
    for (std::uint8_t o : {std::uint8_t{0x00}, std::uint8_t{0x02}}) {
        set(frame::batch_options, o);
        // Called directly, because which heat buttons show follows from the option byte just
        // written and they must be in place before they are measured.
        app->shell().batch_button_arrangement();
        seen.add_widget(app->screens().window(ScreenId::batch_drying));
    }
    RecordingCanvas root({640, 480});
    if (app->root().on_paint) app->root().on_paint(root);
    seen.add_on(root, on_black);
    EXPECT_EQ(seen.cut(), "");
    EXPECT_EQ(seen.faint(), "");
}

TEST_F(TextFit, MeterRollDialogForEveryType) {
    struct Setup {
        std::uint8_t type, mode, metering;
    };
    const Setup setups[] = {
        {0x83, 0, 3}, {0x83, 0, 0}, {0x81, 0, 0}, {0xC1, 0, 0}, {0x01, 0, 0}, {0x02, 0, 0},
        {0x22, 0, 0}, {0x04, 0, 0}, {0x05, 0, 0}, {0x00, 0, 0}, {0x00, 1, 0}, {0x06, 3, 0},
    };
    DryerModel& m = app->model();
    m.touch_screen_metering_speed.set();
    for (const Setup& setup : setups) {
        set(frame::moisture_control_type, setup.type);
        set(frame::drying_mode, setup.mode);
        set(frame::metering_mode, setup.metering);
        set(frame::meter_roll_speed_high, 100);
        set(frame::meter_roll_speed_med, 100);
        set(frame::meter_roll_speed_low, 100);
        set(frame::mc_setup_extra, 100);
        // The handler is kept in a variable because it serves twice: the dialog runs with it, and
        // the callback below paints through it.
        ui::DialogHandler handler = MeterRollDialog::handler(m, prompter);
        // Queued before run(), which blocks until the dialog ends. Capturing by reference works
        // because the callback runs while this pass of the loop is still waiting in run().
        ui::test::soon([&] {
            ui::Dialog* d = ui::Dialog::top();
            ASSERT_NE(d, nullptr);
            for (std::uint8_t selection : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}}) {
                m.requested_params.set(meter_roll::kSelection, selection);
                RecordingCanvas c({620, 420});
                handler.paint(*d, c);
                seen.add_on(
                    c,
                    [](ui::Rect) {
                        return ui::Color{0xC0, 0xC0, 0xC0};
                    },
                    d->client());
                seen.add_widget(d);
            }
            // Ends the dialog so that run() returns with a value; without it the test would wait
            // for ever.
            d->end(0);
        });
        ASSERT_TRUE(ui::Dialog::run(app->root(), dlg::meter_roll_speed, handler).has_value());
    }
    EXPECT_EQ(seen.cut(), "");
    EXPECT_EQ(seen.faint(), "");
}

TEST_F(TextFit, HistoryAndHelpDialogsWithTheLongestRows) {
    // The longest message and node name of the catalogue, at dates with wide months and a
    // two-digit afternoon hour.
    clock.set({2009, 5, 28, 4, 12, 58, 0, 0});
    app->on_shutdown(14, 16);
    app->on_shutdown(8, 0);
    app->on_shutdown(13, 0);
    clock.set({2009, 11, 30, 1, 22, 58, 0, 0});
    app->on_shutdown(7, 18);
    app->on_shutdown(15, 3);
    // Set from inside the callback. If the list is not found it stays 0, and the comparison with
    // the five shutdowns recorded above fails.
    std::size_t rows = 0;
    ui::test::soon([&] {
        ui::Dialog* d = ui::Dialog::top();
        ASSERT_NE(d, nullptr);
        if (auto* list = ui::find_control_as<QTreeWidget>(d->client(), 1105))
            rows = static_cast<std::size_t>(list->topLevelItemCount());
        seen.add_widget(d);
        d->end(0);
    });
    EXPECT_TRUE(app->screens().run_dialog(dlg::shutdown_history, ScreenId::view_selection));
    EXPECT_EQ(rows, 5u);

    ui::test::soon([&] {
        ui::Dialog* d = ui::Dialog::top();
        ASSERT_NE(d, nullptr);
        seen.add_widget(d);
        d->end(0);
    });
    // The answer is scripted before the dialog runs, since the call below returns only after the
    // dialog is over.
    prompter.script = {ui::Answer::cancel};
    EXPECT_TRUE(app->screens().run_dialog(dlg::shutdown_help, ScreenId::warning));
    EXPECT_EQ(seen.cut(), "");
    EXPECT_EQ(seen.faint(), "");
}

}  // namespace
}  // namespace orvane
