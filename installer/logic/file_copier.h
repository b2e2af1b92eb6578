#pragma once

#include <filesystem>
#include <string>

#include "installer/logic/copy_thread.h"

namespace orvane::installer {

struct CopyOutcome {
    enum class Result { copied, failed, stopped };
    Result result = Result::failed;
    std::string why;  // failed: what went wrong, in the system's words
};

// Copies one file. The destination is replaced only once the whole file has been written and
// flushed, so a full disk, a read error on the drive or a stop leaves it as it was: a
// half-written system file would keep the panel from starting.
class FileCopier {
public:
    virtual ~FileCopier() = default;
    virtual CopyOutcome copy(const std::filesystem::path& from, const std::filesystem::path& to,
                             const StopToken& stop) const;
};

}  // namespace orvane::installer
