#include "dryer/service/moisture_setpoint.h"

#include <algorithm>

#include "dryer/model/frame_layout.h"
#include "dryer/shell/screens.h"
#include "platform/ui/controls.h"
#include "platform/ui/qt_canvas.h"

namespace orvane::service {
namespace {

constexpr std::size_t kSetpointAt = frame::moisture_setpoint.offset;  // 199-200, high byte first
constexpr int kMoveRight = 200;

// "LINE_GRAPH_WINDOW", which owns the dialog; it stays hidden, only its place counts.
ui::Rect owner_rect() {
    for (const ScreenEntry& s : kScreens)
        if (s.id == ScreenId::line_graph) return s.rect;
    return {0, 0, 0, 0};
}

}  // namespace

ui::DialogHandler MoistureSetpoint::setpoint_handler() {
    namespace ms = moisture_setpoint;
    ui::DialogHandler h;
    h.init = [this](ui::Dialog& d) {
        // Centred over its owner, not left of the screen, then 200 pixels to the right: the
        // keypad opens at the top left beside it.
        const ui::Rect owner = owner_rect();
        const int x = std::max(0, owner.left + (owner.width - d.width()) / 2);
        const int y = std::max(0, owner.top + (owner.height - d.height()) / 2);
        d.move(x + kMoveRight, y);
        if (QWidget* field = ui::find_control(d.client(), ms::kField))
            field->setFont(ui::panel_font({24, 700}));
        setpoint_dialog_ = &d;
        show_confirmed();
    };
    h.command = [this](ui::Dialog& d, int id) {
        if (id == ms::kExit) return d.end(ms::kExit);
        if (id != ms::kModify) return;
        // The keypad has no cancel: whatever it leaves in the setpoint bytes goes out.
        if (!host_.run_dialog(moisture_keypad::kDialog, ScreenId::line_graph)) return;
        model_.pending.pending_moisture_setpoint.set();
        show_confirmed();
    };
    return h;
}

ui::DialogHandler MoistureSetpoint::keypad_handler() {
    namespace mk = moisture_keypad;
    ui::DialogHandler h;
    h.init = [this](ui::Dialog& d) {
        d.move(0, 0);
        entry_.open();
    };
    h.command = [this](ui::Dialog& d, int id) {
        for (unsigned digit = 0; digit < 10; ++digit) {
            if (mk::kDigitKeys[digit] != id) continue;
            entry_.digit(digit);
            return typed();
        }
        if (id == mk::kDelete) {
            entry_.remove_digit();
            return typed();
        }
        if (id != mk::kAccept) return;
        model_.requested_params.set(kSetpointAt, entry_.high_byte());
        model_.requested_params.set(kSetpointAt + 1, entry_.low_byte());
        d.end(mk::kAccept);
    };
    return h;
}

void MoistureSetpoint::typed() {
    // The value being typed shows in the setpoint dialog's field until it repaints.
    if (setpoint_dialog_)
        ui::set_control_text(setpoint_dialog_->client(), moisture_setpoint::kField,
                             typed_moisture_text(entry_.value()));
}

void MoistureSetpoint::show_confirmed() {
    if (setpoint_dialog_)
        ui::set_control_text(setpoint_dialog_->client(), moisture_setpoint::kField,
                             moisture_setpoint_text(model_.dryer_status.u16be(kSetpointAt)));
}

void MoistureSetpoint::setpoint_changed() {
    // Not while the keypad is open over the dialog: the typing stays in view.
    if (host_.dialog_open(moisture_setpoint::kDialog)) show_confirmed();
}

}  // namespace orvane::service
