/*
 * Keeps the one installed catalogue behind an atomic pointer that starts at an empty catalogue, so
 * early lookups find nothing instead of following a null pointer.
 */
#include "platform/ui/resource_catalogue.h"

#include <atomic>

namespace orvane::ui {

namespace {

class EmptyCatalogue final : public ResourceCatalogue {
public:
    std::optional<Size> bitmap_size(int) const override { return std::nullopt; }
    const QImage* bitmap(int) const override { return nullptr; }
    const DialogTemplate* dialog_template(int) const override { return nullptr; }
};

const EmptyCatalogue kEmpty;
std::atomic<const ResourceCatalogue*> installed{&kEmpty};

}  // namespace

void install_catalogue(const ResourceCatalogue& c) {
    // Pairs with the acquire in catalogue(): a thread that sees the new pointer also sees the
    // finished catalogue.
    installed.store(&c, std::memory_order_release);
}

const ResourceCatalogue& catalogue() {
    return *installed.load(std::memory_order_acquire);
}

const DialogTemplate* find_dialog_template(int resource) {
    return catalogue().dialog_template(resource);
}

}  // namespace orvane::ui
