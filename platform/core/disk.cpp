#include "platform/core/disk.h"

#include <string>
#include <system_error>
#include <utility>

#include "platform/core/ascii_case.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// The existing entry of dir that matches name ignoring case; name itself when there is none.
// An exact match wins, and among several case variants the smallest name, so the choice does
// not depend on the order the directory lists them.
std::string spelling_on_disk(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    if (fs::exists(dir / name, ec)) return name;
    std::string best;
    fs::directory_iterator it(dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (equal_ignoring_case(entry, name) && (best.empty() || entry < best)) {
            best = std::move(entry);
        }
    }
    return best.empty() ? name : best;
}

}  // namespace

Disk::Disk(fs::path disk_root, fs::path usb_root)
    : disk_root_(std::move(disk_root)), usb_root_(std::move(usb_root)) {}

bool Disk::is_safe_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<fs::path> Disk::map(std::string_view device_path) const {
    try {
        if (device_path.empty() || device_path.front() != '\\') return std::nullopt;
        device_path.remove_prefix(1);
        if (!device_path.empty() && device_path.back() == '\\') device_path.remove_suffix(1);

        const std::size_t end_of_volume = device_path.find('\\');
        const std::string_view volume = device_path.substr(0, end_of_volume);
        fs::path host;
        if (equal_ignoring_case(volume, "Hard Disk")) {
            host = disk_root_;
        } else if (equal_ignoring_case(volume, "Hard Disk2")) {
            host = usb_root_;
        } else {
            return std::nullopt;
        }
        if (end_of_volume == std::string_view::npos) return host;

        std::string_view rest = device_path.substr(end_of_volume + 1);
        while (true) {
            const std::size_t cut = rest.find('\\');
            const std::string_view name = rest.substr(0, cut);
            if (!is_safe_name(name)) return std::nullopt;
            host /= spelling_on_disk(host, std::string(name));
            if (cut == std::string_view::npos) return host;
            rest.remove_prefix(cut + 1);
        }
    } catch (...) {
        // Only allocation can throw here; a path that cannot be built maps to nothing.
        return std::nullopt;
    }
}

bool Disk::usb_present() const {
    std::error_code ec;
    return fs::is_directory(usb_root_, ec);
}

}  // namespace orvane
