#pragma once

#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace orvane::ui::test {

// Steps a test takes through a program's windows, each once its condition holds. They run
// from a timer and each action is posted, so an action that opens a modal dialog or message
// box does not keep the next step from running inside that box's loop.
class UiScript {
public:
    UiScript() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    }
    void then(std::string what, std::function<bool()> ready, std::function<void()> act) {
        steps_.push_back({std::move(what), std::move(ready), std::move(act)});
    }
    // Runs the steps; true when all of them ran within the bound.
    bool run(std::chrono::milliseconds bound = std::chrono::seconds(120)) {
        timer_.start();
        const bool done = QTest::qWaitFor([this] { return acted_ == steps_.size(); },
                                          static_cast<int>(bound.count()));
        timer_.stop();
        return done;
    }
    std::string waiting_for() const {
        return next_ < steps_.size() ? steps_[next_].what : "nothing";
    }

private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void poll() {
        // One step at a time: the next waits until the last one's action has run.
        if (next_ >= steps_.size() || acted_ < next_ || !steps_[next_].ready()) return;
        const std::size_t step = next_++;
        QTimer::singleShot(0, [this, step] {
            ++acted_;
            steps_[step].act();
        });
    }
    QTimer timer_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::size_t acted_ = 0;
};

}  // namespace orvane::ui::test
