/*
 * Keeps records in one SQLite file and turns SQLite's result codes into a small set of faults. The
 * methods that touch records build a Volume, which opens the connection, ask database() whether
 * the records table is usable, and then run their SQL through a Statement. The statement is
 * declared after the Volume, so it is finalized before the connection closes. Only the file path
 * outlives a call. Recovery needs its calls in order: move_aside(), create_if_missing() on the
 * freed name, then salvage_from() with the moved file.
 */
#include "platform/core/property_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <limits>
#include <map>
#include <system_error>
#include <utility>

namespace orvane {
namespace {

using Fault = PropertyDatabase::Fault;
using Status = PropertyDatabase::Status;

// IF NOT EXISTS lets this run again on a complete volume without effect. Each index lists all
// three columns in the order of one kSelect entry, and SQLite ends each index entry with the
// rowid, so a sorted read can walk an index instead of sorting.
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

// Every way a record can still be reached in a damaged volume: the table and each index (they
// cover all three properties, so a scan reads the index alone), from either end.
constexpr std::array<const char*, 8> kSalvage{
    "SELECT rowid, message, node_name, file_time FROM records NOT INDEXED ORDER BY rowid",
    "SELECT rowid, message, node_name, file_time FROM records NOT INDEXED ORDER BY rowid DESC",
    "SELECT rowid, message, node_name, file_time FROM records INDEXED BY by_message"
    " ORDER BY message, node_name, file_time",
    "SELECT rowid, message, node_name, file_time FROM records INDEXED BY by_message"
    " ORDER BY message DESC, node_name DESC, file_time DESC",
    "SELECT rowid, message, node_name, file_time FROM records INDEXED BY by_node"
    " ORDER BY node_name, message, file_time",
    "SELECT rowid, message, node_name, file_time FROM records INDEXED BY by_node"
    " ORDER BY node_name DESC, message DESC, file_time DESC",
    "SELECT rowid, message, node_name, file_time FROM records INDEXED BY by_time"
    " ORDER BY file_time, message, node_name",
    "SELECT rowid, message, node_name, file_time FROM records INDEXED BY by_time"
    " ORDER BY file_time DESC, message DESC, node_name DESC",
};

// Failures of the machine around the file (permission, I/O, a full disk, another writer): the
// file may well be good, and the same call may work later.
bool environmental(int code) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
    // 0xFF gives 10, SQLITE_IOERR.
    switch (code & 0xFF) {
        case SQLITE_PERM:
        case SQLITE_ABORT:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

// A result code as a fault: the machine's failures become `otherwise`; any other failure
// comes from the file's contents (not a database, an unknown format, a clashing schema).
Status status_of(int code, Fault otherwise) {
    // Damage is told apart first, whatever the caller passes. With `otherwise` as write_failed,
    // SQLITE_FULL (13) becomes write_failed, while SQLITE_NOTADB (26) stays not_a_database.
    switch (code & 0xFF) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            return {};
        case SQLITE_CORRUPT:
            return {Fault::damaged, code};
        default:
            return {environmental(code) ? otherwise : Fault::not_a_database, code};
    }
}

// Owns one prepared statement. It must go before its connection does, because sqlite3_close
// refuses to close a connection that still has statements. Callers test ok() before they bind or
// step.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            stmt_ = nullptr;
            // Taken at once, since the next call on the connection may overwrite its error code.
            error_ = sqlite3_extended_errcode(db);
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    int error() const { return error_; }
    int step() {
        const int rc = sqlite3_step(stmt_);
        // A row and the normal end leave error_ as it was, so it holds the code of the last
        // failure.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            error_ = sqlite3_extended_errcode(sqlite3_db_handle(stmt_));
        return rc;
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int error_ = SQLITE_OK;
};

// A mounted volume: one connection, closed when it goes.
class Volume {
public:
    // A writable open creates a missing file, which then looks like an empty database and is
    // reported by database() as no_database, not as a mount failure. A read-only open neither
    // creates the file nor sets its journal mode.
    explicit Volume(const std::filesystem::path& file, bool read_only = false) {
        const int flags =
            read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite normally hands back a handle even when the open fails, and that handle knows
            // the finer code. rc serves for the case where no handle could be allocated.
            status_ = {Fault::cannot_mount, db_ ? sqlite3_extended_errcode(db_) : rc};
            return;
        }
        sqlite3_extended_result_codes(db_, 1);
        // Waits up to 2000 ms for another connection's lock before a call gives up with
        // SQLITE_BUSY.
        sqlite3_busy_timeout(db_, 2000);
        // A record the call reported as written must survive a power cut.
        const int set =
            sqlite3_exec(db_,
                         read_only ? "PRAGMA synchronous=FULL;"
                                   : "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;",
                         nullptr, nullptr, nullptr);
        status_ =
            status_of(set == SQLITE_OK ? set : sqlite3_extended_errcode(db_), Fault::cannot_mount);
    }
    // Also needed after a failed open, whose handle still has to be released; closing null does
    // nothing.
    ~Volume() { sqlite3_close(db_); }
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;

    // cannot_mount, not_a_database or damaged when the file itself fails.
    const Status& status() const { return status_; }
    bool mounted() const { return status_.fault != Fault::cannot_mount; }
    sqlite3* db() const { return db_; }
    int error() const { return db_ ? sqlite3_extended_errcode(db_) : status_.code; }

    // SQLite reads, but never writes, a file whose header asks for a newer writer. Such a
    // file on a disk we may write takes no record until it is replaced: it is damaged, not a
    // locked disk. Meaningful once a page has been read.
    bool format_read_only(const std::filesystem::path& file) const {
        // Both halves are needed: the connection is read-only although the effective user may
        // write the file. Where permission is what is lacking, faccessat fails and the result is
        // false, so the fault stays one of the machine.
        return db_ != nullptr && sqlite3_db_readonly(db_, "main") == 1 &&
               ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
    }

    // The records table is there with the record's columns.
    Status database() {
        // Returns in order of cause: the open or the header first, then a missing table, then
        // missing columns.
        if (!status_.ok()) return status_;
        // Gives one row per column, and no rows rather than an error when the table does not
        // exist. That is why a count of zero below means no_database.
        Statement s(db_, "SELECT name FROM pragma_table_info('records')");
        if (!s.ok()) return status_of(s.error(), Fault::cannot_mount);
        bool message = false, node_name = false, file_time = false;
        int columns = 0;
        int rc;
        while ((rc = s.step()) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
            message |= name == "message";
            node_name |= name == "node_name";
            file_time |= name == "file_time";
            ++columns;
        }
        if (rc != SQLITE_DONE) return status_of(s.error(), Fault::cannot_mount);
        if (columns == 0) return {Fault::no_database, SQLITE_OK};
        // Further columns are accepted; only the three names must be present, compared with exact
        // case.
        if (!message || !node_name || !file_time) return {Fault::wrong_shape, SQLITE_OK};
        return {};
    }

private:
    sqlite3* db_ = nullptr;
    Status status_;
};

// Maps a failed open to the code reported under Stage::open. A wrong_shape status carries
// SQLITE_OK and so becomes kFileNotFound (2), like a missing table, while a code such as
// SQLITE_CORRUPT (11) passes through unchanged.
int open_error_code(const Status& s) {
    if (s.fault == Fault::no_database) return PropertyDatabase::kFileNotFound;
    switch (s.code & 0xFF) {
        case SQLITE_NOMEM:
            return PropertyDatabase::kNotEnoughMemory;
        case SQLITE_MISUSE:
        case SQLITE_RANGE:
            return PropertyDatabase::kInvalidParameter;
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            return PropertyDatabase::kFileNotFound;
        default:
            return s.code;
    }
}

std::string column_text(sqlite3_stmt* s, int column) {
    const auto* text = sqlite3_column_text(s, column);
    // Asked for after the text, so that it is the length of the UTF-8 form just fetched. Using it
    // keeps zero bytes inside the text; a NULL column becomes an empty string.
    const int n = sqlite3_column_bytes(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n))
                : std::string();
}

// `first` is the column of the message: 0 for kSelect, 1 for kSalvage, whose column 0 is the
// rowid. The cast undoes the signed cast made when writing, so all 64 bits of the time come back.
PropertyRecord record_at(sqlite3_stmt* s, int first) {
    return {column_text(s, first), column_text(s, first + 1),
            static_cast<std::uint64_t>(sqlite3_column_int64(s, first + 2))};
}

}  // namespace

// Gives a phrase to follow the name of the volume. Faults found by looking at the table carry no
// SQLite failure, so their phrases leave the code out.
std::string describe(const PropertyDatabase::Status& s) {
    const std::string code = s.code ? std::string(" (") + sqlite3_errstr(s.code) + ")" : "";
    switch (s.fault) {
        case Fault::none:
            return "ok";
        case Fault::cannot_mount:
            return "cannot be opened" + code;
        case Fault::no_database:
            return "holds no history";
        case Fault::not_a_database:
            return "is not a database" + code;
        case Fault::wrong_shape:
            return "holds a records table of another kind";
        case Fault::damaged:
            return "has damaged pages" + code;
        case Fault::write_failed:
            return "cannot be written" + code;
    }
    // Reached only by a value outside the enum. With no default case above, a compiler can warn
    // when a new fault is not handled.
    return "fails";
}

PropertyDatabase::PropertyDatabase(std::filesystem::path volume_file)
    : file_(std::move(volume_file)) {}

PropertyDatabase::Status PropertyDatabase::create_if_missing() const {
    Volume v(file_);
    const Status s = v.database();
    // Only a missing table may go on to the write; a foreign file or table returns here before
    // anything is changed.
    if (s.fault != Fault::no_database && !s.ok()) return s;
    // Also makes indexes that a volume written by an older build may lack.
    if (sqlite3_exec(v.db(), kCreate, nullptr, nullptr, nullptr) != SQLITE_OK)
        return status_of(v.error(), Fault::write_failed);
    return {};
}

PropertyDatabase::Status PropertyDatabase::check() const {
    Volume v(file_);
    if (const Status s = v.database(); !s.ok()) return s;
    // quick_check reads every page of every table and index.
    Statement s(v.db(), "PRAGMA quick_check");
    // During the check a machine failure counts as damage too: a page that cannot be read for
    // SQLITE_IOERR gives damaged, not cannot_mount.
    if (!s.ok()) return status_of(s.error(), Fault::damaged);
    const int rc = s.step();
    if (rc != SQLITE_ROW) return status_of(s.error(), Fault::damaged);
    // A sound file yields the single row "ok"; otherwise the rows describe problems, and the first
    // one is enough to decide.
    if (column_text(s.get(), 0) != "ok") return {Fault::damaged, SQLITE_CORRUPT};
    // Comes last because the connection knows the format only after reading a page. A file can
    // pass every page check and still refuse records.
    if (v.format_read_only(file_)) return {Fault::damaged, SQLITE_READONLY};
    return {};
}

PropertyDatabase::Status PropertyDatabase::append(const PropertyRecord& record) const {
    Volume v(file_);
    if (const Status s = v.database(); !s.ok()) return s;
    // Outside an explicit transaction this INSERT is a transaction of its own, committed by the
    // time step() returns SQLITE_DONE.
    Statement s(v.db(), "INSERT INTO records (message, node_name, file_time) VALUES (?1, ?2, ?3)");
    if (!s.ok()) return status_of(s.error(), Fault::write_failed);
    // Parameters count from 1, result columns from 0. The explicit size keeps zero bytes in the
    // text, and SQLITE_TRANSIENT makes SQLite take its own copy.
    sqlite3_bind_text(s.get(), 1, record.message.data(), static_cast<int>(record.message.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(s.get(), 2, record.node_name.data(),
                      static_cast<int>(record.node_name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s.get(), 3, static_cast<sqlite3_int64>(record.file_time));
    if (s.step() != SQLITE_DONE) {
        // The same code arises from a write-protected file and from a header that asks for a newer
        // writer. Only the latter is damage that replacing the file cures.
        if ((s.error() & 0xFF) == SQLITE_READONLY && v.format_read_only(file_))
            return {Fault::damaged, s.error()};
        return status_of(s.error(), Fault::write_failed);
    }
    return {};
}

std::optional<std::size_t> PropertyDatabase::record_count(Status* status) const {
    Status ignored;
    // Lets the rest write the status without testing for null; it is set on success as well.
    Status& out = status ? *status : ignored;
    Volume v(file_);
    out = v.database();
    if (!out.ok()) return std::nullopt;
    Statement s(v.db(), "SELECT count(*) FROM records");
    if (!s.ok() || s.step() != SQLITE_ROW) {
        out = status_of(s.error(), Fault::cannot_mount);
        return std::nullopt;
    }
    return static_cast<std::size_t>(sqlite3_column_int64(s.get(), 0));
}

PropertyDatabase::ReadResult PropertyDatabase::read(SortOrder order, std::size_t limit) const {
    ReadResult result;
    Volume v(file_);
    if (!v.mounted()) {
        result.status = v.status();
        result.failure = {Stage::mount, v.status().code};
        return result;
    }
    // A value cast from outside the enum, such as 3, is refused before it can index kSelect.
    // status stays none in that case, so callers must go by result.ok(), which looks at failure.
    const auto index = static_cast<std::size_t>(order);
    if (index >= kSelect.size()) {
        result.failure = {Stage::open, kInvalidParameter};
        return result;
    }
    result.status = v.database();
    if (!result.status.ok()) {
        result.failure = {Stage::open, open_error_code(result.status)};
        return result;
    }
    Statement s(v.db(), kSelect[index]);
    if (!s.ok()) {
        result.status = status_of(s.error(), Fault::cannot_mount);
        result.failure = {Stage::open, open_error_code(result.status)};
        return result;
    }
    const auto max = static_cast<std::size_t>(std::numeric_limits<sqlite3_int64>::max());
    // SQLite takes a negative LIMIT as no limit. Capping at 2^63 - 1 keeps a huge size_t from
    // turning negative in the cast; a limit of 0 gives no records.
    sqlite3_bind_int64(s.get(), 1, static_cast<sqlite3_int64>(limit < max ? limit : max));
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) result.records.push_back(record_at(s.get(), 0));
    // Damage met on the way is an error, never the end of the records.
    if (rc != SQLITE_DONE) {
        result.status = status_of(s.error(), Fault::cannot_mount);
        result.failure = {Stage::read, s.error()};
    }
    return result;
}

bool PropertyDatabase::delete_volume() const {
    std::error_code ec;
    // remove() returns false without an error when the file was not there, which counts as
    // deleted.
    bool ok = std::filesystem::remove(file_, ec) || !ec;
    // A journal left behind could be rolled back into a new volume of the same name. Failures here
    // do not change the result, which depends on the main file alone.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path side = file_;
        side += suffix;
        std::filesystem::remove(side, ec);
    }
    return ok && !std::filesystem::exists(file_, ec);
}

std::optional<std::filesystem::path> PropertyDatabase::move_aside(const std::string& suffix) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target = file_;
    target += "." + suffix;
    // rename() would silently replace an existing target, so a free name is sought: "X.damaged",
    // then "X.damaged-2", "X.damaged-3". symlink_status makes a dangling link count as taken.
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) {
        target = file_;
        target += "." + suffix + "-" + std::to_string(n);
    }
    fs::rename(file_, target, ec);
    if (ec) return std::nullopt;
    // A journal left by a cut write belongs to that file: it goes along, so the file kept
    // aside stays as it was.
    fs::path journal = file_;
    journal += "-journal";
    if (fs::exists(journal, ec)) {
        fs::path moved = target;
        moved += "-journal";
        // SQLite finds a journal by the database's name plus "-journal", so it must take the new
        // name as well. If this rename fails, the volume has still moved and its new name is
        // returned.
        fs::rename(journal, moved, ec);
    }
    return target;
}

std::optional<std::size_t> PropertyDatabase::salvage_from(const std::filesystem::path& from) const {
    // Keyed by rowid, so a row met by several scans is kept once, while equal records with
    // different row ids all survive. The first copy wins, and kSalvage scans the table before the
    // indexes.
    std::map<sqlite3_int64, PropertyRecord> found;
    {
        // This scope closes the source before the target is opened. Its status is not consulted,
        // because a damaged volume is what is expected here.
        Volume damaged(from, /*read_only=*/true);
        if (damaged.db() != nullptr) {
            for (const char* sql : kSalvage) {
                Statement s(damaged.db(), sql);
                if (!s.ok()) continue;  // that structure is gone; the others may hold the rows
                // Ends at a damaged page just as at the last row; the scan from the other end then
                // collects rows beyond the damage.
                while (s.step() == SQLITE_ROW)
                    found.try_emplace(sqlite3_column_int64(s.get(), 0), record_at(s.get(), 1));
            }
        }
    }
    Volume v(file_);
    if (!v.database().ok()) return std::nullopt;
    // One transaction makes the copy all or nothing. A return without ROLLBACK has the same
    // effect, since closing the connection undoes an open transaction.
    if (sqlite3_exec(v.db(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return std::nullopt;
    // Keeping the row ids preserves the order of equal records. A rowid already in use makes the
    // insert fail and undoes the whole copy, so the target should be newly created.
    Statement s(
        v.db(),
        "INSERT INTO records (rowid, message, node_name, file_time) VALUES (?1, ?2, ?3, ?4)");
    if (!s.ok()) return std::nullopt;
    for (const auto& [rowid, r] : found) {
        // A statement that has been stepped must be reset before it accepts new bindings; on the
        // first pass this does nothing.
        sqlite3_reset(s.get());
        sqlite3_bind_int64(s.get(), 1, rowid);
        sqlite3_bind_text(s.get(), 2, r.message.data(), static_cast<int>(r.message.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(s.get(), 3, r.node_name.data(), static_cast<int>(r.node_name.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(s.get(), 4, static_cast<sqlite3_int64>(r.file_time));
        if (s.step() != SQLITE_DONE) {
            sqlite3_exec(v.db(), "ROLLBACK", nullptr, nullptr, nullptr);
            return std::nullopt;
        }
    }
    if (sqlite3_exec(v.db(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return std::nullopt;
    // Zero is a success: nothing was readable, but the target was able to take records.
    return found.size();
}

}  // namespace orvane
