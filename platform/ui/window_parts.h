#pragma once

// Pieces shared by screen windows, dialogs and message boxes; internal to platform/ui.

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <functional>

#include "platform/ui/canvas.h"
#include "platform/ui/geometry.h"

namespace orvane::ui {

// Stacking layers of the root surface's children, lowest first.
enum class Layer { window = 0, topmost = 1, modal = 2 };
void set_layer(QWidget* widget, Layer layer);
// Raises topmost windows above the others and modal boxes (with their blockers) above
// everything, keeping the order within each layer.
void restack(QWidget* root);

// A transparent widget over the whole root surface, just below a modal box: clicks on it go
// nowhere, so nothing underneath takes input while the box is open.
QWidget* new_modal_blocker(QWidget* root);

// The client area of a window, dialog or message box. It paints into the surface's backing
// store, which reaches the screen in one transfer, and receives the clicks of the controls
// inside it.
class ClientArea : public QWidget {
public:
    ClientArea(QWidget* parent, Color background);

    Color background;
    std::function<void(Canvas&)> paint;
    std::function<void(int id)> command;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Hands a control's click to the nearest client area up its parents, or to the root surface.
void route_command(QWidget* control, int id);

// A captioned window's outer size around a client of `client` size, and the client's place.
QSize captioned_outer_size(Size client);
QRect captioned_client_rect(QSize outer);
// The title's font and the part of the title bar it is drawn in.
QFont caption_font();
QRect caption_text_rect(QSize outer);
// The frame and title bar of a captioned window of outer size `outer`.
void paint_caption_frame(QPainter& p, QSize outer, const QString& title);

}  // namespace orvane::ui
