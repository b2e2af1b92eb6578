/*
 * Gives the user interface one read-only catalogue of the dryer's bitmaps and dialog templates,
 * both looked up by number. Bitmap requests pass straight to the resources functions, while a
 * template is searched for family by family.
 */
#include "platform/catalogue/built_catalogue.h"
#include "resources/bitmaps.h"
#include "resources/catalogue.h"
#include "resources/dialog_families.h"

namespace orvane::resources {

namespace {

class DryerCatalogue final : public ui::ResourceCatalogue {
public:
    std::optional<ui::Size> bitmap_size(int number) const override {
        return resources::bitmap_size(number);
    }
    const QImage* bitmap(int number) const override { return resources::bitmap(number); }
    const ui::DialogTemplate* dialog_template(int resource) const override {
        // The first family holding the number wins; nullptr means none has it.
        for (const auto* family : {&view_dialogs(), &warning_dialogs(), &setup_dialogs(),
                                    &logging_dialogs(), &mode_dialogs(), &diagnostics_dialogs(),
                                    &service_dialogs()}) {
            if (const ui::DialogTemplate* t = catalogue::find_template(*family, resource)) return t;
        }
        return nullptr;
    }
};

}  // namespace

const ui::ResourceCatalogue& dryer_catalogue() {
    // Built on the first call and kept until the program ends.
    static const DryerCatalogue catalogue;
    return catalogue;
}

}  // namespace orvane::resources
