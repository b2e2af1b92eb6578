/*
 * Finds out which programs a flash drive offers and turns the operator's answers into a
 * SearchDecision; the copying itself is left to the caller. program_search reads the drive through
 * usb_check and passes a non-empty list on to decide_on_programs. DriveSearch stands apart from
 * both: it keeps its own flag and counter between ticks, and begin must come before tick does any
 * work.
 */
#include "installer/logic/program_search.h"

#include "installer/logic/clean_up.h"
#include "installer/logic/texts.h"
#include "loader/folders/program_folders.h"

namespace orvane::installer {

std::optional<std::vector<std::string>> usb_check(const Disk& disk) {
    if (!disk.usb_present()) return std::nullopt;
    return loader::list_program_folders_as_listed(disk, "\\Hard Disk2", kMaxListed);
}

SearchDecision program_search(const Disk& disk, ui::Prompter& prompter) {
    using Next = SearchDecision::Next;
    while (true) {
        const auto listed = usb_check(disk);
        if (!listed) {
            const auto answer = prompter.ask(text::kNoDrive, text::kNoDriveCaption,
                                             ui::Buttons::yes_no, ui::Icon::information);
            return {answer == ui::Answer::yes ? Next::search_for_drive : Next::nothing, {}, {}};
        }
        // Retry goes back to the USB check, so a drive pulled out in the meantime leads to the
        // no-drive question on the next round.
        if (!listed->empty()) return decide_on_programs(*listed, prompter);
        if (prompter.ask(text::kNoPrograms, text::kNoProgramsCaption, ui::Buttons::retry_cancel,
                         ui::Icon::information) != ui::Answer::retry)
            return {};
    }
}

SearchDecision decide_on_programs(const std::vector<std::string>& listed, ui::Prompter& prompter) {
    using Next = SearchDecision::Next;
    if (listed.empty()) return {};
    const std::string newest = loader::most_recent_program(listed);
    if (listed.size() == 1) {
        if (prompter.ask(text::one_program_found(newest), text::kCopyQuestionCaption,
                         ui::Buttons::yes_no_cancel, ui::Icon::question) == ui::Answer::yes)
            return {Next::copy, newest, {}};
        return {};
    }
    switch (prompter.ask(text::programs_found(listed.size(), newest), text::kCopyQuestionCaption,
                         ui::Buttons::yes_no_cancel, ui::Icon::question)) {
        case ui::Answer::yes: return {Next::copy, newest, {}};
        // No hands over the whole list and leaves program empty, as nothing is chosen yet.
        case ui::Answer::no: return {Next::choose_from_list, {}, listed};
        default: return {};
    }
}

void DriveSearch::begin() {
    searching_ = true;
    seconds_ = 0;
}

void DriveSearch::end() {
    searching_ = false;
}

DriveSearch::Tick DriveSearch::tick(const Disk& disk) {
    if (!searching_) return Tick::idle;
    // With kTicks at 90 this holds once 90 ticks are counted, so the 91st call gives up without
    // looking at the drive.
    if (seconds_ > kTicks - 1) {
        searching_ = false;
        return Tick::gave_up;
    }
    ++seconds_;
    if (!disk.usb_present()) return Tick::waiting;
    searching_ = false;
    return Tick::found;
}

}  // namespace orvane::installer
