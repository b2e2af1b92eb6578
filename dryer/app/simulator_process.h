#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace orvane {

// `dryer-sim display --pty` started beside the display for --simulate. It shares our standard
// input, so fault commands typed in the terminal ("warn 4 5", "silence") reach it.
class SimulatorProcess {
public:
    ~SimulatorProcess();
    // Starts the simulator found next to `own_executable` (or on PATH); false when it does not
    // start or names no device within a few seconds.
    bool start(const std::string& own_executable, const std::vector<std::string>& options = {});
    const std::string& device() const { return device_; }
    // True once it has ended by itself ("quit" typed at it); it is reaped then.
    bool ended();
    void stop();

private:
    pid_t pid_ = -1;
    std::string device_;
};

}  // namespace orvane
