#pragma once

#include "platform/ui/resource_catalogue.h"

namespace orvane::loader {

// Dialog resources and control ids of BootLoader.
namespace dlg {
inline constexpr int splash = 103;
inline constexpr int scan = 105;
inline constexpr int select_program = 106;
inline constexpr int upload = 107;
inline constexpr int warning = 108;
}  // namespace dlg

namespace ctl {
inline constexpr int scan_list = 1002, scan_exit = 1003, scan_again = 1004;
inline constexpr int folder_list = 1004, accept_exit = 1005, move_up = 1006, move_down = 1007;
inline constexpr int upload_log = 1006, upload_exit = 1007, start_upload = 1008, board_list = 1009;
inline constexpr int warning_list = 1009, warning_ok = 1015;
inline constexpr int splash_button = 1017, splash_version = 1018, splash_text = 1019;
}  // namespace ctl

inline constexpr int kIconBitmap = 101;
inline constexpr int kSplashBitmap = 113;

// BootLoader's artwork and dialog templates.
const ui::ResourceCatalogue& loader_catalogue();

}  // namespace orvane::loader
