/*
 * Shows the state of switch inputs as check marks read from the bits of dryer_status. A table ties
 * each mark's control id to a byte and a bit; the marks are brought up to date once on opening and
 * again after each paint. Nothing is requested from the dryer here, and the only command acted on
 * is kExit.
 */
#include "dryer/service/switch_test.h"

#include <QTimer>

#include "platform/ui/controls.h"

namespace orvane::service {
namespace {

using namespace switch_test;

// One mark: {1046, 182, 7} checks control 1046 while bit 7 of byte 182 is set.
struct Input {
    int id;
    std::uint16_t byte;
    unsigned bit;
};
// clang-format off
constexpr Input kInputs[] = {
    {1045, 182, 0}, {1046, 182, 7}, {1047, 182, 6}, {1048, 182, 5}, {1049, 182, 4},
    {1050, 182, 3}, {1071, 182, 2}, {1070, 182, 1},
    {1069, 181, 7}, {1051, 181, 6}, {1052, 181, 5}, {1053, 181, 4}, {1054, 181, 3},
    {1055, 181, 2}, {1056, 181, 1}, {1074, 181, 0},
    {1073, 180, 7}, {1072, 180, 6}, {1057, 180, 5}, {1058, 180, 4}, {1059, 180, 3},
    {1060, 180, 2}, {1061, 180, 1}, {1062, 180, 0},
    {1077, 179, 7}, {1076, 179, 6}, {1075, 179, 5}, {1063, 179, 4}, {1064, 179, 3},
    {1065, 179, 2}, {1066, 179, 1}, {1067, 179, 0},
    {1068, 183, 0}, {1130, 183, 1}, {1131, 183, 2}, {1132, 183, 3},
    {1127, 183, 4}, {1128, 183, 5}, {1129, 183, 6},
    // The DRYER TYPE dip switches, byte 225.
    {1133, 225, 7}, {1134, 225, 6}, {1135, 225, 5}, {1136, 225, 4},
    {1137, 225, 3}, {1138, 225, 2}, {1139, 225, 1}, {1140, 225, 0},
};
// clang-format on

constexpr int kMoveRight = 40;

}  // namespace

ui::DialogHandler SwitchTest::handler() {
    return {
        .init =
            [this](ui::Dialog& d) {
                open_.opened(Window::switch_test_dialog, d);
                centre_over(d, parent_rect(open_, Window::system_diagnostics_dialog), kMoveRight);
                show_switches(d);
            },
        .command =
            [](ui::Dialog& d, int id) {
                if (id == kExit) d.end(kExit);
            },
        // Setting a mark asks for another paint, so the marks follow right after this one.
        .paint =
            [this](ui::Dialog& d, ui::Canvas&) {
                // The client is the timer's context, so a call still queued when the client is
                // destroyed is dropped.
                QTimer::singleShot(0, d.client(), [this, &d] { show_switches(d); });
            },
    };
}

void SwitchTest::show_switches(ui::Dialog& d) {
    for (const Input& in : kInputs) {
        const bool on = model_.dryer_status.bit(in.byte, in.bit);
        // Setting every mark regardless would ask for a paint, which queues this method again, and
        // so on without end.
        if (ui::is_checked(d.client(), in.id) != on) ui::check_control(d.client(), in.id, on);
    }
}

}  // namespace orvane::service
