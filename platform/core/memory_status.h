#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace orvane {

// The machine's physical memory in bytes.
struct MemoryStatus {
    std::uint64_t total = 0;
    std::uint64_t available = 0;  // what programs can still get without swapping
};

// As the kernel reports it in `meminfo` ("MemTotal", and "MemAvailable", or "MemFree" where the
// kernel has no estimate); nullopt when the file cannot be read or gives no total.
std::optional<MemoryStatus> memory_status(const std::filesystem::path& meminfo = "/proc/meminfo");

}  // namespace orvane
