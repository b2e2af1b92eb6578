#pragma once

#include "platform/ui/canvas.h"

namespace orvane::setup_font {

// The panel's system font, in which the pages write their explanations: small enough that the
// longest line fits its child window.
inline constexpr ui::Font kSystem{14, 400};
inline constexpr int kLine = 15;  // one row of system-font text
inline constexpr unsigned kLeft = ui::align_left | ui::align_single_line;

// Text from (x, y) to the right edge of a client `width` wide, one row high.
inline ui::Rect row(int x, int y, int width, int height = kLine) {
    return {x, y, width - x, height};
}

}  // namespace orvane::setup_font
