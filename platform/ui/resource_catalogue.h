#pragma once

#include <QImage>
#include <optional>

#include "platform/ui/dialog_template.h"
#include "platform/ui/geometry.h"

namespace orvane::ui {

// The artwork and dialog templates of one program. The window layer draws bitmaps and builds
// dialogs only through this, so each program brings its own.
class ResourceCatalogue {
public:
    virtual ~ResourceCatalogue() = default;
    virtual std::optional<Size> bitmap_size(int number) const = 0;
    // nullptr for a number the catalogue does not hold. GUI thread only.
    virtual const QImage* bitmap(int number) const = 0;
    virtual const DialogTemplate* dialog_template(int resource) const = 0;
};

// The program's catalogue, installed at start-up before any window is made; until then an
// empty one. The catalogue must outlive every window.
void install_catalogue(const ResourceCatalogue& catalogue);
const ResourceCatalogue& catalogue();

}  // namespace orvane::ui
