#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/logic/free_space.h"
#include "platform/core/disk.h"
#include "platform/ui/prompter.h"

namespace orvane::installer {

// At most this many program folders are listed on the disk or the flash drive.
inline constexpr std::size_t kMaxListed = 16;
// Below this much free space on the disk, old programs are worth deleting.
inline constexpr std::uint64_t kLowFreeKb = 6144;

// The old programs "\Hard Disk\CAN_DRYER_P???" in the disk's listing order.
std::vector<std::string> list_old_programs(const Disk& disk);

// The folder a deletion pass offers: the lowest name, compared in upper case, among all but
// the last one listed, which is never offered. nullopt when fewer than two are listed.
std::optional<std::string> deletion_candidate(const std::vector<std::string>& listed);

// Deletes "\Hard Disk\<name>": the files in it, then the folder. A subfolder in it is left,
// and so is the folder with it; a link is removed, never followed. False with `why` set
// when the folder is still there.
bool delete_program_folder(const Disk& disk, std::string_view name, std::string* why = nullptr);

// Before a copy: offers to delete old program folders when there are several, or when the
// disk runs low, asking folder by folder. `report` gets one line for each thing that went
// wrong. `list` stands for list_old_programs when given (a disk listing in a chosen order).
using ProgramLister = std::function<std::vector<std::string>()>;
void clean_up_old_programs(const Disk& disk, ui::Prompter& prompter,
                           const FreeSpaceSource& free_space,
                           const std::function<void(std::string)>& report,
                           const ProgramLister& list = {});

}  // namespace orvane::installer
