#pragma once

#include <string>
#include <string_view>

#include "platform/core/disk.h"

namespace orvane {

// Starts programs by their device path, detached: the caller never waits for them and they
// outlive it. Arguments go straight to the program, never through a shell.
class Processes {
public:
    // shell_command stands for "\windows\explorer.exe": a program and its leading arguments,
    // separated by spaces.
    explicit Processes(const Disk& disk, std::string shell_command = "xdg-open");

    // "\windows\explorer.exe" runs the shell command on the command line (mapped to its host
    // path when it names a place on a disk); a path on a disk runs the file there with the
    // command line as its one argument, none when empty. False when the program could not be
    // started; then `why`, if given, says why in a few words ("xdg-open was not found").
    bool start(std::string_view device_path, std::string_view command_line,
               std::string* why = nullptr) const;

private:
    const Disk& disk_;
    std::string shell_command_;
};

}  // namespace orvane
