/*
 * Lets the operator step the maximum and minimum unload rate in whole percent and shows each as
 * bushels per hour. init() loads the working copies maximum_ and minimum_, command() steps them
 * and refreshes the figures through show_rates(), and accept() writes them to requested_params.
 * The free functions turn a percentage into bushels from the family, length code and roll size
 * that capacity() reads from dryer_status. The maximum has to stay above the minimum:
 * check_order() warns during editing, and accept() insists on it.
 */
#include "dryer/setup/unload_parameters.h"

#include <cstdio>

#include "dryer/model/frame_layout.h"
#include "dryer/setup/setup_dialog.h"
#include "platform/ui/controls.h"

namespace orvane {
namespace {

using namespace unload;

constexpr std::uint8_t kLengthFamily = 0x80;  // dryer_family bit 7
constexpr std::uint8_t kModelFamily = 0x20;   // dryer_family bit 5
constexpr std::uint8_t kFourInchRolls = 0x02;

constexpr int kLengthFeet[15] = {8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 34, 36, 38, 40};
constexpr float kBushelsPerFootFourInch = 129.6f;
constexpr float kBushelsPerFootSevenInch = 140.6202f;

constexpr std::uint16_t kMax = frame::unload_rate_max.offset;
constexpr std::uint16_t kMin = frame::unload_rate_min.offset;

int model_capacity(std::uint8_t length_code) {
    if (length_code < 7) return 3000;
    if (length_code <= 9) return 4000;
    if (length_code == 10) return 6400;
    return 8000;
}

// Codes 0 to 14 have a length; 11 is 34 ft, as the table jumps there from 28. A higher code gives
// 0 instead of reading past the table, and a figure based on length then comes out as 0.
int length_feet(std::uint8_t length_code) {
    return length_code < std::size(kLengthFeet) ? kLengthFeet[length_code] : 0;
}

}  // namespace

float bushels_per_hour(const UnloadCapacity& c, int percent) {
    // The model's capacity is the figure at 100 percent: length code 10 at 80 percent gives 0.8 *
    // 6400 = 5120.
    if (c.family & kModelFamily)
        return static_cast<float>(percent) * 0.01f *
               static_cast<float>(model_capacity(c.length_code));
    // Here the length counts: code 2 is 12 ft, so 80 percent with four inch rolls gives 12 * 80 *
    // 0.01 * 129.6 = 1244.16, which bph_text() shows as 1244.
    const float per_foot = c.four_inch_rolls ? kBushelsPerFootFourInch : kBushelsPerFootSevenInch;
    return static_cast<float>(length_feet(c.length_code) * percent) * 0.01f * per_foot;
}

std::string bph_text(const UnloadCapacity& c, int percent) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0.0f", static_cast<double>(bushels_per_hour(c, percent)));
    return buf;
}

std::string capacity_note(const UnloadCapacity& c) {
    char buf[64];
    if (c.family & kLengthFamily) {
        std::snprintf(buf, sizeof buf, "*Based upon %dft dryer @ 17.5 RPM.",
                      length_feet(c.length_code));
        return buf;
    }
    if (c.family & kModelFamily) {
        std::snprintf(buf, sizeof buf, "*Based upon %d BPH capacity.",
                      model_capacity(c.length_code));
        return buf;
    }
    // A dryer with neither family bit gets no note.
    return {};
}

ui::DialogHandler UnloadParameters::handler() {
    return {
        .init = [this](ui::Dialog& d) { init(d); },
        .command = [this](ui::Dialog& d, int id) { command(d, id); },
        .paint = {},
    };
}

UnloadCapacity UnloadParameters::capacity() const {
    const ByteArea& s = model_.dryer_status;
    return {s.get(frame::dryer_family.offset), s.get(frame::dryer_length_code.offset),
            (s.get(frame::switch_inputs.at(4)) & kFourInchRolls) != 0};
}

void UnloadParameters::init(ui::Dialog& d) {
    const PendingFlags& p = model_.pending;
    const ByteArea& r = model_.requested_params;
    const ByteArea& s = model_.dryer_status;
    // A change still on its way is what the operator last set.
    maximum_ = (p.pending_unload_rate_max.is_set() ? r : s).u16be(kMax);
    // Each rate picks its source by its own flag, so one may come from the request and the other
    // from the status.
    minimum_ = (p.pending_unload_rate_min.is_set() ? r : s).u16be(kMin);
    setup::raise_by_20(d);
    const std::string note = capacity_note(capacity());
    ui::set_control_text(d.client(), kMaxNote, note);
    ui::set_control_text(d.client(), kMinNote, note);
    show_rates(d);
}

void UnloadParameters::show_rates(ui::Dialog& d) {
    const UnloadCapacity c = capacity();
    ui::set_control_text(d.client(), kMaxPercent, std::to_string(maximum_));
    ui::set_control_text(d.client(), kMaxBph, bph_text(c, maximum_));
    ui::set_control_text(d.client(), kMinPercent, std::to_string(minimum_));
    ui::set_control_text(d.client(), kMinBph, bph_text(c, minimum_));
}

void UnloadParameters::check_order() {
    // Equal rates count as out of order: lowering the maximum from 11 to 10 against a minimum of
    // 10 brings the question. Answering NO leaves the rates as they are, and init() does not clear
    // warned_, so the next check is the one in accept().
    if (minimum_ < maximum_ || warned_) return;
    warned_ = true;
    if (prompter_.ask(kWhileEditing, kCaption, ui::Buttons::yes_no, ui::Icon::stop) ==
        ui::Answer::yes) {
        maximum_ = kDefaultMaximum;
        minimum_ = kDefaultMinimum;
    }
}

void UnloadParameters::command(ui::Dialog& d, int id) {
    switch (id) {
        case kMaxUp:
            // Raising the maximum only widens the gap, as does lowering the minimum, so neither
            // step calls check_order().
            if (maximum_ < 100) ++maximum_;
            break;
        case kMaxDown:
            if (maximum_ > 0) --maximum_;
            check_order();
            break;
        case kMinUp:
            if (minimum_ < 100) ++minimum_;
            check_order();
            break;
        case kMinDown:
            if (minimum_ > 0) --minimum_;
            break;
        case kHelp:
            prompter_.ask(kHelpText, kHelpCaption, ui::Buttons::ok_cancel, ui::Icon::none);
            return;
        case kCancel:
            return d.end(kCancel);
        case kAccept:
            return accept(d);
        default:
            return;
    }
    show_rates(d);
}

void UnloadParameters::accept(ui::Dialog& d) {
    // Asked whatever warned_ says. NO closes the dialog as a cancel with nothing written; YES
    // carries on below and requests 80 and 10.
    if (minimum_ >= maximum_) {
        if (prompter_.ask(kOnAccept, kCaption, ui::Buttons::yes_no, ui::Icon::stop) !=
            ui::Answer::yes)
            return d.end(kCancel);
        maximum_ = kDefaultMaximum;
        minimum_ = kDefaultMinimum;
    }
    ByteArea& r = model_.requested_params;
    r.set_u16be(kMax, static_cast<std::uint16_t>(maximum_));
    r.set_u16be(kMin, static_cast<std::uint16_t>(minimum_));
    setup::request_if_changed(model_, kMax, 2, model_.pending.pending_unload_rate_max);
    setup::request_if_changed(model_, kMin, 2, model_.pending.pending_unload_rate_min);
    d.end(kAccept);
}

}  // namespace orvane
