// A warning's help file from the flash drive, as the help dialog reads it.
#include <cstdint>
#include <string>
#include <string_view>

#include "dryer/warnings/help_text.h"
#include "fuzz/fuzz_input.h"

using namespace orvane;

namespace {

// Characters in valid UTF-8, or -1.
long utf8_characters(std::string_view s) {
    long n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t len = c < 0x80           ? 1
                                : (c >> 5) == 0x6  ? 2
                                : (c >> 4) == 0xE  ? 3
                                : (c >> 3) == 0x1E ? 4
                                                   : 0;
        if (len == 0 || i + len > s.size()) return -1;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return -1;
        i += len;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The dialog reads the first kHelpTextBuffer bytes of the file.
    const std::string_view bytes(reinterpret_cast<const char*>(data),
                                 size < kHelpTextBuffer ? size : kHelpTextBuffer);
    const auto lines = split_help_text(bytes);
    std::size_t feeds = 0;
    for (char c : bytes) feeds += c == '\n';
    FUZZ_REQUIRE(lines.size() == feeds);
    for (const std::string& line : lines) {
        FUZZ_REQUIRE(line.find_first_of("\r\n\t") == std::string::npos);
        const long chars = utf8_characters(line);
        FUZZ_REQUIRE(chars >= 0 && static_cast<std::size_t>(chars) <= kHelpLineLength);
    }
    return 0;
}
