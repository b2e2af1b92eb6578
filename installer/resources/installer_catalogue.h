#pragma once

#include "platform/ui/resource_catalogue.h"

namespace orvane::installer {

// Dialog resources and control ids of CopyOrvaneFiles.
namespace dlg {
inline constexpr int about = 103;
inline constexpr int search = 114;
inline constexpr int program_list = 115;
inline constexpr int copy = 118;
}  // namespace dlg

namespace ctl {
// About.
inline constexpr int about_ok = 1, about_cancel = 2, about_text = 1000;
// Search for the drive.
inline constexpr int cancel_search = 1001, search_progress = 1002;
inline constexpr int search_text = 1003, search_hint = 1004, search_hint2 = 1005;
// Program list.
inline constexpr int list_cancel = 1004, program_list = 1006, down = 1007, up = 1008;
inline constexpr int copy_to_dryer = 1009, newest = 1010, newest_note = 1011;
// Copy.
inline constexpr int copy_list = 1008, copy_cancel = 1010, copy_ok = 1011;
}  // namespace ctl

// Bitmaps: the window icon, the four main buttons (normal / pressed) and the dryer picture.
namespace bmp {
inline constexpr int icon = 101;
inline constexpr int install_pressed = 106, install = 107;
inline constexpr int exit_pressed = 108, exit = 109;
inline constexpr int get_program_pressed = 110, get_program = 111;
inline constexpr int picture = 113;
inline constexpr int start_pressed = 116, start = 117;
}  // namespace bmp

// CopyOrvaneFiles's artwork and dialog templates.
const ui::ResourceCatalogue& installer_catalogue();

}  // namespace orvane::installer
