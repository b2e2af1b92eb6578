#include "resources/pictures.h"

namespace orvane::resources {

std::span<const PictureEntry> dryer_pictures() { return {}; }

}  // namespace orvane::resources
