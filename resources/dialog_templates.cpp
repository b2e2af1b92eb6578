#include "resources/dialog_families.h"

#include <algorithm>

namespace orvane::ui {

const DialogTemplate* find_dialog_template(int resource) {
    for (const auto* family : {&resources::view_dialogs(), &resources::warning_dialogs()}) {
        auto it = std::find_if(family->begin(), family->end(), [resource](const DialogTemplate& t) {
            return t.resource == resource;
        });
        if (it != family->end()) return &*it;
    }
    return nullptr;
}

}  // namespace orvane::ui
