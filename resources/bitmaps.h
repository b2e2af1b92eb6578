#pragma once

#include <QImage>
#include <optional>

#include "platform/ui/geometry.h"

namespace orvane::resources {

// The bitmap catalogue: every bitmap the programs show, by resource number, drawn in code at
// its size (face colour, a readable label, a simple icon). Pressed faces are the normal face
// drawn inset.
std::optional<ui::Size> bitmap_size(int number);
// Drawn on first use and kept; nullptr for a number the catalogue does not hold. GUI thread
// only: drawing the labels needs the application's fonts.
const QImage* bitmap(int number);

}  // namespace orvane::resources
