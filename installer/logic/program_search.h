#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/disk.h"
#include "platform/ui/prompter.h"

namespace orvane::installer {

// The USB check: nullopt while no flash drive is plugged in ("\Hard Disk2" missing), else the
// program folders in its root as its file system lists them (possibly none).
std::optional<std::vector<std::string>> usb_check(const Disk& disk);

// What the program search leads to once its questions are answered.
struct SearchDecision {
    enum class Next { nothing, search_for_drive, copy, choose_from_list };
    Next next = Next::nothing;
    std::string program;                // copy: the folder to copy
    std::vector<std::string> programs;  // choose_from_list: the list to choose from
};

// The Get Program From USB Flash button: looks for the drive and its programs and asks what
// to do, repeating on Retry.
SearchDecision program_search(const Disk& disk, ui::Prompter& prompter);

// The questions for a drive's non-empty program list: copy the only one, or the most recent
// one (the last listed), or choose from the list.
SearchDecision decide_on_programs(const std::vector<std::string>& listed, ui::Prompter& prompter);

// The search for a drive that is not there yet: one tick a second for at most 90 ticks.
class DriveSearch {
public:
    static constexpr int kTicks = 90;
    enum class Tick { idle, waiting, found, gave_up };

    void begin();  // the search flag set, the counter at 0
    void end();    // the search flag cleared
    bool searching() const { return searching_; }
    int seconds() const { return seconds_; }  // where the progress bar stands

    // The one-second timer's work: counts on and looks for the drive while searching.
    Tick tick(const Disk& disk);

private:
    bool searching_ = false;
    int seconds_ = 0;
};

}  // namespace orvane::installer
