/*
 * Builds the message texts and copy list lines that carry a name, a reason or a number. Each
 * function puts its arguments between fixed words and returns a new string, with no state and no
 * check of what it is given. Texts without a variable part are constants in the header.
 */
#include "installer/logic/texts.h"

namespace orvane::installer::text {

// Neighbouring literals are joined before the additions, so the view has to become a std::string
// for the first + to work.
std::string one_program_found(std::string_view name) {
    return "One program file was found on USB flash drive.\n \t\t\t\t\t\t\t\t\t\tDo you wish to copy "
           "this dryer program to the dryer hard drive?\n \t\t\t\t\t\t\t\t\t\tONLY PROGRAM FOUND: " +
           std::string(name) + " \n\n ";
}

std::string programs_found(std::size_t count, std::string_view most_recent) {
    return "Multiple (" + std::to_string(count) +
           ") program files were found on USB flash drive.\n \t\t\t\t\t\t\t\t\t\tDo you wish to "
           "copy the most recent dryer program found to the dryer hard drive?\n "
           "\t\t\t\t\t\t\t\t\t\tMOST RECENT PROGRAM FOUND: " +
           std::string(most_recent) +
           " \n\n \t\t\t\t\t\t\t\t\t\t(Pressing YES is recommended.)\n \t\t\t\t\t\t\t\t\t\t(Press NO "
           "to choose from a list.)";
}

// Program CAN_DRYER_P004 and entry DI.HEX give "Copying CAN_DRYER_P004\DI.HEX to Hard Disk of
// Dryer.  Please wait."
std::string copying_line(std::string_view program, std::string_view entry) {
    return "Copying " + std::string(program) + "\\" + std::string(entry) +
           " to Hard Disk of Dryer.  Please wait.";
}

std::string not_copied_line(std::string_view what, std::string_view why) {
    return "   NOT COPIED: " + std::string(what) + " (" + std::string(why) + ")";
}

std::string incomplete_line(int failures) {
    return "       Dryer program transfer is NOT complete: " + std::to_string(failures) +
           " not copied.";
}

// The figure is printed as given, so the caller passes kilobytes, not bytes.
std::string low_memory(std::uint64_t free_kb) {
    return "Memory is low (" + std::to_string(free_kb) +
           " kB) due to old dryer program files. \n It is recommended that all but one of the "
           "old files \n be deleted.  Delete the old files?";
}

}  // namespace orvane::installer::text
