#pragma once

#include <QPointer>
#include <QRect>
#include <array>

#include "dryer/link/decoder_events.h"
#include "platform/ui/dialog.h"

namespace orvane::service {

// The service dialogs open right now, by the window the frame decoding names. A status frame's
// repaint reaches an open dialog through here; a dialog that has closed is forgotten with it.
class OpenDialogs {
public:
    void opened(Window window, ui::Dialog& dialog);
    // nullptr when that dialog is not open.
    ui::Dialog* find(Window window) const;
    void repaint(Window window);

private:
    std::array<QPointer<ui::Dialog>, static_cast<std::size_t>(Window::count)> open_{};
};

// The selection pages the service dialogs open from, on the surface.
inline constexpr QRect kPageRect{0, 0, 640, 475};

// Centres a dialog over `parent` (surface coordinates), then moves it `right` pixels to the
// right; it never starts above or left of the surface.
void centre_over(ui::Dialog& dialog, QRect parent, int right = 0);

// The parent a dialog opened from the system diagnostics centres over: that dialog while it is
// open, else the page.
QRect parent_rect(const OpenDialogs& open, Window parent);

}  // namespace orvane::service
