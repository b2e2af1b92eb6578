/*
 * Maps a device path to a host path and returns it only if it still lies under its volume's root
 * once links are resolved. map_inside resolves both paths and is_within compares them.
 */
#include "installer/logic/drive_paths.h"

#include <algorithm>
#include <system_error>

#include "platform/core/ascii_case.h"

namespace orvane::installer {
namespace {

namespace fs = std::filesystem;

// Compares whole components, not text: /media/usb2 does not count as inside /media/usb. A path is
// within itself.
bool is_within(const fs::path& inner, const fs::path& outer) {
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace

std::optional<fs::path> map_inside(const Disk& disk, std::string_view device_path) {
    const auto host = disk.map(device_path);
    if (!host) return std::nullopt;
    // Drops the leading backslash and cuts at the next one: "\Hard Disk2\P\DI.HEX" gives "Hard
    // Disk2".
    std::string_view volume = device_path.substr(1);
    volume = volume.substr(0, volume.find('\\'));
    const fs::path& root = equal_ignoring_case(volume, "Hard Disk2") ? disk.usb_root()
                                                                      : disk.disk_root();
    std::error_code ec;
    // The root may be a link itself, so it is resolved too; otherwise everything below it would
    // seem to lie outside.
    const fs::path real_root = fs::weakly_canonical(root, ec);
    if (ec) return std::nullopt;
    // The part that exists is resolved link by link; a missing rest stays as written.
    const fs::path real = fs::weakly_canonical(*host, ec);
    if (ec || !is_within(real, real_root)) return std::nullopt;
    return host;
}

}  // namespace orvane::installer
