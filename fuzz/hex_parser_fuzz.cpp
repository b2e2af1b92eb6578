// The Intel-HEX reader on any text: it never writes outside the image, and every refusal
// names a line of the text.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "loader/folders/intel_hex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane::loader;
    if (size > kHexTextMax) return 0;
    // Exactly the image's size on the heap, so a write past it is caught by the sanitizer.
    auto image = std::make_unique<FlashImage>();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const HexResult r = parse_intel_hex(text, *image);
    if (r.ok) {
        if (r.image_end == 0 || r.image_end > kImageSize) std::abort();
        return 0;
    }
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (r.error.line < 1 || r.error.line > lines) std::abort();
    const std::string prefix = "line " + std::to_string(r.error.line) + ": ";
    if (r.error.text().rfind(prefix, 0) != 0 || r.error.reason.empty()) std::abort();
    return 0;
}
