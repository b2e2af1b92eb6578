#pragma once

// The Display I/O board's panel wiring as the simulator reports it: the light outputs of
// connectors J1 and J2 (the board's memory of which it drove lately, and which are shorted) and
// the switch inputs of the control panel and the board's own dip switches.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dryer/model/frame_layout.h"

namespace orvane::sim {

class PanelIo {
public:
    using Image = std::array<std::uint8_t, frame::kDataSize>;

    // An output driven now counts as recently activated for this long after.
    static constexpr long long kRecentSeconds = 10;

    // What the board drives in this second; fan and burner entries are plenums 1 to 6.
    struct Driven {
        std::array<bool, 6> fan{};
        std::array<bool, 6> burner{};
        bool load = false;
        bool unload = false;
        bool start = false;
    };
    void drive(const Driven& driven, long long second, Image& im);

    // A light output by its pin, "J1-01" to "J2-08", reported shorted or not; false for no
    // such pin.
    static bool set_shorted(std::string_view pin, bool on, Image& im);
    // A switch input by name (see switch_names()); false for no such switch. The DEFAULTS dip
    // switch also shows in the board's run flags.
    static bool set_switch(std::string_view name, bool on, Image& im);
    // The FAN and BURNER switches of the fitted fan/heaters in AUTO, the others off.
    static void automatic_fan_heaters(unsigned fitted, Image& im);

    static std::string switch_names();
    // One line each: the lights recently activated and shorted, the switches that are on.
    static std::string lights_text(const Image& im);
    static std::string switches_text(const Image& im);

private:
    std::array<long long, 16> last_driven_ = [] {
        std::array<long long, 16> never{};
        never.fill(-kRecentSeconds - 1);
        return never;
    }();
};

}  // namespace orvane::sim
