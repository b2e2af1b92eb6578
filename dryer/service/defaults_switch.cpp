/*
 * Builds the handler of the notice about the DEFAULTS switch: it centres the dialog over its
 * owner's rectangle, paints one picture and sets the acknowledged flag on Exit.
 */
#include "dryer/service/defaults_switch.h"

#include "dryer/service/open_dialogs.h"
#include "dryer/shell/screens.h"

namespace orvane::service {
namespace {

using namespace defaults_switch;

constexpr ui::Point kPictureAt{80, 96};

// The hidden LINE_GRAPH_WINDOW owns it.
QRect owner_rect() {
    for (const ScreenEntry& s : kScreens)
        if (s.id == ScreenId::line_graph)
            return {s.rect.left, s.rect.top, s.rect.width, s.rect.height};
    // Used if the table has no line graph entry.
    return kPageRect;
}

}  // namespace

ui::DialogHandler DefaultsSwitch::handler() {
    return {
        .init = [](ui::Dialog& d) { centre_over(d, owner_rect()); },
        .command =
            [this](ui::Dialog& d, int id) {
                // Other commands leave the notice open and unacknowledged.
                if (id != kExit) return;
                // Set before the dialog ends, so whoever resumes after it already finds the flag.
                model_.defaults_switch_acknowledged.set();
                d.end(kExit);
            },
        .paint = [](ui::Dialog&, ui::Canvas& c) { c.bitmap(kPicture, kPictureAt); },
    };
}

}  // namespace orvane::service
