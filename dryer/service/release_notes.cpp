/*
 * Ends the dialog when its EXIT button is pressed and ignores other commands.
 */
#include "dryer/service/release_notes.h"

namespace orvane::service::release_notes {

ui::DialogHandler handler() {
    ui::DialogHandler h;
    h.command = [](ui::Dialog& d, int id) {
        if (id == kExit) d.end(kExit);
    };
    return h;
}

}  // namespace orvane::service::release_notes
