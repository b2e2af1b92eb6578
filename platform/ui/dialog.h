#pragma once

#include <QEventLoop>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/geometry.h"
#include "platform/ui/screen_window.h"

namespace orvane::ui {

class Dialog;

// What a dialog procedure does; every hook is optional.
struct DialogHandler {
    std::function<void(Dialog&)> init{};
    std::function<void(Dialog&, int id)> command{};
    std::function<void(Dialog&, Canvas&)> paint{};  // client area, before the controls
};

// A modal dialog on the root surface, with a nested event loop in which the window timers keep
// running.
class Dialog : public QWidget {
public:
    // Runs dialog `resource` centred on the root surface (or with its top-left at `at`) and
    // returns the value passed to end(); nullopt when the template does not exist, in which
    // case nothing is shown.
    static std::optional<int> run(RootSurface& root, int resource, DialogHandler handler,
                                  std::optional<Point> at = std::nullopt);
    // The same with a template given directly (tests).
    static std::optional<int> run(RootSurface& root, const DialogTemplate& t, DialogHandler handler,
                                  std::optional<Point> at = std::nullopt);
    // The dialog currently open on top, if any (for tests and the periodic tasks).
    static Dialog* top();

    int resource() const { return template_.resource; }
    void end(int result);
    // end() was called: the dialog closes once control is back in its loop.
    bool ended() const { return result_.has_value(); }
    void set_title(std::string title);
    QWidget* client() const { return client_; }
    void request_repaint(std::optional<Rect> area = std::nullopt);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Dialog(RootSurface& root, const DialogTemplate& t, DialogHandler handler);
    ~Dialog() override;
    const DialogTemplate& template_;
    DialogHandler handler_;
    QWidget* client_;
    std::optional<int> result_;
    QEventLoop* loop_ = nullptr;  // while run() waits for end()
};

}  // namespace orvane::ui
