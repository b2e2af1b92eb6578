#include "platform/core/property_database.h"

#include <sqlite3.h>

#include <array>
#include <limits>
#include <system_error>
#include <utility>

namespace orvane {
namespace {

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS records ("
    " message TEXT NOT NULL, node_name TEXT NOT NULL, file_time INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS by_message ON records (message, node_name, file_time);"
    "CREATE INDEX IF NOT EXISTS by_node ON records (node_name, message, file_time);"
    "CREATE INDEX IF NOT EXISTS by_time ON records (file_time, message, node_name);";

// By sort order; the row id keeps equal records in the order they were written.
constexpr std::array<const char*, 3> kSelect{
    "SELECT message, node_name, file_time FROM records"
    " ORDER BY message, node_name, file_time, rowid LIMIT ?1",
    "SELECT message, node_name, file_time FROM records"
    " ORDER BY node_name, message, file_time, rowid LIMIT ?1",
    "SELECT message, node_name, file_time FROM records"
    " ORDER BY file_time, message, node_name, rowid LIMIT ?1",
};

// A mounted volume: one connection, closed when it goes.
class Volume {
public:
    explicit Volume(const std::filesystem::path& file) {
        error_ = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (error_ != SQLITE_OK) return;
        sqlite3_busy_timeout(db_, 2000);
        // A record the call reported as written must survive a power cut.
        error_ = sqlite3_exec(db_, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr,
                              nullptr, nullptr);
    }
    ~Volume() { sqlite3_close(db_); }
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;

    bool mounted() const { return error_ == SQLITE_OK; }
    int error() const { return db_ ? sqlite3_extended_errcode(db_) : error_; }
    sqlite3* db() const { return db_; }

    // The database exists in the volume; a file that is not a database fails here too.
    bool has_database() {
        Statement s(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'records'");
        return s.ok() && s.step() == SQLITE_ROW;
    }

    class Statement {
    public:
        Statement(sqlite3* db, const char* sql) {
            if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
        }
        ~Statement() { sqlite3_finalize(stmt_); }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        bool ok() const { return stmt_ != nullptr; }
        int step() { return sqlite3_step(stmt_); }
        sqlite3_stmt* get() const { return stmt_; }

    private:
        sqlite3_stmt* stmt_ = nullptr;
    };

private:
    sqlite3* db_ = nullptr;
    int error_ = SQLITE_OK;
};

int open_error_code(int sqlite_code) {
    switch (sqlite_code & 0xFF) {
        case SQLITE_NOMEM:
            return PropertyDatabase::kNotEnoughMemory;
        case SQLITE_MISUSE:
        case SQLITE_RANGE:
            return PropertyDatabase::kInvalidParameter;
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            return PropertyDatabase::kFileNotFound;  // no database in the volume
        default:
            return sqlite_code;
    }
}

std::string column_text(sqlite3_stmt* s, int column) {
    const auto* text = sqlite3_column_text(s, column);
    const int n = sqlite3_column_bytes(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n))
                : std::string();
}

}  // namespace

PropertyDatabase::PropertyDatabase(std::filesystem::path volume_file)
    : file_(std::move(volume_file)) {}

bool PropertyDatabase::create_if_missing() const {
    Volume v(file_);
    if (!v.mounted()) return false;
    return sqlite3_exec(v.db(), kCreate, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PropertyDatabase::append(const PropertyRecord& record) const {
    Volume v(file_);
    if (!v.mounted() || !v.has_database()) return false;
    Volume::Statement s(v.db(),
                        "INSERT INTO records (message, node_name, file_time) VALUES (?1, ?2, ?3)");
    if (!s.ok()) return false;
    sqlite3_bind_text(s.get(), 1, record.message.data(), static_cast<int>(record.message.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(s.get(), 2, record.node_name.data(),
                      static_cast<int>(record.node_name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s.get(), 3, static_cast<sqlite3_int64>(record.file_time));
    return s.step() == SQLITE_DONE;
}

std::optional<std::size_t> PropertyDatabase::record_count() const {
    Volume v(file_);
    if (!v.mounted() || !v.has_database()) return std::nullopt;
    Volume::Statement s(v.db(), "SELECT count(*) FROM records");
    if (!s.ok() || s.step() != SQLITE_ROW) return std::nullopt;
    return static_cast<std::size_t>(sqlite3_column_int64(s.get(), 0));
}

PropertyDatabase::ReadResult PropertyDatabase::read(SortOrder order, std::size_t limit) const {
    ReadResult result;
    Volume v(file_);
    if (!v.mounted()) {
        result.failure = {Stage::mount, v.error()};
        return result;
    }
    const auto index = static_cast<std::size_t>(order);
    if (index >= kSelect.size()) {
        result.failure = {Stage::open, kInvalidParameter};
        return result;
    }
    if (!v.has_database()) {
        result.failure = {Stage::open, open_error_code(v.error())};
        return result;
    }
    Volume::Statement s(v.db(), kSelect[index]);
    if (!s.ok()) {
        result.failure = {Stage::open, open_error_code(v.error())};
        return result;
    }
    const auto max = static_cast<std::size_t>(std::numeric_limits<sqlite3_int64>::max());
    sqlite3_bind_int64(s.get(), 1, static_cast<sqlite3_int64>(limit < max ? limit : max));
    while (s.step() == SQLITE_ROW) {
        result.records.push_back({column_text(s.get(), 0), column_text(s.get(), 1),
                                  static_cast<std::uint64_t>(sqlite3_column_int64(s.get(), 2))});
    }
    return result;
}

bool PropertyDatabase::delete_volume() const {
    std::error_code ec;
    bool ok = std::filesystem::remove(file_, ec) || !ec;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path side = file_;
        side += suffix;
        std::filesystem::remove(side, ec);
    }
    return ok && !std::filesystem::exists(file_, ec);
}

}  // namespace orvane
