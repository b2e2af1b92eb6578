/*
 * Keeps the shutdown history in a database file, with a queue in memory for records the disk
 * refuses. A new record goes to the end of the queue and flush() moves the queue to the database
 * in order; reads merge what still waits into the stored records. Reads, writes and the start-up
 * check all hand a broken volume to recover(), which swaps in a new one. Lists and exports are
 * limited by count_, so refresh_count() has to run before them to show new records.
 */
#include "dryer/warnings/shutdown_history.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

#include "dryer/warnings/warning_catalogue.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using Fault = PropertyDatabase::Fault;
using Status = PropertyDatabase::Status;

// The limit covers a field and its semicolon together.
constexpr std::size_t kExportFieldBytes = 500;
constexpr const char* kMessageCaption = "Error";  // the platform's caption for a box without one
constexpr const char* kExportName = "DryerShutdownHistory.txt";

std::string open_failure_text(int code) {
    switch (code) {
        case PropertyDatabase::kNotEnoughMemory:
            return "NOT ENOUGHT MEMORY!";
        case PropertyDatabase::kInvalidParameter:
            return "INVALIDE PARAMETER!";
        case PropertyDatabase::kFileNotFound:
            return "FILE NOT FOUND!";
        default:
            return "ERROR: Handler (" + std::to_string(code) + ")";
    }
}

// Faults of the file itself, which a new volume mends.
bool broken(const Status& s) {
    return s.fault == Fault::not_a_database || s.fault == Fault::wrong_shape ||
           s.fault == Fault::damaged;
}

// A record also mends a volume whose database has gone: it would be lost otherwise. A read
// reports that one, as the panel does.
bool mendable_by_a_record(const Status& s) {
    return broken(s) || s.fault == Fault::no_database;
}

// Two upper-case hex digits for each number: node 14 and warning 25 give "0E19", the same code
// that starts the catalogue's messages.
std::string pair_code(std::uint8_t node_id, std::uint8_t warning_id) {
    char code[8];
    std::snprintf(code, sizeof code, "%02X%02X", node_id, warning_id);
    return code;
}

// The export's new file in the USB folder: removed again unless it was renamed into place.
class TempFile {
public:
    explicit TempFile(const fs::path& beside) : path_(beside.string() + ".XXXXXX") {
        // mkostemp writes the chosen name over the X's, so path_ holds the real name from here on.
        // The file lies beside its target because rename works only within one file system.
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        error_ = fd_ < 0 ? errno : 0;
        // Tells the destructor whether there is a file to remove; fd_ cannot, since replace()
        // resets it.
        made_ = fd_ >= 0;
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (made_ && !kept_) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool ok() const { return error_ == 0; }
    int error() const { return error_; }

    // Continues after a short write and retries when a signal interrupts. The first error stays in
    // error_, so later calls write nothing and return false. A write that takes no bytes counts as
    // a full drive, which also keeps the loop from spinning.
    bool write(const std::string& bytes) {
        std::size_t done = 0;
        while (error_ == 0 && done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else if (n < 0 && errno != EINTR) {
                error_ = errno;
            } else if (n == 0) {
                error_ = ENOSPC;
            }
        }
        return error_ == 0;
    }

    // Flushed to the drive and closed, then renamed over `target`; a rename never follows a
    // link, it replaces the name itself.
    bool replace(const fs::path& target) {
        if (error_ != 0) return false;
        // The data must reach the drive before the rename, or a power cut could leave the target's
        // name on an incomplete file.
        if (::fsync(fd_) != 0) error_ = errno;
        // Gives up the descriptor before closing it, so the destructor cannot close it a second
        // time. It is closed even when the flush failed, and an earlier error is not overwritten.
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && error_ == 0) error_ = errno;
        if (error_ == 0 && ::rename(path_.c_str(), target.c_str()) != 0) error_ = errno;
        if (error_ != 0) return false;
        kept_ = true;
        // Flushes the folder so that the new name itself survives a power cut. The file is already
        // in place, so a failure here does not change the result.
        const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }

private:
    std::string path_;
    bool made_ = false;
    int fd_ = -1;
    // The errno of the first failure; 0 while all is well.
    int error_ = 0;
    bool kept_ = false;
};

}  // namespace

// The lead byte gives the length of a character, and each character becomes one byte, so `limit`
// bounds characters and bytes alike. C2 B0 gives (2 << 6) | 0x30 = 0xB0, the degree sign; C4 80
// gives 0x100, which does not fit and becomes '?'.
std::string utf8_to_latin1(std::string_view utf8, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size() && out.size() < limit;) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        // A character cut off by the end of the text is shortened to the bytes there are, so i + 1
        // below stays inside the text. A lead byte left alone this way becomes '?'.
        if (i + len > utf8.size()) len = utf8.size() - i;
        if (len == 1) {
            out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        } else if (len == 2) {
            const unsigned cp =
                (c & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            out.push_back(cp <= 0xFF ? static_cast<char>(cp) : '?');
        } else {
            out.push_back('?');
        }
        i += len;
    }
    return out;
}

// 14:03:22 on 21 May 2009 becomes "May 21, 2009" and "2:03 PM". The seconds are not shown, so
// sorting has to use file_time and not these texts.
HistoryRow history_row(const PropertyRecord& record) {
    const LocalTime t = from_file_time(record.file_time);
    return {record.message, record.node_name, format_date(t, "MMM dd',' yyy"),
            format_time(t, "h':'mm tt")};
}

ShutdownHistory::ShutdownHistory(const Disk& disk, const Clock& clock)
    : report([](std::string_view line) {
          std::fprintf(stderr, "OrvaneDryer: %.*s\n", static_cast<int>(line.size()), line.data());
      }),
      disk_(disk),
      clock_(clock) {
    // Without a mapped path database_ stays empty: records then wait in memory and rows() returns
    // nullopt. The volume is not checked here; create_if_missing() does that.
    if (auto file = disk_.map(kHistoryVolume)) database_.emplace(*file);
}

void ShutdownHistory::say(const std::string& line) const {
    if (report) report(line);
}

bool ShutdownHistory::create_if_missing() {
    if (!database_) return false;
    const Status found = database_->check();
    // These faults do not show that the file's content is bad, so it is left in place and not set
    // aside.
    if (found.fault == Fault::cannot_mount || found.fault == Fault::write_failed) {
        say("the shutdown history " + database_->volume_file().string() + " " + describe(found) +
            "; shutdowns wait in memory until it can be written");
        return false;
    }
    if (found.ok() || found.fault == Fault::no_database) {
        Status made = database_->create_if_missing();
        // Making the tables is what meets a damaged first page of an empty-looking volume; one
        // that takes them over its old cells is left damaged, which only a second look shows.
        if (made.ok() && found.fault == Fault::no_database) made = database_->check();
        if (broken(made)) return recover(made);
        if (!made)
            say("cannot make the shutdown history " + database_->volume_file().string() + ": it " +
                describe(made));
        return made.ok();
    }
    return recover(found);
}

// Callers make sure that database_ is set. The order matters: the old file is moved away first, so
// the new database can take its name, and the records are then copied from the moved file. True
// means that a usable database exists, even if the copying failed.
bool ShutdownHistory::recover(const Status& found) {
    const std::string file = database_->volume_file().string();
    if (found.fault == Fault::no_database) {
        const Status made = database_->create_if_missing();
        if (made) say("the shutdown history " + file + " was missing; a new one is made");
        return made.ok();
    }
    const LocalTime t = clock_.now();
    char suffix[32];
    // 14:03:22 on 21 May 2009 gives "20090521-140322".
    std::snprintf(suffix, sizeof suffix, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    const auto aside = database_->move_aside(suffix);
    if (!aside) {
        say("the shutdown history " + file + " " + describe(found) +
            " and cannot be set aside; shutdowns wait in memory");
        return false;
    }
    if (const Status made = database_->create_if_missing(); !made) {
        say("the shutdown history " + file + " " + describe(found) + "; kept as " +
            aside->string() + ", but a new one cannot be made: it " + describe(made));
        return false;
    }
    // nullopt means the copying failed, 0 that nothing was found to copy. The count is told for a
    // damaged volume or when something was copied, so a foreign file with no records gets the
    // short message.
    const std::optional<std::size_t> copied = database_->salvage_from(*aside);
    std::string line = "the shutdown history " + file + " " + describe(found) + "; kept as " +
                       aside->string() + " and a new one made";
    if (found.fault == Fault::damaged || copied.value_or(0) > 0)
        line += copied ? " with the " + std::to_string(*copied) + " records still readable"
                       : ", but the records still readable could not be copied";
    say(line);
    return true;
}

// Stores the waiting records oldest first and stops at the first refusal, so a later record cannot
// overtake an earlier one. True means nothing waits any more. A record leaves the queue only after
// its append succeeded.
bool ShutdownHistory::flush() {
    if (!database_) return waiting_.empty();
    const std::size_t had = waiting_.size();
    bool mended = false;
    while (!waiting_.empty()) {
        Status stored = database_->append(waiting_.front());
        // One recovery per call: without `mended`, a volume that breaks again after each repair
        // would keep the loop going. If the recovery fails, the append is tried once more so that
        // the message tells the present fault.
        if (!stored && mendable_by_a_record(stored) && !mended) {
            mended = true;
            if (recover(stored)) continue;
            stored = database_->append(waiting_.front());
        }
        if (!stored) {
            // The same failure is said once, however many records or retries meet it; a different
            // status is said again.
            if (failure_told_ != stored) {
                failure_told_ = stored;
                say("cannot store shutdowns in " + database_->volume_file().string() + ": it " +
                    describe(stored) + "; " + std::to_string(waiting_.size()) +
                    " kept in memory (at most " + std::to_string(kMaxWaiting) +
                    ") until it takes them");
            }
            return false;
        }
        waiting_.pop_front();
    }
    if (failure_told_) {
        say("the shutdown history " + database_->volume_file().string() +
            " takes records again; the " + std::to_string(had) + " kept in memory are stored");
        failure_told_.reset();
    }
    return true;
}

bool ShutdownHistory::record(std::uint8_t node_id, std::uint8_t warning_id) {
    // The time is taken once, before any disk work, so a record that waits for hours still carries
    // the moment of its shutdown.
    const LocalTime now = clock_.now();
    PropertyRecord r{std::string(warning_message(node_id, warning_id)),
                     std::string(node_name(node_id)), to_file_time(now)};
    // A full queue gets one more chance to reach the disk. If that fails, the new record is
    // dropped and the 200 older ones stay.
    if (waiting_.size() >= kMaxWaiting && !flush()) {
        say("shutdown " + pair_code(node_id, warning_id) + " at " +
            format_date(now, "MMM dd',' yyy") + " " + format_time(now, "h':'mm tt") +
            " is lost: " + std::to_string(kMaxWaiting) + " records already wait in memory");
        return false;
    }
    // Goes through the queue even when the disk is fine, which puts it behind the records already
    // waiting.
    waiting_.push_back(std::move(r));
    return flush();
}

void ShutdownHistory::retry_waiting() {
    if (!waiting_.empty()) flush();
}

// Counts stored and waiting records; if the volume is unreadable, the waiting ones alone. 65530
// stored and 10 waiting make 65540, kept as 65535, where a plain cast would give 4.
void ShutdownHistory::refresh_count() {
    std::optional<std::size_t> n;
    if (database_) {
        Status found;
        n = database_->record_count(&found);
        if (!n && broken(found) && recover(found)) n = database_->record_count(&found);
    }
    // Unreadable and nothing waiting: the slot keeps what it had.
    if (!n && waiting_.empty()) return;
    // The slot holds 16 bits; a larger history shows its first 65535 records, not a wrapped few.
    count_ = static_cast<std::uint16_t>(std::min<std::size_t>(
        n.value_or(0) + waiting_.size(), std::numeric_limits<std::uint16_t>::max()));
}

// Needs database_ to be set; rows() and export_to_usb() check that first. The result may hold some
// records together with a failure, so callers must look at the failure stage and not just at the
// records.
PropertyDatabase::ReadResult ShutdownHistory::read(SortOrder order, std::size_t limit) {
    PropertyDatabase::ReadResult r = database_->read(order, limit);
    if (!r.ok() && broken(r.status) && recover(r.status)) r = database_->read(order, limit);
    if (r.failure.stage == PropertyDatabase::Stage::read)
        say("the shutdown history " + database_->volume_file().string() + " " + describe(r.status) +
            ": only " + std::to_string(r.records.size()) + " records could be read");
    return r;
}

// Returns the first `limit` records of the merged order. `stored` must already be the first
// `limit` stored ones in that same order, as read() is asked for; it is returned unchanged when
// nothing waits.
std::vector<PropertyRecord> ShutdownHistory::with_waiting(std::vector<PropertyRecord> stored,
                                                          SortOrder order,
                                                          std::size_t limit) const {
    if (waiting_.empty()) return stored;
    stored.insert(stored.end(), waiting_.begin(), waiting_.end());
    // The waiting ones come after the stored ones among equals, as their row ids would.
    auto key = [order](const PropertyRecord& r) {
        switch (order) {
            case SortOrder::message_node_time:
                return std::tie(r.message, r.node_name, r.file_time);
            case SortOrder::node_message_time:
                return std::tie(r.node_name, r.message, r.file_time);
            default:
                break;
        }
        return std::tie(r.message, r.node_name, r.file_time);
    };
    if (order == SortOrder::time_message_node) {
        std::stable_sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) {
            return std::tie(a.file_time, a.message, a.node_name) <
                   std::tie(b.file_time, b.message, b.node_name);
        });
    } else {
        std::stable_sort(stored.begin(), stored.end(),
                         [&](const auto& a, const auto& b) { return key(a) < key(b); });
    }
    // Cut after sorting, so a waiting record can push a stored one off the end.
    if (stored.size() > limit) stored.resize(limit);
    return stored;
}

std::optional<std::vector<HistoryRow>> ShutdownHistory::rows(SortOrder order) {
    if (!database_) return std::nullopt;
    PropertyDatabase::ReadResult r = read(order, count_);
    // A list broken off halfway is not shown as if it were whole. When the volume cannot be
    // mounted, the waiting records can still be listed; an open failure goes on to the merge
    // below.
    if (r.failure.stage == PropertyDatabase::Stage::read) return std::nullopt;
    if (r.failure.stage == PropertyDatabase::Stage::mount) {
        if (waiting_.empty()) return std::nullopt;
        r.records.clear();
    }
    const std::vector<PropertyRecord> records = with_waiting(std::move(r.records), order, count_);
    std::vector<HistoryRow> rows;
    rows.reserve(records.size());
    // Records at 10:00 and 11:00 are read in that order and returned with 11:00 first, so the
    // newest stands at the top.
    for (auto it = records.rbegin(); it != records.rend(); ++it) rows.push_back(history_row(*it));
    return rows;
}

void ShutdownHistory::export_to_usb(ui::Prompter& prompter) {
    const auto path = disk_.map(kHistoryExport);
    if (!path || !database_) return;
    auto failed = [&](const std::string& why) {
        say("cannot export the shutdown history to " + path->string() + ": " + why +
            "; the file there is unchanged");
        prompter.ask(std::string("ERROR: ") + kExportName + " was not written (" + why +
                         "). Any earlier copy is unchanged.",
                     kMessageCaption, ui::Buttons::ok, ui::Icon::none);
    };
    // Made before the history is read, so a drive that takes no file is told at once. Every return
    // before a successful replace() lets the destructor remove it.
    TempFile file(*path);
    if (!file.ok()) return failed(std::strerror(file.error()));

    const PropertyDatabase::ReadResult r = read(SortOrder::time_message_node, count_);
    if (r.failure.stage == PropertyDatabase::Stage::mount) {
        prompter.ask("ERROR: CeMountDBVol failed (" + std::to_string(r.failure.code) + ")",
                     kMessageCaption, ui::Buttons::ok, ui::Icon::none);
        return;
    }
    // Waiting records are not exported alone: if the stored ones cannot be read in full, the
    // export stops and the earlier file stays.
    if (!r.ok()) {
        prompter.ask(open_failure_text(r.failure.code), kMessageCaption, ui::Buttons::ok,
                     ui::Icon::none);
        return;
    }
    for (const PropertyRecord& record :
         with_waiting(r.records, SortOrder::time_message_node, count_)) {
        // The same texts as in the list, but without the reversal. Every field ends with a
        // semicolon, the last one too: "0201 - FAN #1 MOTOR OVERLOAD;FAN/HEATER #1;May 21,
        // 2009;8:07 AM;".
        const HistoryRow row = history_row(record);
        std::string line;
        for (const std::string* field : {&row.message, &row.node_name, &row.date, &row.time})
            line += utf8_to_latin1(*field + ";", kExportFieldBytes);
        line += '\n';
        if (!file.write(line)) return failed(std::strerror(file.error()));
    }
    // Whatever the drive holds under the name must be a plain file to be replaced.
    struct stat st {};
    // lstat looks at the name itself, where stat would follow a link to its target. A name that
    // does not exist yet makes lstat fail and the export goes on.
    if (::lstat(path->c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return failed(S_ISLNK(st.st_mode) ? "it is a link" : "it is not a plain file");
    if (!file.replace(*path)) return failed(std::strerror(file.error()));
}

void ShutdownHistory::clear() {
    if (database_) database_->delete_volume();
    // Records still waiting belong to the cleared history; left here, they would be written into
    // the new database.
    waiting_.clear();
    failure_told_.reset();
    create_if_missing();
    // refresh_count() keeps the old count when the database is unreadable and nothing waits, so
    // the count is set to zero first.
    count_ = 0;
    refresh_count();
}

}  // namespace orvane
