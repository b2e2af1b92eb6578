#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/core/disk.h"

namespace orvane::installer {

// The host path of a device path on "\Hard Disk" or "\Hard Disk2" when it stays inside that
// volume with every link followed; nullopt when it does not map (a name that leaves its
// folder) or a link on the way points outside the volume. Names on the flash drive are not
// ours: a link there must not make a copy read, or a deletion reach, anything else.
std::optional<std::filesystem::path> map_inside(const Disk& disk, std::string_view device_path);

}  // namespace orvane::installer
