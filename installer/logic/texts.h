/*
 * Holds the wording of the installer's message boxes and copy list in one place, apart from the
 * code that decides when to show it. Fixed texts are constants, while those with a name or number
 * in them are functions that return a new string. The constants are views of string literals,
 * which live as long as the program, so a view can be kept without copying it. Leading and
 * trailing spaces belong to the texts and must survive an edit.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The installer's own words: captions, message texts and copy list lines, byte for byte as
// the panel shows them. The tabs and spaces lay the lines out in the panel's message boxes.
namespace orvane::installer::text {

// Program search.
inline constexpr std::string_view kNoDriveCaption = " NO USB FLASH DRIVE FOUND";
// The program search tests spell this text out again, so a change here needs the same change
// there.
inline constexpr std::string_view kNoDrive =
    "USB flash drive was not found.  Be sure the \n \t\t\t\t\t\t\t\t\t\tUSB flash drive is inserted "
    "in the slot behind display. \n\n \t\t\t\t\t\t\t\t\t\tDo you wish to search for the USB drive?";
inline constexpr std::string_view kNoProgramsCaption = " NO PROGRAM FILES FOUND ON USB FLASH DRIVE.";
// Shown when the drive is present but its root lists no program. The word ROOT matters, as a
// program folder inside another folder is not found.
inline constexpr std::string_view kNoPrograms =
    "No program files found on the USB flash drive. \n \t\t\t\t\t\t\t\t\t\t\tMake sure any dryer "
    "program files are in the ROOT \n \t\t\t\t\t\t\t\t\t\t\tdirectory of the flash drive.";
// Shared by the question for one program and the one for several; only the text below the caption
// differs.
inline constexpr std::string_view kCopyQuestionCaption = " COPY PROGRAM FILE FROM USB FLASH DRIVE?";
std::string one_program_found(std::string_view name);
// count is the length of the list as read, which stops at a maximum, so the number shown can be
// lower than the number of folders on the drive.
std::string programs_found(std::size_t count, std::string_view most_recent);
inline constexpr std::string_view kGaveUpCaption = " COULD NOT DETECT A USB FLASH DRIVE";
// The 90 seconds are typed in by hand and match DriveSearch::kTicks at one tick a second. Changing
// that limit does not change this text.
inline constexpr std::string_view kGaveUp =
    "A USB flash drive cannot be found.\n Some large flash drives can take in excess of 90 "
    "seconds to detect. \n\n Press RETRY if you suspect this is the problem.";
inline constexpr std::string_view kDriveFoundCaption = " USB FLASH CARD FOUND";
inline constexpr std::string_view kDriveFound =
    "A USB flash drive was found. \n Do you wish to search for dryer program files now?";

// Copy list.
std::string copying_line(std::string_view program, std::string_view entry);
inline constexpr std::string_view kInstallingBootLoader = "Installing Bootloader.exe to Hard Disk";
inline constexpr std::string_view kAttemptingSystemFiles = "Attempting to Install System Files.";
// The doubled backslashes are C++ escapes; the panel shows \Hard Disk\nk.bin with single ones.
inline constexpr std::string_view kInstallingNkBin = "Installing \\Hard Disk\\nk.bin";
inline constexpr std::string_view kConfigSys = "\\Hard Disk\\config.sys";
// Seven spaces, the same indent that kComplete and incomplete_line start with. The row looks blank
// but its string is not empty.
inline constexpr std::string_view kBlank = "       ";
inline constexpr std::string_view kComplete = "       Dryer program transfer is complete.  PRESS OK.";
inline constexpr std::string_view kRemoveDrive = "NOTE:  Remove USB flash drive!";
// When something on the drive could not be copied, the list says so instead of "complete".
std::string not_copied_line(std::string_view what, std::string_view why);
// The number goes in without a special case for one or none: 2 gives "2 not copied." at the end.
std::string incomplete_line(int failures);
inline constexpr std::string_view kCopyAgain =
    "       Check the flash drive and the free space, then copy again.  PRESS OK.";

// Old program clean-up.
inline constexpr std::string_view kTooManyCaption = " TOO MANY OLD DRYER PROGRAM FILES!";
inline constexpr std::string_view kTooMany =
    "More than one OLD set of dryer files were found on \n the Dryer's hard disk.  It is "
    "recommended that all but one \n be deleted.  Delete the old files?";
inline constexpr std::string_view kLowMemoryCaption = " REMOVE OLD DRYER FILES?";
// A function and not a constant like kTooMany, since its text names the free space in kilobytes.
std::string low_memory(std::uint64_t free_kb);
inline constexpr std::string_view kDeleteCaption = "Delete the following?";

// Launch.
inline constexpr std::string_view kKestrunFailedCaption = " Could not execute Kestrun Program!       ";
inline constexpr std::string_view kKestrunFailed =
    "Make sure Kestrun.exe file is properly installed in directory \"Hard Disk\".";
inline constexpr std::string_view kBootLoaderFailedCaption =
    " Could not execute BootLoader Program!       ";
inline constexpr std::string_view kBootLoaderFailed =
    "Make sure BootLoader.exe file is properly installed in directory \"Hard Disk\".";
inline constexpr std::string_view kExitCaption = " EXITING TO WINDOWS";
// A panel without a desktop: its opener cannot be started, and the installer stays.
inline constexpr std::string_view kExplorerFailedCaption = " Could not execute Explorer Program!";
// inline is needed because the body stands in a header; without it, each source file that includes
// it would define the function again and linking would fail.
inline std::string no_desktop(std::string_view why) {
    // why goes between the brackets unchanged, so it should read as a short phrase without a full
    // stop.
    return "The desktop could not be started (" + std::string(why) +
           ").\nSTART DRYER goes back to the dryer program.";
}
inline constexpr std::string_view kExit =
    "Exit to windows? (Dryer Program will not Start.)\n \t\t\t\t\t\t\t\t\t\t  To start dryer later, "
    "either: \n\t\t\t\t\t\t\t\t\t\t      1. Cycle power, or,\n \t\t\t\t\t\t\t\t\t\t\t  2. Use Dryer "
    "Icon on desktop.";

}  // namespace orvane::installer::text
