/*
 * Reads the total and the available memory out of a meminfo text. Every line is offered to the
 * same parser under three names, and a figure that does not parse counts as absent. Only the total
 * is required.
 */
#include "platform/core/memory_status.h"

#include <charconv>
#include <fstream>
#include <string>
#include <string_view>

namespace orvane {
namespace {

// "MemTotal:       16318412 kB" -> bytes; nullopt for any other line.
std::optional<std::uint64_t> kilobytes_line(std::string_view line, std::string_view name) {
    // The size is tested first so that the index stays in range. The colon must follow the name
    // directly: "MemTotalX: 5 kB" does not count as MemTotal.
    if (line.size() <= name.size() || line.substr(0, name.size()) != name ||
        line[name.size()] != ':')
        return std::nullopt;
    line.remove_prefix(name.size() + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    std::uint64_t kb = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), kb);
    if (ec != std::errc() || end == line.data()) return std::nullopt;
    const std::string_view unit(end, static_cast<std::size_t>(line.data() + line.size() - end));
    if (unit != " kB") return std::nullopt;
    std::uint64_t bytes = 0;
    // 100 kB gives 102400 bytes; a product beyond 64 bits is refused, not wrapped.
    if (__builtin_mul_overflow(kb, std::uint64_t{1024}, &bytes)) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<MemoryStatus> memory_status(const std::filesystem::path& meminfo) {
    std::ifstream in(meminfo);
    if (!in) return std::nullopt;
    std::optional<std::uint64_t> total, available, free;
    for (std::string line; std::getline(in, line);) {
        if (auto t = kilobytes_line(line, "MemTotal")) total = t;
        if (auto a = kilobytes_line(line, "MemAvailable")) available = a;
        if (auto f = kilobytes_line(line, "MemFree")) free = f;
    }
    if (!total) return std::nullopt;
    // Without either free figure, available is 0.
    return MemoryStatus{*total, available ? *available : free.value_or(0)};
}

}  // namespace orvane
