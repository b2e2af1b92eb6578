#pragma once

// The simulator's end of the line and its command input: a pseudo-terminal or a serial port,
// writes that give up on a stuck reader, stdin collected into lines.

#include <cstdint>
#include <optional>
#include <span>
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

    // Takes a pty's exclusive mode off its held slave end, as the last close of a real line
    // does; nothing without a held end.
    void clear_exclusive() const;
};

// A raw pseudo-terminal at 38400 baud; its slave path is the line's name.
std::optional<SimLine> open_sim_pty(std::string& error);
// A serial device at 38400 baud, 8E1, raw.
std::optional<SimLine> open_sim_port(const std::string& path, std::string& error);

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

// What a simulator's loop polls: its line, SIGTERM and SIGINT as readable data, and the
// commands on standard input until it ends.
struct SimRun {
    SimLine line;
    Fd signals;
    LineReader reader{};
    bool reading_commands = true;

    // Waits up to timeout_ms (-1: without limit) for the line, a signal or a command. The
    // bytes read from the line go to the start of buffer, their count to received, complete
    // command lines to commands. An exit status once the simulator is to end: 0 on a signal,
    // 1 when the line is lost or the wait fails (said on standard error).
    std::optional<int> wait(int timeout_ms, std::span<std::uint8_t> buffer, std::size_t& received,
                            std::vector<std::string>& commands);
};

// Opens the pseudo-terminal (pty) or the serial port, takes SIGTERM and SIGINT as data and
// prints a pty's path as the first line of standard output; says why not on standard error.
std::optional<SimRun> start_sim_run(bool pty, const std::string& port);

}  // namespace orvane::sim
