#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>

namespace orvane::ui {

// Runs work on the GUI thread on behalf of other threads (the link thread never touches a
// widget). Create it on the GUI thread.
class GuiPoster {
public:
    GuiPoster();
    ~GuiPoster();
    GuiPoster(const GuiPoster&) = delete;
    GuiPoster& operator=(const GuiPoster&) = delete;

    // Queues fn to run on the GUI thread; safe from any thread.
    void post(std::function<void()> fn);

private:
    QObject* context_;
};

// Window timers by id, as a window keeps them; each calls its task on the GUI thread. A task
// may stop or restart its own timer.
class WindowTimers {
public:
    ~WindowTimers();
    void start(int id, std::chrono::milliseconds period, std::function<void()> task);
    void stop(int id);
    bool running(int id) const;

private:
    QObject owner_;  // parent of the timers, so none outlives this
    std::map<int, QTimer*> timers_;
};

}  // namespace orvane::ui
