#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "installer/logic/copy_thread.h"
#include "installer/logic/file_copier.h"
#include "platform/core/disk.h"

namespace orvane::installer {

// Where the job's lines go. Called on the copy thread: an implementation hands them on to the
// GUI thread and never touches a widget itself.
class CopyOutput {
public:
    virtual ~CopyOutput() = default;
    virtual void add_line(std::string line) = 0;
    // The job has ended (OK may be pressed); `complete` is false when something on the drive
    // could not be copied.
    virtual void finished(bool complete) = 0;
    // One line for the technician's log (stderr), for each thing that went wrong.
    virtual void report(std::string line) = 0;
};

struct CopySummary {
    int copied = 0;
    int failed = 0;
    bool stopped = false;
};

// Copies a program folder from the flash drive with the loader, the system files, the warning
// help files and the manuals that travel with it, naming each step in the copy list.
class CopyJob {
public:
    static constexpr std::chrono::milliseconds kPause{1000};  // after each entry, to follow it

    CopyJob(const Disk& disk, const FileCopier& copier, std::chrono::milliseconds pause = kPause);

    // `program` is the selected program name. Stops before anything more is copied once `stop`
    // asks for it, and then adds no more lines.
    CopySummary run(std::string_view program, const StopToken& stop, CopyOutput& out) const;

    // The folder part of a program name: from its first "C" on.
    static std::string folder_part(std::string_view program);

private:
    class Run;
    const Disk& disk_;
    const FileCopier& copier_;
    std::chrono::milliseconds pause_;
};

}  // namespace orvane::installer
