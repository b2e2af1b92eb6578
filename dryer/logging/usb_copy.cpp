/*
 * Builds the stamped name, maps the log and the flash-drive path through the Disk, hands both to
 * copy_regular_file and turns its result into a UsbCopy. Each failure returns early with ok still
 * false and one line of text, worded from the step at which the copy stopped.
 */
#include "dryer/logging/usb_copy.h"

#include <cstring>

#include "dryer/logging/log_files.h"
#include "dryer/logging/long_term_log.h"
#include "platform/core/file_copy.h"

namespace orvane::logging {
namespace {

using Step = FileCopyResult::Step;

// One line for the operator's log of why the copy failed.
std::string why(const FileCopyResult& r, const std::filesystem::path& source,
                const std::filesystem::path& target) {
    // Built for every step, though the not_a_file line leaves it out.
    const std::string reason = std::string(": ") + std::strerror(r.error);
    switch (r.step) {
        case Step::open:
            return "cannot open " + source.string() + reason;
        case Step::not_a_file:
            return source.string() + " is not a file";
        case Step::create:
            return "cannot create " + target.string() + reason;
        case Step::read:
            return "cannot read the log" + reason;
        case Step::write:
            return "cannot write the copy" + reason;
        case Step::close:
            return "cannot close the copy" + reason;
        // Takes any step without a case above, so a new Step would be reported as a flush failure
        // until it gets its own case.
        default:
            return "cannot flush the copy" + reason;
    }
}

}  // namespace

std::string usb_copy_name(const LocalTime& now) {
    return stamped_name("LongTermDataLog", now);
}

UsbCopy copy_long_term_log_to_usb(const Disk& disk, const LocalTime& now) {
    UsbCopy result;
    // Set before anything can fail, so a failed result still tells which name was tried.
    result.copy_name = usb_copy_name(now);
    const auto source = disk.map(kLongTermLogPath);
    const auto target = disk.map("\\Hard Disk2\\" + result.copy_name);
    // Both must hold a path before they are dereferenced below.
    if (!source || !target) {
        result.error = "no path for the copy";
        return result;
    }
    const FileCopyResult copy = copy_regular_file(*source, *target);
    if (copy.status != FileCopyResult::Status::copied) {
        result.error = why(copy, *source, *target);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace orvane::logging
