#include "platform/ui/screen_window.h"

#include <QPainter>
#include <QPixmap>

#include "platform/ui/qt_canvas.h"
#include "platform/ui/window_parts.h"

namespace orvane::ui {

RootSurface::RootSurface() : QWidget(nullptr, Qt::FramelessWindowHint) {
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(panel_font({.height = 12, .weight = 400}));
}

void RootSurface::show_on_panel(bool fullscreen) {
    if (fullscreen) {
        move(0, 0);
        showFullScreen();
    } else {
        show();
    }
}

bool RootSurface::save_screenshot(const std::string& png_file) {
    return grab().save(QString::fromStdString(png_file), "PNG");
}

void RootSurface::paintEvent(QPaintEvent*) {
    // Straight onto the surface: the windows cover nearly all of it, so a buffer of the whole
    // screen would cost memory for nothing that moves.
    QtCanvas canvas(*this);
    canvas.fill_rect({0, 0, width(), height()}, colors::black);
    if (on_paint) on_paint(canvas);
}

ScreenWindow::ScreenWindow(RootSurface& root, WindowSpec description)
    : QWidget(&root), spec_(std::move(description)), client_(nullptr) {
    setObjectName(QString::fromStdString(spec_.class_name));
    setWindowTitle(QString::fromStdString(spec_.title));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(spec_.rect.left, spec_.rect.top, spec_.rect.width, spec_.rect.height);

    auto* client = new ClientArea(this, spec_.background);
    client->setObjectName(QStringLiteral("client"));
    client->paint = [this](Canvas& canvas) {
        if (on_paint) on_paint(canvas);
    };
    client->command = [this](int id) {
        if (on_command) on_command(id);
    };
    client->setGeometry(spec_.caption ? captioned_client_rect(size()) : rect());
    client_ = client;

    set_layer(this, spec_.topmost ? Layer::topmost : Layer::window);
    hide();
}

void ScreenWindow::set_title(std::string title) {
    spec_.title = std::move(title);
    setWindowTitle(QString::fromStdString(spec_.title));
    if (spec_.caption) update(0, 0, width(), kFrame + kCaptionHeight);
}

Size ScreenWindow::client_size() const {
    if (!spec_.caption) return {spec_.rect.width, spec_.rect.height};
    return {spec_.rect.width - 2 * kFrame, spec_.rect.height - kCaptionHeight - 2 * kFrame};
}

void ScreenWindow::request_repaint(std::optional<Rect> area) {
    if (area) {
        client_->update(area->left, area->top, area->width, area->height);
    } else {
        client_->update();
    }
}

void ScreenWindow::set_shown(bool shown) {
    if (!shown) {
        hide();
        return;
    }
    // Showing brings a window to the top of its layer, as activating it would.
    show();
    raise();
    restack(parentWidget());
}

void ScreenWindow::paintEvent(QPaintEvent*) {
    if (!spec_.caption) return;  // the client covers all of it
    QPainter p(this);
    paint_caption_frame(p, size(), windowTitle());
}

}  // namespace orvane::ui
