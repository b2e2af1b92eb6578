#pragma once

#include "dryer/model/dryer_model.h"
#include "platform/ui/dialog.h"

namespace orvane::service {

namespace watchdog {
inline constexpr int kDialog = 206;
inline constexpr int kDirectSerial = 1193;
inline constexpr int kModem = 1194;
inline constexpr int kEthernet = 1195;  // always greyed
inline constexpr int kOneRing = 1197;   // then 5, 10 and 15 rings
inline constexpr int kFifteenRings = 1200;
inline constexpr int kAccept = 1128;
inline constexpr int kCancel = 1129;
}  // namespace watchdog

// The watchdog setting byte from the two choices, keeping the upper four bits of `kept`:
// bits 0..1 the rings (1, 5, 10, 15 as 0..3), bits 2..3 the connection (0 direct serial,
// 1 modem, 2 ethernet).
std::uint8_t watchdog_setting(std::uint8_t kept, int ring_index, int connection);

// Dialog 206, "WATCHDOG SETUP": how the dryer's watchdog connects and how many rings its modem
// waits before it answers.
class WatchdogSetup {
public:
    explicit WatchdogSetup(DryerModel& model) : model_(model) {}

    ui::DialogHandler handler();

private:
    void init(ui::Dialog& d);
    void command(ui::Dialog& d, int id);
    void mark(ui::Dialog& d) const;
    void accept(ui::Dialog& d);

    DryerModel& model_;
    int ring_index_ = 0;  // 0..3
    int connection_ = 0;  // 0..2; 3 marks none
};

}  // namespace orvane::service
