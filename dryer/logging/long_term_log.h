#pragma once

#include <cstdint>
#include <optional>

#include "dryer/logging/log_files.h"
#include "dryer/logging/records.h"
#include "dryer/model/byte_area.h"
#include "platform/core/clock.h"
#include "platform/core/disk.h"

namespace orvane::logging {

inline constexpr const char* kLongTermFolder = "\\Hard Disk\\DataLog";
inline constexpr const char* kLongTermLogPath = "\\Hard Disk\\DataLog\\LongTermDataLog.dat";
inline constexpr std::uint64_t kLongTermLimit = 5 * 1'048'576;  // 327,680 records

// The whole-number share of the 5 MiB limit that a log of `size` bytes uses, rounded down.
unsigned percent_full(std::uint64_t size);

// Result codes of one append.
enum class AppendResult : int { written = 0, not_unloading = 1, no_file = 2, full = 4 };

// The long-term data log: one 16-byte record every 12 seconds while logging is on and the dryer
// unloads, up to 5 MiB, and how full the file is.
class LongTermLog {
public:
    explicit LongTermLog(const Disk& disk);

    // What one tick of the long-term step did.
    struct Step {
        bool worked = false;                  // the 12-second work ran this tick
        std::optional<AppendResult> append;   // with logging on
        bool ask_close_to_full = false;       // show the close-to-full question now
    };

    // One 1-second tick. `unloading` is the flag as the previous tick left it.
    Step tick(const ByteArea& status, const LocalTime& now, bool unloading);

    // Opens the log (creating folder and file), refreshes the percent-full value and, when
    // unloading and not full, appends the current record.
    AppendResult append_record(bool unloading);

    // Opens the log only to refresh the percent-full value; false when it cannot be opened.
    bool refresh_percent_full();

    // Deletes the file; the next step starts it again empty.
    bool remove();

    unsigned percent() const { return percent_full_; }
    const LongTermRecord& record() const { return record_; }

private:
    const Disk& disk_;
    LongTermRecord record_{};
    unsigned countdown_ = 12;
    unsigned percent_full_ = 0;
    bool warning_pending_ = true;  // the close-to-full question is asked once per run
    FailureLine failure_;
};

}  // namespace orvane::logging
