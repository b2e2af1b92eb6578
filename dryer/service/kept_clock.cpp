/*
 * Carries a time set on the display across restarts by storing the clock's offset as text. The
 * constructor reads the offset and applies it; set() lets the clock take the time first, then
 * stores the offset that results. kept_ms_ mirrors the value last read or stored and decides
 * whether the file needs writing.
 */
#include "dryer/service/kept_clock.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace orvane::service {

KeptClock::KeptClock(Registry& registry, SystemClock use) : registry_(registry), clock_(use) {
    const std::optional<std::string> text = registry_.load_text(kClockKey, kClockOffset);
    if (!text) return;
    std::int64_t ms = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), ms);
    // The whole text has to be a number: 12x stops the parse early and is refused like soon, and
    // the offset stays 0.
    if (ec != std::errc() || end != text->data() + text->size()) {
        std::fprintf(stderr,
                     "OrvaneDryer: %s=%s in %s is not a number of milliseconds; the display "
                     "shows the machine's time\n",
                     kClockOffset, text->c_str(), registry_.settings_file().c_str());
        return;
    }
    kept_ms_ = ms;
    clock_.set_offset_ms(ms);
}

bool KeptClock::set(const LocalTime& time) {
    const ClockSetResult result = clock_.set_time(time);
    if (!result.ok) return false;
    if (result.system_error != 0)
        std::fprintf(stderr,
                     "OrvaneDryer: the system clock could not be set (%s); the display keeps the "
                     "time itself\n",
                     std::strerror(result.system_error));
    const std::int64_t ms = clock_.offset_ms();
    if (ms == kept_ms_) return true;
    if (!registry_.store_text(kClockKey, kClockOffset, std::to_string(ms))) {
        std::fprintf(stderr,
                     "OrvaneDryer: the time set could not be kept in %s; it holds until the "
                     "display restarts\n",
                     registry_.settings_file().c_str());
        return true;
    }
    // Reached only after a good write: a failed one leaves the old value here, so setting the same
    // offset again retries the file.
    kept_ms_ = ms;
    return true;
}

}  // namespace orvane::service
