/*
 * Checks what the plenum panels, the state bar and the batch timers show for given status bytes,
 * down to rectangle, font, colour and alignment. Each test writes bytes into a DryerModel and then
 * either paints into a recording canvas or asks the view's logic directly for a word, a line or an
 * edit range. The views are built anew for each paint, so what they show depends on the model and
 * the arguments passed. Three fixtures hold the model, and shared helpers compare recorded calls
 * with tables of expected texts and lines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dryer/model/frame_layout.h"
#include "dryer/shell/screens.h"
#include "dryer/views/batch_timers.h"
#include "dryer/views/plenum_panels.h"
#include "dryer/views/state_bar.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/testing/ui_test_support.h"

namespace orvane {
namespace {

using ui::Color;
using ui::Font;
using ui::RecordingCanvas;
using ui::Rect;
using Call = RecordingCanvas::Call;

// Takes corners, not sizes: R(0, 15, 150, 75) is 150 wide and 60 high. The tables below are easier
// to compare with each other in this form.
constexpr Rect R(int l, int t, int r, int b) {
    return Rect::from_corners(l, t, r, b);
}

// Alignments are compared as whole values, so a text drawn with one flag more or less fails even
// if it would look the same on the screen.
constexpr unsigned kCentre = ui::align_center | ui::align_single_line;
constexpr unsigned kBoth = ui::align_center | ui::align_vcenter | ui::align_single_line;
constexpr unsigned kLeft = ui::align_left | ui::align_single_line;
constexpr unsigned kRight = ui::align_right | ui::align_single_line;
constexpr unsigned kRightV = ui::align_right | ui::align_vcenter | ui::align_single_line;

constexpr Color kYellowish{200, 200, 0};
constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 255, 0};
constexpr Color kBlue{0, 0, 255};
// The contrast on black is about 3.01, just above the 3.0 that the text fit tests demand of type
// below 30 pixels; pure blue reaches only 2.44. A darker shade here would fail there.
constexpr Color kReadableBlue{0, 56, 255};  // the panels' blue, lightened to read on black
constexpr Color kFault{200, 100, 0};
constexpr Color kGrey{150, 150, 150};

// One expected text. The tables fill it by position, so the order of the members is part of how
// they are written.
struct Text {
    std::string text;
    Rect rect;
    Font font;
    Color color;
    unsigned align;
};

// Every expected text must be drawn once at its rectangle with its font, colour and alignment.
void expect_texts(const RecordingCanvas& canvas, const std::vector<Text>& expected,
                  const std::string& where) {
    // Each expected text is looked up by its wording and rectangle together; if it was drawn more
    // than once, the last call is compared. Extra texts go unnoticed here, which is why callers
    // also compare the number of texts.
    for (const Text& e : expected) {
        const Call* found = nullptr;
        for (const Call* c : canvas.texts())
            if (c->text == e.text && c->rect == e.rect) found = c;
        // Lists everything that was drawn, so a text that moved by a pixel can be told from one
        // that is absent. The continue keeps the null pointer from being used and lets the
        // remaining texts be checked.
        if (found == nullptr) {
            std::string drawn;
            for (const Call* c : canvas.texts()) drawn += "\n  " + ui::to_string(*c);
            ADD_FAILURE() << where << ": \"" << e.text
                          << "\" not drawn at its place; drawn:" << drawn;
            continue;
        }
        EXPECT_EQ(found->font, e.font) << where << ": " << e.text;
        EXPECT_EQ(found->color, e.color) << where << ": " << e.text;
        EXPECT_EQ(found->align, e.align) << where << ": " << e.text;
    }
}

// The end points must come in the order in which they were drawn: a line from b to a does not
// match one from a to b.
bool has_line(const RecordingCanvas& canvas, ui::Point a, ui::Point b, int width, Color color) {
    for (const Call* c : canvas.of_kind(RecordingCanvas::Kind::line))
        if (c->points.size() == 2 && c->points[0] == a && c->points[1] == b &&
            c->pen_width == width && c->color == color)
            return true;
    return false;
}

// Six plenums with different values, so that a panel showing the wrong plenum's data gives a wrong
// number. Tests pick the layout through the fan/heater count code, which the setup leaves
// untouched; with it unset, the single panel appears.
class Plenums : public ::testing::Test {
protected:
    // Plenum n: setpoint 100 + n, temperature 150 + n, burner on at high fire.
    void SetUp() override {
        for (unsigned p = 1; p <= 6; ++p) {
            s().set_s16le(frame::plenum_setpoint.at(frame::plenum_index(p)),
                          static_cast<std::int16_t>(100 + p));
            s().set_s16le(frame::plenum_temperature.at(frame::plenum_index(p)),
                          static_cast<std::int16_t>(150 + p));
            s().set(frame::burner_status.at(frame::plenum_index(p)), 0x06);
        }
    }
    ByteArea& s() { return model.dryer_status; }
    // Plenums are numbered from 1 here, while the status bytes are reached through plenum_index.
    // Going through this helper keeps the two numberings from being mixed up.
    void set_plenum(const frame::Field& f, unsigned plenum, std::uint8_t v) {
        s().set(f.at(frame::plenum_index(plenum)), v);
    }
    void set_temperature(unsigned plenum, int t) {
        s().set_s16le(frame::plenum_temperature.at(frame::plenum_index(plenum)),
                      static_cast<std::int16_t>(t));
    }
    // Builds the panels afresh for each paint, so a test can change a byte and paint again without
    // anything carried over from before.
    RecordingCanvas paint() {
        RecordingCanvas canvas({396, 153});
        PlenumPanels(model).paint(canvas);
        return canvas;
    }
    DryerModel model;
};

TEST_F(Plenums, OnePanel) {
    // Nothing has been changed since the setup, so plenum 1 shows setpoint 101 and temperature
    // 151. The blank at the end of the temperature texts is part of the wording and has to match.
    const RecordingCanvas c = paint();
    expect_texts(c,
                 {{"SETPOINT", R(0, 0, 150, 20), {18, 900}, kYellowish, kCentre},
                  {"HIGH FIRE", R(0, 100, 150, 120), {18, 900}, kRed, kCentre},
                  {"101 °F ", R(0, 15, 150, 75), {40, 900}, kYellowish, kCentre},
                  {"151 °F ", R(150, 0, 400, 120), {80, 900}, kRed, kBoth}},
                 "one panel");
    EXPECT_EQ(c.texts().size(), 4u);
    EXPECT_TRUE(has_line(c, {0, 70}, {150, 70}, 2, kGrey));
    EXPECT_TRUE(has_line(c, {150, 0}, {150, 175}, 2, kGrey));
}

TEST_F(Plenums, TwoPanels) {
    s().set(frame::fan_heater_count_code.offset, 1);
    // Only plenum 1 is turned down to low fire, so the two panels must show different words. Its
    // temperature stays red all the same, because that colour does not follow the burner.
    set_plenum(frame::burner_status, 1, 0x02);
    const RecordingCanvas c = paint();
    expect_texts(c,
                 {{"PLENUM 2 (UPPER)", R(0, 0, 150, 20), {14, 900}, kReadableBlue, kCentre},
                  {"HIGH FIRE", R(0, 53, 150, 70), {14, 900}, kRed, kCentre},
                  {"SP:  102 °F ", R(0, 15, 150, 55), {30, 900}, kYellowish, kCentre},
                  {"152 °F ", R(150, 0, 400, 70), {80, 900}, kRed, kBoth},
                  {"PLENUM 1 (LOWER)", R(0, 75, 150, 95), {14, 900}, kReadableBlue, kCentre},
                  {"LOW FIRE", R(0, 125, 150, 140), {14, 900}, kReadableBlue, kCentre},
                  {"SP:  101 °F ", R(0, 90, 150, 130), {30, 900}, kYellowish, kCentre},
                  {"151 °F ", R(150, 70, 400, 145), {80, 900}, kRed, kBoth}},
                 "two panels");
    EXPECT_EQ(c.texts().size(), 8u);
    EXPECT_TRUE(has_line(c, {0, 70}, {400, 70}, 2, kGrey));
    // The upright divider is drawn in two pieces, one to each panel, and both stop short of the
    // horizontal line at 70.
    EXPECT_TRUE(has_line(c, {150, 10}, {150, 60}, 2, kGrey));
    EXPECT_TRUE(has_line(c, {150, 80}, {150, 135}, 2, kGrey));
}

TEST_F(Plenums, ThreePanels) {
    s().set(frame::fan_heater_count_code.offset, 2);
    std::vector<Text> expected;
    const struct {
        unsigned plenum;
        const char* name;
        int l, r;
    } columns[] = {{3, "PLENUM 3 (UPPER)", 266, 400},
                   {2, "PLENUM 2 (MIDDLE)", 133, 266},
                   {1, "PLENUM 1 (LOWER)", 0, 133}};
    // The expectations are built from the plenum number: plenum 3 gives "SP:  103 °F " and "153 °F
    // ", drawn between 266 and 400, the right-hand column.
    for (const auto& col : columns) {
        const std::string n = std::to_string(col.plenum);
        expected.push_back({col.name, R(col.l, 0, col.r, 20), {12, 100}, kReadableBlue, kCentre});
        expected.push_back({"HIGH FIRE", R(col.l, 50, col.r, 70), {12, 100}, kRed, kCentre});
        expected.push_back(
            {"SP:  10" + n + " °F ", R(col.l, 20, col.r, 60), {25, 900}, kYellowish, kCentre});
        expected.push_back({"15" + n + " °F ", R(col.l, 70, col.r, 140), {40, 900}, kRed, kBoth});
    }
    const RecordingCanvas c = paint();
    expect_texts(c, expected, "three panels");
    EXPECT_EQ(c.texts().size(), expected.size());
    EXPECT_TRUE(has_line(c, {133, 0}, {133, 170}, 2, kGrey));
    EXPECT_TRUE(has_line(c, {266, 0}, {266, 170}, 2, kGrey));
}

TEST_F(Plenums, FourPanels) {
    s().set(frame::fan_heater_count_code.offset, 3);
    struct Place {
        unsigned plenum;
        Rect name, word, label, setpoint, temperature;
    };
    // Plenums 4 and 3 stand on the right and 2 and 1 on the left, with the lower number at the
    // bottom of each pair.
    const Place places[] = {
        {4, R(205, 0, 300, 20), R(290, 0, 400, 20), R(200, 25, 270, 45), R(200, 35, 270, 65),
         R(200, 10, 385, 70)},
        {3, R(205, 73, 300, 90), R(290, 73, 400, 90), R(200, 100, 270, 120), R(200, 110, 270, 140),
         R(200, 83, 385, 143)},
        {2, R(5, 0, 100, 20), R(100, 0, 200, 20), R(0, 25, 70, 45), R(0, 35, 70, 65),
         R(0, 10, 195, 70)},
        {1, R(5, 73, 100, 90), R(100, 73, 200, 90), R(0, 100, 70, 120), R(0, 110, 70, 140),
         R(0, 83, 195, 143)},
    };
    std::vector<Text> expected;
    for (const Place& p : places) {
        const std::string n = std::to_string(p.plenum);
        expected.push_back({"PLENUM " + n, p.name, {16, 600}, kReadableBlue, kLeft});
        expected.push_back({"HIGH FIRE", p.word, {16, 600}, kRed, kLeft});
        expected.push_back({"SETPOINT", p.label, {12, 400}, kYellowish, kCentre});
        // In this layout the setpoint is a bare number without a unit, under a label of its own;
        // only the temperature carries the unit.
        expected.push_back({"10" + n, p.setpoint, {25, 300}, kYellowish, kCentre});
        expected.push_back({"15" + n + " °F ", p.temperature, {40, 900}, kRed, kRightV});
    }
    const RecordingCanvas c = paint();
    expect_texts(c, expected, "four panels");
    EXPECT_EQ(c.texts().size(), expected.size());
    // Only the presence of dividers is checked here, not where they run.
    EXPECT_FALSE(c.of_kind(RecordingCanvas::Kind::line).empty());
}

TEST_F(Plenums, SixPanels) {
    s().set(frame::fan_heater_count_code.offset, 4);
    struct Place {
        unsigned plenum;
        Rect name, setpoint, temperature, word;
        // The alignment is kept per place because plenums 1 and 2 are drawn without vertical
        // centring, unlike the other four.
        unsigned temperature_align;
    };
    const Place places[] = {
        {6, R(270, 0, 320, 20), R(270, 45, 295, 75), R(280, 35, 385, 70), R(310, 20, 385, 35),
         kRightV},
        {5, R(270, 73, 320, 90), R(270, 120, 295, 150), R(280, 110, 385, 145), R(310, 90, 385, 105),
         kRightV},
        {4, R(135, 0, 190, 20), R(135, 45, 160, 75), R(165, 35, 260, 70), R(175, 20, 250, 35),
         kRightV},
        {3, R(135, 73, 190, 90), R(135, 120, 160, 150), R(165, 110, 260, 145), R(175, 90, 250, 105),
         kRightV},
        {2, R(3, 0, 55, 20), R(0, 45, 25, 75), R(30, 35, 125, 70), R(40, 20, 120, 35), kRight},
        {1, R(3, 73, 55, 90), R(0, 120, 25, 150), R(30, 110, 125, 145), R(40, 90, 120, 105),
         kRight},
    };
    std::vector<Text> expected;
    for (const Place& p : places) {
        const std::string n = std::to_string(p.plenum);
        // The label uses the setpoint's rectangle moved up by 17 pixels: for plenum 6 the top goes
        // from 45 to 28 while the size stays the same.
        const Rect label{p.setpoint.left, p.setpoint.top - 17, p.setpoint.width, p.setpoint.height};
        expected.push_back({"PLENUM " + n, p.name, {12, 100}, kReadableBlue, kCentre});
        expected.push_back({"SP", label, {16, 500}, {255, 255, 0}, kCentre});
        expected.push_back({"10" + n, p.setpoint, {16, 500}, {255, 255, 0}, kRight});
        expected.push_back(
            {"15" + n + " °F ", p.temperature, {30, 900}, kRed, p.temperature_align});
        expected.push_back({"HIGH FIRE", p.word, {12, 400}, kRed, kLeft});
    }
    const RecordingCanvas c = paint();
    expect_texts(c, expected, "six panels");
    EXPECT_EQ(c.texts().size(), expected.size());
}

TEST_F(Plenums, ArrangementFollowsTheCountUnlessTheDryerIsATower) {
    // Bit 0x20 of the family forces the single panel whatever the count, while 0x02 alone changes
    // nothing. Count code 5 lies past the last layout and yields none.
    const struct {
        std::uint8_t code, family;
        PlenumArrangement arrangement;
    } rows[] = {
        {0, 0, PlenumArrangement::one},    {1, 0, PlenumArrangement::two},
        {2, 0, PlenumArrangement::three},  {3, 0, PlenumArrangement::four},
        {4, 0, PlenumArrangement::six},    {5, 0, PlenumArrangement::none},
        {4, 0x20, PlenumArrangement::one}, {1, 0x20, PlenumArrangement::one},
        {4, 0x02, PlenumArrangement::six},
    };
    for (const auto& r : rows) {
        s().set(frame::fan_heater_count_code.offset, r.code);
        s().set(frame::dryer_family.offset, r.family);
        // The braces turn the bytes into int, since a uint8_t would be printed as a character.
        EXPECT_EQ(plenum_arrangement(s()), r.arrangement) << int{r.code} << "/" << int{r.family};
    }
    // A tower with six fan/heaters: the single panel of plenum 1.
    s().set(frame::dryer_family.offset, 0x20);
    const RecordingCanvas tower = paint();
    EXPECT_NE(tower.find_text("SETPOINT"), nullptr);
    EXPECT_EQ(tower.find_text("PLENUM 6"), nullptr);
    // An unknown count leaves the window black.
    s().set(frame::dryer_family.offset, 0);
    s().set(frame::fan_heater_count_code.offset, 5);
    // Looks at all calls and not only at texts, so a stray divider would fail as well.
    EXPECT_TRUE(paint().calls().empty());
}

TEST_F(Plenums, BurnerStateWords) {
    using A = PlenumArrangement;
    // One set of inputs for a plenum, with the word and colour they must give. The layout is an
    // input too, because it decides whether sensor faults come from the status bits or from the
    // temperature.
    struct Row {
        A arrangement;
        unsigned plenum;
        std::uint8_t ignition, sensor, burner, family;
        int temperature;
        const char* text;
        Color color;
    };
    // The rows fix the order of precedence: purging, then igniting, then a sensor fault, then the
    // burner. With both sensor bits set, 0x30, shorted wins over open. The temperature limits are
    // tried on both sides: 260 and -35 still show the burner, 261 and -36 a fault.
    const Row rows[] = {
        {A::one, 1, 0x03, 0x30, 0x06, 0, 151, "Purging...", kGreen},  // purging over igniting
        {A::two, 2, 0x02, 0x30, 0x06, 0, 152, "Igniting...", kRed},
        {A::two, 1, 0x00, 0x30, 0x06, 0, 151, "SENSOR SHORTED", kFault},
        {A::three, 3, 0x00, 0x10, 0x06, 0, 153, "SENSOR OPEN", kFault},
        // Only the status bits decide in one to three panels...
        {A::two, 1, 0x00, 0x00, 0x06, 0, 261, "HIGH FIRE", kRed},
        {A::one, 1, 0x00, 0x00, 0x02, 0, -36, "LOW FIRE", kReadableBlue},
        // ...only the temperature in four and six.
        {A::four, 1, 0x00, 0x00, 0x06, 0, 261, "Plenum 1 Sensor Shorted", kFault},
        {A::four, 1, 0x00, 0x00, 0x06, 0, -36, "Plenum 1 Sensor Open", kFault},
        {A::six, 1, 0x00, 0x00, 0x06, 0, 261, "Plenum 1 Sensor Shorted", kFault},
        {A::six, 5, 0x00, 0x00, 0x06, 0, -36, "Plenum 5 Sensor Open", kFault},
        {A::four, 1, 0x00, 0x30, 0x06, 0, 260, "HIGH FIRE", kRed},
        {A::six, 1, 0x00, 0x10, 0x02, 0, -35, "LOW FIRE", kReadableBlue},
        {A::four, 2, 0x01, 0x00, 0x06, 0, 261, "Purging...", kGreen},
        {A::one, 1, 0x00, 0x00, 0x00, 0x22, 151, "BURNER OFF", kGreen},
        {A::one, 1, 0x00, 0x00, 0x02, 0x22, 151, "BURNER ON", kRed},
        {A::one, 1, 0x00, 0x00, 0x06, 0x22, 151, "BURNER ON", kRed},
        {A::one, 1, 0x00, 0x00, 0x06, 0x20, 151, "HIGH FIRE", kRed},
        {A::two, 1, 0x00, 0x00, 0x06, 0x22, 151, "HIGH FIRE", kRed},
    };
    for (const Row& r : rows) {
        // Each row writes every input of its plenum, so nothing from the row before can leak into
        // it.
        set_plenum(frame::ignition_status, r.plenum, r.ignition);
        set_plenum(frame::plenum_sensor_status, r.plenum, r.sensor);
        set_plenum(frame::burner_status, r.plenum, r.burner);
        s().set(frame::dryer_family.offset, r.family);
        set_temperature(r.plenum, r.temperature);
        // Asked directly instead of through a paint. The layout is passed as an argument, so the
        // count code in the model need not agree with it.
        const BurnerWord w = burner_word(s(), r.plenum, r.arrangement);
        EXPECT_EQ(w.text, r.text) << "row " << (&r - rows);
        EXPECT_EQ(w.color, r.color) << "row " << (&r - rows);
    }
}

TEST_F(Plenums, OnePanelWritesPurgingAndIgnitingOnTwoLines) {
    // The two leading blanks belong to the expected words. The first line is the same in both
    // cases and only takes on the colour of the state.
    for (const auto& [bits, word, color] :
         {std::tuple{0x01, "  Purging...", kGreen}, std::tuple{0x02, "  Igniting...", kRed}}) {
        set_plenum(frame::ignition_status, 1, static_cast<std::uint8_t>(bits));
        const RecordingCanvas c = paint();
        expect_texts(c,
                     {{"Burner is", R(0, 90, 100, 110), {18, 900}, color, kCentre},
                      {word, R(0, 110, 150, 130), {18, 900}, color, kCentre}},
                     word);
    }
    // The two-line form belongs to the single panel only.
    s().set(frame::fan_heater_count_code.offset, 1);
    // Plenum 1 is still igniting from the last pass of the loop, so the first line is missing
    // because of the layout and not because the state has gone.
    EXPECT_EQ(paint().find_text("Burner is"), nullptr);
}

TEST_F(Plenums, StagedBatchDualPlenumShowsBothSetpoints) {
    s().set(frame::drying_mode.offset, frame::kDryingBatch);
    s().set(frame::batch_options.offset, 0x02);
    // The second setpoint of 120 differs from the first, 101, so the large figure shows which of
    // the two is active.
    s().set_s16le(frame::plenum_second_setpoint.at(frame::plenum_second_index(1)), 120);
    for (const bool second : {false, true}) {
        // Ignition bit 0x10 selects the second setpoint. The large figure then changes from 101 in
        // red to 120 in blue, while the small pair below shows both values either way.
        set_plenum(frame::ignition_status, 1, second ? 0x10 : 0x00);
        const RecordingCanvas c = paint();
        expect_texts(c,
                     {{second ? "120 °F " : "101 °F ",
                       R(0, 15, 150, 75),
                       {40, 900},
                       second ? kReadableBlue : kRed,
                       kCentre},
                      {" 101 °F ", R(0, 50, 150, 70), {16, 400}, kRed, kLeft},
                      {" 120 °F ", R(0, 50, 150, 70), {16, 400}, kReadableBlue, kRight}},
                     second ? "second setpoint" : "first setpoint");
    }
    // Continuous flow, or batch without dual plenum: the plain setpoint only.
    s().set(frame::batch_options.offset, 0x00);
    // Batch drying and ignition bit 0x10 are still set here, so clearing option 0x02 is by itself
    // enough to drop the second setpoint.
    EXPECT_EQ(paint().find_text(" 120 °F "), nullptr);
}

TEST_F(Plenums, SiUnitsConvertEverySetpointAndTemperature) {
    model.display_celsius.set();
    // Values with exact results: 212 °F is 100 °C, 50 °F is 10 °C, and -40 is the same on both
    // scales.
    s().set_s16le(frame::plenum_setpoint.at(frame::plenum_index(1)), 212);
    set_temperature(1, -40);
    s().set(frame::drying_mode.offset, frame::kDryingBatch);
    s().set(frame::batch_options.offset, 0x02);
    s().set_s16le(frame::plenum_second_setpoint.at(frame::plenum_second_index(1)), 50);
    RecordingCanvas c = paint();
    expect_texts(c,
                 {{"100 °C ", R(0, 15, 150, 75), {40, 900}, kRed, kCentre},
                  {"-40 °C ", R(150, 0, 400, 120), {80, 900}, kRed, kBoth},
                  {" 100 °C ", R(0, 50, 150, 70), {16, 400}, kRed, kLeft},
                  {" 10 °C ", R(0, 50, 150, 70), {16, 400}, kReadableBlue, kRight}},
                 "one panel SI");
    s().set(frame::fan_heater_count_code.offset, 3);
    c = paint();
    // Plenum 4 keeps its 154 °F from the setup: (154 - 32) * 5 / 9 = 67.8, and the expected 67
    // shows that the fraction is dropped, not rounded.
    expect_texts(c,
                 {{"100", R(0, 110, 70, 140), {25, 300}, kYellowish, kCentre},
                  {"-40 °C ", R(0, 83, 195, 143), {40, 900}, kRed, kRightV},
                  {"67 °C ", R(200, 10, 385, 70), {40, 900}, kRed, kRightV}},
                 "four panels SI");
    s().set(frame::fan_heater_count_code.offset, 4);
    c = paint();
    expect_texts(c,
                 {{"100", R(0, 120, 25, 150), {16, 500}, {255, 255, 0}, kRight},
                  {"-40 °C ", R(30, 110, 125, 145), {30, 900}, kRed, kRight}},
                 "six panels SI");
}

// ---------------------------------------------------------------------------------------------

class Bar : public ::testing::Test {
protected:
    ByteArea& s() { return model.dryer_status; }
    StateLine line() const { return StateBar(model, blink).line(); }
    // Bits 0x80 and 0x20 must both be set, or the bar says it is loading. With 0x40 clear it is
    // not unloading either, so 0xA0 is the resting state on which other conditions are laid.
    void stopped() { s().set(frame::dryer_state_a.offset, 0xA0); }
    DryerModel model;
    // The on phase, so that blinking lines have a text. Tests of the off phase pass their own
    // value.
    std::uint8_t blink = 0x01;
};

TEST_F(Bar, PaintsOneCentredLine) {
    stopped();
    RecordingCanvas c({400, 40});
    StateBar(model, blink).paint(c);
    expect_texts(c, {{"DRYER STOPPED", R(5, 0, 390, 45), {34, 900}, kRed, kCentre}}, "stopped");
    // Counts all calls and not only texts, so the bar may paint nothing besides its line.
    EXPECT_EQ(c.calls().size(), 1u);
}

TEST_F(Bar, ConditionsInTheirOrder) {
    struct Row {
        const char* what;
        // A std::function rather than a plain function pointer, because many of these setups
        // capture other lambdas and build on them.
        std::function<void(ByteArea&)> setup;
        std::uint8_t blink;
        std::string text;
        Color color;
        Font font;
    };
    auto unloading = [](ByteArea& s) { s.set(frame::dryer_state_a.offset, 0xE0); };
    // Adds the airswitch bit to a dryer that is already unloading, so the row also shows that this
    // line goes ahead of the unloading one.
    auto airswitch = [unloading](ByteArea& s) {
        unloading(s);
        s.set(frame::status_bar_bytes.offset, 0x20);
    };
    // Returns a setup for the given number of minutes, captured by value because the call is over
    // by the time the setup runs.
    auto learning = [](unsigned minutes) {
        return [minutes](ByteArea& s) {
            s.set(frame::dryer_state_a.offset, 0xA8);
            s.set(frame::mc_learning_minutes.offset, static_cast<std::uint8_t>(minutes));
            s.set(frame::switch_inputs.offset, 0x04);
            s.set(frame::moisture_control_type.offset, 0x83);
        };
    };
    auto started = [](ByteArea& s) {
        s.set(frame::dryer_state_a.offset, 0xA0);
        s.set(frame::run_flags.offset, 0x40);
    };
    const Font normal{34, 900};
    const Font learning_font{30, 900};
    // From 6 minutes the learning line is steady and green, even with blink off; at 5 it turns red
    // and is blank in the off phase. The later rows mostly start from a state that shows one line
    // and change a single byte, to show which condition decides.
    const Row rows[] = {
        {"airswitch, blink on", airswitch, 0x01, "** AIRSWITCH DISABLED **", kRed, normal},
        {"airswitch, blink off", airswitch, 0x00, "", kRed, normal},
        {"learning 6", learning(6), 0x00, "M/C AUTO MODE: 6 Minutes", {100, 255, 0}, learning_font},
        {"learning 5 on",
         learning(5),
         0x01,
         "M/C AUTO MODE: 5 Minutes",
         {200, 0, 0},
         learning_font},
        {"learning 5 off", learning(5), 0x00, "", {200, 0, 0}, learning_font},
        {"learning, other type",
         [learning](ByteArea& s) {
             // Starts from a complete learning state and then changes only the type. 0x83 counts
             // as type 3 and 0x82 does not, so the bar falls through to the last line.
             learning(5)(s);
             s.set(frame::moisture_control_type.offset, 0x82);
         },
         0x01, "DRYER STOPPED", kRed, normal},
        {"learning, switch off",
         [learning](ByteArea& s) {
             learning(5)(s);
             s.set(frame::switch_inputs.offset, 0x00);
         },
         0x01, "DRYER STOPPED", kRed, normal},
        {"hold",
         [started](ByteArea& s) {
             // started() writes 0xA0 to the same byte, so the 0xE0 that adds unloading has to come
             // after it.
             started(s);
             s.set(frame::dryer_state_a.offset, 0xE0);  // over unloading
             s.set(frame::control_flags.offset, 0x08);
             s.set_s16le(frame::grain_temp_setpoint.offset, 110);
             s.set_s16le(frame::grain_temperature.at(frame::grain_temperature_index(0)), 100);
         },
         0x01, "TEMP HOLD... [- 10 °F]", kGreen, normal},
        {"hold without start",
         [](ByteArea& s) {
             s.set(frame::dryer_state_a.offset, 0xA0);
             s.set(frame::control_flags.offset, 0x08);
         },
         0x01, "DRYER STOPPED", kRed, normal},
        {"loading over unloading",
         [](ByteArea& s) {
             // 0x40 has neither 0x80 nor 0x20 set, which means loading, and it also carries the
             // unloading bit. Loading is the line that shows.
             s.set(frame::dryer_state_a.offset, 0x40);
             s.set(frame::dryer_state_b.offset, 0x01);
         },
         0x01, "LOADING...", kRed, normal},
        {"unloading by a", unloading, 0x01, "UNLOADING...", kBlue, normal},
        {"unloading by b",
         [](ByteArea& s) {
             // Unloading can come from the second state byte alone. Unload flag 0x01 then appends
             // the clean-out time left, with the seconds padded to two digits.
             s.set(frame::dryer_state_a.offset, 0xA0);
             s.set(frame::dryer_state_b.offset, 0x01);
             s.set(frame::unload_flags.offset, 0x01);
             s.set_min_sec(frame::unload_cleanout_remaining.offset, {3, 5});
         },
         0x01, "UNLOADING...  3:05", kBlue, normal},
        {"unload hold",
         [started](ByteArea& s) {
             started(s);
             s.set(frame::batch_options.offset, 0x01);
             s.set(frame::drying_mode.offset, 1);
         },
         0x01, "UNLOAD HOLD", kRed, normal},
        {"unload hold needs batch",
         [started](ByteArea& s) {
             started(s);
             s.set(frame::batch_options.offset, 0x01);
         },
         0x01, "DRYER STARTED", kGreen, normal},
        {"started", started, 0x01, "DRYER STARTED", kGreen, normal},
        {"cooling",
         [](ByteArea& s) {
             s.set(frame::dryer_state_a.offset, 0xA0);
             s.set(frame::cooling_state.offset, 0x05);
         },
         0x01, "DRYER COOLING DOWN", kBlue, normal},
        {"cooling bits 3",
         [](ByteArea& s) {
             // Bit 0x01 is set as in the row before, but 0x02 is set too, and then the dryer does
             // not count as cooling.
             s.set(frame::dryer_state_a.offset, 0xA0);
             s.set(frame::cooling_state.offset, 0x03);
         },
         0x01, "DRYER STOPPED", kRed, normal},
    };
    for (const Row& r : rows) {
        // A new model for each row, since the setups write only the bytes they need and would
        // otherwise build on each other.
        DryerModel fresh;
        r.setup(fresh.dryer_status);
        const StateLine l = StateBar(fresh, r.blink).line();
        EXPECT_EQ(l.text, r.text) << r.what;
        // A blank line is never drawn, so its colour and font carry no meaning; the paint below
        // checks that it leaves no text on the canvas.
        if (!r.text.empty()) {
            EXPECT_EQ(l.color, r.color) << r.what;
            EXPECT_EQ(l.font, r.font) << r.what;
        }
        RecordingCanvas c({400, 40});
        StateBar(fresh, r.blink).paint(c);
        EXPECT_EQ(c.texts().size(), r.text.empty() ? 0u : 1u) << r.what;
    }
}

// Each condition of the bar set on its own shows its line; set together with the next one
// down, the first still wins.
TEST_F(Bar, EachConditionWinsOverTheNextOne) {
    // Sets bits without clearing the others. Two conditions are laid on one model below and may
    // share a byte, such as run_flags, so a plain write could undo the first.
    auto bits = [](ByteArea& s, const frame::Field& f, std::uint8_t mask) {
        s.set(f.offset, static_cast<std::uint8_t>(s.get(f.offset) | mask));
    };
    struct Condition {
        std::function<void(ByteArea&)> set;
        const char* line;
    };
    // Listed from the highest precedence to the lowest; the test relies on this order when it
    // pairs each entry with the one after it.
    const Condition conditions[] = {
        {[&](ByteArea& s) { bits(s, frame::status_bar_bytes, 0x20); }, "** AIRSWITCH DISABLED **"},
        {[&](ByteArea& s) {
             s.set(frame::mc_learning_minutes.offset, 10);
             bits(s, frame::switch_inputs, 0x04);
             bits(s, frame::dryer_state_a, 0x08);
             bits(s, frame::moisture_control_type, 0x03);
         },
         "M/C AUTO MODE: 10 Minutes"},
        {[&](ByteArea& s) {
             // Setpoint and grain temperature are both left at zero, which makes the difference 0.
             bits(s, frame::control_flags, 0x08);
             bits(s, frame::run_flags, 0x40);
         },
         "TEMP HOLD... [- 0 °F]"},
        {[](ByteArea& s) {
             // Loading shows when a bit is missing, so this one clears 0x80 from the resting 0xA0
             // instead of setting anything.
             s.set(frame::dryer_state_a.offset,
                   static_cast<std::uint8_t>(s.get(frame::dryer_state_a.offset) & ~0x80));
         },
         "LOADING..."},
        {[&](ByteArea& s) { bits(s, frame::dryer_state_b, 0x01); }, "UNLOADING..."},
        {[&](ByteArea& s) {
             bits(s, frame::run_flags, 0x40);
             bits(s, frame::batch_options, 0x01);
             s.set(frame::drying_mode.offset, 1);
         },
         "UNLOAD HOLD"},
        {[&](ByteArea& s) { bits(s, frame::run_flags, 0x40); }, "DRYER STARTED"},
        {[&](ByteArea& s) { bits(s, frame::cooling_state, 0x01); }, "DRYER COOLING DOWN"},
        {[](ByteArea&) {}, "DRYER STOPPED"},
    };
    for (std::size_t i = 0; i < std::size(conditions); ++i) {
        DryerModel alone;
        alone.dryer_status.set(frame::dryer_state_a.offset, 0xA0);
        conditions[i].set(alone.dryer_status);
        EXPECT_EQ(StateBar(alone, blink).line().text, conditions[i].line) << "alone";
        // The last entry is the fallback with nothing below it, and conditions[i + 1] would lie
        // past the end of the array.
        if (i + 1 == std::size(conditions)) break;
        DryerModel both;
        both.dryer_status.set(frame::dryer_state_a.offset, 0xA0);
        // The lower condition is applied first and the higher one on top, so a byte that both
        // write ends up as the higher one needs it.
        conditions[i + 1].set(both.dryer_status);
        conditions[i].set(both.dryer_status);
        EXPECT_EQ(StateBar(both, blink).line().text, conditions[i].line)
            << "over " << conditions[i + 1].line;
    }
}

// The learning line needs all four of its conditions.
TEST_F(Bar, LearningLineNeedsEachOfItsConditions) {
    struct Row {
        const char* missing;
        std::uint8_t minutes, switches, state_a, type;
    };
    // The first row meets all four conditions; each row after it takes one away and leaves the
    // other three in place.
    const Row rows[] = {
        {"nothing", 10, 0x04, 0xA8, 0x03},      {"minutes left", 0, 0x04, 0xA8, 0x03},
        {"switch bit 2", 10, 0x00, 0xA8, 0x03}, {"dryer state bit 3", 10, 0x04, 0xA0, 0x03},
        {"type 3", 10, 0x04, 0xA8, 0x02},
    };
    for (const Row& r : rows) {
        DryerModel m;
        m.dryer_status.set(frame::mc_learning_minutes.offset, r.minutes);
        m.dryer_status.set(frame::switch_inputs.offset, r.switches);
        m.dryer_status.set(frame::dryer_state_a.offset, r.state_a);
        m.dryer_status.set(frame::moisture_control_type.offset, r.type);
        // The label also decides the expected text: only the row where nothing is missing may show
        // the learning line.
        const bool learning = std::string(r.missing) == "nothing";
        EXPECT_EQ(StateBar(m, blink).line().text,
                  learning ? "M/C AUTO MODE: 10 Minutes" : "DRYER STOPPED")
            << "without " << r.missing;
    }
}

TEST_F(Bar, LoadingColourFollowsTheRatio) {
    struct Row {
        MinSec remaining, total;
        Color color;
    };
    // Above 0.5 the line is green, above 0.25 yellow, and red otherwise. A total of 1:40 is 100
    // seconds, so the remaining seconds read as hundredths. With a total of zero, 5 / 0 is
    // infinite and gives green, while 0 / 0 fails each comparison and ends at red.
    const Row rows[] = {
        {{1, 0}, {1, 0}, kGreen},           // ratio 1
        {{0, 0}, {0, 0}, kRed},             // 0 / 0: not a number
        {{0, 5}, {0, 0}, kGreen},           // total 0, remaining above 0
        {{0, 51}, {1, 40}, kGreen},         // 0.51
        {{0, 50}, {1, 40}, {255, 255, 0}},  // 0.5
        {{0, 26}, {1, 40}, {255, 255, 0}},  // 0.26
        {{0, 25}, {1, 40}, kRed},           // 0.25
        {{0, 0}, {1, 40}, kRed},
    };
    for (const Row& r : rows) {
        s().set(frame::dryer_state_a.offset, 0x20);
        s().set_min_sec(frame::out_of_grain_timer_remaining.offset, r.remaining);
        s().set_min_sec(frame::out_of_grain_timer_setpoint.offset, r.total);
        const StateLine l = line();
        EXPECT_EQ(l.text, "LOADING...");
        EXPECT_EQ(l.color, r.color)
            << r.remaining.total_seconds() << "/" << r.total.total_seconds();
    }
}

TEST_F(Bar, LoadingTimeSoFarKeepsItsSign) {
    struct Row {
        MinSec remaining, total;
        const char* text;
    };
    // Time so far is total less remaining, split by division that truncates towards zero: 300 -
    // 130 = 170 s gives 2:50. For 60 - 127 = -67 s the minutes are -1 and the seconds -7, so both
    // parts keep the sign and the seconds lose their padding.
    const Row rows[] = {
        {{2, 10}, {5, 0}, "LOADING...  2:50"},
        {{5, 0}, {5, 0}, "LOADING...  0:00"},
        {{2, 7}, {1, 0}, "LOADING...  -1:-7"},
        {{0, 30}, {0, 0}, "LOADING...  0:-30"},
    };
    // 0x80 without 0x20 still means loading. Load flag 0x01 below is what makes the bar append the
    // time.
    s().set(frame::dryer_state_a.offset, 0x80);
    s().set(frame::load_flags.offset, 0x01);
    for (const Row& r : rows) {
        s().set_min_sec(frame::out_of_grain_timer_remaining.offset, r.remaining);
        s().set_min_sec(frame::out_of_grain_timer_setpoint.offset, r.total);
        EXPECT_EQ(line().text, r.text);
    }
}

TEST_F(Bar, TemperatureHoldDifferenceBySource) {
    struct Row {
        // The source picks the grain entry. For source 0 with option 0x02, ignition bit 0x10 picks
        // the upper setpoint, 120 - 100 = 20, and its absence the lower, 90 - 100 = -10. Sources 1
        // and 2 keep the plain setpoint: 110 - 115 = -5 and 110 - 130 = -20.
        std::uint8_t source, batch_options, ignition;
        const char* text;
    };
    // Setpoints 110 / upper 120 / lower 90; grain entries 0, 1, 2: 100, 115, 130.
    const Row rows[] = {
        {0, 0x00, 0x00, "TEMP HOLD... [- 10 °F]"},  {0, 0x02, 0x10, "TEMP HOLD... [- 20 °F]"},
        {0, 0x02, 0x00, "TEMP HOLD... [- -10 °F]"}, {1, 0x02, 0x10, "TEMP HOLD... [- -5 °F]"},
        {2, 0x00, 0x00, "TEMP HOLD... [- -20 °F]"},
    };
    // These three bytes bring up the hold line and stay the same for all rows, so only the
    // difference varies.
    s().set(frame::dryer_state_a.offset, 0xA0);
    s().set(frame::run_flags.offset, 0x40);
    s().set(frame::control_flags.offset, 0x08);
    s().set_s16le(frame::grain_temp_setpoint.offset, 110);
    s().set_s16le(frame::grain_temp_upper_setpoint.offset, 120);
    s().set_s16le(frame::grain_temp_lower_setpoint.offset, 90);
    const std::int16_t grain[] = {100, 115, 130};
    for (unsigned e = 0; e < 3; ++e)
        s().set_s16le(frame::grain_temperature.at(frame::grain_temperature_index(e)), grain[e]);
    model.display_celsius.set();  // the hold line stays in Fahrenheit
    for (const Row& r : rows) {
        s().set(frame::grain_temp_source.offset, r.source);
        s().set(frame::batch_options.offset, r.batch_options);
        s().set(frame::ignition_status.at(frame::plenum_index(1)), r.ignition);
        EXPECT_EQ(line().text, r.text) << int{r.source};
    }
}

// ---------------------------------------------------------------------------------------------

class Batch : public ::testing::Test {
protected:
    ByteArea& s() { return model.dryer_status; }
    RecordingCanvas paint() {
        RecordingCanvas c({396, 183});
        // The callback runs during the paint, so arranged can be checked as soon as this returns.
        BatchTimers(model, [this] { arranged = true; }).paint(c);
        return c;
    }
    DryerModel model;
    bool arranged = false;
};

constexpr Color kHeat{200, 200, 0};
// Contrast on black is about 3.03. The setpoint row is drawn at 18 pixels, where the text fit
// tests demand at least 3.0.
constexpr Color kCool{0, 60, 250};  // lightened to read on black
constexpr Color kUnload{0, 250, 0};

TEST_F(Batch, OneHeatStage) {
    // Six different times, so that a swapped column or a setpoint shown as remaining time gives a
    // wrong text. Setpoints pad both parts, as in 09 Min 05 Sec; the large remaining minutes are
    // not padded but their seconds are, as in 5 and 07.
    s().set_min_sec(frame::hi_heat_timer_setpoint.offset, {60, 0});
    s().set_min_sec(frame::hi_heat_timer_remaining.offset, {5, 7});
    s().set_min_sec(frame::cool_timer_setpoint.offset, {20, 30});
    s().set_min_sec(frame::cool_timer_remaining.offset, {12, 0});
    s().set_min_sec(frame::unload_timer_setpoint.offset, {9, 5});
    s().set_min_sec(frame::unload_timer_remaining.offset, {0, 59});
    const RecordingCanvas c = paint();
    EXPECT_TRUE(arranged);
    expect_texts(c,
                 {{"60 Min 00 Sec", R(0, 0, 126, 20), {18, 300}, kHeat, kCentre},
                  {"20 Min 30 Sec", R(126, 0, 259, 20), {18, 300}, kCool, kCentre},
                  {"09 Min 05 Sec", R(259, 0, 400, 20), {18, 300}, kUnload, kCentre},
                  {"5", R(0, 15, 90, 90), {66, 900}, kHeat, kRight},
                  {"07", R(90, 55, 150, 135), {32, 900}, kHeat, kLeft},
                  {"12", R(120, 15, 220, 90), {66, 900}, kCool, kRight},
                  {"00", R(220, 55, 280, 135), {32, 900}, kCool, kLeft},
                  {"0", R(220, 15, 350, 90), {66, 900}, kUnload, kRight},
                  {"59", R(350, 55, 410, 135), {32, 900}, kUnload, kLeft}},
                 "one stage");
    // Three texts for each of the three columns: the setpoint, the minutes and the seconds.
    EXPECT_EQ(c.texts().size(), 9u);
    EXPECT_TRUE(has_line(c, {126, 0}, {126, 170}, 3, kGrey));
    EXPECT_TRUE(has_line(c, {259, 0}, {259, 170}, 3, kGrey));
    EXPECT_TRUE(has_line(c, {0, 20}, {400, 20}, 1, kGrey));
    // The line at 87 separates two heat stages, so it must be absent when there is only one.
    EXPECT_FALSE(has_line(c, {0, 87}, {126, 87}, 3, kGrey));
}

TEST_F(Batch, TwoHeatStages) {
    // Option 0x02 splits the heat column: the first stage moves into the upper half in smaller
    // type, and the second gets its own setpoint and time below 87.
    s().set(frame::batch_options.offset, 0x02);
    s().set_min_sec(frame::hi_heat_timer_remaining.offset, {45, 3});
    s().set_min_sec(frame::lo_heat_timer_setpoint.offset, {30, 0});
    s().set_min_sec(frame::lo_heat_timer_remaining.offset, {29, 59});
    const RecordingCanvas c = paint();
    expect_texts(c,
                 {{"45", R(0, 20, 70, 60), {32, 900}, kHeat, kRight},
                  {"03", R(75, 30, 150, 60), {20, 900}, kHeat, kLeft},
                  {"30 Min 00 Sec", R(0, 87, 126, 107), {18, 300}, kHeat, kCentre},
                  {"29", R(0, 107, 70, 147), {32, 900}, kHeat, kRight},
                  {"59", R(75, 117, 150, 147), {20, 900}, kHeat, kLeft}},
                 "two stages");
    // The nine texts of one stage and three more for the second. Timers that were not set still
    // draw their zeros and count.
    EXPECT_EQ(c.texts().size(), 12u);
    EXPECT_TRUE(has_line(c, {0, 87}, {126, 87}, 3, kGrey));
    EXPECT_TRUE(has_line(c, {0, 107}, {126, 107}, 1, kGrey));
}

TEST_F(Batch, AveragingReplacesTheHeatTime) {
    struct Row {
        std::uint8_t options, type, state_a, flags;
        bool averaging;
    };
    // Averaging needs option 0x40 and type 6, where 0x86 counts as type 6 too. State bit 0x80 or
    // timer flag 0x01 ends it, and so does a second heat stage.
    const Row rows[] = {
        {0x40, 0x06, 0x00, 0x00, true},  {0x40, 0x86, 0x00, 0x00, true},
        {0x00, 0x06, 0x00, 0x00, false}, {0x40, 0x05, 0x00, 0x00, false},
        {0x40, 0x06, 0x80, 0x00, false}, {0x40, 0x06, 0x00, 0x01, false},
        {0x42, 0x06, 0x00, 0x00, false},  // two heat stages never average
    };
    // Eight minutes serve as a probe: the cool and unload timers stay at zero, so a text "8" can
    // only come from the heat column.
    s().set_min_sec(frame::hi_heat_timer_remaining.offset, {8, 0});
    for (const Row& r : rows) {
        s().set(frame::batch_options.offset, r.options);
        s().set(frame::moisture_control_type.offset, r.type);
        s().set(frame::dryer_state_a.offset, r.state_a);
        s().set(frame::hi_heat_timer_flags.offset, r.flags);
        const RecordingCanvas c = paint();
        const std::string what = "row " + std::to_string(&r - rows);
        if (r.averaging) {
            expect_texts(c,
                         {{"AVERAGING", R(0, 25, 130, 65), {16, 400}, kHeat, kCentre},
                          {"INCOMING", R(0, 40, 130, 95), {16, 400}, kHeat, kCentre},
                          {"MOISTURE", R(0, 55, 130, 70), {16, 400}, kHeat, kCentre}},
                         what);
            // The averaging words take the place of the time, so both must not show together.
            EXPECT_EQ(c.find_text("8"), nullptr) << what;
        } else {
            EXPECT_EQ(c.find_text("AVERAGING"), nullptr) << what;
            EXPECT_NE(c.find_text("8"), nullptr) << what;
        }
    }
}

TEST(BatchTimerEdits, RangesDefaultsAndPendingChanges) {
    struct Row {
        int button;
        std::uint16_t address;
        MinSec maximum, default_value;
        // A pointer to member names which pending flag an edit will raise without needing a
        // PendingFlags object at hand.
        Flag PendingFlags::*flag;
    };
    // The single-stage dry button and the high heat button edit the same timer, so they share
    // address 11 and the same flag. Heat times run up to 200 minutes, cool and unload times up to
    // 60.
    const Row rows[] = {
        {cmd::batch_dry, 11, {200, 0}, {60, 0}, &PendingFlags::pending_hi_heat_timer_setpoint},
        {cmd::batch_hi_heat, 11, {200, 0}, {60, 0}, &PendingFlags::pending_hi_heat_timer_setpoint},
        {cmd::batch_lo_heat, 254, {200, 0}, {60, 0}, &PendingFlags::pending_lo_heat_timer_setpoint},
        {cmd::batch_cool, 16, {60, 0}, {20, 0}, &PendingFlags::pending_cool_timer_setpoint},
        {cmd::batch_unload, 21, {60, 0}, {10, 0}, &PendingFlags::pending_unload_timer_setpoint},
    };
    for (const Row& r : rows) {
        const auto e = batch_timer_edit(r.button);
        // Stops the test when a button has no edit, because the lines below dereference the
        // result.
        ASSERT_TRUE(e.has_value()) << r.button;
        EXPECT_EQ(e->address, r.address) << r.button;
        EXPECT_EQ(e->maximum, r.maximum) << r.button;
        EXPECT_EQ(e->default_value, r.default_value) << r.button;
        // The parentheses are needed because the preprocessor would take the comma inside the
        // braces as separating macro arguments.
        EXPECT_EQ(e->minimum, (MinSec{0, 0})) << r.button;
        EXPECT_EQ(e->flag, r.flag) << r.button;
    }
    // A command that is no timer button gives an empty result, not some default range.
    EXPECT_FALSE(batch_timer_edit(cmd::timers).has_value());
}

}  // namespace
}  // namespace orvane
