/*
 * Implements the stacking, click routing and caption drawing that windows and boxes share. A
 * widget's layer is kept as a dynamic property on the widget itself, and restack reads it back to
 * order the root's children. Clicks climb the parent chain to the nearest ClientArea or
 * RootSurface. The caption functions all derive from kFrame and kCaptionHeight, so size, client
 * place, title bar and title text must change together.
 */
#include "platform/ui/window_parts.h"

#include <QPaintEvent>
#include <vector>

#include "platform/ui/qt_canvas.h"
#include "platform/ui/screen_window.h"

namespace orvane::ui {

namespace {

constexpr char kLayerProperty[] = "orvane_layer";
constexpr int kFrame = ScreenWindow::kFrame;
constexpr int kCaptionHeight = ScreenWindow::kCaptionHeight;

// A widget that was never given a layer counts as an ordinary window.
Layer layer_of(const QObject* o) {
    const QVariant v = o->property(kLayerProperty);
    return v.isValid() ? static_cast<Layer>(v.toInt()) : Layer::window;
}

}  // namespace

void set_layer(QWidget* widget, Layer layer) {
    widget->setProperty(kLayerProperty, static_cast<int>(layer));
}

// Modal members are raised after topmost ones and so end above them. Raising a layer's members in
// their present order puts each above the one before, which keeps their order.
void restack(QWidget* root) {
    if (root == nullptr) return;
    for (Layer layer : {Layer::topmost, Layer::modal}) {
        // raise() reorders the children list, so pick the layer's members first.
        std::vector<QWidget*> members;
        for (QObject* o : root->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w != nullptr && layer_of(w) == layer) members.push_back(w);
        }
        for (QWidget* w : members) w->raise();
    }
}

QWidget* new_modal_blocker(QWidget* root) {
    auto* blocker = new QWidget(root);
    blocker->setObjectName(QStringLiteral("modal_blocker"));
    blocker->setGeometry(root->rect());
    // The layer must be set before restack, which would otherwise leave the blocker among the
    // ordinary windows.
    set_layer(blocker, Layer::modal);
    blocker->show();
    restack(root);
    return blocker;
}

ClientArea::ClientArea(QWidget* parent, Color bg) : QWidget(parent), background(bg) {
    // Qt no longer clears the area before painting, so paintEvent has to fill all of it before
    // calling `paint`.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paintEvent(QPaintEvent* event) {
    // The surface's backing store is already the off-screen picture that reaches the screen in
    // one transfer; a buffer of each window's own would cost memory and a copy per paint.
    QtCanvas canvas(*this, event->rect(), event->region());
    canvas.fill_rect({0, 0, width(), height()}, background);
    if (paint) paint(canvas);
}

void route_command(QWidget* control, int id) {
    for (QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* client = dynamic_cast<ClientArea*>(w)) {
            // The search ends at the nearest client area even when it has no handler; the click
            // does not travel on to an outer one.
            if (client->command) client->command(id);
            return;
        }
        if (auto* root = dynamic_cast<RootSurface*>(w)) {
            if (root->on_command) root->on_command(id);
            return;
        }
    }
}

QSize captioned_outer_size(Size client) {
    return {client.width + 2 * kFrame, client.height + kCaptionHeight + 2 * kFrame};
}

// The inverse of captioned_outer_size: subtracting the same caption and frames gives the client
// size back.
QRect captioned_client_rect(QSize outer) {
    return {kFrame, kFrame + kCaptionHeight, outer.width() - 2 * kFrame,
            outer.height() - kCaptionHeight - 2 * kFrame};
}

void paint_caption_frame(QPainter& p, QSize outer, const QString& title) {
    const QRect r(QPoint(0, 0), outer);
    p.fillRect(r, QColor(0xC0, 0xC0, 0xC0));
    // Raised edge: light outer and white inner line at the top left, dark at the bottom right.
    auto edge = [&p](const QRect& f, QColor tl, QColor br) {
        p.setPen(tl);
        p.drawLine(f.topLeft(), f.topRight());
        p.drawLine(f.topLeft(), f.bottomLeft());
        p.setPen(br);
        p.drawLine(f.bottomLeft(), f.bottomRight());
        p.drawLine(f.topRight(), f.bottomRight());
    };
    edge(r, QColor(0xDF, 0xDF, 0xDF), QColor(0x40, 0x40, 0x40));
    edge(r.adjusted(1, 1, -1, -1), Qt::white, QColor(0x80, 0x80, 0x80));

    const QRect bar(kFrame, kFrame, outer.width() - 2 * kFrame, kCaptionHeight);
    p.fillRect(bar, QColor(0x00, 0x00, 0x80));
    p.setFont(caption_font());
    p.setPen(Qt::white);
    p.drawText(caption_text_rect(outer), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               title);
}

QFont caption_font() {
    return panel_font({.height = 13, .weight = 700});
}

QRect caption_text_rect(QSize outer) {
    // Starts 3 px inside the bar; taking 6 off the width leaves 3 px free at the right too.
    return QRect(kFrame + 3, kFrame, outer.width() - 2 * kFrame - 6, kCaptionHeight);
}

}  // namespace orvane::ui
