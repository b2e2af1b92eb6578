#pragma once

// The simulator's end of the line and its command input: a pseudo-terminal or a serial port,
// writes that give up on a stuck reader, stdin collected into lines.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::sim {

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset();

private:
    int fd_ = -1;
};

struct SimLine {
    Fd fd;
    // The pty's own slave end, held so that the master never sees a hang-up while the program
    // on the other side is not connected or reconnects.
    Fd keep_open;
    std::string name;
};

// A raw pseudo-terminal at 38400 baud; its slave path is the line's name.
std::optional<SimLine> open_sim_pty(std::string& error);
// A serial device at 38400 baud, 8E1, raw.
std::optional<SimLine> open_sim_port(const std::string& path, std::string& error);

// What a simulator's loop polls: its line, and SIGTERM and SIGINT as readable data.
struct SimRun {
    SimLine line;
    Fd signals;
};

// Opens the pseudo-terminal (pty) or the serial port, takes SIGTERM and SIGINT as data and
// prints a pty's path as the first line of standard output; says why not on standard error.
std::optional<SimRun> start_sim_run(bool pty, const std::string& port);

// Writes all of bytes unless the reader stays stuck for half a second.
void write_line(int fd, const std::vector<unsigned char>& bytes);

// Collects stdin into lines.
class LineReader {
public:
    // Appends the complete lines read; false once the input has ended.
    bool read(int fd, std::vector<std::string>& lines);

private:
    std::string partial_;
};

}  // namespace orvane::sim
