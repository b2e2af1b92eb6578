#pragma once

#include "platform/ui/dialog.h"

namespace orvane::service::release_notes {

inline constexpr int kDialog = 524;
inline constexpr int kExit = 1332;

// Dialog 524, "Software Release Information - 30": what changed in the last two versions, as
// its template says; EXIT closes it.
ui::DialogHandler handler();

}  // namespace orvane::service::release_notes
