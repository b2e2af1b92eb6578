/*
 * Edits the printer settings on a copy of the board's status. Opening copies the printer bytes
 * from dryer_status into requested_params, the buttons change that copy and redraw the controls
 * from it, and accepting raises pending flags for what differs from the status. The on/off choice
 * is held apart in enabled_marked_ and reaches the options byte only on accept. Printing a summary
 * has its own request flag and may first ask to enable the printer.
 */
#include "dryer/service/printer_setup.h"

#include <string>

#include "dryer/model/frame_layout.h"
#include "dryer/service/clock_fields.h"
#include "platform/ui/controls.h"
#include "platform/ui/qt_canvas.h"

namespace orvane::service {
namespace {

using namespace printer;

constexpr std::size_t kBinAt = frame::printer_bin_number.offset;    // 202
constexpr std::size_t kGrainAt = frame::printer_grain_type.offset;  // 203
constexpr std::size_t kOptionsAt = frame::printer_options.offset;   // 216..219
constexpr std::size_t kDisableByte = kOptionsAt + 1;                // 217
constexpr std::size_t kPrintByte = kOptionsAt + 3;                  // 219
constexpr std::uint8_t kDisabledBit = 0x40;                         // byte 217 bit 6
constexpr std::uint8_t kSummaryBit = 0x20;                          // byte 219 bit 5
constexpr int kGrainTypes = 4;                                      // corn .. rice

}  // namespace

// The callbacks capture this, so the PrinterSetup must outlive the dialog that runs with the
// handler.
ui::DialogHandler PrinterSetup::handler() {
    ui::DialogHandler h;
    h.init = [this](ui::Dialog& d) { init(d); };
    h.command = [this](ui::Dialog& d, int id) { command(d, id); };
    return h;
}

void PrinterSetup::init(ui::Dialog& d) {
    ByteArea& r = model_.requested_params;
    const ByteArea& s = model_.dryer_status;
    // Starting from the status drops edits left by an earlier opening that was not accepted, and
    // gives accept a base to compare with.
    for (std::size_t k :
         {kBinAt, kGrainAt, kOptionsAt, kOptionsAt + 1, kOptionsAt + 2, kOptionsAt + 3})
        r.set(k, s.get(k));
    // The bit means disabled, so it is inverted here: 0x05 in byte 217 marks enabled, 0x45 marks
    // disabled.
    enabled_marked_ = !(r.get(kDisableByte) & kDisabledBit);
    if (QWidget* bin = ui::find_control(d.client(), kBin)) bin->setFont(ui::panel_font({22, 700}));
    show(d);
}

void PrinterSetup::show(ui::Dialog& d) const {
    const ByteArea& r = model_.requested_params;
    ui::set_control_text(d.client(), kBin, std::to_string(r.get(kBinAt)));
    const int grain = r.get(kGrainAt);
    // Grain codes count from 1 and the marks from 0, so code 2 checks kCornMark + 1. A code
    // outside 1 to 4 leaves all four unchecked.
    for (int i = 0; i < kGrainTypes; ++i)
        ui::check_control(d.client(), kCornMark + i, grain == i + 1);
    ui::check_control(d.client(), kEnabledMark, enabled_marked_);
    ui::check_control(d.client(), kDisabledMark, !enabled_marked_);
}

void PrinterSetup::command(ui::Dialog& d, int id) {
    ByteArea& r = model_.requested_params;
    // The four grain buttons have consecutive ids, so kCorn + 3 stores code 4.
    if (id >= kCorn && id < kCorn + kGrainTypes) {
        r.set(kGrainAt, static_cast<std::uint8_t>(id - kCorn + 1));
        return show(d);
    }
    switch (id) {
        case kSelect:
            enabled_marked_ = !enabled_marked_;
            return show(d);
        case kIncrease:
        case kDecrease:
            // The bin runs from 0 to 99 and wraps at both ends: one step down from 0 gives 99.
            r.set(kBinAt, static_cast<std::uint8_t>(
                              step_wrapped(r.get(kBinAt), id == kIncrease ? +1 : -1, 0, 99)));
            return show(d);
        case kPrintSummary:
            return print_summary(d);
        case kAccept:
            return accept(d);
        default:
            return;
    }
}

void PrinterSetup::print_summary(ui::Dialog& d) {
    ByteArea& r = model_.requested_params;
    // SELECT changes only the marks, so this byte still holds what was copied at opening.
    if (r.get(kDisableByte) & kDisabledBit) {
        switch (prompter_.ask(kEnablePrinterQuestion, kPrinterNotEnabled,
                              ui::Buttons::yes_no_cancel, ui::Icon::question)) {
            case ui::Answer::yes: {
                // Clears only the disable bit and keeps its neighbours: 0x41 becomes 0x01.
                const std::uint8_t options[] = {
                    r.get(kOptionsAt),
                    static_cast<std::uint8_t>(r.get(kDisableByte) & ~kDisabledBit)};
                model_.request(model_.pending.pending_printer_options, kOptionsAt, options, 2);
                break;
            }
            case ui::Answer::no:
                return d.end(kPrintSummary);
            // Cancel leaves the dialog open with nothing requested.
            default:
                return;
        }
    }
    // Bytes 218 and 219 go out as a pair, the first unchanged.
    const std::uint8_t request[] = {r.get(kOptionsAt + 2),
                                    static_cast<std::uint8_t>(r.get(kPrintByte) | kSummaryBit)};
    model_.request(model_.pending.printer_options_request, kOptionsAt + 2, request, 2);
    d.end(kPrintSummary);
}

void PrinterSetup::accept(ui::Dialog& d) {
    ByteArea& r = model_.requested_params;
    const ByteArea& s = model_.dryer_status;
    const bool disabled = s.get(kDisableByte) & kDisabledBit;
    // Equality here means a difference: marked enabled while the board has it disabled, or the
    // reverse. Pressing SELECT twice therefore requests nothing.
    if (enabled_marked_ == disabled) {
        const std::uint8_t options[] = {
            r.get(kOptionsAt),
            static_cast<std::uint8_t>(enabled_marked_ ? r.get(kDisableByte) & ~kDisabledBit
                                                      : r.get(kDisableByte) | kDisabledBit)};
        model_.request(model_.pending.pending_printer_options, kOptionsAt, options, 2);
    }
    // command has already written the new bytes, so raising the flags is enough.
    if (r.get(kGrainAt) != s.get(kGrainAt)) model_.pending.pending_printer_grain_type.set();
    if (r.get(kBinAt) != s.get(kBinAt)) model_.pending.pending_printer_bin_number.set();
    d.end(kAccept);
}

}  // namespace orvane::service
