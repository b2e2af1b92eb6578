#pragma once

// The words of a command typed to the simulator.

#include <optional>
#include <string_view>
#include <vector>

namespace orvane::sim {

// Splits a command line at blanks.
std::vector<std::string_view> words(std::string_view line);

// A whole decimal number of at most max; nullopt for anything else.
std::optional<unsigned> number(std::string_view text, unsigned max);

}  // namespace orvane::sim
