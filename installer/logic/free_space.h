#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace orvane::installer {

// Free space of the volume that holds a folder, as the operating system reports it.
class FreeSpaceSource {
public:
    virtual ~FreeSpaceSource() = default;
    // Bytes this program can still write there; nullopt when the system cannot say.
    virtual std::optional<std::uint64_t> free_bytes(const std::filesystem::path& folder) const = 0;
};

// statvfs: the blocks available to an unprivileged writer, as those are what a copy can use.
class SystemFreeSpace final : public FreeSpaceSource {
public:
    std::optional<std::uint64_t> free_bytes(const std::filesystem::path& folder) const override;
};

}  // namespace orvane::installer
