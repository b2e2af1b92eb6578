#pragma once

#include <QImage>
#include <QSize>

namespace orvane::installer {

inline constexpr QSize kPictureSize(630, 381);

// Bitmap 113: a tower dryer on a farm yard with its elevator leg and holding bin, and a light
// panel on the right behind the main window's buttons.
QImage draw_dryer_picture();

}  // namespace orvane::installer
