/*
 * Frees room on the disk before a copy by offering old program folders for deletion, one question
 * at a time. The folders are counted first; with two or more, the user is asked about the number
 * of them, and after a no the free space decides whether a second question follows. A yes to
 * either starts the deletion passes, which list the disk afresh, pick a candidate and delete it if
 * the user agrees. Failures go to the report callback and don't end the passes.
 */
#include "installer/logic/clean_up.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "installer/logic/texts.h"
#include "loader/folders/program_folders.h"

namespace orvane::installer {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

void deletion_passes(const Disk& disk, ui::Prompter& prompter, std::size_t count,
                     const std::function<void(std::string)>& report, const ProgramLister& list) {
    // Three folders give two passes. A no uses up a pass without shortening the list, so the same
    // folder comes up again in the next one.
    for (std::size_t pass = 1; pass < count; ++pass) {
        const auto candidate = deletion_candidate(list());
        if (!candidate) return;  // one left: that one stays
        if (prompter.ask(*candidate, text::kDeleteCaption, ui::Buttons::yes_no,
                         ui::Icon::exclamation) != ui::Answer::yes)
            continue;
        std::string why;
        if (!delete_program_folder(disk, *candidate, &why))
            report("cannot delete the old program \\Hard Disk\\" + *candidate + ": " + why);
    }
}

}  // namespace

std::vector<std::string> list_old_programs(const Disk& disk) {
    return loader::list_program_folders_as_listed(disk, "\\Hard Disk", kMaxListed);
}

std::optional<std::string> deletion_candidate(const std::vector<std::string>& listed) {
    if (listed.size() < 2) return std::nullopt;
    std::string candidate = listed.front();
    // The bound leaves out the last entry: for P002, P001, P003 only index 1 is compared, and P001
    // wins.
    for (std::size_t i = 1; i + 1 < listed.size(); ++i) {
        std::string name = upper(listed[i]);
        if (name < candidate) candidate = std::move(name);
    }
    return candidate;
}

bool delete_program_folder(const Disk& disk, std::string_view name, std::string* why) {
    auto fail = [&](std::string message) {
        if (why) *why = std::move(message);
        return false;
    };
    if (!Disk::is_safe_name(name)) return fail("not a folder name");
    const auto dir = disk.map("\\Hard Disk\\" + std::string(name));
    if (!dir) return fail("not a folder name");
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(*dir, ec);
    // A folder that is already gone counts as deleted.
    if (!fs::exists(status)) return true;
    if (fs::is_directory(status)) {
        // Paths are gathered before anything is removed, because changing a folder while iterating
        // over it makes the listing unpredictable.
        std::vector<fs::path> files;
        for (fs::directory_iterator it(*dir, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            std::error_code entry_ec;
            // The link test comes first since is_directory follows links; a link to a folder is
            // thus removed like a file.
            if (it->is_symlink(entry_ec) || !it->is_directory(entry_ec)) files.push_back(it->path());
        }
        for (const fs::path& f : files) {
            std::error_code entry_ec;
            // A file that cannot be removed is not reported here; it keeps the folder from being
            // empty, so the removal below fails.
            fs::remove(f, entry_ec);
        }
    }
    // Removes an empty folder or a link but never descends, so a remaining subfolder makes it
    // fail.
    fs::remove(*dir, ec);
    return ec ? fail(ec.message()) : true;
}

void clean_up_old_programs(const Disk& disk, ui::Prompter& prompter,
                           const FreeSpaceSource& free_space,
                           const std::function<void(std::string)>& report,
                           const ProgramLister& given_list) {
    const ProgramLister list =
        given_list ? given_list : ProgramLister([&disk] { return list_old_programs(disk); });
    const std::size_t count = list().size();
    if (count < 2) return;
    if (prompter.ask(text::kTooMany, text::kTooManyCaption, ui::Buttons::yes_no,
                     ui::Icon::exclamation) == ui::Answer::yes) {
        // The free space is not looked at after this, even if each folder is then declined.
        deletion_passes(disk, prompter, count, report, list);
        return;
    }
    const auto root = disk.map("\\Hard Disk");
    const auto bytes = root ? free_space.free_bytes(*root) : std::nullopt;
    if (!bytes) {
        report("cannot tell the free space of the disk " + disk.disk_root().string());
        return;
    }
    // Rounds down, so one byte short of 6144 kB gives 6143 and the question is asked.
    const std::uint64_t free_kb = *bytes / 1024;
    if (free_kb >= kLowFreeKb) return;
    if (prompter.ask(text::low_memory(free_kb), text::kLowMemoryCaption, ui::Buttons::yes_no,
                     ui::Icon::exclamation) == ui::Answer::yes)
        deletion_passes(disk, prompter, count, report, list);
}

}  // namespace orvane::installer
