/*
 * Reads and changes the airswitch testing bit that each fan/heater has in its option byte. group
 * derives the dialog's mark and button from the status bytes alone, while request_testing changes
 * the requested bytes through the model. Both count fan/heaters from 1 and find their bytes
 * through option_byte.
 */
#include "dryer/service/airswitch.h"

#include "dryer/model/frame_layout.h"

namespace orvane::service::airswitch {
namespace {

constexpr std::uint8_t kTestingDisabled = 0x04;  // bit 2 of each option byte
constexpr std::uint8_t kLockedUntilPowerCycle = 0x08;  // byte 148 bit 3
constexpr std::uint8_t kBoardReportsDisabled = 0x20;   // byte 118 bit 5
constexpr std::uint16_t kLockByte = 148;

// Fan/heater n is at index n - 1.
constexpr Flag PendingFlags::*kOptionFlags[] = {
    &PendingFlags::pending_fan_heater_options_1, &PendingFlags::pending_fan_heater_options_2,
    &PendingFlags::pending_fan_heater_options_3, &PendingFlags::pending_fan_heater_options_4,
    &PendingFlags::pending_fan_heater_options_5, &PendingFlags::pending_fan_heater_options_6,
};

}  // namespace

unsigned fitted_fan_heaters(std::uint8_t count_code) {
    // An unknown code gives 0, so request_testing then changes nothing.
    return count_code < frame::kFanHeatersByCode.size() ? frame::kFanHeatersByCode[count_code] : 0;
}

std::uint16_t option_byte(unsigned fan_heater) {
    // The bytes run backwards: the range ends at 107, so 1 gives 106 and 6 gives 101.
    return static_cast<std::uint16_t>(frame::fan_heater_options.end() - fan_heater);
}

Flag& pending_flag(PendingFlags& pending, unsigned fan_heater) {
    return pending.*kOptionFlags[fan_heater - 1];
}

bool testing_disabled_somewhere(const ByteArea& status) {
    // Looks at all six, fitted or not.
    for (unsigned n = 1; n <= 6; ++n)
        if (status.get(option_byte(n)) & kTestingDisabled) return true;
    return false;
}

bool disabling_locked(const ByteArea& status) {
    return status.get(kLockByte) & kLockedUntilPowerCycle;
}

void request_testing(DryerModel& model, bool disabled) {
    const unsigned fitted = fitted_fan_heaters(model.dryer_status.get(frame::fan_heater_count_code.offset));
    for (unsigned n = 1; n <= fitted; ++n) {
        const std::uint16_t k = option_byte(n);
        // Starts from the requested byte, not the reported one, so other option changes still
        // waiting to be sent survive.
        const std::uint8_t now = model.requested_params.get(k);
        const auto bytes = static_cast<std::uint8_t>(disabled ? now | kTestingDisabled
                                                               : now & ~kTestingDisabled);
        model.request(pending_flag(model.pending, n), k, &bytes, 1);
    }
}

Group group(const ByteArea& status) {
    if (!testing_disabled_somewhere(status)) return {false, "DISABLE Testing", false};
    const bool reported = status.get(frame::status_bar_bytes.offset) & kBoardReportsDisabled;
    // Here testing is off, the lock is set and the board does not report it, so the caller is told
    // to enable testing again.
    if (disabling_locked(status) && !reported) return {false, "DISABLE Testing", true};
    return {true, "ENABLE Testing", false};
}

}  // namespace orvane::service::airswitch
