/*
 * Shows a modal dialog built from a template and hands back the number its handler ends it with.
 * run() puts a blocker and a hidden dialog on the root surface, calls the init hook, then shows
 * the dialog and waits in a nested event loop. Button and paint events reach the handler through
 * the client area's callbacks, and end() stores the result and quits the loop. The constructor and
 * destructor keep the dialog count that top() checks first.
 */
#include "platform/ui/dialog.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <algorithm>

#include "platform/ui/controls.h"
#include "platform/ui/window_parts.h"

namespace orvane::ui {

namespace {
// Dialogs that exist (GUI thread only): the periodic tasks ask for the top one ten times a
// second, mostly while none is open.
int g_dialogs = 0;
}  // namespace

Dialog::Dialog(RootSurface& root, const DialogTemplate& t, DialogHandler handler)
    : QWidget(&root), template_(t), handler_(std::move(handler)), client_(nullptr) {
    ++g_dialogs;
    setObjectName(QStringLiteral("dialog_%1").arg(t.resource));
    setWindowTitle(QString::fromStdString(t.title));
    // Qt skips its background fill here, so the frame painting and the client area have to cover
    // the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(captioned_outer_size(t.client_size));

    auto* client = new ClientArea(this, colors::grey);
    client->setObjectName(QStringLiteral("client"));
    client->setGeometry(captioned_client_rect(size()));
    // Greyed controls stay readable on the dialog's grey: darker than the face, as on the panel.
    QPalette palette = client->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    client->setPalette(palette);
    client->paint = [this](Canvas& canvas) {
        if (handler_.paint) handler_.paint(*this, canvas);
    };
    client->command = [this](int id) {
        if (handler_.command) handler_.command(*this, id);
    };
    client_ = client;
    for (const ControlTemplate& c : t.controls) create_control(client, c);

    set_layer(this, Layer::modal);
    // An explicit hide keeps the dialog from appearing when the root is shown; run() shows it
    // after init.
    hide();
}

std::optional<int> Dialog::run(RootSurface& root, int resource, DialogHandler handler,
                               std::optional<Point> at) {
    const DialogTemplate* t = find_dialog_template(resource);
    if (t == nullptr) return std::nullopt;
    return run(root, *t, std::move(handler), at);
}

std::optional<int> Dialog::run(RootSurface& root, const DialogTemplate& t, DialogHandler handler,
                               std::optional<Point> at) {
    // Both are children of the root: guarded, as closing the root would delete them under us.
    QPointer<QWidget> blocker = new_modal_blocker(&root);
    QPointer<Dialog> dialog = new Dialog(root, t, std::move(handler));
    if (at) {
        dialog->move(at->x, at->y);
    } else {
        // A dialog 304 x 224 overall lands at (168, 128) on the 640 x 480 surface; one larger than
        // the surface starts at 0, which keeps its top-left corner in view.
        dialog->move(std::max(0, (RootSurface::kWidth - dialog->width()) / 2),
                     std::max(0, (RootSurface::kHeight - dialog->height()) / 2));
    }
    if (dialog->handler_.init) dialog->handler_.init(*dialog);

    // init may already have called end(), when no loop exists to quit, so entering one here would
    // wait for a second end().
    if (dialog && !dialog->result_) {
        dialog->show();
        restack(&root);
        QEventLoop loop;
        dialog->loop_ = &loop;
        loop.exec();
    }
    std::optional<int> result;
    if (dialog) {
        result = dialog->result_;
        delete dialog.data();
    }
    delete blocker.data();
    return result;
}

Dialog::~Dialog() {
    --g_dialogs;
}

Dialog* Dialog::top() {
    if (g_dialogs == 0) return nullptr;
    // Open dialogs are the root's uppermost children, the innermost above the others.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* root = dynamic_cast<RootSurface*>(w);
        if (root == nullptr) continue;
        const QObjectList& children = root->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (auto* d = dynamic_cast<Dialog*>(*it)) return d;
        }
    }
    return nullptr;
}

void Dialog::end(int result) {
    // Without a loop yet, as in init, the stored result alone tells run() not to wait. A later
    // call replaces the value.
    result_ = result;
    if (loop_ != nullptr) loop_->quit();
}

void Dialog::set_title(std::string title) {
    setWindowTitle(QString::fromStdString(title));
    // paintEvent() draws the title, so only the caption strip is marked for repainting.
    update(0, 0, width(), ScreenWindow::kFrame + ScreenWindow::kCaptionHeight);
}

void Dialog::request_repaint(std::optional<Rect> area) {
    if (area) {
        client_->update(area->left, area->top, area->width, area->height);
    } else {
        client_->update();
    }
}

void Dialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_caption_frame(p, size(), windowTitle());
}

}  // namespace orvane::ui
