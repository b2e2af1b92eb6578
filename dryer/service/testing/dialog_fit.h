/*
 * Checks an open dialog against the screen and its own layout by measuring texts with the fonts
 * the widgets really use. It tests the dialog's position first, then the caption, then walks the
 * visible widgets and picks a measure by widget type. The checks are EXPECT ones, so a single run
 * reports each misfit, labelled with `what`.
 */
#pragma once

// Every text of an open dialog is shown whole at 640 x 480: the caption in its bar, labels,
// fields, buttons and boxes inside their rectangles, the dialog itself on the surface.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/screen_window.h"

namespace orvane::test {

inline void expect_dialog_texts_fit(const ui::Dialog& d, const std::string& what) {
    // Mapped to the top-level window, because the dialog's own coordinates start at 0,0 wherever
    // it lies.
    const QRect on_surface(d.mapTo(d.window(), QPoint(0, 0)), d.size());
    EXPECT_TRUE(QRect(0, 0, 640, 480).contains(on_surface)) << what;
    // The caption bar's text, 3 pixels in from each end.
    EXPECT_LE(QFontMetrics(ui::panel_font({13, 700})).horizontalAdvance(d.windowTitle()),
              d.width() - 2 * ui::ScreenWindow::kFrame - 6)
        << what << ": caption";
    for (const QWidget* w : d.client()->findChildren<QWidget*>()) {
        // Visibility is asked relative to the dialog, so controls hidden on purpose are not
        // measured.
        if (!w->isVisibleTo(&d)) continue;
        const QFontMetrics m(w->font());
        // Both limits are in pixels, and a text that fills its room exactly still passes.
        auto fits = [&](const QString& text, int room, int height_room) {
            EXPECT_LE(m.horizontalAdvance(text), room)
                << what << ": \"" << text.toStdString() << '"';
            EXPECT_LE(m.height(), height_room) << what << ": \"" << text.toStdString() << '"';
        };
        EXPECT_TRUE(d.client()->rect().contains(w->geometry()))
            << what << ": " << w->objectName().toStdString() << " leaves the dialog";
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            // Wrapped text is judged by the height it needs at the label's present width, since
            // its length on one line says nothing about the fit.
            if (l->wordWrap())
                EXPECT_LE(l->heightForWidth(l->width()), l->height())
                    << what << ": \"" << l->text().toStdString() << '"';
            else
                fits(l->text(), l->contentsRect().width(), l->height());
        } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            // Leaves 4 pixels at each side and 2 above and below: a field 100 wide takes text up
            // to 92.
            fits(e->text(), e->width() - 8, e->height() - 4);
        } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
            fits(g->title(), g->width() - 16, g->height());
        } else if (qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w)) {
            const auto* b = qobject_cast<const QAbstractButton*>(w);
            // The size hint counts the indicator and its gap as well as the text, which font
            // metrics alone would miss.
            EXPECT_LE(b->sizeHint().width(), b->width())
                << what << ": \"" << b->text().toStdString() << '"';
            EXPECT_LE(b->sizeHint().height(), b->height())
                << what << ": \"" << b->text().toStdString() << '"';
        } else if (auto* p = qobject_cast<const QPushButton*>(w)) {
            fits(p->text(), p->width() - 8, p->height());
        }
    }
}

}  // namespace orvane::test
