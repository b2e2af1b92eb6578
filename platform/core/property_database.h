#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// One record of the property database: two texts and a file time.
struct PropertyRecord {
    std::string message;          // property 1, UTF-8
    std::string node_name;        // property 2, UTF-8
    std::uint64_t file_time = 0;  // property 3, 100-ns steps since 1601, local time
    friend bool operator==(const PropertyRecord&, const PropertyRecord&) = default;
};

// Each order sorts ascending on its three properties.
enum class SortOrder : std::uint8_t {
    message_node_time = 0,
    node_message_time = 1,
    time_message_node = 2,
};

// The panel's property database volume, kept as one SQLite file: one table of records and an
// index per sort order. Every call opens the file, works and closes it again, so nothing stays
// open between operations; each write is committed to the disk before the call returns.
class PropertyDatabase {
public:
    // Codes of failures, as the panel reports them.
    static constexpr int kFileNotFound = 2;
    static constexpr int kNotEnoughMemory = 8;
    static constexpr int kInvalidParameter = 87;

    // What stands in the way, when something does.
    enum class Fault : std::uint8_t {
        none,
        cannot_mount,    // the file cannot be opened (permission, a folder in its place, I/O)
        no_database,     // the volume holds no records table (new, or its file was removed)
        not_a_database,  // the file is something else, or its header is damaged
        wrong_shape,     // a records table without the record's columns
        damaged,         // pages that cannot be read (SQLITE_CORRUPT): an error, not the end
        write_failed,    // a write that did not reach the disk (full, read-only, I/O error)
    };
    struct Status {
        Fault fault = Fault::none;
        int code = 0;  // SQLite's extended result code
        bool ok() const { return fault == Fault::none; }
        explicit operator bool() const { return ok(); }
        friend bool operator==(const Status&, const Status&) = default;
    };

    enum class Stage : std::uint8_t { none, mount, open, read };
    struct Failure {
        Stage stage = Stage::none;
        int code = 0;  // with mount and read SQLite's code, with open the panel's
    };
    struct ReadResult {
        std::vector<PropertyRecord> records;  // with a read failure: those before the damage
        Failure failure;
        Status status;
        bool ok() const { return failure.stage == Stage::none; }
    };

    explicit PropertyDatabase(std::filesystem::path volume_file);

    // Creates the volume file and the table with its indexes when they are missing. A file
    // that is no database or holds a foreign records table is left alone and reported.
    Status create_if_missing() const;
    // Opens the volume and checks its shape and every page; reads nothing into memory.
    Status check() const;
    // Appends one record; anything but ok means nothing was stored.
    Status append(const PropertyRecord& record) const;
    // nullopt when the volume cannot be mounted or holds no database.
    std::optional<std::size_t> record_count(Status* status = nullptr) const;
    // At most `limit` records in the given order, first record first.
    ReadResult read(SortOrder order, std::size_t limit) const;
    // Removes the volume file and whatever SQLite keeps beside it.
    bool delete_volume() const;

    // Renames the volume (and a journal beside it) to "<name>.<suffix>", kept for a technician;
    // the new name, or nullopt when it could not be moved.
    std::optional<std::filesystem::path> move_aside(const std::string& suffix) const;
    // Copies every record still readable in the damaged volume `from` into this one, through
    // its table and through each index (the indexes hold whole records), from both ends, so
    // one damaged page loses nothing another structure still holds. The count copied, or
    // nullopt when this volume could not take them.
    std::optional<std::size_t> salvage_from(const std::filesystem::path& from) const;

    const std::filesystem::path& volume_file() const { return file_; }

private:
    std::filesystem::path file_;
};

// One line for a technician: what the fault is.
std::string describe(const PropertyDatabase::Status& status);

}  // namespace orvane
