/*
 * Brings work onto the GUI thread, either as queued calls tied to a context object or as timers
 * kept by id.
 */
#include "platform/ui/gui_thread.h"

namespace orvane::ui {

GuiPoster::GuiPoster() : context_(new QObject) {}

GuiPoster::~GuiPoster() {
    delete context_;
}

void GuiPoster::post(std::function<void()> fn) {
    // Destroying the context object drops calls still queued for it.
    QMetaObject::invokeMethod(
        context_, [fn = std::move(fn)] { fn(); }, Qt::QueuedConnection);
}

WindowTimers::~WindowTimers() = default;

void WindowTimers::start(int id, std::chrono::milliseconds period, std::function<void()> task) {
    stop(id);
    auto* timer = new QTimer(&owner_);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, std::move(task));
    timer->start(period);
    timers_[id] = timer;
}

void WindowTimers::stop(int id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    QTimer* timer = it->second;
    // The id is free at once, so a task can restart it while the old timer still awaits deletion.
    timers_.erase(it);
    timer->stop();
    timer->disconnect();
    // Later, not now: the caller may be this timer's own task.
    timer->deleteLater();
}

bool WindowTimers::running(int id) const {
    return timers_.contains(id);
}

}  // namespace orvane::ui
