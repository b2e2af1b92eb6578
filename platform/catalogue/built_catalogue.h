#pragma once

// Pieces for a program's catalogue of bitmaps drawn in code and dialogs built in code.

#include <QImage>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/resource_catalogue.h"

namespace orvane::catalogue {

using ui::ControlTemplate;
using ui::ControlType;
using ui::DialogTemplate;
using ui::Rect;
using ui::Size;

// A control of a dialog template; align is for static texts and read-only edits.
ControlTemplate control(ControlType type, int id, std::string text, Rect rect, unsigned align = 0);
// The control greyed out from the start.
ControlTemplate disabled(ControlTemplate control);
// The control hidden until the program shows it.
ControlTemplate hidden(ControlTemplate control);

// The template of that resource number in list; nullptr when it has none.
const DialogTemplate* find_template(const std::vector<DialogTemplate>& list, int resource);

// A catalogue of dialog templates and of bitmaps drawn on first use.
class DrawnCatalogue final : public ui::ResourceCatalogue {
public:
    struct Bitmap {
        int number;
        Size size;
        std::function<QImage()> draw;
    };

    DrawnCatalogue(const std::vector<DialogTemplate>& templates, std::vector<Bitmap> bitmaps);

    std::optional<Size> bitmap_size(int number) const override;
    const QImage* bitmap(int number) const override;
    const DialogTemplate* dialog_template(int resource) const override;

private:
    const Bitmap* find(int number) const;

    const std::vector<DialogTemplate>& templates_;
    std::vector<Bitmap> bitmaps_;
    // Drawn on first use, on the GUI thread.
    mutable std::map<int, QImage> drawn_;
};

}  // namespace orvane::catalogue
