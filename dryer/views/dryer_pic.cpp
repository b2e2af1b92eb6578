/*
 * Turns the dryer's status bytes into a picture of the machine. The status selects one of four
 * layouts, a builder lists that layout's bitmaps with their positions, and the painter draws the
 * list over black before adding the status columns. Animation comes from phase counters that are
 * read here but not advanced. Painting first checks for an unload switch left in manual, which is
 * the one step that changes the painter's own state; drawing alone changes none.
 */
#include "dryer/views/dryer_pic.h"

#include <array>

#include "dryer/model/frame_layout.h"
#include "dryer/views/status_columns.h"

namespace orvane::views {

namespace {

using ui::Point;

// These are bit numbers, not masks: they are used as shift counts or passed to bit().
constexpr unsigned kHeatOn = 1;        // plenum_sensor_status
constexpr unsigned kFanOn = 0;         // plenum_sensor_status
constexpr unsigned kHighFire = 2;      // burner_status
constexpr unsigned kManualUnload = 1;  // switch_inputs byte 179
constexpr unsigned kSecondLogo = 1;    // switch_inputs byte 183

// Bitmaps of one look, phase 0, 1, 2.
using Triple = std::array<int, 3>;

// For frames with consecutive numbers: triple(317) gives 317, 318, 319. The one-module auger's
// frames are not consecutive, so they are written out.
constexpr Triple triple(int first) {
    return {first, first + 1, first + 2};
}

// By FanIconSet, then FanLook (off, running, heat, flame).
constexpr std::array<std::array<int, 4>, 3> kFanIcons{{
    {341, 344, 350, 347},
    {292, 295, 304, 301},
    {325, 328, 331, 334},
}};

constexpr Triple kOneModuleAuger{310, 311, 316};
constexpr Triple kOneModuleRoll = triple(317);
constexpr Triple kTwoModuleAuger = triple(360);
constexpr Triple kTwoModuleRoll = triple(363);
constexpr Triple kThreeModuleAuger = triple(354);
constexpr Triple kThreeModuleRoll = triple(357);
constexpr Triple kTowerFan = triple(418);
constexpr Triple kTowerFlame = triple(408);
constexpr Triple kTowerFillAuger = triple(422);
constexpr Triple kTowerUnloadAuger = triple(430);
constexpr Triple kTowerHopper = triple(425);

constexpr int kOneModuleBackground = 367;
constexpr int kTwoModuleBackground = 324;
constexpr int kThreeModuleBackground = 323;
constexpr int kTowerBackground = 406;
constexpr int kRemoteIndicator = 462;

// The remainder keeps the index inside the three frames for any byte value; phase 4 shows the same
// frame as phase 1.
int of(const Triple& t, std::uint8_t phase) {
    return t[phase % 3];
}

// Collects bitmaps in drawing order, so each layout adds its background first and later pieces
// land on top. It holds references to the status and phases and must not outlive them.
struct Builder {
    const ByteArea& s;
    const TaskState& phases;
    std::vector<PlacedBitmap> out;

    void add(int resource, Point at) { out.push_back({resource, at}); }
    // Plenums count from 1 while the phase array counts from 0, so plenum must be at least 1.
    void fan(FanIconSet set, unsigned plenum, Point at) {
        add(fan_icon(set, fan_look(s, plenum), phases.fan_phase[plenum - 1]), at);
    }
    // The first logo or, with its switch, the second; left and right forms differ in size.
    void logo(bool left, Point at) {
        const bool second = s.bit(frame::switch_inputs.at(4), kSecondLogo);
        add(left ? (second ? 487 : 485) : (second ? 489 : 490), at);
    }
    // A code, not the number of fans. Code 0 draws one fan on a one-module dryer, and code 4 draws
    // six on a three-module dryer.
    std::uint8_t fans() const { return s.get(frame::fan_heater_count_code.offset); }

    void one_module() {
        add(kOneModuleBackground, {0, 25});
        const std::uint8_t n = fans();
        if (n == 0) {
            logo(true, {75, 100});
        } else {
            logo(false, {185, 100});
        }
        // Plenum 1 is the lowest fan and numbers rise up the picture. A code above 2 matches no
        // branch, and the picture then has no fans.
        if (n == 0) {
            fan(FanIconSet::small, 1, {48, 145});
        } else if (n == 1) {
            fan(FanIconSet::small, 2, {48, 100});
            fan(FanIconSet::small, 1, {48, 190});
        } else if (n == 2) {
            fan(FanIconSet::large, 3, {63, 95});
            fan(FanIconSet::large, 2, {63, 155});
            fan(FanIconSet::large, 1, {63, 215});
        }
        add(of(kOneModuleAuger, phases.fill_phase), {75, 35});
        add(of(kOneModuleAuger, phases.unload_phase), {75, 292});
        add(of(kOneModuleRoll, phases.meter_roll_phase_a), {55, 282});
        add(of(kOneModuleRoll, phases.meter_roll_phase_b), {107, 282});
    }

    void two_modules() {
        add(kTwoModuleBackground, {15, 0});
        const std::uint8_t n = fans();
        if (n == 2) {
            logo(true, {60, 65});
        } else {
            logo(false, {175, 65});
        }
        constexpr int x = 48;
        // The upper fans shift with the code. Code 3 places plenums 4 to 1 at y 60, 125, 245 and
        // 310; code 2 places three at 92, 245 and 310; code 1 places two at 92 and 277.
        if (n == 3) fan(FanIconSet::large, 4, {x, 60});
        if (n >= 2) fan(FanIconSet::large, 3, {x, n == 2 ? 92 : 125});
        fan(FanIconSet::large, 2, {x, n == 1 ? 92 : 245});
        fan(FanIconSet::large, 1, {x, n == 1 ? 277 : 310});
        add(of(kTwoModuleAuger, phases.fill_phase), {63, 12});
        add(of(kTwoModuleAuger, phases.unload_phase), {67, 380});
        add(of(kTwoModuleRoll, phases.meter_roll_phase_a), {49, 368});
        add(of(kTwoModuleRoll, phases.meter_roll_phase_b), {91, 368});
    }

    void three_modules() {
        add(kThreeModuleBackground, {25, 0});
        const std::uint8_t n = fans();
        if (n == 3) {
            logo(true, {52, 165});
        } else {
            logo(false, {152, 165});
        }
        constexpr int x = 46;
        constexpr FanIconSet set = FanIconSet::three_module;
        // Plenums 1 and 2 are drawn for every code, and this chain adds those above them. Code 4
        // gives y 39, 87, 167, 215, 295 and 343 from plenum 6 down; code 3 gives 63, 191, 295 and
        // 343; code 2 gives 63, 191 and 319.
        if (n == 4) {
            fan(set, 6, {x, 39});
            fan(set, 5, {x, 87});
            fan(set, 4, {x, 167});
            fan(set, 3, {x, 215});
        } else if (n == 3) {
            fan(set, 4, {x, 63});
            fan(set, 3, {x, 191});
        } else if (n == 2) {
            fan(set, 3, {x, 63});
        }
        fan(set, 2, {x, n == 2 ? 191 : 295});
        fan(set, 1, {x, n == 2 ? 319 : 343});
        add(of(kThreeModuleAuger, phases.fill_phase), {60, 5});
        add(of(kThreeModuleAuger, phases.unload_phase), {62, 395});
        add(of(kThreeModuleRoll, phases.meter_roll_phase_a), {52, 388});
        add(of(kThreeModuleRoll, phases.meter_roll_phase_b), {77, 388});
    }

    // The fan count code plays no part here: the tower shows one fan, driven by plenum 1.
    void tower() {
        add(kTowerBackground, {0, 0});
        const std::uint8_t fan_phase = phases.fan_phase[0];
        add(of(kTowerFan, fan_phase), {51, 232});
        // The flame uses the fan's phase, so the two animate in step. It follows the heat bit
        // alone, without the high fire test that fan_look makes.
        if (s.bit(frame::plenum_sensor_status.at(frame::plenum_index(1)), kHeatOn))
            add(of(kTowerFlame, fan_phase), {52, 175});
        add(of(kTowerFillAuger, phases.fill_phase), {43, 10});
        add(of(kTowerUnloadAuger, phases.unload_phase), {66, 326});
        add(of(kTowerHopper, phases.hopper_phase), {55, 308});
        // One bit switches both bitmaps, so they change together.
        const bool lit = s.bit(frame::status_byte_168.offset, 3);
        add(lit ? 429 : 428, {118, 80});
        add(lit ? 434 : 433, {93, 53});
    }
};

}  // namespace

// Bit 0x20 must be set and 0x80 clear: family 0x20 is a tower, 0xA0 is not.
bool tower_dryer(const ByteArea& status) {
    const std::uint8_t family = status.get(frame::dryer_family.offset);
    return (family & 0x20) != 0 && (family & 0x80) == 0;
}

// The code is one less than the number of modules. Values other than 1 and 2 fall through to the
// family test, and to one module if that fails.
DryerPicture choose_picture(const ByteArea& status) {
    const std::uint8_t modules = status.get(frame::module_count_code.offset);
    if (modules == 1) return DryerPicture::two_modules;
    if (modules == 2) return DryerPicture::three_modules;
    if (tower_dryer(status)) return DryerPicture::tower;
    return DryerPicture::one_module;
}

// Heat outranks the fan bit, and high fire counts only with heat on. Sensor 0x03 with burner 0x05
// gives flame; sensor 0x01 with the same burner gives running.
FanLook fan_look(const ByteArea& status, unsigned plenum) {
    const std::uint8_t sensor =
        status.get(frame::plenum_sensor_status.at(frame::plenum_index(plenum)));
    const bool high_fire =
        status.bit(frame::burner_status.at(frame::plenum_index(plenum)), kHighFire);
    if (sensor >> kHeatOn & 1u) return high_fire ? FanLook::flame : FanLook::heat;
    if (sensor >> kFanOn & 1u) return FanLook::running;
    return FanLook::off;
}

// The enum values index the table directly, so their order must match its rows and columns. Large,
// flame, phase 4 gives 347 + 1 = 348.
int fan_icon(FanIconSet set, FanLook look, std::uint8_t phase) {
    return kFanIcons[static_cast<std::size_t>(set)][static_cast<std::size_t>(look)] + phase % 3;
}

std::vector<PlacedBitmap> picture_elements(const ByteArea& status, const TaskState& phases) {
    Builder b{status, phases, {}};
    // Enough for the fullest picture: three modules with six fans make 12 bitmaps, and the remote
    // indicator makes 13.
    b.out.reserve(16);
    switch (choose_picture(status)) {
        case DryerPicture::one_module:
            b.one_module();
            break;
        case DryerPicture::two_modules:
            b.two_modules();
            break;
        case DryerPicture::three_modules:
            b.three_modules();
            break;
        case DryerPicture::tower:
            b.tower();
            break;
    }
    if (status.bit(frame::run_flags.offset, 7)) b.add(kRemoteIndicator, {0, 0});
    // A member of a local is not moved implicitly on return, so without the move the list would be
    // copied.
    return std::move(b.out);
}

void DryerPic::check_unload_manual() {
    const ByteArea& s = model_.dryer_status;
    // Other pictures return before the latch is touched, so it keeps its value while one of them
    // is shown.
    if (choose_picture(s) != DryerPicture::one_module) return;
    const bool condition = s.get(frame::drying_mode.offset) == frame::kDryingBatch &&
                           s.bit(frame::switch_inputs.at(0), kManualUnload);
    if (!condition) {
        unload_manual_warned_ = 0;
        return;
    }
    if (unload_manual_warned_ != 0) return;
    // Set before the call, so a paint that happens while the callback is still running does not
    // raise the warning again. It is set even when no callback is installed.
    unload_manual_warned_ = 1;
    if (on_unload_manual) on_unload_manual();
}

void DryerPic::paint(ui::Canvas& canvas) {
    check_unload_manual();
    draw(canvas);
}

void DryerPic::draw(ui::Canvas& canvas) const {
    const ui::Size size = canvas.size();
    canvas.fill_rect({0, 0, size.width, size.height}, ui::colors::black);
    // The columns get the same choice the bitmaps are built from, so the two halves of the window
    // agree.
    const DryerPicture picture = choose_picture(model_.dryer_status);
    for (const PlacedBitmap& b : picture_elements(model_.dryer_status, phases_))
        canvas.bitmap(b.resource, b.at);
    paint_status_columns(canvas, model_, picture);
}

}  // namespace orvane::views
