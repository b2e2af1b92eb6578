/*
 * Compares the space each text needs with the space its widget gives it and collects one line per
 * text that is too big. texts_not_fitting is the entry point: it checks the caption where there is
 * one, then passes the shown controls to check_control, which picks the measurement by widget
 * class. Nothing is rendered; the results come from font metrics, the widget's style and its
 * current geometry, so the window must have its final size first. The helpers append to one shared
 * list, and an empty list means that no cut was found.
 */
#pragma once

// Whether the texts of windows, dialogs and their controls are shown whole at the panel's size:
// the widget-side companion of RecordingCanvas::texts_not_fitting.

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/screen_window.h"
#include "platform/ui/window_parts.h"

namespace orvane::ui::test {

namespace text_fit_detail {

inline std::string describe(const QWidget* w, const QString& text, int needed, int room) {
    return (w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                      : w->objectName().toStdString()) +
           " (id " + std::to_string(control_id(w)) + "): \"" + text.toStdString() + "\" needs " +
           std::to_string(needed) + " px, has " + std::to_string(room);
}

// Uses the same font and rectangle as paint_caption_frame, so the check follows the painted title
// when either of them changes.
inline void check_title(const QWidget* w, std::vector<std::string>& cut) {
    const QString title = w->windowTitle();
    const int needed = QFontMetrics(caption_font()).horizontalAdvance(title);
    const int room = caption_text_rect(w->size()).width();
    if (needed > room) cut.push_back("caption of " + describe(w, title, needed, room));
}

// Where a text of `flags` lands inside `room` in font `fm`: cut when it needs more.
inline void check_box_text(const QWidget* w, const QString& text, const QFontMetrics& fm,
                           const QRect& room, int flags, std::vector<std::string>& cut) {
    // An empty text has nothing to cut, however small the room is.
    if (text.isEmpty()) return;
    // With TextWordWrap in the flags the text is broken at the room's width, so a long text shows
    // up as too high; it is too wide only when a piece cannot be broken.
    const QRect needed = fm.boundingRect(room, flags, text);
    if (needed.width() > room.width() || needed.height() > room.height())
        cut.push_back(describe(w, text, needed.width(), room.width()) + " (" +
                      std::to_string(needed.height()) + " px high of " +
                      std::to_string(room.height()) + ")");
}

// Widgets of a class without a branch here add nothing to the list.
inline void check_control(const QWidget* w, std::vector<std::string>& cut) {
    const QFontMetrics fm = w->fontMetrics();
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        // The style works out the contents rectangle from an option, so the option needs the
        // widget's size and state as well as its text.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        const int wrap = b->property(kWrapsText).toBool() ? Qt::TextWordWrap : 0;
        check_box_text(w, b->text(), fm, room, Qt::AlignCenter | Qt::TextShowMnemonic | wrap, cut);
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        auto* box = static_cast<const QAbstractButton*>(w);
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        // The contents element leaves out the box or circle beside the text, which has its own
        // place in the widget.
        const auto element = qobject_cast<const QCheckBox*>(w) ? QStyle::SE_CheckBoxContents
                                                               : QStyle::SE_RadioButtonContents;
        const QRect room = box->style()->subElementRect(element, &opt, box);
        check_box_text(w, box->text(), fm, room, Qt::AlignLeft | Qt::AlignVCenter, cut);
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        // The title counts with 16 px added, in the comparison and in the message: a 90 px title
        // needs a group box at least 106 px wide.
        const int needed = fm.horizontalAdvance(g->title());
        if (!g->title().isEmpty() && needed + 16 > g->width())
            cut.push_back(describe(w, g->title(), needed + 16, g->width()));
    } else if (auto* l = qobject_cast<const QLabel*>(w)) {
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        check_box_text(w, l->text(), fm, l->contentsRect(), flags, cut);
    } else if (auto* v = qobject_cast<const QTreeWidget*>(w)) {
        // The item views' text margin on either side of a cell.
        const int margin =
            2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
        // Checks top-level rows cell by cell, so one tree can add several lines.
        for (int row = 0; row < v->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = v->topLevelItem(row);
            for (int col = 0; col < v->columnCount(); ++col) {
                const int needed = fm.horizontalAdvance(item->text(col)) + margin;
                if (needed > v->columnWidth(col))
                    cut.push_back(describe(w, item->text(col), needed, v->columnWidth(col)) +
                                  " in column " + std::to_string(col));
            }
        }
    }
}

}  // namespace text_fit_detail

// Texts of `top` (its caption, when it has one) and of every control shown in it that the
// panel would show cut or elided, one line each.
inline std::vector<std::string> texts_not_fitting(const QWidget* top) {
    using namespace text_fit_detail;
    std::vector<std::string> cut;
    // A screen window may be without a caption, so its description is asked; a Dialog has its
    // title checked in every case.
    const auto* window = dynamic_cast<const ScreenWindow*>(top);
    if ((window != nullptr && window->description().caption) ||
        dynamic_cast<const Dialog*>(top) != nullptr)
        check_title(top, cut);
    for (const QWidget* w : top->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would show once `top` does, so `top` itself may
        // still be hidden. Widgets with a negative control id are skipped.
        if (w->isVisibleTo(top) && control_id(w) >= 0) check_control(w, cut);
    }
    return cut;
}

}  // namespace orvane::ui::test
