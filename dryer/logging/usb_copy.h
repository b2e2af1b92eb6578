#pragma once

#include <string>

#include "platform/core/clock.h"
#include "platform/core/disk.h"

namespace orvane::logging {

struct UsbCopy {
    bool ok = false;
    std::string copy_name;  // "LongTermDataLog09_05_21_14_03_22.DAT"
    std::string error;      // why it failed, one line
};

// The name the long-term log gets on the flash drive for a copy made at `now`.
std::string usb_copy_name(const LocalTime& now);

// Copies the long-term log to the flash drive under its stamped name. An existing file of that
// name is left alone and the copy fails. The copy counts as done only once every byte is on
// the drive; a copy that fails part way leaves nothing behind.
UsbCopy copy_long_term_log_to_usb(const Disk& disk, const LocalTime& now);

}  // namespace orvane::logging
