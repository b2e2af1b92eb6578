/*
 * Checks what the warning window draws by painting into a canvas that records its calls instead of
 * showing them. Each test writes raw bytes into the dryer status, sets the link and blink flags,
 * paints, and compares the recorded texts, lines and bitmaps with exact positions, fonts and
 * colours. The view reads the model and flags afresh on each paint, so a test can change one input
 * and paint again. Only the reconnect bar's position and direction carry over inside the view.
 */
#include "dryer/warnings/warning_view.h"

#include <gtest/gtest.h>

#include "dryer/model/frame_layout.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/testing/ui_test_support.h"

namespace orvane {
namespace {

using Call = ui::RecordingCanvas::Call;
using Kind = ui::RecordingCanvas::Kind;
using ui::Color;
using ui::Font;
using ui::Rect;

// Repeats the view's own constant, which is local to its source file; the two must stay equal or
// the default alignment in expect_text fails.
constexpr unsigned kCentred = ui::align_center | ui::align_vcenter | ui::align_single_line;

class WarningWindowDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        view.set_title = [this](const std::string& t) { title = t; };
    }
    // The id goes in the first byte and the node in the next, the order in which the view reads
    // them. The message shows them the other way round, in hexadecimal: warning(4, 5) reads "0405"
    // and warning(14, 5) reads "0E05".
    void warning(std::uint8_t node, std::uint8_t id) {
        model.dryer_status.set(frame::active_warning.offset, id);
        model.dryer_status.set(frame::active_warning.offset + 1, node);
    }
    void run_flags(std::uint8_t v) { model.dryer_status.set(frame::run_flags.offset, v); }
    // Clears the recording first, so counts and indexes in a test refer to one paint only.
    const ui::RecordingCanvas& paint() {
        canvas.clear();
        view.paint(canvas);
        return canvas;
    }
    void expect_text(const char* text, Rect r, Font f, Color c, unsigned align = kCentred) {
        const Call* call = canvas.find_text(text);
        // ASSERT_NE leaves only this helper, not the calling test, so the pointer is not used when
        // null and the test goes on to its next text.
        ASSERT_NE(call, nullptr) << text;
        EXPECT_EQ(call->rect, r) << text;
        EXPECT_EQ(call->font, f) << text;
        EXPECT_EQ(call->color, c) << text;
        EXPECT_EQ(call->align, align) << text;
    }
    // Endpoints are compared in drawing order, so the same line drawn from the other end would not
    // match.
    bool has_line(ui::Point from, ui::Point to, int width, Color c) const {
        for (const Call* l : canvas.of_kind(Kind::line))
            if (l->points == std::vector<ui::Point>{from, to} && l->pen_width == width &&
                l->color == c)
                return true;
        return false;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Call* t : canvas.texts()) out.push_back(t->text);
        return out;
    }

    DryerModel model;
    LinkState link;
    TaskState tasks;
    // Holds references to the three members above, so it has to be declared after them.
    WarningView view{model, link, tasks};
    ui::RecordingCanvas canvas{{426, 301}};
    // A marker no paint produces: if it is still there afterwards, the view did not call
    // set_title.
    std::string title = "unchanged";
};

TEST_F(WarningWindowDrawing, ConnectionLost) {
    link.link_alive = 0;
    warning(4, 5);  // a warning does not show while the link is lost
    paint();
    // The reconnect screen asks for the resync itself, as a side effect of being painted.
    EXPECT_TRUE(link.resync_request.is_set());
    ASSERT_FALSE(canvas.calls().empty());
    EXPECT_EQ(canvas.calls()[0].kind, Kind::fill_rect);
    EXPECT_EQ(canvas.calls()[0].rect, (Rect{0, 0, 426, 301}));
    EXPECT_EQ(canvas.calls()[0].color, (Color{100, 100, 100}));
    expect_text("Trying to Reconnect...", Rect::from_corners(5, 5, 325, 50), {24, 700}, {0, 0, 100},
                ui::align_left);
    EXPECT_TRUE(has_line({105, 70}, {255, 70}, 10, {0, 125, 0}));
    EXPECT_TRUE(has_line({105, 65}, {255, 65}, 1, {20, 50, 20}));
    EXPECT_TRUE(has_line({105, 75}, {255, 75}, 1, {20, 50, 20}));
    // No fast blink is pending, so the bar has not stepped yet: position 0 runs from x 105 to 120.
    EXPECT_TRUE(has_line({105, 70}, {120, 70}, 6, {0, 0, 150}));
    EXPECT_EQ(title, " CONNECTION TO DRYER LOST!");
    const auto bitmaps = canvas.of_kind(Kind::bitmap);
    ASSERT_EQ(bitmaps.size(), 2u);
    EXPECT_EQ(bitmaps[0]->resource, 259);
    EXPECT_EQ(bitmaps[0]->points.at(0), (ui::Point{30, 40}));
    EXPECT_EQ(bitmaps[1]->resource, 260);
    EXPECT_EQ(bitmaps[1]->points.at(0), (ui::Point{250, 20}));
    EXPECT_EQ(texts(), std::vector<std::string>{"Trying to Reconnect..."});
}

TEST_F(WarningWindowDrawing, ReconnectBarRunsThereAndBack) {
    link.link_alive = 0;
    std::vector<unsigned> drawn;
    // Thirty steps cover a full trip and the start of the next: 13 up, one to turn, 13 down, one
    // to turn, then two up again.
    for (int step = 0; step < 30; ++step) {
        // The view clears this flag when it steps the bar, so it has to be set again before each
        // step.
        tasks.blink_flags |= TaskState::kFastBlink;
        paint();
        EXPECT_FALSE(tasks.blink_flags & TaskState::kFastBlink);
        const auto lines = canvas.of_kind(Kind::line);
        // Three lines draw the track and its edges and the fourth is the bar; it is drawn last, so
        // back() finds it.
        ASSERT_EQ(lines.size(), 4u);
        const int x = lines.back()->points.at(0).x;
        EXPECT_EQ(lines.back()->points.at(1).x, x + 15);
        // Undoes the view's x = 105 + 10 * position; x 235, for instance, gives 13, the last
        // position.
        drawn.push_back(static_cast<unsigned>(x - 105) / 10);
        // Without the pulse the bar stays.
        paint();
        EXPECT_EQ(canvas.of_kind(Kind::line).back()->points.at(0).x, x);
    }
    // 13 and 0 appear twice because the step that meets an end only reverses the direction and
    // leaves the position alone.
    const std::vector<unsigned> expected = {1,  2,  3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13, 12,
                                            11, 10, 9, 8, 7, 6, 5, 4, 3, 2,  1,  0,  0,  1,  2};
    EXPECT_EQ(drawn, expected);
}

TEST_F(WarningWindowDrawing, GrainOverheatBeforeEmergencyCooling) {
    warning(4, 5);
    // Unlike the fast blink, this flag is only tested by the view and stays set after a paint.
    tasks.blink_flags = TaskState::kSlowBlink;
    paint();
    // A live link must not trigger the resync that the reconnect screen requests.
    EXPECT_FALSE(link.resync_request.is_set());
    const auto bitmaps = canvas.of_kind(Kind::bitmap);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0]->resource, 517);
    EXPECT_EQ(bitmaps[0]->points.at(0), (ui::Point{20, 1}));
    EXPECT_TRUE(has_line({25, 50}, {405, 50}, 2, {255, 0, 0}));
    EXPECT_TRUE(has_line({25, 100}, {405, 100}, 2, {255, 0, 0}));
    expect_text("0405 - BURNER #3 GRAIN OVERHEAT", Rect::from_corners(0, 65, 430, 80), {14, 300},
                {255, 255, 255});
    expect_text("WARNING!", Rect::from_corners(25, 0, 405, 50), {50, 900}, {255, 0, 0});
    expect_text("PRESS STOP BUTTON TO CLEAR", Rect::from_corners(25, 200, 405, 225), {16, 900},
                {0, 255, 0});
    expect_text("PRESS START FOR EMERGENCY COOLING", Rect::from_corners(25, 220, 405, 250),
                {16, 900}, {0, 0, 100});
    expect_text("WARNING: BEFORE ENTERING EMERGENCY COOLING INPSPECT",
                Rect::from_corners(5, 250, 425, 270), {16, 900}, {58, 0, 0});
    expect_text("DRYER FOR CAUSE OF TEMPERATURE HI LIMIT!", Rect::from_corners(25, 270, 405, 290),
                {16, 900}, {58, 0, 0});
    // The message, the headline, the stop prompt and the three lines for a grain overheat; an
    // extra text would show up here.
    EXPECT_EQ(texts().size(), 6u);
    EXPECT_EQ(title, " WARNING - DRYER SHUTTING DOWN!");

    // The headline blinks; the rest stays.
    tasks.blink_flags = 0;
    paint();
    EXPECT_EQ(canvas.find_text("WARNING!"), nullptr);
    EXPECT_EQ(texts().size(), 5u);
}

TEST_F(WarningWindowDrawing, GrainOverheatDuringEmergencyCooling) {
    warning(4, 5);
    // Bit 4 of the run flags, which the view takes as emergency cooling.
    run_flags(0x10);
    struct Source {
        std::uint8_t source;
        const char* line;
    };
    // Entries 0, 1, 2 hold 150, 160, 170 F; the unit setting does not matter.
    model.display_celsius.set();
    // Writes through the same index function the view reads with, so the test does not depend on
    // how the entries are laid out.
    for (unsigned e = 0; e < 3; ++e)
        model.dryer_status.set_s16le(frame::grain_temperature.at(frame::grain_temperature_index(e)),
                                     static_cast<std::int16_t>(150 + 10 * e));
    // Source 3 lies past the last valid entry; the view then prints 0 instead of reading beyond
    // the three temperatures.
    const Source sources[] = {{0, "GRAIN TEMPERATURE: 150 \u00B0 F"},
                              {1, "GRAIN TEMPERATURE: 160 \u00B0 F"},
                              {2, "GRAIN TEMPERATURE: 170 \u00B0 F"},
                              {3, "GRAIN TEMPERATURE: 0 \u00B0 F"}};
    for (const Source& s : sources) {
        model.dryer_status.set(frame::grain_temp_source.offset, s.source);
        tasks.blink_flags = TaskState::kSlowBlink;
        paint();
        expect_text("EMERGENCY COOLING", Rect::from_corners(25, 0, 405, 25), {30, 900},
                    {0, 0, 255});
        expect_text(s.line, Rect::from_corners(25, 28, 405, 50), {20, 500}, {0, 0, 100});
        expect_text("WARNING: CONTINUE TO MONITOR DRYER", Rect::from_corners(25, 220, 405, 250),
                    {16, 900}, {58, 0, 0});
        expect_text("AND TEMPERATURES!", Rect::from_corners(25, 270, 405, 290), {16, 900},
                    {58, 0, 0});
        EXPECT_EQ(canvas.find_text("PRESS START FOR EMERGENCY COOLING"), nullptr);
        EXPECT_EQ(canvas.find_text("WARNING!"), nullptr);
    }
    // The temperature line stays while the headline is off.
    tasks.blink_flags = 0;
    paint();
    EXPECT_EQ(canvas.find_text("EMERGENCY COOLING"), nullptr);
    // The loop ended with source 3 selected, hence the 0.
    EXPECT_NE(canvas.find_text("GRAIN TEMPERATURE: 0 \u00B0 F"), nullptr);
}

TEST_F(WarningWindowDrawing, CoolDown) {
    warning(2, 1);
    // Bit 1 of the run flags, the cool-down without emergency cooling.
    run_flags(0x02);
    // Five seconds checks the padding: the text must read 12:05, not 12:5.
    model.dryer_status.set_min_sec(frame::emergency_cooldown_remaining.offset, {12, 5});
    tasks.blink_flags = TaskState::kSlowBlink;
    paint();
    expect_text("COOL DOWN: 12:05", Rect::from_corners(68, 5, 424, 45), {40, 900}, {0, 0, 255});
    expect_text("PRESS START TO RESTART DRYER", Rect::from_corners(25, 220, 405, 250), {16, 900},
                {0, 0, 100});
    EXPECT_EQ(canvas.find_text("WARNING!"), nullptr);
    EXPECT_EQ(canvas.find_text("PRESS START FOR EMERGENCY COOLING"), nullptr);

    // A grain overheat keeps its own prompt in those rows; the restart line moves above.
    warning(4, 5);
    // Run flags and count-down are still set from above; only the warning has changed. As
    // emergency cooling is off, the overheat prompt offers to start it and fills rows 220 to 250.
    paint();
    expect_text("PRESS START TO RESTART DRYER", Rect::from_corners(25, 177, 405, 200), {16, 900},
                {0, 0, 100});
    expect_text("PRESS START FOR EMERGENCY COOLING", Rect::from_corners(25, 220, 405, 250),
                {16, 900}, {0, 0, 100});
}

TEST_F(WarningWindowDrawing, HeadlinePrecedence) {
    struct Row {
        std::uint8_t run_flags;
        const char* headline;
    };
    // The view tests emergency cooling first, then the cool-down, and falls back to the plain
    // warning. No remaining time is set here, so the count-down reads 0:00.
    const Row rows[] = {
        {0x12, "EMERGENCY COOLING"},  // emergency cooling over the cool-down
        {0x10, "EMERGENCY COOLING"},
        {0x02, "COOL DOWN: 0:00"},
        {0x00, "WARNING!"},
    };
    // Not a grain overheat, so none of that warning's prompts are drawn.
    warning(2, 1);
    tasks.blink_flags = TaskState::kSlowBlink;
    for (const Row& r : rows) {
        run_flags(r.run_flags);
        paint();
        std::vector<std::string> headlines;
        // The headlines are 30, 40 or 50 high and the other texts at most 20, so the height alone
        // picks them out. Comparing the whole list also catches two headlines drawn at once.
        for (const Call* c : canvas.texts())
            if (c->font.height >= 30) headlines.push_back(c->text);
        EXPECT_EQ(headlines, std::vector<std::string>{r.headline}) << int(r.run_flags);
    }
}

TEST_F(WarningWindowDrawing, DoorOpenedHasNoCoolingPrompt) {
    // Shares id 5 with the grain overheat of node 4, so this fails if the overheat prompts are
    // chosen by the id alone.
    warning(14, 5);
    tasks.blink_flags = TaskState::kSlowBlink;
    paint();
    // The texts are listed in drawing order, with the message before the headline.
    EXPECT_EQ(texts(), (std::vector<std::string>{"0E05 - MAIN I/O - REAR DISCHARGE DOOR OPENED",
                                                 "WARNING!", "PRESS STOP BUTTON TO CLEAR"}));
}

TEST_F(WarningWindowDrawing, EmptySlotAndNoWarning) {
    warning(8, 3);
    paint();
    const Call* empty = canvas.find_text("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->rect, Rect::from_corners(0, 65, 430, 80));

    warning(0, 0);
    // The paint above set the shutting-down title, so the marker has to be put back before
    // checking that no title is sent.
    title = "unchanged";
    paint();
    // With no active warning and the link alive, paint stops after filling the background.
    EXPECT_EQ(canvas.calls().size(), 1u);
    EXPECT_EQ(canvas.calls()[0].kind, Kind::fill_rect);
    EXPECT_EQ(title, "unchanged");
}

}  // namespace
}  // namespace orvane
