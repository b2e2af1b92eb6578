/*
 * Holds the layouts of the shutdown help page and the shutdown history, built once and returned by
 * reference. The help picture has no control of its own in the template; its area is kept free
 * beside the CLOSE button and above the list.
 */
#include "platform/catalogue/built_catalogue.h"
#include "resources/dialog_families.h"

namespace orvane::resources {

namespace {

using catalogue::control;
using catalogue::hidden;
using ui::ControlType;

}  // namespace

// The history's check boxes stand under the sort buttons at the same x, so a button and its box
// have to move together. The ids do not follow the screen: 1110 is the copy button, between the
// sort ids 1109 and 1111. CLEAR HISTORY keeps its id and place in the template but is marked
// hidden.
const std::vector<ui::DialogTemplate>& warning_dialogs() {
    using T = ControlType;
    // clang-format off
    static const std::vector<ui::DialogTemplate> templates = {
        {169, "Shutdown Help File - 34", {630, 452}, {
            // The help picture takes (10, 0)-(510, 400), beside the button; the text runs
            // in the list below it.
            control(T::push_button, 1224, "CLOSE", {520, 10, 100, 45}),
            control(T::list_box, 1225, "", {5, 404, 620, 44}),
        }},
        {197, "Shutdown History -29", {630, 425}, {
            control(T::list_view, 1105, "", {5, 5, 620, 290}),
            control(T::push_button, 1109, "SORT BY WARNING", {5, 300, 150, 40}),
            control(T::push_button, 1111, "SORT BY DATE/TIME", {160, 300, 150, 40}),
            control(T::push_button, 1112, "SORT BY    NODE ID", {315, 300, 150, 40}),
            control(T::check_box, 1045, "Sorted by warning.", {5, 343, 150, 20}),
            control(T::check_box, 1046, "Sorted by date/time.", {160, 343, 150, 20}),
            control(T::check_box, 1047, "Sorted by node id.", {315, 343, 150, 20}),
            control(T::push_button, 1113, "Show Help File", {470, 300, 155, 40}),
            control(T::push_button, 1110, "COPY TO USB FLASH CARD AS \"DryerShutdownHistory.txt\"",
                    {5, 370, 400, 45}),
            hidden(control(T::push_button, 1108, "CLEAR HISTORY", {410, 370, 55, 45})),
            control(T::push_button, 1107, "EXIT", {470, 350, 155, 65}),
        }},
    };
    // clang-format on
    return templates;
}

}  // namespace orvane::resources
