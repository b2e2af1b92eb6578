#pragma once

// Messages and drawing shared by the two keypad editors.

#include "platform/ui/canvas.h"
#include "platform/ui/prompter.h"

namespace orvane::editor {

inline constexpr const char* kOutOfRange = "The value entered is out of range.";
inline constexpr const char* kWarning = "WARNING!";

// Where both editors show their entry: large blue digits, right-aligned on black.
inline constexpr ui::Rect kEntryArea = ui::Rect::from_corners(150, 40, 398, 110);
inline constexpr ui::Font kEntryFont{60, 900};
inline constexpr ui::Color kEntryColour{50, 0, 250};

inline void paint_entry(ui::Canvas& c, const char* text) {
    c.fill_rect(kEntryArea, ui::colors::black);
    c.text(text, kEntryArea, kEntryFont, kEntryColour,
           ui::align_right | ui::align_vcenter | ui::align_single_line);
}

inline void out_of_range(ui::Prompter& prompter) {
    prompter.ask(kOutOfRange, kWarning, ui::Buttons::ok, ui::Icon::exclamation);
}

}  // namespace orvane::editor
