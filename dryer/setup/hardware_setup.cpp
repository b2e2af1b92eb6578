/*
 * Edits five hardware codes of the dryer: fans, modules, fuel, load system and length. init copies
 * the confirmed codes into the requested area, each SELECT button runs a pure step function on
 * those codes, and mark_boxes shows the result. Nothing is flagged for sending until accept
 * compares requested with confirmed values. The dryer family byte decides the layout of the dialog
 * and how the fan count steps.
 */
#include "dryer/setup/hardware_setup.h"

#include <span>

#include "dryer/model/frame_layout.h"
#include "platform/ui/controls.h"

namespace orvane {
namespace {

using namespace hardware;

constexpr std::uint8_t kDualPlenum = 0x02;      // batch_options bit 1
constexpr std::uint8_t kModelFamilyBit = 0x20;  // dryer_family bit 5
constexpr std::uint8_t kFourInchRolls = 0x02;   // switch_inputs byte 183 bit 1
// The layout test and the bit 5 test differ: 0x20 passes both, while 0x30 has bit 5 set but is
// layout 3.
constexpr std::uint8_t kModelLayout = 2;        // high nibble of dryer_family
constexpr std::uint8_t kLengthLayout = 8;

// These are codes, not counts: there is no code for five fans, so Six is 4.
constexpr std::uint8_t kOne = 0, kTwo = 1, kThree = 2, kFour = 3, kSix = 4;

// Steps through 0 to last and wraps. A code already beyond the end also returns to 0: next(1, 2)
// is 2, next(2, 2) is 0 and next(9, 2) is 0.
constexpr std::uint8_t next(std::uint8_t code, std::uint8_t last) {
    return code >= last ? 0 : static_cast<std::uint8_t>(code + 1);
}

// Indexed by the length code, in the order of kLengthBoxes, so code 4 is shown as 1050.
constexpr const char* kModels[15] = {"1008", "1010", "1012",  "1015",  "1050",
                                     "1260", "1575", "1875",  "20100", "24100",
                                     "2521", "3026", "3531",  "4036",  "4742"};

// The model layout: the groups it keeps, moved together to the left.
struct Move {
    int id;
    ui::Rect rect;
};
// Rectangles are left, top, width, height. The fans group spans 10 to 150 and the fuel group
// starts at 160. Only fan boxes 1050 (One) and 1048 (Three) are placed, the two counts that
// select_fans offers a model family.
constexpr Move kModelMoves[] = {
    {kFansGroup, {10, 5, 140, 130}},  {1048, {22, 27, 120, 22}},  {1050, {22, 52, 120, 22}},
    {kSelectFans, {20, 88, 120, 38}}, {kFuelGroup, {160, 5, 140, 175}}, {1063, {172, 27, 120, 22}},
    {1062, {172, 52, 120, 22}},       {1061, {172, 77, 120, 22}}, {1060, {172, 102, 120, 22}},
    {kSelectFuel, {170, 133, 120, 38}},
};

// The pending flags of frame offsets 3-7.
constexpr Flag PendingFlags::*kFlags[5] = {
    &PendingFlags::pending_fan_heater_count, &PendingFlags::pending_module_count,
    &PendingFlags::pending_fuel, &PendingFlags::pending_load_system,
    &PendingFlags::pending_dryer_length};

// Checks at most one box; a code past the last box clears them all.
void mark(ui::Dialog& d, std::span<const int> boxes, unsigned code) {
    for (std::size_t i = 0; i < boxes.size(); ++i)
        ui::check_control(d.client(), boxes[i], i == code);
}

}  // namespace

HardwareCodes select_fans(HardwareCodes c, bool model_family) {
    if (model_family) {
        // Toggles One and Three; any other count goes to One first.
        c.fans = c.fans == kOne ? kThree : kOne;
    } else if (c.modules == 0) {
        // With one module the count runs One, Two, Three and back to One, and Four or Six also
        // return to One.
        c.fans = c.fans >= kThree ? kOne : static_cast<std::uint8_t>(c.fans + 1);
    } else if (c.modules == 1) {
        // A count outside the pair allowed for two modules enters it at Three; below, three
        // modules enter at Four.
        c.fans = c.fans == kThree ? kFour : kThree;
    } else {
        c.fans = c.fans == kFour ? kSix : kFour;
    }
    return c;
}

HardwareCodes select_modules(HardwareCodes c) {
    // The count steps first, because the checks below test the new value; at most one of them can
    // apply. Starting from one module and One fan, modules becomes 1 and fans is raised to Three.
    c.modules = next(c.modules, 2);
    // The fans follow into the range the new module count allows.
    if (c.modules == 2 && c.fans < kFour) c.fans = kFour;
    if (c.modules == 1 && (c.fans < kThree || c.fans > kFour)) c.fans = kThree;
    if (c.modules == 0 && c.fans > kThree) c.fans = kThree;
    return c;
}

HardwareCodes select_load(HardwareCodes c) {
    c.load = next(c.load, 2);
    return c;
}

HardwareCodes select_fuel(HardwareCodes c) {
    c.fuel = next(c.fuel, 3);
    return c;
}

HardwareCodes select_length(HardwareCodes c) {
    // The last code is 14 because the length boxes and the model names both have 15 entries.
    c.length = next(c.length, 14);
    return c;
}

HardwareCodes HardwareSetup::requested() const {
    const ByteArea& r = model_.requested_params;
    // The values fill the struct by position, so this order must match the members of
    // HardwareCodes. Codes are passed on without a range check.
    return {r.get(frame::fan_heater_count_code.offset), r.get(frame::module_count_code.offset),
            r.get(frame::fuel_code.offset), r.get(frame::load_system_code.offset),
            r.get(frame::dryer_length_code.offset)};
}

// Raises no pending flag, so steps left unaccepted are overwritten by the confirmed codes at the
// next init, unless a flag was already set.
void HardwareSetup::set_requested(HardwareCodes c) {
    ByteArea& r = model_.requested_params;
    r.set(frame::fan_heater_count_code.offset, c.fans);
    r.set(frame::module_count_code.offset, c.modules);
    r.set(frame::fuel_code.offset, c.fuel);
    r.set(frame::load_system_code.offset, c.load);
    r.set(frame::dryer_length_code.offset, c.length);
}

ui::DialogHandler HardwareSetup::handler() {
    return {
        .init = [this](ui::Dialog& d) { init(d); },
        .command = [this](ui::Dialog& d, int id) { command(d, id); },
        .paint = [this](ui::Dialog& d, ui::Canvas&) { mark_boxes(d); },
    };
}

void HardwareSetup::init(ui::Dialog& d) {
    // A change still waiting for its echo stays requested; the rest start from the board.
    for (std::uint16_t i = 0; i < 5; ++i) {
        // Index i pairs offset 3 + i with kFlags[i]: i = 2 gives offset 5, the fuel code, and
        // pending_fuel. The table and the frame must keep the same order.
        const std::uint16_t k = static_cast<std::uint16_t>(frame::fan_heater_count_code.offset + i);
        if (!(model_.pending.*kFlags[i]).is_set())
            model_.requested_params.set(k, model_.dryer_status.get(k));
    }

    // The layout is the high nibble, so 0x25 gives 2. Layouts other than 2 and 8 keep the dialog's
    // own captions and positions.
    const unsigned layout = model_.dryer_status.get(frame::dryer_family.offset) >> 4;
    if (layout == kModelLayout) {
        ui::set_control_text(d.client(), kLengthGroup, "Model Number");
        ui::set_control_text(d.client(), kFansGroup, "Number of Fans");
        for (int i = 0; i < 15; ++i) ui::set_control_text(d.client(), kLengthBoxes[i], kModels[i]);
        for (int id : {kModulesGroup, kSelectModules, kLoadGroup, kSelectLoad, kMeterRollGroup,
                       kFourInch, kSevenInch, kFanBoxes[kSix], kFanBoxes[kFour], kFanBoxes[kTwo]})
            ui::show_control(d.client(), id, false);
        for (int id : kModuleBoxes) ui::show_control(d.client(), id, false);
        for (int id : kLoadBoxes) ui::show_control(d.client(), id, false);
        for (const Move& m : kModelMoves)
            if (QWidget* w = ui::find_control(d.client(), m.id))
                w->setGeometry(m.rect.left, m.rect.top, m.rect.width, m.rect.height);
    } else if (layout == kLengthLayout) {
        ui::set_control_text(d.client(), kLengthGroup, "Dryer Length (ft)");
    }
    mark_boxes(d);
}

void HardwareSetup::mark_boxes(ui::Dialog& d) const {
    const HardwareCodes c = requested();
    mark(d, kFanBoxes, c.fans);
    mark(d, kModuleBoxes, c.modules);
    mark(d, kFuelBoxes, c.fuel);
    mark(d, kLoadBoxes, c.load);
    mark(d, kLengthBoxes, c.length);
    // The roll size comes from the confirmed status rather than the requested codes, so no button
    // here changes it.
    const bool four_inch = model_.dryer_status.get(frame::switch_inputs.at(4)) & kFourInchRolls;
    ui::check_control(d.client(), kFourInch, four_inch);
    ui::check_control(d.client(), kSevenInch, !four_inch);
    // The fans each module count allows; the model layout has no module count to follow.
    if (model_.dryer_status.get(frame::dryer_family.offset) >> 4 == kModelLayout) return;
    // Rows are module codes and columns fan codes: row 1 allows columns 2 and 3, Three and Four.
    // select_fans and select_modules apply the same ranges, so all three must change together.
    const bool allowed[3][5] = {{true, true, true, false, false},
                                {false, false, true, true, false},
                                {false, false, false, true, true}};
    // Keeps an out-of-range module code from reading past the table; such a code uses the row for
    // three modules.
    const unsigned modules = c.modules > 2 ? 2 : c.modules;
    for (int f = 0; f < 5; ++f) ui::enable_control(d.client(), kFanBoxes[f], allowed[modules][f]);
}

void HardwareSetup::command(ui::Dialog& d, int id) {
    const HardwareCodes c = requested();
    const bool model_family = model_.dryer_status.get(frame::dryer_family.offset) & kModelFamilyBit;
    switch (id) {
        case kSelectFans: set_requested(select_fans(c, model_family)); break;
        case kSelectModules: set_requested(select_modules(c)); break;
        case kSelectLoad: set_requested(select_load(c)); break;
        case kSelectFuel: set_requested(select_fuel(c)); break;
        case kSelectLength: set_requested(select_length(c)); break;
        case kAccept: return accept(d);
        default: return;  // the option boxes only show the codes
    }
    mark_boxes(d);
    d.request_repaint();
}

void HardwareSetup::accept(ui::Dialog& d) {
    // Calling an empty std::function throws, so the callback is tested first.
    if (delayed_repaint_) delayed_repaint_();
    ByteArea& r = model_.requested_params;
    const ByteArea& s = model_.dryer_status;
    PendingFlags& p = model_.pending;
    // Two plenum temperatures are a one fan/heater dryer's option.
    if (r.get(frame::fan_heater_count_code.offset) > 0) {
        const std::uint16_t k = frame::batch_options.offset;
        // The byte is built from the confirmed options, not the requested ones, so other option
        // bits not yet confirmed are replaced by the board's. For example, 0x0B becomes 0x09.
        r.set(k, static_cast<std::uint8_t>(s.get(k) & ~kDualPlenum));
        p.pending_batch_options.set();
    }
    for (std::uint16_t i = 0; i < 5; ++i) {
        const std::uint16_t k = static_cast<std::uint16_t>(frame::fan_heater_count_code.offset + i);
        // Only codes that differ from the confirmed ones are flagged, so accepting an unchanged
        // dialog adds none of these five flags.
        if (r.get(k) != s.get(k)) (p.*kFlags[i]).set();
    }
    d.end(kAccept);
}

}  // namespace orvane
