/*
 * Checks the dryer picture at two levels. The layout tests write raw status bytes and animation
 * phases into a fixture, call picture_elements() and compare bitmap numbers and positions, so
 * nothing has to be drawn. The painting tests build a DryerPic over the same model and phases and
 * paint it on a recording canvas, to check that the elements arrive in order under the text and
 * that the unload warning is raised once per occurrence. The order of the element list matters,
 * because it is the drawing order and several tests pick elements by index.
 */
#include "dryer/views/dryer_pic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dryer/model/frame_layout.h"
#include "platform/ui/recording_canvas.h"
#include "resources/bitmaps.h"

namespace orvane::views {
namespace {

using ui::Point;
using Kind = ui::RecordingCanvas::Kind;

// The zero defaults let the tables leave out the family: {1, 2} is a module picture, {0, 0,
// kTower} is the tower.
struct Dryer {
    std::uint8_t modules = 0;  // module_count_code
    std::uint8_t fans = 0;     // fan_heater_count_code
    std::uint8_t family = 0;
};

// Gives the tower only when the module code is not 1 or 2. With bit 7 also set (0xA0) the first
// test expects one module instead.
constexpr std::uint8_t kTower = 0x20;

// GoogleTest builds a new fixture for each test, so bytes and phases set by one test do not carry
// into the next. Within a test they persist, and a loop has to overwrite or clear what the
// previous row left.
class Picture : public ::testing::Test {
protected:
    // Writes all three bytes every time, so a row that omits the family also clears a tower left
    // by the row before.
    void configure(Dryer d) {
        set(frame::module_count_code.offset, d.modules);
        set(frame::fan_heater_count_code.offset, d.fans);
        set(frame::dryer_family.offset, d.family);
    }
    void set(std::size_t k, std::uint8_t v) { model.dryer_status.set(k, v); }
    void plenum(unsigned p, std::uint8_t sensor, std::uint8_t burner) {
        set(frame::plenum_sensor_status.at(frame::plenum_index(p)), sensor);
        set(frame::burner_status.at(frame::plenum_index(p)), burner);
    }
    std::vector<PlacedBitmap> elements() const {
        return picture_elements(model.dryer_status, phases);
    }

    DryerModel model;
    TaskState phases;
};

TEST_F(Picture, ModuleCountComesBeforeTheTowerShape) {
    struct Row {
        std::uint8_t modules, family;
        DryerPicture expected;
    };
    // Codes 1 and 2 give two and three modules whatever the family byte says. Codes 0 and 3 leave
    // the choice to the family: 3 with 0x20 is a tower, 3 with 0x00 falls back to one module.
    const Row rows[] = {
        {0, 0x00, DryerPicture::one_module},    {1, 0x00, DryerPicture::two_modules},
        {2, 0x00, DryerPicture::three_modules}, {0, 0x20, DryerPicture::tower},
        {1, 0x20, DryerPicture::two_modules},   {2, 0x20, DryerPicture::three_modules},
        {0, 0xA0, DryerPicture::one_module},  // bit 7 set: not a tower
        {3, 0x20, DryerPicture::tower},         {3, 0x00, DryerPicture::one_module},
    };
    for (const Row& r : rows) {
        configure({r.modules, 0, r.family});
        EXPECT_EQ(choose_picture(model.dryer_status), r.expected)
            << "modules " << int(r.modules) << " family " << int(r.family);
        EXPECT_EQ(elements().front().resource, r.expected == DryerPicture::one_module      ? 367
                                               : r.expected == DryerPicture::two_modules   ? 324
                                               : r.expected == DryerPicture::three_modules ? 323
                                                                                           : 406);
    }
}

TEST_F(Picture, FanIconFollowsThePlenumState) {
    struct Row {
        std::uint8_t sensor, burner;
        FanLook look;
    };
    // Sensor bit 0x02 means heat and bit 0x01 a running fan; heat wins when both are set. Burner
    // bit 0x04 turns heat into flame but has no effect without the heat bit, so (0x01, 0x04) is
    // still running.
    const Row rows[] = {
        {0x02, 0x04, FanLook::flame},   {0x03, 0x05, FanLook::flame},
        {0x02, 0x00, FanLook::heat},    {0x03, 0x01, FanLook::heat},  // heat without high fire
        {0x01, 0x04, FanLook::running}, {0x01, 0x00, FanLook::running},
        {0x00, 0x04, FanLook::off},     {0x00, 0x01, FanLook::off},
    };
    for (unsigned p = 1; p <= 6; ++p) {
        for (const Row& r : rows) {
            plenum(p, r.sensor, r.burner);
            EXPECT_EQ(fan_look(model.dryer_status, p), r.look)
                << "plenum " << p << " sensor " << int(r.sensor) << " burner " << int(r.burner);
        }
        // Leaves the plenum idle before moving on, so a lookup that used an earlier index would
        // find it off and fail on the heat, flame and running rows.
        plenum(p, 0, 0);
    }
    // Phase 0, 1, 2 of each look in each set.
    struct Set {
        FanIconSet set;
        int off, running, heat, flame;
    };
    // The numbers are those of phase 0, and phases 1 and 2 follow directly: small flame runs 301,
    // 302, 303. The order of the looks differs between the sets. Flame comes before heat in large
    // and small, but after it in three_module.
    const Set sets[] = {{FanIconSet::large, 341, 344, 350, 347},
                        {FanIconSet::small, 292, 295, 304, 301},
                        {FanIconSet::three_module, 325, 328, 331, 334}};
    for (const Set& s : sets) {
        for (std::uint8_t phase = 0; phase < 3; ++phase) {
            EXPECT_EQ(fan_icon(s.set, FanLook::off, phase), s.off + phase);
            EXPECT_EQ(fan_icon(s.set, FanLook::running, phase), s.running + phase);
            EXPECT_EQ(fan_icon(s.set, FanLook::heat, phase), s.heat + phase);
            EXPECT_EQ(fan_icon(s.set, FanLook::flame, phase), s.flame + phase);
        }
    }
}

// Every picture for every fan count, with all fans off and every phase 0: the places of the
// pictures' tables.
TEST_F(Picture, ElementsAtTheirPlaces) {
    struct Row {
        Dryer dryer;
        std::vector<PlacedBitmap> expected;
    };
    // Each module list starts with the background and the logo, then come the fan icons from top
    // to bottom, the two augers and the two meter rolls. The tower has an order of its own. Where
    // a fan code has no icons on the picture, as in {0, 3}, the list goes straight from the logo
    // to the augers, which moves the later indexes.
    const std::vector<Row> rows = {
        {{0, 0},
         {{367, {0, 25}},
          {485, {75, 100}},
          {292, {48, 145}},
          {310, {75, 35}},
          {310, {75, 292}},
          {317, {55, 282}},
          {317, {107, 282}}}},
        {{0, 1},
         {{367, {0, 25}},
          {490, {185, 100}},
          {292, {48, 100}},
          {292, {48, 190}},
          {310, {75, 35}},
          {310, {75, 292}},
          {317, {55, 282}},
          {317, {107, 282}}}},
        {{0, 2},
         {{367, {0, 25}},
          {490, {185, 100}},
          {341, {63, 95}},
          {341, {63, 155}},
          {341, {63, 215}},
          {310, {75, 35}},
          {310, {75, 292}},
          {317, {55, 282}},
          {317, {107, 282}}}},
        // Four or six fans on one module: no fan icons.
        {{0, 3},
         {{367, {0, 25}},
          {490, {185, 100}},
          {310, {75, 35}},
          {310, {75, 292}},
          {317, {55, 282}},
          {317, {107, 282}}}},
        {{0, 4},
         {{367, {0, 25}},
          {490, {185, 100}},
          {310, {75, 35}},
          {310, {75, 292}},
          {317, {55, 282}},
          {317, {107, 282}}}},
        {{1, 1},
         {{324, {15, 0}},
          {490, {175, 65}},
          {341, {48, 92}},
          {341, {48, 277}},
          {360, {63, 12}},
          {360, {67, 380}},
          {363, {49, 368}},
          {363, {91, 368}}}},
        {{1, 2},
         {{324, {15, 0}},
          {485, {60, 65}},
          {341, {48, 92}},
          {341, {48, 245}},
          {341, {48, 310}},
          {360, {63, 12}},
          {360, {67, 380}},
          {363, {49, 368}},
          {363, {91, 368}}}},
        {{1, 3},
         {{324, {15, 0}},
          {490, {175, 65}},
          {341, {48, 60}},
          {341, {48, 125}},
          {341, {48, 245}},
          {341, {48, 310}},
          {360, {63, 12}},
          {360, {67, 380}},
          {363, {49, 368}},
          {363, {91, 368}}}},
        {{2, 2},
         {{323, {25, 0}},
          {490, {152, 165}},
          {325, {46, 63}},
          {325, {46, 191}},
          {325, {46, 319}},
          {354, {60, 5}},
          {354, {62, 395}},
          {357, {52, 388}},
          {357, {77, 388}}}},
        {{2, 3},
         {{323, {25, 0}},
          {485, {52, 165}},
          {325, {46, 63}},
          {325, {46, 191}},
          {325, {46, 295}},
          {325, {46, 343}},
          {354, {60, 5}},
          {354, {62, 395}},
          {357, {52, 388}},
          {357, {77, 388}}}},
        {{2, 4},
         {{323, {25, 0}},
          {490, {152, 165}},
          {325, {46, 39}},
          {325, {46, 87}},
          {325, {46, 167}},
          {325, {46, 215}},
          {325, {46, 295}},
          {325, {46, 343}},
          {354, {60, 5}},
          {354, {62, 395}},
          {357, {52, 388}},
          {357, {77, 388}}}},
        {{0, 4, kTower},
         {{406, {0, 0}},
          {418, {51, 232}},
          {422, {43, 10}},
          {430, {66, 326}},
          {425, {55, 308}},
          {428, {118, 80}},
          {433, {93, 53}}}},
    };
    for (const Row& r : rows) {
        configure(r.dryer);
        EXPECT_EQ(elements(), r.expected)
            << "modules code " << int(r.dryer.modules) << " fans code " << int(r.dryer.fans);
    }
}

// Each fan icon belongs to its own plenum: give every plenum its own look and phase.
TEST_F(Picture, EachIconShowsItsOwnPlenum) {
    // Entry p - 1 belongs to plenum p. Neighbouring plenums differ in look and phase, so an icon
    // that used the plenum next to its own would show another number.
    const std::uint8_t sensor[6] = {0x02, 0x02, 0x01, 0x00, 0x03, 0x01};
    const std::uint8_t burner[6] = {0x04, 0x00, 0x00, 0x00, 0x05, 0x00};
    phases.fan_phase = {1, 2, 0, 1, 2, 0};
    for (unsigned p = 1; p <= 6; ++p) plenum(p, sensor[p - 1], burner[p - 1]);
    // Plenum: flame, heat, running, off, flame, running; phases 1, 2, 0, 1, 2, 0.
    configure({2, 4});
    const std::vector<PlacedBitmap> three = elements();
    ASSERT_GE(three.size(), 8u);
    // Skips the background and the logo and takes the six icons. The picture runs from plenum 6 at
    // the top to plenum 1 at the bottom, so plenum 5, with flame at phase 2, comes second and
    // shows 334 + 2 = 336.
    const std::vector<PlacedBitmap> fans(three.begin() + 2, three.begin() + 8);
    EXPECT_EQ(fans, (std::vector<PlacedBitmap>{{328, {46, 39}},      // plenum 6 running, 0
                                               {336, {46, 87}},      // plenum 5 flame, 2
                                               {326, {46, 167}},     // plenum 4 off, 1
                                               {328, {46, 215}},     // plenum 3 running, 0
                                               {333, {46, 295}},     // plenum 2 heat, 2
                                               {335, {46, 343}}}));  // plenum 1 flame, 1
    configure({0, 0});
    EXPECT_EQ(elements()[2], (PlacedBitmap{302, {48, 145}}));  // small flame set, phase 1
    configure({1, 1});
    // On a two-fan picture the first icon is plenum 2, so heat at phase 2 gives 350 + 2 = 352.
    EXPECT_EQ(elements()[2], (PlacedBitmap{352, {48, 92}}));  // large heat set, phase 2
}

TEST_F(Picture, AugersRollsAndHopperFollowTheirPhases) {
    struct Case {
        Dryer dryer;
        std::size_t fill, unload, roll_a, roll_b;  // element indexes
        std::array<int, 3> auger, roll;
    };
    // The indexes move with the number of fan icons after the background and logo: none for {0,
    // 3}, two for {1, 1}, three for {2, 2}. The frames are listed one by one because the
    // one-module auger does not use consecutive numbers: 311 is followed by 316.
    const Case cases[] = {
        {{0, 3}, 2, 3, 4, 5, {310, 311, 316}, {317, 318, 319}},
        {{1, 1}, 4, 5, 6, 7, {360, 361, 362}, {363, 364, 365}},
        {{2, 2}, 5, 6, 7, 8, {354, 355, 356}, {357, 358, 359}},
    };
    for (const Case& c : cases) {
        configure(c.dryer);
        for (std::uint8_t phase = 0; phase < 3; ++phase) {
            phases.fill_phase = phase;
            // Fill and unload share the same frames, as do the two rolls, so the members of each
            // pair get different phases and a swap fails. At phase 1, fill shows frame 1, unload
            // 2, roll a 0 and roll b 1.
            phases.unload_phase = static_cast<std::uint8_t>((phase + 1) % 3);
            phases.meter_roll_phase_a = static_cast<std::uint8_t>((phase + 2) % 3);
            phases.meter_roll_phase_b = phase;
            const auto e = elements();
            EXPECT_EQ(e[c.fill].resource, c.auger[phase]);
            EXPECT_EQ(e[c.unload].resource, c.auger[(phase + 1) % 3]);
            EXPECT_EQ(e[c.roll_a].resource, c.roll[(phase + 2) % 3]);
            EXPECT_EQ(e[c.roll_b].resource, c.roll[phase]);
        }
    }
    configure({0, 0, kTower});
    for (std::uint8_t phase = 0; phase < 3; ++phase) {
        phases.fan_phase[0] = phase;
        phases.fill_phase = static_cast<std::uint8_t>((phase + 1) % 3);
        phases.unload_phase = static_cast<std::uint8_t>((phase + 2) % 3);
        phases.hopper_phase = phase;
        plenum(1, 0x02, 0);
        const auto e = elements();
        // Seven elements plus the flame, which the heat bit of plenum 1 adds right after the fan.
        // Without that bit the later indexes would be one lower.
        ASSERT_EQ(e.size(), 8u);
        EXPECT_EQ(e[1], (PlacedBitmap{418 + phase, {51, 232}}));
        EXPECT_EQ(e[2], (PlacedBitmap{408 + phase, {52, 175}}));
        EXPECT_EQ(e[3], (PlacedBitmap{422 + (phase + 1) % 3, {43, 10}}));
        EXPECT_EQ(e[4], (PlacedBitmap{430 + (phase + 2) % 3, {66, 326}}));
        EXPECT_EQ(e[5], (PlacedBitmap{425 + phase, {55, 308}}));
    }
}

TEST_F(Picture, TowerFlameLampAndLevel) {
    configure({0, 0, kTower});
    auto has = [&](int resource) {
        for (const PlacedBitmap& b : elements())
            if (b.resource == resource) return true;
        return false;
    };
    plenum(1, 0x01, 0x05);  // fan on, high fire bit, but no heat: no flame
    EXPECT_FALSE(has(408));
    plenum(1, 0x02, 0x00);
    EXPECT_TRUE(has(408));
    EXPECT_TRUE(has(428) && has(433));
    set(frame::status_byte_168.offset, 0x08);
    // One status bit swaps both bitmaps, 428 for 429 and 433 for 434. The old numbers must be gone
    // as well, or both states would be drawn over each other.
    EXPECT_TRUE(has(429) && has(434));
    EXPECT_FALSE(has(428) || has(433));
}

TEST_F(Picture, SecondLogoAndRemoteIndicator) {
    const Dryer dryers[] = {{0, 0}, {0, 1}, {1, 2}, {1, 0}, {2, 3}, {2, 1}, {0, 0, kTower}};
    for (const Dryer& d : dryers) {
        configure(d);
        set(frame::switch_inputs.at(4), 0x00);
        set(frame::run_flags.offset, 0x00);
        const auto first = elements();
        set(frame::switch_inputs.at(4), 0x02);
        const auto second = elements();
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            // Switch bit 0x02 exchanges logo 485 for 487 and 490 for 489 at the same position.
            // Everything else must stay as it was, and the tower, which has neither logo, must
            // give two identical lists.
            const int swapped = first[i].resource == 485   ? 487
                                : first[i].resource == 490 ? 489
                                                           : first[i].resource;
            EXPECT_EQ(second[i], (PlacedBitmap{swapped, first[i].at}));
        }
        // Nothing in the top-left corner but the tower's own background.
        for (const PlacedBitmap& b : second) {
            if (b.at == Point{0, 0}) {
                EXPECT_EQ(b.resource, 406);
            }
        }
        set(frame::run_flags.offset, 0x80);
        const auto remote = elements();
        EXPECT_EQ(remote.size(), second.size() + 1);
        // The indicator comes last in the list, so it is drawn on top. That matters on the tower,
        // whose background starts at the same corner.
        EXPECT_EQ(remote.back(), (PlacedBitmap{462, {0, 0}}));
    }
}

TEST_F(Picture, EveryElementIsInTheCatalogueAndInsideTheWindow) {
    const Dryer dryers[] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2},
                            {1, 3}, {2, 2}, {2, 3}, {2, 4}, {0, 0, kTower}};
    for (const Dryer& d : dryers) {
        configure(d);
        set(frame::run_flags.offset, 0x80);
        // Brings in the tower flame, which is absent while plenum 1 has no heat, just as the run
        // flag above brings in the remote indicator.
        plenum(1, 0x02, 0);
        for (const PlacedBitmap& b : elements()) {
            const auto size = resources::bitmap_size(b.resource);
            ASSERT_TRUE(size.has_value()) << b.resource;
            EXPECT_LE(b.at.x + size->width, 240) << b.resource;
            // Touching the edge is allowed: the two-module background at y = 0 is 420 high and
            // ends exactly at 420.
            EXPECT_LE(b.at.y + size->height, 420) << b.resource;
        }
    }
    // The sizes the pictures are drawn for.
    const std::pair<int, ui::Size> sizes[] = {
        {367, {180, 315}}, {324, {122, 420}}, {323, {86, 420}}, {406, {150, 360}},
        {341, {56, 57}},   {292, {83, 84}},   {325, {44, 45}},  {485, {32, 29}},
        {490, {32, 29}},   {487, {32, 18}},   {489, {32, 18}}};
    for (const auto& [number, size] : sizes) EXPECT_EQ(resources::bitmap_size(number), size);
}

TEST_F(Picture, PaintsBlackThenPictureThenColumns) {
    configure({1, 1});
    set(frame::run_flags.offset, 0x80);
    DryerPic pic(model, phases);
    ui::RecordingCanvas canvas({240, 420});
    pic.paint(canvas);
    const auto& calls = canvas.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].kind, Kind::fill_rect);
    EXPECT_EQ(calls[0].rect, (ui::Rect{0, 0, 240, 420}));
    EXPECT_EQ(calls[0].color, ui::colors::black);
    std::vector<PlacedBitmap> drawn;
    // first_text starts one past the last call, meaning that no text has been found, and is then
    // set once. With no text at all the order check would still pass, so the find_text() below is
    // needed as well.
    std::size_t last_bitmap = 0, first_text = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind == Kind::bitmap) {
            drawn.push_back({calls[i].resource, calls[i].points[0]});
            last_bitmap = i;
        }
        if (calls[i].kind == Kind::text && first_text == calls.size()) first_text = i;
    }
    EXPECT_EQ(drawn, elements());
    EXPECT_LT(last_bitmap, first_text);
    EXPECT_NE(canvas.find_text("MC: NONE"), nullptr);  // the two-module columns
}

TEST_F(Picture, BatchUnloadWarningOncePerOccurrence) {
    DryerPic pic(model, phases);
    int warnings = 0;
    pic.on_unload_manual = [&] { ++warnings; };
    ui::RecordingCanvas canvas({240, 420});
    // The steps share one pic, so its latch carries over from each paint to the next, while the
    // model bytes are rewritten before every paint.
    auto paint = [&](std::uint8_t mode, bool manual, Dryer d = {0, 1}) {
        configure(d);
        set(frame::drying_mode.offset, mode);
        set(frame::switch_inputs.at(0), manual ? 0x02 : 0x00);
        pic.paint(canvas);
    };
    struct Step {
        std::uint8_t mode;
        bool manual;
        Dryer dryer;
        int warnings;  // after the paint
    };
    // The counts are running totals. In these steps the latch changes only on the one-module,
    // two-fan picture {0, 1}: the third step sets it and brings 1, the fourth finds it set and
    // stays at 1, a paint with manual off clears it, and the next batch paint in manual brings 2.
    const Step steps[] = {
        {0, true, {0, 1}, 0},                          // continuous flow: no warning
        {1, false, {0, 1}, 0},                         // batch in auto
        {1, true, {0, 1}, 1},                          // batch, manual: warned
        {1, true, {0, 1}, 1},                          // the next paints do not warn again
        {1, true, {0, 2}, 1},  {1, true, {1, 1}, 1},   // other pictures neither warn nor clear the
                                                       // latch
        {1, true, {0, 1}, 1},  {1, false, {0, 1}, 1},  // back in auto clears the latch
        {1, true, {0, 1}, 2},                          // and the warning comes again
        {3, true, {0, 1}, 2},                          // mode 3 is not staged batch: clears
        {1, true, {0, 1}, 3},  {1, true, {2, 1}, 3},  {1, true, {0, 0, kTower}, 3},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        paint(s.mode, s.manual, s.dryer);
        EXPECT_EQ(warnings, s.warnings) << "step " << i;
    }
    // The last steps paint other pictures with the condition still true, so the latch set by the
    // third warning must survive them.
    EXPECT_TRUE(pic.unload_manual_warned());
}

}  // namespace
}  // namespace orvane::views
