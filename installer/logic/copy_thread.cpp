/*
 * Runs one job at a time on its own thread, steered by run numbers under one mutex. start stores
 * the name, raises the number and sets the wake event; loop takes the latest name and number and
 * hands the job a Token, which compares that number with the last one stopped.
 */
#include "installer/logic/copy_thread.h"

#include <utility>

namespace orvane::installer {

bool NeverStop::pause(std::chrono::milliseconds duration) const {
    std::this_thread::sleep_for(duration);
    return true;
}

class CopyThread::Token final : public StopToken {
public:
    Token(const CopyThread& owner, std::uint64_t run) : owner_(owner), run_(run) {}
    bool stop_requested() const override {
        std::lock_guard lock(owner_.mutex_);
        return owner_.stopped(run_);
    }
    bool pause(std::chrono::milliseconds duration) const override {
        std::unique_lock lock(owner_.mutex_);
        // wait_for returns the predicate's value: true for a stop, even one made before the wait,
        // and false after the full time, hence the negation.
        return !owner_.changed_.wait_for(lock, duration, [this] { return owner_.stopped(run_); });
    }

private:
    const CopyThread& owner_;
    std::uint64_t run_;
};

CopyThread::CopyThread(Job job) : job_(std::move(job)), thread_([this] { loop(); }) {}

CopyThread::~CopyThread() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    // The thread may be in a job's pause or asleep on its event, so both are signalled before the
    // join.
    changed_.notify_all();
    wake_.set();
    thread_.join();
}

std::uint64_t CopyThread::start(std::string program) {
    std::uint64_t run;
    {
        std::lock_guard lock(mutex_);
        program_ = std::move(program);
        run = ++requested_;
    }
    wake_.set();
    return run;
}

void CopyThread::stop_and_wait() {
    std::unique_lock lock(mutex_);
    stopped_to_ = requested_;
    changed_.notify_all();
    // loop checks for a stop and sets running_ under the same lock, so at 0 no stopped run can
    // still begin.
    changed_.wait(lock, [this] { return running_ == 0; });
}

bool CopyThread::busy() const {
    std::lock_guard lock(mutex_);
    return running_ != 0;
}

bool CopyThread::stopped(std::uint64_t run) const {
    // With stopped_to_ at 2, runs 1 and 2 are stopped and run 3 may go ahead.
    return quit_ || run <= stopped_to_;
}

void CopyThread::loop() {
    while (true) {
        wake_.wait();
        std::string program;
        std::uint64_t run;
        {
            std::lock_guard lock(mutex_);
            if (quit_) return;
            if (stopped(requested_)) continue;
            // Copied under the lock, because start may replace program_ while the job is still
            // using its name.
            program = program_;
            run = running_ = requested_;
        }
        job_(program, run, Token(*this, run));
        {
            std::lock_guard lock(mutex_);
            running_ = 0;
        }
        changed_.notify_all();
    }
}

}  // namespace orvane::installer
