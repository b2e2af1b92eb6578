/*
 * Finds open service dialogs by window and places new ones over their parent.
 */
#include "dryer/service/open_dialogs.h"

#include <algorithm>

namespace orvane::service {

void OpenDialogs::opened(Window window, ui::Dialog& dialog) {
    open_[static_cast<std::size_t>(window)] = &dialog;
}

ui::Dialog* OpenDialogs::find(Window window) const {
    // The QPointer turns null when its dialog is destroyed, so closing needs no call here.
    return open_[static_cast<std::size_t>(window)].data();
}

void OpenDialogs::repaint(Window window) {
    if (ui::Dialog* d = find(window)) d->request_repaint();
}

void centre_over(ui::Dialog& dialog, QRect parent, int right) {
    const int x = parent.left() + (parent.width() - dialog.width()) / 2;
    const int y = parent.top() + (parent.height() - dialog.height()) / 2;
    // The shift follows the clamp: a 700 wide dialog over the 640 page gives -30, then 0, then
    // right.
    dialog.move(std::max(0, x) + right, std::max(0, y));
}

QRect parent_rect(const OpenDialogs& open, Window parent) {
    if (const ui::Dialog* d = open.find(parent)) return d->geometry();
    return kPageRect;
}

}  // namespace orvane::service
