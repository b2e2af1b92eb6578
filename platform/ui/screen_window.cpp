#include "platform/ui/screen_window.h"

#include <QEvent>
#include <QMetaObject>
#include <algorithm>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QPixmap>
#include <QRegion>
#include <memory>

#include "platform/ui/qt_canvas.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/window_parts.h"

namespace orvane::ui {

RootSurface::RootSurface() : QWidget(nullptr, Qt::FramelessWindowHint) {
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(panel_font({.height = 12, .weight = 400}));
}

RootSurface::~RootSurface() = default;

void RootSurface::show_on_panel(bool fullscreen) {
    if (!fullscreen) {
        show();
        return;
    }
    setCursor(Qt::BlankCursor);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect display = screen ? screen->geometry() : QRect(0, 0, kWidth, kHeight);
    if (display.width() <= kWidth && display.height() <= kHeight) {
        move(display.topLeft());
        showFullScreen();
        return;
    }
    // The screens are laid out for 640 x 480; on a larger display the surface keeps its size
    // in the middle, over a black window that takes no touches and never comes to the front.
    backdrop_ = std::make_unique<QWidget>(
        nullptr, Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                     Qt::WindowTransparentForInput | Qt::WindowStaysOnBottomHint);
    backdrop_->setObjectName(QStringLiteral("backdrop"));
    QPalette black = backdrop_->palette();
    black.setColor(QPalette::Window, Qt::black);
    backdrop_->setPalette(black);
    backdrop_->setAutoFillBackground(true);
    backdrop_->setCursor(Qt::BlankCursor);
    backdrop_->setGeometry(display);
    backdrop_->show();
    move(display.left() + (display.width() - kWidth) / 2,
         display.top() + (display.height() - kHeight) / 2);
    show();
    raise();
    activateWindow();
}

QImage RootSurface::image() {
    QImage shot = grab().toImage();
    // Drawn larger on a large display: every n-th pixel is the surface's own.
    if (shot.size() != QSize(kWidth, kHeight)) {
        shot = shot.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        shot.setDevicePixelRatio(1);
    }
    return shot;
}

bool RootSurface::save_screenshot(const std::string& png_file) {
    return image().save(QString::fromStdString(png_file), "PNG");
}

int panel_scale(QSize display) {
    const int n = std::min(display.width() / RootSurface::kWidth,
                           display.height() / RootSurface::kHeight);
    return std::max(n, 1);
}

void prepare_panel_scale(const char* program) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ||
        qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS")) {
        return;
    }
    int scale = 1;
    {
        // Its own copy of the arguments: an application takes the Qt options it knows out.
        int argc = 1;
        char* argv[] = {const_cast<char*>(program), nullptr};
        const QGuiApplication look(argc, argv);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            scale = panel_scale(screen->geometry().size() * screen->devicePixelRatio());
        }
    }
    if (scale > 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
}

bool RootSurface::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // An update request is when the pending paints of the whole surface are done and shown.
    if (event->type() == QEvent::UpdateRequest && on_repainted) on_repainted();
    return handled;
}

void RootSurface::paintEvent(QPaintEvent*) {
    // Straight onto the surface: the windows cover nearly all of it, so a buffer of the whole
    // screen would cost memory for nothing that moves.
    QtCanvas canvas(*this);
    canvas.fill_rect({0, 0, width(), height()}, colors::black);
    if (on_paint) on_paint(canvas);
}

ScreenWindow::ScreenWindow(QWidget& parent, WindowLayout description)
    : QWidget(&parent), layout_(std::move(description)), client_(nullptr) {
    setObjectName(QString::fromStdString(layout_.class_name));
    setWindowTitle(QString::fromStdString(layout_.title));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(layout_.rect.left, layout_.rect.top, layout_.rect.width, layout_.rect.height);

    auto* client = new ClientArea(this, layout_.background);
    client->setObjectName(QStringLiteral("client"));
    client->paint = [this](Canvas& canvas) {
        if (on_paint) on_paint(canvas);
    };
    client->command = [this](int id) {
        if (on_command) on_command(id);
    };
    client->setGeometry(layout_.caption ? captioned_client_rect(size()) : rect());
    client_ = client;

    set_layer(this, layout_.topmost ? Layer::topmost : Layer::window);
    hide();
}

void ScreenWindow::set_title(std::string title) {
    layout_.title = std::move(title);
    setWindowTitle(QString::fromStdString(layout_.title));
    if (layout_.caption) update(0, 0, width(), kFrame + kCaptionHeight);
}

Size ScreenWindow::client_size() const {
    if (!layout_.caption) return {layout_.rect.width, layout_.rect.height};
    return {layout_.rect.width - 2 * kFrame, layout_.rect.height - kCaptionHeight - 2 * kFrame};
}

void ScreenWindow::request_repaint(std::optional<Rect> area) {
    if (area) {
        client_->update(area->left, area->top, area->width, area->height);
    } else if (changed_areas) {
        QRegion changed;
        for (const Rect& r : changed_areas()) changed += QRect(r.left, r.top, r.width, r.height);
        if (!changed.isEmpty()) client_->update(changed);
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
    if (!layout_.caption) return;  // the client covers all of it
    QPainter p(this);
    paint_caption_frame(p, size(), windowTitle());
}

void paint_changes_only(ScreenWindow& window, std::function<void(Canvas&)> draw,
                        std::function<void()> act) {
    auto shown = std::make_shared<std::vector<RecordingCanvas::Call>>();
    auto record = [draw](Size size) {
        RecordingCanvas now(size);
        draw(now);
        return now.calls();
    };
    window.on_paint = [&window, draw, act, shown, record](Canvas& canvas) {
        if (act) act();
        draw(canvas);
        auto now = record(canvas.size());
        // What changed after the last request and lies outside this paint is painted next.
        const Rect exposed = canvas.exposed();
        QRegion missed;
        for (const Rect& r : changed_areas(*shown, now, canvas.size()))
            missed += QRect(r.left, r.top, r.width, r.height);
        missed -= QRect(exposed.left, exposed.top, exposed.width, exposed.height);
        *shown = std::move(now);
        if (missed.isEmpty()) return;
        QMetaObject::invokeMethod(
            window.client(), [client = window.client(), missed] { client->update(missed); },
            Qt::QueuedConnection);
    };
    window.changed_areas = [&window, act, shown, record]() -> std::vector<Rect> {
        // A hidden window is painted whole when it shows.
        if (!window.isVisible()) return {};
        if (act) act();
        const Size size = window.client_size();
        return changed_areas(*shown, record(size), size);
    };
}

}  // namespace orvane::ui
