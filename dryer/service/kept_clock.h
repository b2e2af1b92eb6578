#pragma once

#include <cstdint>

#include "platform/core/clock.h"
#include "platform/core/registry.h"

namespace orvane::service {

// Where the display keeps the difference between its own time and the machine's.
inline constexpr const char* kClockKey = "Software\\Tarsk\\OrvaneDryer\\Clock";
inline constexpr const char* kClockOffset = "OFFSET_MS";

// The display's clock as the program keeps it: the machine's clock where the program may set
// it, otherwise the machine's time plus an offset that the settings file carries into the next
// start, so a time set on the display survives a restart either way.
class KeptClock final : public Clock {
public:
    // Reads the offset kept by an earlier run.
    KeptClock(Registry& registry, SystemClock use);

    LocalTime now() const override { return clock_.now(); }
    // Failures beside the time itself (the machine's clock refused, the settings file not
    // written) go to stderr: the display keeps the time for this run all the same.
    bool set(const LocalTime& time) override;

private:
    Registry& registry_;
    RealClock clock_;
    std::int64_t kept_ms_ = 0;
};

}  // namespace orvane::service
