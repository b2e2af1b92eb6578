#include <algorithm>
#include <vector>

#include "platform/ui/dialog_template.h"

namespace orvane::ui {

namespace {

// Every dialog resource of the programs, by number; each dialog's unit adds its own here.
const std::vector<DialogTemplate>& dialog_templates() {
    static const std::vector<DialogTemplate> templates = {};
    return templates;
}

}  // namespace

const DialogTemplate* find_dialog_template(int resource) {
    const auto& all = dialog_templates();
    auto it = std::find_if(all.begin(), all.end(),
                           [resource](const DialogTemplate& t) { return t.resource == resource; });
    return it == all.end() ? nullptr : &*it;
}

}  // namespace orvane::ui
