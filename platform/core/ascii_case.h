#pragma once

#include <cstddef>
#include <string_view>

namespace orvane {

// The display's names (device paths, registry keys) ignore case in ASCII only; locale-aware
// folding would make the outcome depend on the host's settings.
constexpr char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

}  // namespace orvane
