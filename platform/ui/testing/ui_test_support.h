#pragma once

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <ostream>

#include "platform/ui/geometry.h"

namespace orvane::ui {

inline void PrintTo(Color c, std::ostream* os) {
    *os << "rgb(" << int{c.r} << ',' << int{c.g} << ',' << int{c.b} << ')';
}
inline void PrintTo(Rect r, std::ostream* os) {
    *os << '(' << r.left << ',' << r.top << ' ' << r.width << 'x' << r.height << ')';
}

namespace test {

inline Color color_at(const QImage& img, int x, int y) {
    const QColor c = img.pixelColor(x, y);
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

// What the widget shows now, rendered afresh.
inline QImage grab_image(QWidget& w) {
    return w.grab().toImage();
}

// Runs fn from the event loop, e.g. inside the nested loop of a dialog that is about to run.
inline void soon(std::function<void()> fn) {
    QTimer::singleShot(0, qApp, std::move(fn));
}

inline QRect qrect(Rect r) {
    return {r.left, r.top, r.width, r.height};
}

}  // namespace test
}  // namespace orvane::ui
