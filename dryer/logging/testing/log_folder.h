#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/disk.h"
#include "platform/core/testing/temp_folder.h"

namespace orvane::logging::test {

// A display disk and a flash drive in a fresh temporary folder, with a clock that stands
// still until a test moves it.
class LogFolder {
public:
    LogFolder() {
        std::filesystem::create_directories(disk_root());
        std::filesystem::create_directories(usb_root());
    }
    std::filesystem::path disk_root() const { return dir.path() / "disk"; }
    std::filesystem::path usb_root() const { return dir.path() / "usb"; }

    orvane::test::TempFolder dir;
    Disk disk{dir.path() / "disk", dir.path() / "usb"};
    // Thursday 21 May 2009, 14:03:22.
    FakeClock clock{LocalTime{2009, 5, 21, 4, 14, 3, 22, 0}};
};

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

// `count` records of `size` bytes; record i carries i high byte first in bytes 0-1 and
// `fill` in the rest, so a test can tell which records ended up where.
inline std::vector<std::uint8_t> numbered_records(std::size_t count, std::size_t size,
                                                  std::uint8_t fill = 0) {
    std::vector<std::uint8_t> bytes(count * size, fill);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i * size] = static_cast<std::uint8_t>(i >> 8);
        bytes[i * size + 1] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}

inline std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace orvane::logging::test
