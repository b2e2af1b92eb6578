#pragma once

#include <sys/types.h>

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

namespace orvane {

// One OrvaneDryer per settings file. The running one holds a lock on a file beside the settings
// (the kernel drops it with the process, however it ends); a later start finds the lock taken,
// asks the running one to come to the front and leaves. The knock goes over a unix socket in
// the abstract namespace: it goes with the process and leaves no file behind.
class SingleInstance {
public:
    explicit SingleInstance(const std::string& settings_file);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock. False when another process holds it (holder() names it). A lock file
    // that cannot be made does not stop the program; error() says why.
    bool acquire();
    pid_t holder() const { return holder_; }
    const std::string& error() const { return error_; }

    // The second start: asks the holder to come forward, waiting a few seconds for it to
    // listen when both started at the same moment. False when it never answered.
    bool raise_running();

    // The running one: answers later starts; `raise` runs when one knocks.
    bool listen(std::function<void()> raise);

    const std::string& lock_file() const { return lock_file_; }

private:
    std::string lock_file_;
    std::string name_;
    int fd_ = -1;
    int listen_fd_ = -1;
    pid_t holder_ = 0;
    std::string error_;
    std::unique_ptr<QSocketNotifier> knocks_;
};

}  // namespace orvane
