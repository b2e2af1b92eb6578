/*
 * Builds dialog templates and answers lookups for templates and bitmaps by number. Bitmaps are
 * drawn when first requested and then kept, while their sizes come from the registered entries
 * without drawing. Unknown numbers give nullptr or an empty optional.
 */
#include "platform/catalogue/built_catalogue.h"

#include <algorithm>
#include <utility>

namespace orvane::catalogue {

ControlTemplate control(ControlType type, int id, std::string text, Rect rect, unsigned align) {
    ControlTemplate t;
    t.type = type;
    t.id = id;
    t.text = std::move(text);
    t.rect = rect;
    t.align = align;
    return t;
}

// Takes the control by value and returns the changed copy, so it can wrap a control() call inside
// a template list.
ControlTemplate disabled(ControlTemplate control) {
    control.disabled = true;
    return control;
}

ControlTemplate hidden(ControlTemplate control) {
    control.hidden = true;
    return control;
}

const DialogTemplate* find_template(const std::vector<DialogTemplate>& list, int resource) {
    const auto it = std::find_if(list.begin(), list.end(), [resource](const DialogTemplate& t) {
        return t.resource == resource;
    });
    // Points into the caller's list, so it holds only while that list is alive and unchanged.
    return it == list.end() ? nullptr : &*it;
}

DrawnCatalogue::DrawnCatalogue(const std::vector<DialogTemplate>& templates,
                               std::vector<Bitmap> bitmaps)
    : templates_(templates), bitmaps_(std::move(bitmaps)) {}

std::optional<Size> DrawnCatalogue::bitmap_size(int number) const {
    const Bitmap* b = find(number);
    return b ? std::optional<Size>(b->size) : std::nullopt;
}

const QImage* DrawnCatalogue::bitmap(int number) const {
    if (const auto it = drawn_.find(number); it != drawn_.end()) return &it->second;
    const Bitmap* b = find(number);
    // A std::map keeps its elements in place, so pointers handed out earlier stay valid when more
    // bitmaps are added.
    return b ? &drawn_.emplace(number, b->draw()).first->second : nullptr;
}

const DialogTemplate* DrawnCatalogue::dialog_template(int resource) const {
    return find_template(templates_, resource);
}

const DrawnCatalogue::Bitmap* DrawnCatalogue::find(int number) const {
    for (const Bitmap& b : bitmaps_)
        if (b.number == number) return &b;
    return nullptr;
}

}  // namespace orvane::catalogue
