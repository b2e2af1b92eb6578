// Device paths and folder entries from outside (program folders, flash drive names) mapped to
// host paths: whatever comes in, the result stays inside its root.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/core/disk.h"

using namespace orvane;
namespace fs = std::filesystem;

namespace {

// Roots with entries in other cases, so the spelling lookup has something to find.
struct Roots {
    Roots() {
        base = fs::temp_directory_path() / ("orvane-disk-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(base / "HardDisk" / "DataLog");
        fs::create_directories(base / "HardDisk" / "CAN_DRYER_P001");
        std::ofstream(base / "HardDisk" / "DataLog" / "LongTermDataLog.dat") << "x";
        fs::create_directories(base / "HardDisk2" / "Warningbitmaps");
        fs::create_directories(base / "HardDisk2" / "warningBitmaps");
    }
    ~Roots() {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    fs::path base;
};

bool inside(const fs::path& result, const fs::path& root) {
    const fs::path rel = result.lexically_relative(root);
    if (rel.empty()) return false;
    for (const fs::path& part : rel) {
        const std::string p = part.string();
        if (p == "..") return false;
        if (p != "." && !Disk::is_safe_name(p)) return false;
    }
    // Nothing ".", "..", or empty inside, so the normal form is the path itself.
    return rel == "." || result.lexically_normal() == result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Roots roots;
    const Disk disk(roots.base / "HardDisk", roots.base / "HardDisk2");
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (const auto mapped = disk.map(text))
        FUZZ_REQUIRE(inside(*mapped, disk.disk_root()) || inside(*mapped, disk.usb_root()));

    // The same text as one name from a folder listing.
    if (Disk::is_safe_name(text)) {
        const fs::path joined = disk.usb_root() / text;
        FUZZ_REQUIRE(joined.parent_path() == disk.usb_root() && joined.filename() == text);
    }
    return 0;
}
