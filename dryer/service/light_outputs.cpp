/*
 * Shows sixteen light outputs as pairs of check boxes read from the status bytes. kOutputs ties
 * each pair to a bit, and show_outputs() walks it when the dialog opens and again after each
 * paint. init registers the dialog with open_, which is how a repaint for a new status frame finds
 * it.
 */
#include "dryer/service/light_outputs.h"

#include <QTimer>

#include "dryer/model/frame_layout.h"
#include "platform/ui/controls.h"

namespace orvane::service {
namespace {

using namespace light_outputs;

struct Output {
    int shorted;    // check box "SHORTED"
    int activated;  // check box "ACTIVATED"
    unsigned connector;  // 0: J1 (bytes 177 and 239), 1: J2 (bytes 178 and 240)
    unsigned bit;
};
// J1 counts its pins from bit 0 upwards, J2 from bit 7 downwards.
constexpr Output kOutputs[] = {
    {1045, 1047, 0, 0}, {1046, 1062, 0, 1}, {1048, 1063, 0, 2}, {1049, 1064, 0, 3},
    {1050, 1065, 0, 4}, {1051, 1066, 0, 5}, {1052, 1067, 0, 6}, {1053, 1068, 0, 7},
    {1054, 1069, 1, 7}, {1055, 1070, 1, 6}, {1056, 1071, 1, 5}, {1057, 1072, 1, 4},
    {1058, 1073, 1, 3}, {1059, 1074, 1, 2}, {1060, 1075, 1, 1}, {1061, 1076, 1, 0},
};

// centre_over() adds this after its clamp, so the dialog's left edge is never below 20.
constexpr int kMoveRight = 20;

// Touches the box only when its state differs. Since setting a mark asks for another paint,
// setting it every time would keep the dialog painting without end.
void mark(ui::Dialog& d, int id, bool on) {
    if (ui::is_checked(d.client(), id) != on) ui::check_control(d.client(), id, on);
}

}  // namespace

ui::DialogHandler LightOutputs::handler() {
    return {
        .init =
            [this](ui::Dialog& d) {
                open_.opened(Window::light_outputs_dialog, d);
                centre_over(d, parent_rect(open_, Window::system_diagnostics_dialog), kMoveRight);
                show_outputs(d);
            },
        .command =
            [this](ui::Dialog& d, int id) {
                if (id == kExit) return d.end(kExit);
                if (id == kHelp)
                    prompter_.ask(
                        "If the “activated” box is checked, then the\nsystem has recently been "
                        "run.  If the \n“shorted” box is checked, then the wiring \nfor the "
                        "associated device is incorrect. \nPlease check the lights wiring.\n",
                        "Diagnostics/ Check light outputs Help", ui::Buttons::ok_cancel,
                        ui::Icon::none);
            },
        // Setting a mark asks for another paint, so the marks follow right after this one.
        .paint =
            [this](ui::Dialog& d, ui::Canvas&) {
                // The timer is tied to the client widget, so Qt drops the call if that widget is
                // destroyed first.
                QTimer::singleShot(0, d.client(), [this, &d] { show_outputs(d); });
            },
    };
}

void LightOutputs::show_outputs(ui::Dialog& d) {
    const ByteArea& s = model_.dryer_status;
    for (const Output& o : kOutputs) {
        // Both marks of an output use the same bit number in two different bytes: boxes 1054 and
        // 1069 read bit 7 of the two J2 bytes.
        mark(d, o.shorted, s.bit(frame::light_outputs.at(o.connector), o.bit));
        mark(d, o.activated, s.bit(frame::light_outputs_b.at(o.connector), o.bit));
    }
}

}  // namespace orvane::service
