/*
 * Holds the layout of the meter roll speed dialog, built on the first call and returned by
 * reference from then on. The controls stand in a column from x 405 to 615, so the 400 pixels to
 * the left stay free of them.
 */
#include "resources/dialog_families.h"

namespace orvane::resources {

using ui::ControlType;

// Most rows give type, id, text and rectangle by position, so their order must follow
// ControlTemplate; the HI / LO button names its fields in order to set multiline as well.
const std::vector<ui::DialogTemplate>& view_dialogs() {
    // The bar gauges take the left 400 pixels of the meter roll dialog; the controls sit right.
    static const std::vector<ui::DialogTemplate> templates = {
        {
            .resource = 166,
            .title = "MODIFYING METER ROLL SPEED SETPOINTS (Use knob on control panel) - 23",
            .client_size = {620, 420},
            .controls =
                {
                    {ControlType::group_box, 1234, "Speed Adjust", {405, 5, 210, 170}},
                    {ControlType::push_button, 1047, "INCREASE", {420, 25, 180, 42}},
                    {ControlType::push_button, 1046, "DECREASE", {420, 73, 180, 42}},
                    {ControlType::push_button, 1048, "SELECT", {420, 121, 180, 42}},
                    {ControlType::group_box, 1226, "", {405, 180, 210, 140}},
                    {.type = ControlType::push_button,
                     .id = 1049,
                     .text = "HI = 15% ABOVE LO = 15% BELOW",
                     .rect = {420, 195, 180, 60},
                     .multiline = true},
                    {ControlType::check_box, 1221, "ONE SPEED", {420, 262, 180, 22}},
                    {ControlType::check_box, 1222, "TWO SPEED", {420, 290, 180, 22}},
                    {ControlType::push_button, 1043, "ACCEPT / EXIT", {405, 328, 210, 42}},
                    {ControlType::push_button, 1044, "CANCEL / EXIT", {405, 374, 210, 42}},
                },
        },
    };
    return templates;
}

}  // namespace orvane::resources
