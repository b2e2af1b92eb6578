#pragma once

// One file copied so that the copy counts only once every byte is on the disk.

#include <filesystem>
#include <functional>

namespace orvane {

struct FileCopyOptions {
    // true: written beside the destination and renamed over it once complete, so the old file
    // stays as it was until then. false: a file of that name must not exist yet, and a copy
    // that fails leaves none.
    bool replace = false;
    // true: the copy gets the source's permission bits; false: 0644 as the umask allows.
    bool keep_mode = false;
    // Asked before each block and before the copy takes its place; empty: never stops.
    std::function<bool()> stop_requested;
};

struct FileCopyResult {
    enum class Status { copied, failed, stopped };
    // What failed: opening the source, a source that is not a regular file, creating the
    // copy, reading, writing, setting its mode, flushing, closing or renaming it.
    enum class Step { none, open, not_a_file, create, read, write, set_mode, flush, close, rename };

    Status status = Status::failed;
    Step step = Step::none;
    int error = 0;  // the errno of the step; 0 for not_a_file
};

// Copies a regular file; never writes through a link planted at the destination, flushes
// the copy to the disk and reports a failed close. A failed or stopped copy is removed.
FileCopyResult copy_regular_file(const std::filesystem::path& from, const std::filesystem::path& to,
                                 const FileCopyOptions& options = {});

}  // namespace orvane
