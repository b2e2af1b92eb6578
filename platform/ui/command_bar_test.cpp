/*
 * Checks the command bar inside a 640 by 480 window, first through its own methods and then by a
 * mouse click on a menu title. In both tests the bar is declared after the window, so it is
 * destroyed first and has left its Qt parent before that parent deletes its children.
 */
#include "platform/ui/command_bar.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "platform/ui/screen_window.h"

namespace orvane::ui {
namespace {

TEST(CommandBarTest, ChoosingAnItemSendsItsCommandToTheWindow) {
    RootSurface root;
    root.show_on_panel(false);
    ScreenWindow window(root, {.class_name = "MAIN", .title = "Main", .rect = {0, 0, 640, 480}});
    std::vector<int> commands;
    window.on_command = [&](int id) { commands.push_back(id); };
    window.set_shown(true);
    CommandBar bar(window.client(),
                   {{"File", {{"Exit", 40002}}}, {"Help", {{"About", 40003}, {"Index", 40004}}}});

    EXPECT_EQ(bar.menu_titles(), (std::vector<std::string>{"File", "Help"}));
    EXPECT_EQ(bar.items("Help"), (std::vector<std::string>{"About", "Index"}));
    EXPECT_TRUE(bar.items("Edit").empty());
    EXPECT_EQ(bar.geometry(), QRect(0, 0, 640, CommandBar::kHeight));

    EXPECT_TRUE(bar.choose(40003));
    EXPECT_TRUE(bar.choose(40002));
    // No item carries command 1, so nothing is sent and the list below holds two entries.
    EXPECT_FALSE(bar.choose(1));
    EXPECT_EQ(commands, (std::vector<int>{40003, 40002}));
}

TEST(CommandBarTest, ATouchOnAMenuTitleOpensItsItems) {
    RootSurface root;
    root.show_on_panel(false);
    ScreenWindow window(root, {.class_name = "MAIN", .title = "Main", .rect = {0, 0, 640, 480}});
    window.set_shown(true);
    CommandBar bar(window.client(), {{"File", {{"Exit", 40002}}}});
    auto* menu_bar = bar.findChild<QMenuBar*>();
    ASSERT_NE(menu_bar, nullptr);
    QAction* file = menu_bar->actions().value(0);
    ASSERT_NE(file, nullptr);
    QTest::mouseClick(menu_bar, Qt::LeftButton, {}, menu_bar->actionGeometry(file).center());
    // The menu may open only after events are processed, so the test waits for up to ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return file->menu()->isVisible(); }, 10000));
    // An open popup grabs input, so it is closed before the bar goes away.
    file->menu()->hide();
}

}  // namespace
}  // namespace orvane::ui
