/*
 * The test puts a short and a very long line into a wrapping list in a 640 x 480 window, then
 * checks the rows Qt laid out and the text the list hands back.
 */
#include "platform/ui/list_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>

#include "platform/ui/controls.h"
#include "platform/ui/screen_window.h"

namespace orvane::ui {
namespace {

TEST(ListBoxTest, AWrappingListShowsALongLineWholeOnSeveralRows) {
    RootSurface root;
    root.show_on_panel(false);
    ScreenWindow window(root, {.class_name = "W", .title = "W", .rect = {0, 0, 640, 480}});
    window.set_shown(true);
    create_control(window.client(), {.type = ControlType::list_box, .id = 1008, .rect = {10, 10, 300, 200}});
    ASSERT_TRUE(set_list_wrap(window.client(), 1008, true));
    ASSERT_TRUE(set_list_font(window.client(), 1008, {13, 400}));
    // The run of 120 W's has no space to break at, so this line can stay within the 300-pixel list
    // only by breaking inside the word.
    const std::string long_name = "Copying CAN_DRYER_P005\\" + std::string(120, 'W') + ".pdf";
    list_add(window.client(), 1008, "short line");
    list_add(window.client(), 1008, long_name);
    QApplication::processEvents();

    auto* l = find_control_as<QListWidget>(window.client(), 1008);
    const QRect short_row = l->visualItemRect(l->item(0));
    const QRect long_rows = l->visualItemRect(l->item(1));
    EXPECT_LE(long_rows.right(), l->viewport()->width()) << "nothing runs out of sight sideways";
    EXPECT_GE(long_rows.height(), 3 * short_row.height()) << "the name breaks inside the word";
    EXPECT_FALSE(list_lines_fit(window.client(), 1008)) << "it would not fit on one row";
    // Wrapping affects the display alone: the stored line comes back without added breaks.
    EXPECT_EQ(list_lines(window.client(), 1008).back(), long_name);
}

}  // namespace
}  // namespace orvane::ui
