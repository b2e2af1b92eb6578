#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/disk.h"

namespace orvane::loader {

// A list holds at most this many program folders or firmware files.
inline constexpr std::size_t kMaxListed = 50;

// The program folders "\Hard Disk\CAN_DRYER_P???" (files and folders alike, case ignored),
// sorted by name, at most kMaxListed. Names that could leave the disk are not listed.
std::vector<std::string> list_program_folders(const Disk& disk);

struct ProgramFile {
    std::string name;  // upper case
    std::uint32_t size = 0;
};

// The "*.hex" files of one program folder and which board kinds have firmware there.
struct ProgramFiles {
    std::vector<ProgramFile> files;  // sorted by name, at most kMaxListed
    bool display_io = false;         // "DI.HEX"
    bool fan_heater = false;         // "FH.HEX", shared by all six Fan/Heater boards
    bool main_io = false;            // "MI.HEX"
    bool moisture_control = false;   // "MC.HEX"
};
ProgramFiles list_program_files(const Disk& disk, std::string_view folder);

// The listing line of a firmware file in the upload log: nine spaces and the name padded
// with dots to 40 characters, then the size in at least six digits.
std::string program_file_line(const ProgramFile& file);

struct FileText {
    bool ok = false;
    std::string text;   // the file's bytes
    std::string error;  // why it could not be read, naming the file
};
// "\Hard Disk\<folder>\<name>", read whole; a file over kHexTextMax bytes is refused.
FileText read_firmware_file(const Disk& disk, std::string_view folder, std::string_view name);

// Copies "\Hard Disk\<folder>\<name>" to "\Hard Disk\<name>", replacing it; false on failure.
bool copy_to_disk(const Disk& disk, std::string_view folder, std::string_view name);

// The program folders directly in a volume's root ("\Hard Disk" or "\Hard Disk2") in the order
// its file system lists them, at most `max`: where that order means something (the flash
// drive's, the order programs were put on it), the list keeps it. Unsafe names are left out.
std::vector<std::string> list_program_folders_as_listed(const Disk& disk, std::string_view volume,
                                                        std::size_t max);
// The program folder names among directory entries given in listing order, in that order, at
// most `max`.
std::vector<std::string> program_folders_among(const std::vector<std::string>& entries,
                                               std::size_t max);
// The most recent program of a listing: the last one listed; empty for none.
std::string most_recent_program(const std::vector<std::string>& listed);

// The device path of a file in a program folder.
std::string program_path(std::string_view folder, std::string_view name);

}  // namespace orvane::loader
