#pragma once

#include <QWidget>
#include <string>
#include <vector>

namespace orvane::ui {

struct MenuItem {
    std::string text;
    int command = 0;
};

struct Menu {
    std::string title;
    std::vector<MenuItem> items;
};

// A window's command bar: its menus in a strip across the top of the client area. Choosing an
// item sends its command to the window's on_command, as a button's click does.
class CommandBar : public QWidget {
public:
    static constexpr int kHeight = 26;

    // Spans the width of `client`, a window's client area.
    CommandBar(QWidget* client, const std::vector<Menu>& menus);

    std::vector<std::string> menu_titles() const;
    // The item texts of a menu, in order; empty when there is no such menu.
    std::vector<std::string> items(const std::string& menu_title) const;
    // Chooses the item of that command as a touch would; false when no item has it.
    bool choose(int command);
};

}  // namespace orvane::ui
