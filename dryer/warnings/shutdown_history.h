#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
// export to the USB flash drive and clearing.
class ShutdownHistory {
public:
    ShutdownHistory(const Disk& disk, const Clock& clock);

    // Start-up and after clearing.
    bool create_if_missing() const;
    // The shutdown recorder: one record of the pair at the clock's time.
    bool record(std::uint8_t node_id, std::uint8_t warning_id) const;

    // The record count is read when the dialog opens and after clearing; the list and the
    // export read that many records.
    void refresh_count();
    std::uint16_t count() const { return count_; }

    // The list as the dialog shows it: every record inserted at the top, so in the reverse of
    // the sort order. nullopt when the volume cannot be mounted (the list stays as it is);
    // empty when the database cannot be opened.
    std::optional<std::vector<HistoryRow>> rows(SortOrder order) const;

    // Writes the history, oldest first, to the export file, replacing it whole. Failures are
    // told through `prompter`, except a file that cannot be made, which ends it silently.
    void export_to_usb(ui::Prompter& prompter) const;

    // Deletes every record and starts an empty database.
    void clear();

    const PropertyDatabase* database() const { return database_ ? &*database_ : nullptr; }

private:
    const Disk& disk_;
    const Clock& clock_;
    std::optional<PropertyDatabase> database_;
    std::uint16_t count_ = 0;
};

// The text one record becomes: "MMM dd',' yyy" and "h':'mm tt".
HistoryRow history_row(const PropertyRecord& record);

// UTF-8 as single-byte text, at most `limit` bytes; characters beyond Latin-1 become '?'.
std::string utf8_to_latin1(std::string_view utf8, std::size_t limit);

}  // namespace orvane
