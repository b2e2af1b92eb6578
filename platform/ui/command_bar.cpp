/*
 * Builds a strip of menus from plain data and turns a chosen item into a command number. The
 * constructor creates one QMenuBar as a direct child, and the other methods find it again through
 * bar_of instead of keeping a pointer. An item's command is held both as a property, which choose
 * searches by, and in the triggered handler, which hands it to route_command. A touch and a call
 * of choose therefore take the same path.
 */
#include "platform/ui/command_bar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/ui/qt_canvas.h"
#include "platform/ui/window_parts.h"

namespace orvane::ui {
namespace {

constexpr char kCommandProperty[] = "orvane_command";

QMenuBar* bar_of(const QWidget* w) {
    return w->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

CommandBar::CommandBar(QWidget* client, const std::vector<Menu>& menus) : QWidget(client) {
    setObjectName(QStringLiteral("command_bar"));
    setGeometry(0, 0, client->width(), kHeight);
    auto* bar = new QMenuBar(this);
    // A native menu bar may be taken out of its widget on some platforms; this keeps it inside the
    // strip.
    bar->setNativeMenuBar(false);
    bar->setGeometry(rect());
    bar->setFont(panel_font({.height = 15, .weight = 400}));
    for (const Menu& m : menus) {
        QMenu* menu = bar->addMenu(QString::fromStdString(m.title));
        menu->setFont(panel_font({.height = 15, .weight = 400}));
        for (const MenuItem& item : m.items) {
            QAction* action = menu->addAction(QString::fromStdString(item.text));
            action->setProperty(kCommandProperty, item.command);
            const int command = item.command;
            // With this as the context object, the connection ends when the bar is destroyed.
            QObject::connect(action, &QAction::triggered, this,
                             [this, command] { route_command(this, command); });
        }
    }
    show();
}

std::vector<std::string> CommandBar::menu_titles() const {
    std::vector<std::string> titles;
    for (QAction* a : bar_of(this)->actions()) titles.push_back(a->text().toStdString());
    return titles;
}

std::vector<std::string> CommandBar::items(const std::string& menu_title) const {
    std::vector<std::string> texts;
    for (QAction* a : bar_of(this)->actions()) {
        // Titles must match exactly, case included; menus that share a title have their items
        // joined.
        if (a->text().toStdString() != menu_title || a->menu() == nullptr) continue;
        for (QAction* item : a->menu()->actions()) texts.push_back(item->text().toStdString());
    }
    return texts;
}

bool CommandBar::choose(int command) {
    for (QAction* a : bar_of(this)->actions()) {
        if (a->menu() == nullptr) continue;
        for (QAction* item : a->menu()->actions()) {
            // A disabled item is passed over and the search goes on, so a later enabled item with
            // the same command can still be chosen.
            if (item->property(kCommandProperty).toInt() == command && item->isEnabled()) {
                item->trigger();
                return true;
            }
        }
    }
    return false;
}

}  // namespace orvane::ui
