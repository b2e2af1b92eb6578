#pragma once

#include <QImage>
#include <span>

#include "platform/ui/geometry.h"

namespace orvane::resources {

// A bitmap of the catalogue drawn by its own function: the dryer artwork, the warning signs.
// `draw` paints into an image of `size`, filled transparent beforehand.
struct PictureEntry {
    int number;
    ui::Size size;
    void (*draw)(QImage& image);
};

// Each family of pictures lives in its own file; the catalogue looks through all of them.
std::span<const PictureEntry> dryer_pictures();
std::span<const PictureEntry> warning_pictures();
std::span<const PictureEntry> setup_pictures();  // faces of the timer, temperature and setup pages
std::span<const PictureEntry> graph_pictures();  // the graph's trace toggles
std::span<const PictureEntry> mode_pictures();   // drying mode dialog, auto start-up wizard
std::span<const PictureEntry> diagnostics_pictures();  // the DEFAULTS dip switch

}  // namespace orvane::resources
