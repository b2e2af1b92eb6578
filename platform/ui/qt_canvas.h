#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <optional>
#include <vector>

#include "platform/ui/canvas.h"

namespace orvane::ui {

// Paints into an image (a window's off-screen buffer), or straight onto a widget, for as long
// as it lives; the device must outlive it.
class QtCanvas : public Canvas {
public:
    // `exposed`: the part a widget's paint event shows; calls wholly outside it are skipped.
    // `region`: the rectangles of that part, when there are several.
    explicit QtCanvas(QPaintDevice& device, std::optional<QRect> exposed = std::nullopt,
                      QRegion region = {});

    Size size() const override;
    Rect exposed() const override;
    void fill_rect(Rect r, Color c) override;
    void line(Point from, Point to, int pen_width, Color c) override;
    void polyline(std::span<const Point> points, int pen_width, Color c) override;
    void pixel(Point p, Color c) override;
    void text(std::string_view utf8, Rect r, Font f, Color c, unsigned align) override;
    bool bitmap(int resource, Point p) override;
    bool bitmap_file(const std::filesystem::path& file, Point p) override;
    bool bitmap_file(const std::filesystem::path& file, Point p, Size block) override;

private:
    // Whether anything drawn in `r` can be seen in this paint; what cannot is skipped.
    bool shows(const QRect& r) const;
    // Around a line's points, with room for its pen.
    static QRect around_line(std::span<const Point> points, int pen_width);
    void draw_image(QPoint at, const QImage& img);

    QPaintDevice& device_;
    QPainter painter_;
    std::optional<QRect> exposed_;
    QRegion region_;
};

// The smallest rectangle holding `points`, grown by `margin` on every side.
Rect around(std::span<const Point> points, int margin);

// How far beside its rectangle a text's ink may reach.
inline constexpr int kTextInkMargin = 4;

// The panel's typeface at a pixel height and weight (400 normal, 700 bold).
QFont panel_font(Font f);
// Qt alignment and wrapping flags for Align flags.
int qt_text_flags(unsigned align);
// Where the glyphs of a text drawn by QtCanvas::text land, in the panel's font: the smallest
// rectangle around their ink. Qt clips a text that does not fit to its rectangle, so whatever
// of this lies outside `r` is lost to the operator.
Rect text_ink(std::string_view utf8, Rect r, Font f, unsigned align);
// The ink of each character of a one-line text, where QtCanvas::text draws it: two texts run
// together when boxes of theirs meet.
std::vector<Rect> text_glyph_boxes(std::string_view utf8, Rect r, Font f, unsigned align);
// The box Qt lays the text out in: when it reaches outside `r`, Qt clips the drawing to `r`.
Rect text_layout(std::string_view utf8, Rect r, Font f, unsigned align);

}  // namespace orvane::ui
