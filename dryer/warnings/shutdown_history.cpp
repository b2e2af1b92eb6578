#include "dryer/warnings/shutdown_history.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "dryer/warnings/warning_catalogue.h"

namespace orvane {
namespace {

constexpr std::size_t kExportFieldBytes = 500;
constexpr const char* kMessageCaption = "Error";  // the platform's caption for a box without one

// The export file, open without sharing; closed on every path.
class ExportFile {
public:
    explicit ExportFile(const std::filesystem::path& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~ExportFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    bool is_open() const { return fd_ >= 0; }
    bool rewind() { return ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0; }
    bool write(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int fd_ = -1;
};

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

}  // namespace

std::string utf8_to_latin1(std::string_view utf8, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size() && out.size() < limit;) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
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

HistoryRow history_row(const PropertyRecord& record) {
    const LocalTime t = from_file_time(record.file_time);
    return {record.message, record.node_name, format_date(t, "MMM dd',' yyy"),
            format_time(t, "h':'mm tt")};
}

ShutdownHistory::ShutdownHistory(const Disk& disk, const Clock& clock)
    : disk_(disk), clock_(clock) {
    if (auto file = disk_.map(kHistoryVolume)) database_.emplace(*file);
}

bool ShutdownHistory::create_if_missing() const {
    return database_ && database_->create_if_missing();
}

bool ShutdownHistory::record(std::uint8_t node_id, std::uint8_t warning_id) const {
    if (!database_) return false;
    return database_->append({std::string(warning_message(node_id, warning_id)),
                              std::string(node_name(node_id)), to_file_time(clock_.now())});
}

void ShutdownHistory::refresh_count() {
    const std::optional<std::size_t> n = database_ ? database_->record_count() : std::nullopt;
    if (!n) return;
    // The slot holds 16 bits; a larger history shows its first 65535 records, not a wrapped few.
    count_ = static_cast<std::uint16_t>(
        std::min<std::size_t>(*n, std::numeric_limits<std::uint16_t>::max()));
}

std::optional<std::vector<HistoryRow>> ShutdownHistory::rows(SortOrder order) const {
    if (!database_) return std::nullopt;
    const PropertyDatabase::ReadResult r = database_->read(order, count_);
    if (r.failure.stage == PropertyDatabase::Stage::mount) return std::nullopt;
    std::vector<HistoryRow> rows;
    rows.reserve(r.records.size());
    for (auto it = r.records.rbegin(); it != r.records.rend(); ++it)
        rows.push_back(history_row(*it));
    return rows;
}

void ShutdownHistory::export_to_usb(ui::Prompter& prompter) const {
    const auto path = disk_.map(kHistoryExport);
    if (!path) return;
    ExportFile file(*path);
    if (!file.is_open()) return;
    if (!database_) return;
    const PropertyDatabase::ReadResult r = database_->read(SortOrder::time_message_node, count_);
    if (r.failure.stage == PropertyDatabase::Stage::mount) {
        prompter.ask("ERROR: CeMountDBVol failed (" + std::to_string(r.failure.code) + ")",
                     kMessageCaption, ui::Buttons::ok, ui::Icon::none);
        return;
    }
    if (!file.rewind()) return;
    if (!r.ok()) {
        prompter.ask(open_failure_text(r.failure.code), kMessageCaption, ui::Buttons::ok,
                     ui::Icon::none);
        return;
    }
    for (const PropertyRecord& record : r.records) {
        const HistoryRow row = history_row(record);
        std::string line;
        for (const std::string* field : {&row.message, &row.node_name, &row.date, &row.time})
            line += utf8_to_latin1(*field + ";", kExportFieldBytes);
        line += '\n';
        if (!file.write(line)) return;
    }
}

void ShutdownHistory::clear() {
    if (database_) database_->delete_volume();
    create_if_missing();
    count_ = 0;
    refresh_count();
}

}  // namespace orvane
