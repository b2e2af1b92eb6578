#include "platform/ui/list_box.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>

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

bool list_lines_fit(const QWidget* container, int id) {
    QListWidget* l = list_of(container, id);
    if (l == nullptr) return false;
    const QFontMetrics metrics(l->font());
    // The vertical scroll bar may appear once the list fills: leave room for it.
    const int room = l->viewport()->width() - l->verticalScrollBar()->sizeHint().width() - 2 * 3;
    for (int i = 0; i < l->count(); ++i) {
        if (metrics.horizontalAdvance(l->item(i)->text()) > room) return false;
    }
    return true;
}

}  // namespace orvane::ui
