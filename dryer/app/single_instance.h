#pragma once

#include <QLocalServer>
#include <functional>
#include <memory>
#include <string>

namespace orvane {

// One OrvaneDryer per user and settings file: a second start asks the first to come to the
// front and then leaves.
class SingleInstance {
public:
    explicit SingleInstance(const std::string& settings_file);
    ~SingleInstance();

    // True when another instance answered (and was asked to come forward).
    bool another_is_running();
    // Starts answering later starts; `raise` runs when one knocks.
    bool listen(std::function<void()> raise);

private:
    std::string name_;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace orvane
