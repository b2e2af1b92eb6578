#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace orvane {

// Why a serial line could not be opened.
struct PortOpenError {
    int code = 0;       // errno; EBUSY: another program holds the line; ENOTTY: not a line
    pid_t holder = 0;   // with EBUSY: the process that holds the line, when it can be found
    std::string group;  // with EACCES: the group the device belongs to
    friend bool operator==(const PortOpenError&, const PortOpenError&) = default;
};

// One line for the operator: what is wrong with the line and what to do about it.
std::string describe_open_error(const std::string& device_path, const PortOpenError& error);

// Why `device_path` can never be a serial line (a regular file, a folder, a device that is not
// a terminal), or nullopt. A path that does not exist yet, or that cannot be opened for now
// (permission, in use), passes: the link waits for it.
std::optional<std::string> not_a_serial_line(const std::string& device_path);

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
    // The line is held exclusively (TIOCEXCL and an advisory lock) until closed, and whatever
    // waited on it from before the open is discarded: it belongs to no exchange of ours.
    bool open(const std::string& device_path);
    // Why the last open failed.
    const PortOpenError& open_error() const { return open_error_; }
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
    PortOpenError open_error_;
};

}  // namespace orvane
