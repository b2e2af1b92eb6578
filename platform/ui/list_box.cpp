/*
 * Finds a list box by its container and id, then fills, reads or styles it. Each call looks the
 * list up afresh and keeps no state of its own, and a missing list gives false, -1 or no lines.
 * For wrapped text, set_list_wrap() installs a delegate that measures each row the way it is
 * drawn, using the list's present width and the row's font. list_lines_fit() measures each line
 * unwrapped instead.
 */
#include "platform/ui/list_box.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include "platform/ui/controls.h"
#include "platform/ui/qt_canvas.h"

namespace orvane::ui {
namespace {

QListWidget* list_of(const QWidget* container, int id) {
    return find_control_as<QListWidget>(container, id);
}

QString qstring(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Rows as wide as the list, as high as their wrapped text. The style draws a wrapped line
// breaking at a word when it can and inside one when it must, but sizes rows by words only;
// the height here follows the drawing.
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QSize one_line = QStyledItemDelegate::sizeHint(opt, index);
        const int width = list_->viewport()->width();
        // The text is laid out inside this margin on both sides: with a viewport of 200 and a
        // margin of 3, lines get 194 pixels.
        const int margin = list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1;
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QTextLayout layout(opt.text, opt.font);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width - 2 * margin);
            height += line.height();
        }
        layout.endLayout();
        // What the style adds around a single line is kept for wrapped text. If one line takes 20
        // with a font height of 16, three lines of 16 give 48 + 4 = 52.
        const int extra = one_line.height() - QFontMetrics(opt.font).height();
        return {width, std::max(one_line.height(), static_cast<int>(std::ceil(height)) + extra)};
    }

private:
    QListWidget* list_;
};

}  // namespace

bool list_add(const QWidget* container, int id, std::string_view line) {
    QListWidget* l = list_of(container, id);
    if (l == nullptr) return false;
    l->addItem(qstring(line));
    l->scrollToBottom();
    return true;
}

bool list_replace_last(const QWidget* container, int id, std::string_view line) {
    QListWidget* l = list_of(container, id);
    if (l == nullptr) return false;
    // An empty list has no last line, and item(-1) would be null; the line is then added.
    if (l->count() == 0) return list_add(container, id, line);
    l->item(l->count() - 1)->setText(qstring(line));
    return true;
}

bool list_clear(const QWidget* container, int id) {
    QListWidget* l = list_of(container, id);
    if (l == nullptr) return false;
    l->clear();
    return true;
}

bool list_select(const QWidget* container, int id, int row) {
    QListWidget* l = list_of(container, id);
    // Rows count from 0, so count() itself is already out of range; a refused row leaves the
    // selection as it was.
    if (l == nullptr || row < 0 || row >= l->count()) return false;
    l->setCurrentRow(row);
    l->scrollToItem(l->item(row));
    return true;
}

int list_selected(const QWidget* container, int id) {
    QListWidget* l = list_of(container, id);
    return l == nullptr ? -1 : l->currentRow();
}

std::vector<std::string> list_lines(const QWidget* container, int id) {
    std::vector<std::string> lines;
    if (QListWidget* l = list_of(container, id)) {
        for (int i = 0; i < l->count(); ++i) lines.push_back(l->item(i)->text().toStdString());
    }
    return lines;
}

bool set_list_font(const QWidget* container, int id, Font font) {
    QListWidget* l = list_of(container, id);
    if (l == nullptr) return false;
    l->setFont(panel_font(font));
    return true;
}

bool set_list_wrap(const QWidget* container, int id, bool wrap) {
    QListWidget* l = list_of(container, id);
    if (l == nullptr) return false;
    l->setWordWrap(wrap);
    l->setUniformItemSizes(false);
    // A repeated call keeps the delegate it finds. The list is the parent of a new one and deletes
    // it.
    if (wrap && dynamic_cast<WrappingDelegate*>(l->itemDelegate()) == nullptr)
        l->setItemDelegate(new WrappingDelegate(l));
    // Row heights depend on the viewport's width, so a resize has to lay the rows out again.
    l->setResizeMode(QListView::Adjust);
    l->setTextElideMode(Qt::ElideNone);
    l->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    return true;
}

bool list_lines_fit(const QWidget* container, int id) {
    QListWidget* l = list_of(container, id);
    if (l == nullptr) return false;
    const QFontMetrics metrics(l->font());
    // The vertical scroll bar may appear once the list fills: leave room for it.
    const int room = l->viewport()->width() - l->verticalScrollBar()->sizeHint().width() - 2 * 3;
    for (int i = 0; i < l->count(); ++i) {
        // One line too wide settles it, and an empty list fits. With a viewport of 300 and a
        // scroll bar of 16, room is 278.
        if (metrics.horizontalAdvance(l->item(i)->text()) > room) return false;
    }
    return true;
}

}  // namespace orvane::ui
