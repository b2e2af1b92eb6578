#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/canvas.h"

class QWidget;

namespace orvane::ui {

// List boxes by id, as a progress log uses them: lines added at the bottom and kept in view,
// the last line replaced in place, one row highlighted. False when there is no list box of
// that id.
bool list_add(const QWidget* container, int id, std::string_view line);
bool list_replace_last(const QWidget* container, int id, std::string_view line);
bool list_clear(const QWidget* container, int id);
bool list_select(const QWidget* container, int id, int row);
int list_selected(const QWidget* container, int id);  // -1 when none
std::vector<std::string> list_lines(const QWidget* container, int id);
// The font of the list's lines, in the panel's typeface.
bool set_list_font(const QWidget* container, int id, Font font);
// Lines too long for the list's width wrap onto further rows, breaking inside a word when
// they must, instead of running out of sight: for lines naming things from outside, which
// can be of any length.
bool set_list_wrap(const QWidget* container, int id, bool wrap);
// The widest line of the list fits its visible width without scrolling sideways.
bool list_lines_fit(const QWidget* container, int id);

}  // namespace orvane::ui
