#include "installer/logic/copy_job.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "installer/logic/drive_paths.h"
#include "installer/logic/texts.h"

namespace orvane::installer {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kLinkOutside = "a link that points outside its drive";
}  // namespace

std::string CopyJob::folder_part(std::string_view program) {
    const std::size_t c = program.find('C');
    return std::string(c == std::string_view::npos ? program : program.substr(c));
}

// One run of the job: its place in the steps and what it has counted so far.
class CopyJob::Run {
public:
    Run(const CopyJob& job, std::string_view program, const StopToken& stop, CopyOutput& out)
        : job_(job), program_(program), s_(folder_part(program)), stop_(stop), out_(out) {}

    CopySummary go() {
        const std::string drive_folder = "\\Hard Disk2\\" + s_;
        const std::string disk_folder = "\\Hard Disk\\" + s_;
        make_folder(disk_folder);
        if (!copy_entries(drive_folder, disk_folder)) return stopped();

        if (!line(text::kInstallingBootLoader)) return stopped();
        if (!copy_file(disk_folder + "\\BootLoader.exe", "\\Hard Disk\\BootLoader.exe",
                       s_ + "\\BootLoader.exe"))
            return stopped();
        if (!line(text::kAttemptingSystemFiles) || !line(text::kInstallingNkBin)) return stopped();
        if (!copy_file(drive_folder + "\\SystemFiles\\nk.bin", "\\Hard Disk\\nk.bin",
                       s_ + "\\SystemFiles\\nk.bin"))
            return stopped();
        if (!line(text::kConfigSys)) return stopped();
        if (!copy_file(drive_folder + "\\SystemFiles\\config.sys", "\\Hard Disk\\config.sys",
                       s_ + "\\SystemFiles\\config.sys"))
            return stopped();

        for (const char* sub : {"WarningBitmaps", "Manuals"}) {
            make_folder(std::string("\\Hard Disk\\") + sub);
            if (!copy_entries(drive_folder + "\\" + sub, std::string("\\Hard Disk\\") + sub))
                return stopped();
        }
        if (stop_.stop_requested()) return stopped();

        out_.add_line(std::string(text::kBlank));
        if (summary_.failed == 0) {
            out_.add_line(std::string(text::kComplete));
            out_.add_line(std::string(text::kBlank));
        } else {
            out_.add_line(text::incomplete_line(summary_.failed));
            out_.add_line(std::string(text::kCopyAgain));
        }
        out_.add_line(std::string(text::kRemoveDrive));
        out_.finished(summary_.failed == 0);
        return summary_;
    }

private:
    CopySummary stopped() {
        summary_.stopped = true;
        return summary_;
    }

    bool line(std::string_view text) {
        if (stop_.stop_requested()) return false;
        out_.add_line(std::string(text));
        return true;
    }

    void fail(std::string_view what, std::string_view why) {
        ++summary_.failed;
        out_.add_line(text::not_copied_line(what, why));
        out_.report("cannot copy " + std::string(what) + ": " + std::string(why));
    }

    void make_folder(const std::string& device_path) {
        // An existing folder is kept; one that cannot be made shows up as each copy into it fails.
        if (const auto dir = map_inside(job_.disk_, device_path)) {
            std::error_code ec;
            fs::create_directory(*dir, ec);
        }
    }

    // Every entry of a drive folder, each with its line and pause; entries that are folders
    // get both but are not copied, as the panel has always done. False once stopped.
    bool copy_entries(const std::string& from_folder, const std::string& to_folder) {
        const auto dir = map_inside(job_.disk_, from_folder);
        std::vector<std::string> names;
        std::error_code ec;
        if (!dir && exists_on_drive(from_folder)) fail(shown_name(from_folder), kLinkOutside);
        // The program folder itself was chosen from the drive a moment ago: without it nothing
        // would be copied, and that must not end as a complete transfer.
        std::error_code dir_ec;
        if (from_folder == "\\Hard Disk2\\" + s_ && dir && !fs::is_directory(*dir, dir_ec))
            fail(s_, "not on the flash drive");
        if (dir) {
            for (fs::directory_iterator it(*dir, ec); !ec && it != fs::directory_iterator();
                 it.increment(ec)) {
                names.push_back(it->path().filename().string());
            }
        }
        for (const std::string& name : names) {
            if (!line(text::copying_line(program_, name))) return false;
            const std::string shown = shown_name(from_folder, name);
            if (!Disk::is_safe_name(name)) {
                fail(shown, "the name leaves its folder");
            } else {
                const auto from = map_inside(job_.disk_, from_folder + "\\" + name);
                std::error_code type_ec;
                if (!from) {
                    fail(shown, kLinkOutside);
                } else if (!fs::is_directory(*from, type_ec)) {
                    if (!copy_one(*from, to_folder + "\\" + name, shown)) return false;
                }
            }
            if (!stop_.pause(job_.pause_)) return false;
        }
        return true;
    }

    // A single file the drive or the disk may not have: nothing to copy then. False once
    // stopped.
    bool copy_file(const std::string& from_device, const std::string& to_device,
                   const std::string& shown) {
        if (!exists_on_drive(from_device)) return true;
        const auto from = map_inside(job_.disk_, from_device);
        if (!from) {
            fail(shown, kLinkOutside);
            return true;
        }
        return copy_one(*from, to_device, shown);
    }

    bool copy_one(const fs::path& from, const std::string& to_device, std::string_view shown) {
        const auto to = map_inside(job_.disk_, to_device);
        if (!to) {
            fail(shown, kLinkOutside);
            return true;
        }
        const CopyOutcome outcome = job_.copier_.copy(from, *to, stop_);
        switch (outcome.result) {
            case CopyOutcome::Result::copied: ++summary_.copied; return true;
            case CopyOutcome::Result::stopped: return false;
            case CopyOutcome::Result::failed: fail(shown, outcome.why); return true;
        }
        return true;
    }

    // Present as an entry, even as a link that leads nowhere or out of the drive.
    bool exists_on_drive(const std::string& device_path) const {
        const auto mapped = job_.disk_.map(device_path);
        std::error_code ec;
        return mapped && fs::exists(fs::symlink_status(*mapped, ec));
    }

    // How the technician knows an entry: its place below the drive's (or disk's) root.
    static std::string shown_name(const std::string& device_path) {
        return device_path.substr(device_path.find('\\', 1) + 1);
    }
    static std::string shown_name(const std::string& folder, const std::string& name) {
        return shown_name(folder + "\\" + name);
    }

    const CopyJob& job_;
    const std::string program_;
    const std::string s_;
    const StopToken& stop_;
    CopyOutput& out_;
    CopySummary summary_;
};

CopyJob::CopyJob(const Disk& disk, const FileCopier& copier, std::chrono::milliseconds pause)
    : disk_(disk), copier_(copier), pause_(pause) {}

CopySummary CopyJob::run(std::string_view program, const StopToken& stop, CopyOutput& out) const {
    return Run(*this, program, stop, out).go();
}

}  // namespace orvane::installer
