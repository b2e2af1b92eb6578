#pragma once

#include "dryer/model/dryer_model.h"
#include "platform/ui/dialog.h"

namespace orvane::service {

namespace user_settings {
inline constexpr int kDialog = 479;
inline constexpr int kSave = 2;
inline constexpr int kRestore = 3;
inline constexpr int kCancel = 1287;
// Bits of display_settings that ask the dryer to act once.
inline constexpr std::uint8_t kRestoreBit = 0x01;
inline constexpr std::uint8_t kSaveBit = 0x02;
}  // namespace user_settings

// Dialog 479, "USER SETTINGS - 20": asks the dryer to save its current settings or to restore
// the saved ones; the dryer does the work.
class UserSettings {
public:
    explicit UserSettings(DryerModel& model) : model_(model) {}

    ui::DialogHandler handler();

private:
    void request(std::uint8_t bit);

    DryerModel& model_;
};

}  // namespace orvane::service
