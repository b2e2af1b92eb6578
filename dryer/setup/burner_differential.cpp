/*
 * Sets a burner differential of 1 to 5 degrees for each of six plenums. A plenum button moves the
 * selection, and a value button writes straight into the requested parameters for that plenum;
 * both then ask for a repaint, which redraws all lines from those parameters. ACCEPT hands over
 * all six bytes, not just the selected one.
 */
#include "dryer/setup/burner_differential.h"

#include <cstdio>

#include "dryer/model/frame_layout.h"
#include "dryer/setup/setup_dialog.h"

namespace orvane {
namespace {

using namespace burner_differential;

// The window colour of the panel's dialogs, behind the lines.
constexpr ui::Color kWindowColour = ui::colors::grey;
constexpr int kLineWidth = 175;
constexpr int kLineHeight = 18;

// Plenum p uses entry p - 1, as in kPlenums and kLines.
constexpr Flag PendingFlags::*kFlags[6] = {
    &PendingFlags::pending_burner_differential_1, &PendingFlags::pending_burner_differential_2,
    &PendingFlags::pending_burner_differential_3, &PendingFlags::pending_burner_differential_4,
    &PendingFlags::pending_burner_differential_5, &PendingFlags::pending_burner_differential_6};

// Takes the plenum number counted from 1. Loading, editing, sending and painting all go through
// here, so they agree on the byte.
std::uint16_t address(unsigned plenum) {
    return frame::burner_differential.at(frame::plenum_index(plenum));
}

}  // namespace

ui::DialogHandler BurnerDifferential::handler() {
    return {
        .init = [this](ui::Dialog& d) { init(d); },
        .command = [this](ui::Dialog& d, int id) { command(d, id); },
        .paint = [this](ui::Dialog&, ui::Canvas& c) { paint(c); },
    };
}

void BurnerDifferential::init(ui::Dialog&) {
    for (unsigned p = 1; p <= 6; ++p)
        setup::start_from_confirmed(model_, address(p), 1, model_.pending.*kFlags[p - 1]);
    selected_ = 1;
}

void BurnerDifferential::command(ui::Dialog& d, int id) {
    for (unsigned p = 1; p <= 6; ++p) {
        if (kPlenums[p - 1] == id) {
            selected_ = p;
            return d.request_repaint();
        }
    }
    // The position in kValues is the differential itself: the fifth button stores 5. selected_ is
    // set only to 1 to 6, so the address is that of a real plenum.
    for (unsigned v = 1; v <= 5; ++v) {
        if (kValues[v - 1] == id) {
            model_.requested_params.set(address(selected_), static_cast<std::uint8_t>(v));
            return d.request_repaint();
        }
    }
    if (id == kHelp) {
        prompter_.ask(kHelpText, kHelpCaption, ui::Buttons::ok_cancel, ui::Icon::none);
    } else if (id == kAccept) {
        for (unsigned p = 1; p <= 6; ++p)
            setup::request_if_changed(model_, address(p), 1, model_.pending.*kFlags[p - 1]);
        d.end(kAccept);
    }
}

void BurnerDifferential::paint(ui::Canvas& c) const {
    c.fill_rect({0, 0, c.size().width, c.size().height}, kWindowColour);
    // All six, whatever the number of fan/heaters.
    for (unsigned p = 1; p <= 6; ++p) {
        char text[32];
        // The padded number keeps values of different length aligned. Even 255 needs 18 bytes plus
        // the terminator, as the degree sign takes two in UTF-8.
        std::snprintf(text, sizeof text,
                      "PLENUM %u: %3d \xC2\xB0"
                      "F ",
                      p, model_.requested_params.get(address(p)));
        const ui::Point at = kLines[p - 1];
        c.text(text, {at.x, at.y, kLineWidth, kLineHeight}, kFont,
               p == selected_ ? kSelected : kOthers, ui::align_left | ui::align_single_line);
    }
}

}  // namespace orvane
