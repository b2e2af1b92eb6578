#include "resources/dialog_families.h"

namespace orvane::resources {

const std::vector<ui::DialogTemplate>& warning_dialogs() {
    static const std::vector<ui::DialogTemplate> templates = {};
    return templates;
}

}  // namespace orvane::resources
