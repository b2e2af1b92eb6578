/*
 * Cuts a typed line into views of the caller's own text, so that text must outlive them, and reads
 * bounded numbers from such pieces.
 */
#include "sim/command_words.h"

#include <charconv>

namespace orvane::sim {

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    constexpr std::string_view kBlanks = " \t\r\n";
    std::size_t pos = line.find_first_not_of(kBlanks);
    while (pos != std::string_view::npos) {
        const std::size_t end = line.find_first_of(kBlanks, pos);
        // For the last word end is npos; substr clips the huge count, and the next search from
        // npos ends the loop.
        out.push_back(line.substr(pos, end - pos));
        pos = line.find_first_not_of(kBlanks, end);
    }
    return out;
}

std::optional<unsigned> number(std::string_view text, unsigned max) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping early counts as failure, so "12x" is refused although 12 was read.
    if (ec != std::errc{} || end != text.data() + text.size() || value > max) return std::nullopt;
    return value;
}

}  // namespace orvane::sim
