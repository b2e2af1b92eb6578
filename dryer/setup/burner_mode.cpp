/*
 * Chooses the burner mode of six fan/heaters through groups of three check boxes. While the dialog
 * is open the boxes themselves hold the choice; the class keeps just the option bytes read by
 * init, whose other bits must survive. SELECT and the ALL buttons rewrite the marks, and ACCEPT
 * turns them into mode bits and merges these into the kept bytes. CANCEL ends the dialog without
 * that step.
 */
#include "dryer/setup/burner_mode.h"

#include "dryer/model/frame_layout.h"
#include "dryer/setup/setup_dialog.h"
#include "platform/ui/controls.h"

namespace orvane {
namespace {

using namespace burner_mode;

constexpr std::uint8_t kModeBits = 0x03;

constexpr Flag PendingFlags::*kFlags[6] = {
    &PendingFlags::pending_fan_heater_options_1, &PendingFlags::pending_fan_heater_options_2,
    &PendingFlags::pending_fan_heater_options_3, &PendingFlags::pending_fan_heater_options_4,
    &PendingFlags::pending_fan_heater_options_5, &PendingFlags::pending_fan_heater_options_6};

// Groups count from 0 but plenum_index takes numbers from 1, hence the + 1.
std::uint16_t address(std::size_t group) {
    return frame::fan_heater_options.at(frame::plenum_index(static_cast<unsigned>(group + 1)));
}

}  // namespace

// Cycles HI / LO, ON / OFF, AUTO and back. The user can tick several boxes, so the first match
// decides and one mark remains: HI / LO and AUTO together become ON / OFF alone.
BurnerMarks select_next(BurnerMarks m) {
    if (m.hi_lo) return {false, true, false};
    if (m.on_off) return {false, false, true};
    if (m.automatic) return {true, false, false};
    return m;  // nothing marked: nothing to move on
}

// With several marks ON / OFF wins, then HI / LO, which is not the order select_next tests in. No
// mark at all gives HI / LO, so the result is 0, 1 or 3 and never 2.
std::uint8_t mode_of(BurnerMarks m) {
    if (m.on_off) return kOnOff;
    if (m.hi_lo) return kHiLo;
    if (m.automatic) return kAuto;
    return kHiLo;
}

ui::DialogHandler BurnerMode::handler() {
    return {
        .init = [this](ui::Dialog& d) { init(d); },
        .command = [this](ui::Dialog& d, int id) { command(d, id); },
        .paint = {},
    };
}

void BurnerMode::init(ui::Dialog& d) {
    for (std::size_t g = 0; g < 6; ++g) {
        // Kept aside until ACCEPT, which needs the upper six bits again.
        options_[g] = setup::current(model_, address(g), model_.pending.*kFlags[g]);
        // The box of the mode the fan/heater has; mode 2 marks none.
        const std::uint8_t mode = options_[g] & kModeBits;
        const Group& ids = kGroups[g];
        if (mode == kHiLo) ui::check_control(d.client(), ids.hi_lo, true);
        if (mode == kOnOff) ui::check_control(d.client(), ids.on_off, true);
        if (mode == kAuto) ui::check_control(d.client(), ids.automatic, true);
    }
}

BurnerMarks BurnerMode::marks(ui::Dialog& d, std::size_t g) const {
    const Group& ids = kGroups[g];
    return {ui::is_checked(d.client(), ids.hi_lo), ui::is_checked(d.client(), ids.on_off),
            ui::is_checked(d.client(), ids.automatic)};
}

void BurnerMode::mark(ui::Dialog& d, std::size_t g, BurnerMarks m) const {
    const Group& ids = kGroups[g];
    ui::check_control(d.client(), ids.hi_lo, m.hi_lo);
    ui::check_control(d.client(), ids.on_off, m.on_off);
    ui::check_control(d.client(), ids.automatic, m.automatic);
}

void BurnerMode::command(ui::Dialog& d, int id) {
    // SELECT buttons are looked up in the group table first; the remaining ids are fixed ones.
    for (std::size_t g = 0; g < 6; ++g)
        if (kGroups[g].select == id) return mark(d, g, select_next(marks(d, g)));
    switch (id) {
        case kAllHiLo:
            for (std::size_t g = 0; g < 6; ++g) mark(d, g, {true, false, false});
            return;
        case kAllOnOff:
            for (std::size_t g = 0; g < 6; ++g) mark(d, g, {false, true, false});
            return;
        case kAllAuto:
            for (std::size_t g = 0; g < 6; ++g) mark(d, g, {false, false, true});
            return;
        case kCancel:
            return d.end(kCancel);
        case kAccept:
            return accept(d);
        default:
            return;  // the boxes toggle themselves
    }
}

void BurnerMode::accept(ui::Dialog& d) {
    for (std::size_t g = 0; g < 6; ++g) {
        // Replaces bits 0-1 and keeps the rest: 0x47 with ON / OFF marked becomes 0x44 | 0x01 =
        // 0x45.
        const auto byte =
            static_cast<std::uint8_t>((options_[g] & ~kModeBits) | mode_of(marks(d, g)));
        // Has to come before request_if_changed, which is given the address but not the new byte.
        model_.requested_params.set(address(g), byte);
        setup::request_if_changed(model_, address(g), 1, model_.pending.*kFlags[g]);
    }
    d.end(kAccept);
}

}  // namespace orvane
