/*
 * Tells how many bytes an unprivileged user can still write on the file system holding a folder,
 * or nullopt if the system cannot say.
 */
#include "installer/logic/free_space.h"

#include <sys/statvfs.h>

namespace orvane::installer {

std::optional<std::uint64_t> SystemFreeSpace::free_bytes(const std::filesystem::path& folder) const {
    struct statvfs st {};
    if (::statvfs(folder.c_str(), &st) != 0) return std::nullopt;
    // Both factors are widened before multiplying, so the product is 64-bit: 2,000,000 blocks of
    // 4096 give 8,192,000,000 bytes.
    return static_cast<std::uint64_t>(st.f_bavail) * static_cast<std::uint64_t>(st.f_frsize);
}

}  // namespace orvane::installer
