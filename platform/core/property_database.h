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

    enum class Stage : std::uint8_t { none, mount, open };
    struct Failure {
        Stage stage = Stage::none;
        int code = 0;
    };
    struct ReadResult {
        std::vector<PropertyRecord> records;
        Failure failure;
        bool ok() const { return failure.stage == Stage::none; }
    };

    explicit PropertyDatabase(std::filesystem::path volume_file);

    // Creates the volume file and the table with its indexes when they are missing.
    bool create_if_missing() const;
    // Appends one record; false when nothing was stored.
    bool append(const PropertyRecord& record) const;
    // nullopt when the volume cannot be mounted or holds no database.
    std::optional<std::size_t> record_count() const;
    // At most `limit` records in the given order, first record first.
    ReadResult read(SortOrder order, std::size_t limit) const;
    // Removes the volume file and whatever SQLite keeps beside it.
    bool delete_volume() const;

    const std::filesystem::path& volume_file() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace orvane
