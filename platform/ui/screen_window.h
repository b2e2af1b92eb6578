#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/geometry.h"

namespace orvane::ui {

// The one 640 x 480 frameless surface of a program; every screen window, dialog and message
// box lives on it, so a screenshot of it is exactly what the operator sees.
class RootSurface : public QWidget {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    RootSurface();
    ~RootSurface() override;
    // Full screen on a panel, else a fixed 640 x 480 window. A larger display shows the
    // surface in the middle, black all round, at its own size or at the panel scale that
    // prepare_panel_scale() chose; a touch panel shows no pointer.
    void show_on_panel(bool fullscreen);
    // The surface at 640 x 480, whatever the scale it is drawn at.
    QImage image();
    bool save_screenshot(const std::string& png_file);

    // A control placed directly on the surface (outside any window) was clicked: its id.
    std::function<void(int id)> on_command;
    // The window system has just taken a repaint of the surface (the remote view's feed).
    std::function<void()> on_repainted;
    // Paints the surface itself (the main window) over black; the windows cover most of it.
    std::function<void(Canvas&)> on_paint;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QWidget> backdrop_;  // fills a display larger than the surface
};

// The whole factor a full-screen panel draws the surface at on a display of `display` device
// pixels: n when the display holds n times the surface's width and height (n >= 2), else 1.
int panel_scale(QSize display);

// Before a full-screen program makes its QApplication: on a display at least twice the
// surface's size both ways, has Qt draw everything panel_scale() times as large, so the panel
// fills more of the display and stays sharp. It looks at the display through a QGuiApplication
// of its own, gone when it returns. A scale factor the user has set is kept.
void prepare_panel_scale(const char* program);

struct WindowLayout {
    std::string class_name{};
    std::string title{};
    bool caption = false;  // a title bar showing the title, drawn by us
    Rect rect{};           // outer rectangle on the root surface, caption and frame included
    Color background = colors::black;
    bool topmost = false;  // stays above the non-topmost windows
};

// A screen window: a child of the root surface at its rectangle (or a child window inside
// another window's client area, in that client's coordinates). With a caption it draws its
// own title bar and frame; the client area below starts at client coordinates (0, 0).
// Created hidden: set_shown(true) shows it.
class ScreenWindow : public QWidget {
public:
    static constexpr int kCaptionHeight = 20;
    static constexpr int kFrame = 2;  // border width on each side of a captioned window

    ScreenWindow(QWidget& parent, WindowLayout description);

    const WindowLayout& description() const { return layout_; }
    const std::string& class_name() const { return layout_.class_name; }
    const std::string& title() const { return layout_.title; }
    void set_title(std::string title);

    // The client area: the parent of the window's controls, in client coordinates.
    QWidget* client() const { return client_; }
    Size client_size() const;

    // Asks for the client area (or a part of it) to be painted again; GUI thread only.
    void request_repaint(std::optional<Rect> area = std::nullopt);
    // When set, a request for the whole client repaints only what this says has changed since
    // the last paint (nothing when it is empty).
    std::function<std::vector<Rect>()> changed_areas;

    // Paints the client area into an off-screen image of its size, copied once. Without a
    // painter the client shows its background colour.
    std::function<void(Canvas&)> on_paint;
    // A control of this window was clicked: its id.
    std::function<void(int id)> on_command;

    // Shows or hides, keeping topmost windows above the others.
    void set_shown(bool shown);
    bool shown() const { return isVisible(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WindowLayout layout_;
    QWidget* client_;
};

// Paints the window's client with `draw`, and on a request for the whole client repaints only
// where the calls of `draw` differ from those of the last paint: a window that animates a few
// icons or blinks one text costs just those. `draw` must depend on nothing but what it shows;
// `act`, when set, may act on what is shown; it runs before each paint and at each request for
// the whole of the shown window, as often as a painter that repaints it whole would.
void paint_changes_only(ScreenWindow& window, std::function<void(Canvas&)> draw,
                        std::function<void()> act = {});

}  // namespace orvane::ui
