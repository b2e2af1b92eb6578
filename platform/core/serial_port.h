#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvane {

// The dryer's serial line: 38400 baud, 8 data bits, even parity, 1 stop bit, raw.
// Reads never block; the link polls and takes whatever has arrived.
class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();

    SerialPort(SerialPort&& other) noexcept;
    SerialPort& operator=(SerialPort&& other) noexcept;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Closes any port already open first. Only a failure to open the device counts: line
    // settings a device will not take (a pty drops parity) are applied as far as it takes them.
    bool open(const std::string& device_path);
    bool is_open() const { return fd_ >= 0; }
    void close();

    // The bytes that have already arrived, up to max; 0 when none or on error.
    std::size_t read(std::uint8_t* buf, std::size_t max);

    // Waits briefly for room when the driver's buffer is full, so a whole packet goes out;
    // returns the bytes written.
    std::size_t write(const std::uint8_t* data, std::size_t n);

    // Discards unread input and unsent output.
    void purge();

    std::size_t bytes_waiting() const;

    // errno of the last read or write that failed for a reason other than "no data yet",
    // 0 after a success: lets the caller close and reopen a port whose device went away.
    int last_error() const { return last_error_; }

private:
    int fd_ = -1;
    int last_error_ = 0;
};

}  // namespace orvane
