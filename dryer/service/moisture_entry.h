#pragma once

#include <cstdint>
#include <string>

namespace orvane::service {

// What the moisture keypad types, in tenths of a percent. The value lives for the whole run;
// each opening of the keypad only forgets that typing has started, so the first key of a use
// starts again from 0 while ACCEPT alone keeps the last use's value.
class MoistureEntry {
public:
    void open() { started_ = false; }
    void digit(unsigned d) {
        start();
        value_ = value_ * 10 + d;
    }
    void remove_digit() {
        start();
        value_ /= 10;
    }
    std::uint32_t value() const { return value_; }
    // The setpoint bytes as they go to the board, high byte first: the low 16 bits.
    std::uint8_t high_byte() const { return static_cast<std::uint8_t>(value_ >> 8); }
    std::uint8_t low_byte() const { return static_cast<std::uint8_t>(value_); }

private:
    void start() {
        if (started_) return;
        started_ = true;
        value_ = 0;
    }
    std::uint32_t value_ = 0;
    bool started_ = false;
};

// The value being typed as the setpoint dialog shows it: "%02d.%01d %".
std::string typed_moisture_text(std::uint32_t tenths);
// The confirmed setpoint as the setpoint dialog shows it: "%d.%01d %".
std::string moisture_setpoint_text(std::uint16_t tenths);

}  // namespace orvane::service
