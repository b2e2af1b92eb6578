#include "resources/pictures.h"

namespace orvane::resources {

std::span<const PictureEntry> warning_pictures() { return {}; }

}  // namespace orvane::resources
