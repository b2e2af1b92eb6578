#pragma once

#include "platform/ui/resource_catalogue.h"

namespace orvane::resources {

// The operator display's artwork and dialog templates.
const ui::ResourceCatalogue& dryer_catalogue();

}  // namespace orvane::resources
