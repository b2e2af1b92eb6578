#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/auto_reset_event.h"

namespace orvane::installer {

// What a running job asks of whoever may stop it.
class StopToken {
public:
    virtual ~StopToken() = default;
    virtual bool stop_requested() const = 0;
    // Waits `duration`; false, at once, when a stop is requested meanwhile.
    virtual bool pause(std::chrono::milliseconds duration) const = 0;
};

// A token nobody stops, for work run directly.
class NeverStop final : public StopToken {
public:
    bool stop_requested() const override { return false; }
    bool pause(std::chrono::milliseconds duration) const override;
};

// The copy thread: lives as long as the program, sleeps on its event and runs the job once
// per wake with the program name it was started for. Starts that come while a job runs
// merge into one more run, with the latest name.
class CopyThread {
public:
    using Job = std::function<void(const std::string& program, std::uint64_t run,
                                   const StopToken& stop)>;

    explicit CopyThread(Job job);
    ~CopyThread();  // stops a running job and ends the thread
    CopyThread(const CopyThread&) = delete;
    CopyThread& operator=(const CopyThread&) = delete;

    // Hands the program name over and wakes the thread; the number of the run it asked for.
    std::uint64_t start(std::string program);
    // Stops every run asked for so far (a queued one never begins) and returns once the job
    // has let go: afterwards the job copies nothing more.
    void stop_and_wait();
    // True while a job runs.
    bool busy() const;

private:
    class Token;
    void loop();
    bool stopped(std::uint64_t run) const;  // with mutex_ held

    Job job_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;  // stops and the end of a run
    AutoResetEvent wake_;
    std::string program_;
    std::uint64_t requested_ = 0;   // the last run asked for
    std::uint64_t stopped_to_ = 0;  // runs up to this one are stopped
    std::uint64_t running_ = 0;     // the run in progress, 0 when idle
    bool quit_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace orvane::installer
