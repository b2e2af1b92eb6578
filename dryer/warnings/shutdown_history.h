#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/disk.h"
#include "platform/core/property_database.h"
#include "platform/ui/prompter.h"

namespace orvane {

inline constexpr const char* kHistoryVolume = "\\Hard Disk\\ShutdownHistoryDB";
inline constexpr const char* kHistoryExport = "\\Hard Disk2\\DryerShutdownHistory.txt";

// One row of the Shutdown History list: the four column texts.
struct HistoryRow {
    std::string message;
    std::string node_name;
    std::string date;
    std::string time;
    friend bool operator==(const HistoryRow&, const HistoryRow&) = default;
};

// The shutdown history on the display's disk: recording, the list in its three orders, the
// export to the USB flash drive and clearing. Nothing is lost quietly: a record the disk does
// not take waits in memory and is written when it does; a volume that is no history database
// or has damaged pages is set aside (renamed with the time) and a new one made, with every
// record still readable copied over; each of these says one line through `report`.
class ShutdownHistory {
public:
    // Records that wait in memory while the disk takes none, oldest first. At a shutdown every
    // 100 s that is more than five hours; beyond it a new shutdown is dropped, and said so.
    static constexpr std::size_t kMaxWaiting = 200;

    ShutdownHistory(const Disk& disk, const Clock& clock);

    // Where each failure and each recovery is said, one line without the program's name.
    // By default stderr, as "OrvaneDryer: <line>".
    std::function<void(std::string_view)> report;

    // Start-up and after clearing: checks the volume and makes it usable. False when no
    // usable database could be made (records then wait in memory).
    bool create_if_missing();
    // The shutdown recorder: one record of the pair at the clock's time. True when it is on
    // the disk; false when it waits in memory (or, with kMaxWaiting waiting, was dropped).
    bool record(std::uint8_t node_id, std::uint8_t warning_id);
    // Writes what waits; the program calls it every few seconds.
    void retry_waiting();
    std::size_t waiting() const { return waiting_.size(); }

    // The record count is read when the dialog opens and after clearing; the list and the
    // export read that many records. Records waiting in memory count and are listed too.
    void refresh_count();
    std::uint16_t count() const { return count_; }

    // The list as the dialog shows it: every record inserted at the top, so in the reverse of
    // the sort order. nullopt when the volume cannot be mounted or read (the list stays as it
    // is); empty when the database cannot be opened.
    std::optional<std::vector<HistoryRow>> rows(SortOrder order);

    // Writes the history, oldest first, to the export file: into a new file beside it, renamed
    // over it once whole, so a failed or short export leaves the earlier file as it was. A
    // link or anything but a plain file in its place is never written through. Failures are
    // told through `prompter` and `report`.
    void export_to_usb(ui::Prompter& prompter);

    // Deletes every record and starts an empty database.
    void clear();

    const PropertyDatabase* database() const { return database_ ? &*database_ : nullptr; }

private:
    void say(const std::string& line) const;
    // Sets aside a volume that is no history database or has damaged pages and makes a new
    // one, copying over what can still be read. True when the database is usable again.
    bool recover(const PropertyDatabase::Status& found);
    // A read that meets a broken volume recovers it and reads once more.
    PropertyDatabase::ReadResult read(SortOrder order, std::size_t limit);
    bool flush();
    std::vector<PropertyRecord> with_waiting(std::vector<PropertyRecord> stored, SortOrder order,
                                             std::size_t limit) const;

    const Disk& disk_;
    const Clock& clock_;
    std::optional<PropertyDatabase> database_;
    std::uint16_t count_ = 0;
    std::deque<PropertyRecord> waiting_;
    std::optional<PropertyDatabase::Status> failure_told_;
};

// The text one record becomes: "MMM dd',' yyy" and "h':'mm tt".
HistoryRow history_row(const PropertyRecord& record);

// UTF-8 as single-byte text, at most `limit` bytes; characters beyond Latin-1 become '?'.
std::string utf8_to_latin1(std::string_view utf8, std::size_t limit);

}  // namespace orvane
