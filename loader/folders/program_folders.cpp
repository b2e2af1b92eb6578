/*
 * Lists program folders and their firmware files, reads one firmware file whole and copies files
 * from a program folder to the disk root. Device paths go through Disk::map(), and the
 * std::filesystem calls work on the path it returns. The sorted folder listing and the one in
 * directory order share a single name test. Where a caller passes a folder or file name to be
 * opened, it must pass is_safe_name() before a path is built from it. Failures come back as an
 * empty list, an error text or false, and nothing is kept between calls.
 */
#include "loader/folders/program_folders.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "loader/folders/intel_hex.h"
#include "platform/core/ascii_case.h"

namespace orvane::loader {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFolderPrefix = "CAN_DRYER_P";

// Exactly three characters must follow the prefix: "CAN_DRYER_PABC" passes, "CAN_DRYER_P03" and
// "CAN_DRYER_P0004" do not. With the size tested first, substr() always has a whole prefix to
// compare.
bool is_program_folder_name(std::string_view name) {
    return name.size() == kFolderPrefix.size() + 3 &&
           equal_ignoring_case(name.substr(0, kFolderPrefix.size()), kFolderPrefix) &&
           Disk::is_safe_name(name);
}

bool is_hex_name(std::string_view name) {
    // Requiring more than four characters refuses a bare ".hex" and keeps size() - 4 from wrapping
    // below zero.
    return name.size() > 4 && equal_ignoring_case(name.substr(name.size() - 4), ".hex") &&
           Disk::is_safe_name(name);
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        // Only ASCII letters change, whatever the locale; other bytes pass through as they are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace

std::string program_path(std::string_view folder, std::string_view name) {
    return "\\Hard Disk\\" + std::string(folder) + "\\" + std::string(name);
}

std::vector<std::string> list_program_folders(const Disk& disk) {
    std::vector<std::string> names;
    const auto root = disk.map("\\Hard Disk");
    if (!root) return names;
    std::error_code ec;
    // The error_code overloads turn a failed open or step into the end of the loop, so names
    // gathered up to then are still returned.
    for (fs::directory_iterator it(*root, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (is_program_folder_name(name)) names.push_back(std::move(name));
    }
    // The disk's own order differs between file systems; by name the list stays put.
    std::sort(names.begin(), names.end());
    // Cutting after the sort makes the names decide what is dropped, not the directory order.
    if (names.size() > kMaxListed) names.resize(kMaxListed);
    return names;
}

std::vector<std::string> program_folders_among(const std::vector<std::string>& entries,
                                               std::size_t max) {
    std::vector<std::string> names;
    for (const std::string& name : entries) {
        // Testing before adding makes a max of 0 give an empty list.
        if (names.size() >= max) break;
        if (is_program_folder_name(name)) names.push_back(name);
    }
    return names;
}

std::vector<std::string> list_program_folders_as_listed(const Disk& disk, std::string_view volume,
                                                        std::size_t max) {
    std::vector<std::string> entries;
    const auto root = disk.map(volume);
    if (!root) return entries;
    std::error_code ec;
    // All entries are collected before filtering, so max counts program folders only and other
    // entries do not use it up.
    for (fs::directory_iterator it(*root, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        entries.push_back(it->path().filename().string());
    }
    return program_folders_among(entries, max);
}

std::string most_recent_program(const std::vector<std::string>& listed) {
    return listed.empty() ? std::string() : listed.back();
}

ProgramFiles list_program_files(const Disk& disk, std::string_view folder) {
    ProgramFiles result;
    if (!Disk::is_safe_name(folder)) return result;
    const auto dir = disk.map("\\Hard Disk\\" + std::string(folder));
    if (!dir) return result;
    std::error_code ec;
    for (fs::directory_iterator it(*dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code file_ec;
        // A folder named like a firmware file is skipped, and so is an entry whose type cannot be
        // read.
        if (!is_hex_name(name) || !it->is_regular_file(file_ec)) continue;
        const auto size = it->file_size(file_ec);
        // A file whose size cannot be read is still listed, with size 0. The stored upper-case
        // name is what lets the board flags below use exact comparisons.
        result.files.push_back({upper(name), static_cast<std::uint32_t>(file_ec ? 0 : size)});
    }
    std::sort(result.files.begin(), result.files.end(),
              [](const ProgramFile& a, const ProgramFile& b) { return a.name < b.name; });
    if (result.files.size() > kMaxListed) result.files.resize(kMaxListed);
    // The flags come from the list after the cut, so a set flag always has its file in the list.
    for (const ProgramFile& f : result.files) {
        if (f.name == "FH.HEX") result.fan_heater = true;
        if (f.name == "MI.HEX") result.main_io = true;
        if (f.name == "DI.HEX") result.display_io = true;
        if (f.name == "MC.HEX") result.moisture_control = true;
    }
    return result;
}

std::string program_file_line(const ProgramFile& file) {
    std::string line = "         " + file.name;
    // "DI.HEX" makes 15 characters with the nine spaces, so 25 dots follow. A name of 31
    // characters or more gets none and is not shortened.
    if (line.size() < 40) line.append(40 - line.size(), '.');
    char size[16];
    std::snprintf(size, sizeof size, "%.6u", file.size);
    return line + size;
}

FileText read_firmware_file(const Disk& disk, std::string_view folder, std::string_view name) {
    FileText result;
    const std::string shown(name);
    const auto path = Disk::is_safe_name(folder) && Disk::is_safe_name(name)
                          ? disk.map(program_path(folder, name))
                          : std::nullopt;
    if (!path) {
        result.error = shown + " is not a file in the program folder";
        return result;
    }
    std::error_code ec;
    const auto size = fs::file_size(*path, ec);
    // A missing file already sets ec in file_size(); the second test turns away folders and other
    // entries that are not regular files.
    if (ec || !fs::is_regular_file(*path, ec)) {
        result.error = shown + " cannot be read";
        return result;
    }
    // The size is checked before the buffer is allocated; a file of exactly kHexTextMax bytes is
    // still accepted.
    if (size > kHexTextMax) {
        result.error = shown + " is larger than 262,144 bytes";
        return result;
    }
    std::ifstream in(*path, std::ios::binary);
    result.text.resize(static_cast<std::size_t>(size));
    // A file that yields fewer bytes than its size said counts as unreadable, and the text is
    // cleared so no partial image is left in the result. An empty file succeeds with empty text.
    if (!in || !in.read(result.text.data(), static_cast<std::streamsize>(size))) {
        result.text.clear();
        result.error = shown + " cannot be read";
        return result;
    }
    result.ok = true;
    return result;
}

bool copy_to_disk(const Disk& disk, std::string_view folder, std::string_view name) {
    if (!Disk::is_safe_name(folder) || !Disk::is_safe_name(name)) return false;
    const auto from = disk.map(program_path(folder, name));
    const auto to = disk.map("\\Hard Disk\\" + std::string(name));
    if (!from || !to) return false;
    std::error_code ec;
    // Checking the source first means a missing program leaves the copy in the disk root
    // untouched.
    if (!fs::is_regular_file(*from, ec)) return false;
    return fs::copy_file(*from, *to, fs::copy_options::overwrite_existing, ec) && !ec;
}

}  // namespace orvane::loader
