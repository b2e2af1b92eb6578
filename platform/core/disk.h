#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace orvane {

// The one place where the display's device paths ("\Hard Disk\DataLog\...", "\Hard Disk2\...")
// become host paths. The display's file system ignores case and the host's does not, so each
// component takes the spelling of an entry that already exists under another case.
class Disk {
public:
    Disk(std::filesystem::path disk_root, std::filesystem::path usb_root);

    // "\Hard Disk" and below map under the disk root, "\Hard Disk2" and below under the USB
    // root; one trailing backslash is allowed ("\hard disk\"). Anything else, or a component
    // that could leave its folder, gives nullopt.
    std::optional<std::filesystem::path> map(std::string_view device_path) const;

    // The USB flash drive counts as plugged in while its folder exists.
    bool usb_present() const;

    // For names that come from outside (USB folder entries, files in program folders): true
    // when the name stays inside the folder it is joined to.
    static bool is_safe_name(std::string_view name);

    const std::filesystem::path& disk_root() const { return disk_root_; }
    const std::filesystem::path& usb_root() const { return usb_root_; }

private:
    std::filesystem::path disk_root_;
    std::filesystem::path usb_root_;
};

}  // namespace orvane
