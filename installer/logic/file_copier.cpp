/*
 * Copies one file through copy_regular_file and turns its status into a CopyOutcome with a
 * readable reason.
 */
#include "installer/logic/file_copier.h"

#include <system_error>

#include "platform/core/file_copy.h"

namespace orvane::installer {

CopyOutcome FileCopier::copy(const std::filesystem::path& from, const std::filesystem::path& to,
                             const StopToken& stop) const {
    FileCopyOptions options;
    options.replace = true;  // a half-written system file would keep the panel from starting
    options.keep_mode = true;
    // Captures the token by reference, which is enough because it is used only during the call
    // below.
    options.stop_requested = [&stop] { return stop.stop_requested(); };
    const FileCopyResult r = copy_regular_file(from, to, options);
    switch (r.status) {
        case FileCopyResult::Status::copied:
            return {CopyOutcome::Result::copied, {}};
        case FileCopyResult::Status::stopped:
            return {CopyOutcome::Result::stopped, {}};
        case FileCopyResult::Status::failed:
            // Leaves the switch so that the failing step can choose the wording.
            break;
    }
    // Tested first, so that a wrong file type gets its own text instead of one made from an error
    // number.
    if (r.step == FileCopyResult::Step::not_a_file)
        return {CopyOutcome::Result::failed, "not a file"};
    return {CopyOutcome::Result::failed, std::generic_category().message(r.error)};
}

}  // namespace orvane::installer
