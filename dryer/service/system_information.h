#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/memory_status.h"
#include "platform/ui/dialog.h"

namespace orvane::service {

namespace system_info {
inline constexpr int kDialog = 440;
inline constexpr int kVersion = 1245;
inline constexpr int kTime = 1246;
inline constexpr int kDate = 1247;
inline constexpr int kMemorySize = 1248;
inline constexpr int kFreeMemory = 1249;
inline constexpr int kNotice = 1250;
inline constexpr int kExit = 1244;
}  // namespace system_info

// The display program's version as the technician reads it.
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 6;
inline constexpr const char* kNoticeLine =
    "Orvane dryer display. For service, call your dryer dealer with this version.";

// The six lines of the dialog at one moment.
struct SystemInformationText {
    std::string version, time, date, memory_size, free_memory;
};
SystemInformationText system_information_text(const LocalTime& now, const MemoryStatus& memory);

// Dialog 440, " SYSTEM INFORMATION / SOFTWARE VERSION - 32": the version, the display's time
// and date and the machine's memory; every paint brings them up to date, and the one-second
// task asks for one every second while the dialog is open.
class SystemInformation {
public:
    using MemorySource = std::function<std::optional<MemoryStatus>()>;
    explicit SystemInformation(
        const Clock& clock, MemorySource memory = [] { return memory_status(); })
        : clock_(clock), memory_(std::move(memory)) {}

    ui::DialogHandler handler();

private:
    void init(ui::Dialog& d);
    void fill(ui::Dialog& d);

    const Clock& clock_;
    MemorySource memory_;
    bool memory_failure_told_ = false;
};

}  // namespace orvane::service
