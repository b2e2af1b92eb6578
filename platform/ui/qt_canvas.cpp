/*
 * Draws the panel's primitives with a QPainter and predicts where text will land. Painting and
 * measuring share panel_font() and qt_text_flags(), so a change to either moves the drawn text and
 * the measured boxes together. Most drawing calls first test their bounds against the exposed part
 * and return early when nothing could show; single pixels and bitmap files are drawn without that
 * test. Catalogue bitmaps take a further path that splits the drawing when the exposed region has
 * several rectangles.
 */
#include "platform/ui/qt_canvas.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPolygon>
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/ui/resource_catalogue.h"

namespace orvane::ui {

namespace {

QColor qcolor(Color c) {
    return QColor(c.r, c.g, c.b);
}

// A width of 0 would give Qt's cosmetic pen, which ignores scaling; at least 1 keeps the line in
// panel units.
QPen pen(int width, Color c) {
    QPen p(qcolor(c));
    p.setWidth(std::max(width, 1));
    return p;
}

}  // namespace

// Builds each font once and keeps it under the height and weight asked for, before either is
// clamped.
QFont panel_font(Font f) {
    // GUI thread only, like all painting.
    static std::map<std::pair<int, int>, QFont> made;
    const std::pair<int, int> key{f.height, f.weight};
    if (auto it = made.find(key); it != made.end()) return it->second;

    // The screens give a font's height as its whole cell (ascent plus descent), in the narrow
    // face a panel uses; scale the em so the cell fits that height.
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    // Qt accepts weights from 1 to 1000 only.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight, 1, 1000)));
    const int height = std::max(f.height, 1);
    font.setPixelSize(height);
    const int cell = QFontMetrics(font).height();
    // One proportional step, rounded down. If a height of 20 gives a cell of 24, the em becomes
    // 400 / 24 = 16. A cell that already fits is left alone, so fonts are shrunk but not enlarged.
    if (cell > height) font.setPixelSize(std::max(1, height * height / cell));
    return made.emplace(key, font).first->second;
}

// Centre wins when both centre and right are set; with neither, text goes left. Without the
// single-line flag, text wraps at words.
int qt_text_flags(unsigned align) {
    int flags = 0;
    if (align & align_center) {
        flags |= Qt::AlignHCenter;
    } else if (align & align_right) {
        flags |= Qt::AlignRight;
    } else {
        flags |= Qt::AlignLeft;
    }
    flags |= (align & align_vcenter) ? Qt::AlignVCenter : Qt::AlignTop;
    flags |= (align & align_single_line) ? Qt::TextSingleLine : Qt::TextWordWrap;
    return flags;
}

// For a single line the result is the tight box of its glyphs; for wrapped text of several lines
// it is the whole layout box. Empty or blank text gives a box of no size at the rectangle's
// corner.
Rect text_ink(std::string_view utf8, Rect r, Font f, unsigned align) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QFontMetricsF fm(panel_font(f));
    const int flags = qt_text_flags(align);
    // The same layout drawText makes: lines placed by the alignment inside the rectangle.
    if (text.isEmpty()) return {r.left, r.top, 0, 0};
    const QRectF layout = fm.boundingRect(QRectF(r.left, r.top, r.width, r.height), flags, text);
    QRectF ink = layout;
    // The half pixel absorbs fractions in the metrics, so wrapped text that needed just one row is
    // still measured tightly.
    if ((flags & Qt::TextSingleLine) || layout.height() <= fm.height() + 0.5) {
        // One line: its ink sits on the baseline, inside or beyond the advance. Spaces at
        // either end move the glyphs but have no ink of their own.
        qsizetype first = 0;
        qsizetype end = text.size();
        while (first < end && text[first].isSpace()) ++first;
        while (end > first && text[end - 1].isSpace()) --end;
        if (first == end) return {r.left, r.top, 0, 0};
        const QRectF glyphs = fm.tightBoundingRect(text.mid(first, end - first));
        // Leading spaces shift the glyphs by their advance. The tight box is relative to the
        // baseline, with its top usually negative, so both offsets are added.
        const qreal x = layout.left() + fm.horizontalAdvance(text.left(first));
        const qreal baseline = layout.top() + fm.ascent();
        ink = QRectF(x + glyphs.left(), baseline + glyphs.top(), glyphs.width(), glyphs.height());
    }
    // A pixel counts only when more than half of it is covered: a left edge of 10.4 gives 10 and
    // 10.5 gives 11, while a right edge of 20.5 gives 20 and 20.6 gives 21.
    const int left = static_cast<int>(std::floor(ink.left() + 0.5));
    const int top = static_cast<int>(std::floor(ink.top() + 0.5));
    const int right = static_cast<int>(std::ceil(ink.right() - 0.5));
    const int bottom = static_cast<int>(std::ceil(ink.bottom() - 0.5));
    return Rect::from_corners(left, top, right, bottom);
}

// Forces one line whatever the flags say. Spaces and characters without ink get no box, so an
// index into the result is not an index into the text.
std::vector<Rect> text_glyph_boxes(std::string_view utf8, Rect r, Font f, unsigned align) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QFontMetricsF fm(panel_font(f));
    const QRectF layout = fm.boundingRect(QRectF(r.left, r.top, r.width, r.height),
                                          qt_text_flags(align) | Qt::TextSingleLine, text);
    const qreal baseline = layout.top() + fm.ascent();
    std::vector<Rect> boxes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSpace()) continue;
        const QRectF g = fm.tightBoundingRect(text.mid(i, 1));
        if (g.isEmpty()) continue;
        // Measuring the whole text before the character, rather than summing single advances,
        // keeps kerning in the position.
        const qreal x = layout.left() + fm.horizontalAdvance(text.left(i));
        boxes.push_back(
            Rect::from_corners(static_cast<int>(std::floor(x + g.left() + 0.5)),
                               static_cast<int>(std::floor(baseline + g.top() + 0.5)),
                               static_cast<int>(std::ceil(x + g.right() - 0.5)),
                               static_cast<int>(std::ceil(baseline + g.bottom() - 0.5))));
    }
    return boxes;
}

Rect text_layout(std::string_view utf8, Rect r, Font f, unsigned align) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QRectF layout =
        QFontMetricsF(panel_font(f))
            .boundingRect(QRectF(r.left, r.top, r.width, r.height), qt_text_flags(align), text);
    // Rounded outwards, unlike the ink boxes: 10.2 to 20.1 becomes 10 to 21, so the result holds
    // the entire layout.
    const int left = static_cast<int>(std::floor(layout.left()));
    const int top = static_cast<int>(std::floor(layout.top()));
    return Rect::from_corners(left, top, static_cast<int>(std::ceil(layout.right())),
                              static_cast<int>(std::ceil(layout.bottom())));
}

QtCanvas::QtCanvas(QPaintDevice& device, std::optional<QRect> exposed, QRegion region)
    : device_(device), painter_(&device), exposed_(exposed), region_(std::move(region)) {
    painter_.setRenderHint(QPainter::TextAntialiasing);
}

Size QtCanvas::size() const {
    return {device_.width(), device_.height()};
}

Rect QtCanvas::exposed() const {
    if (!exposed_) return Canvas::exposed();
    return {exposed_->left(), exposed_->top(), exposed_->width(), exposed_->height()};
}

// With no exposed part given, everything counts as visible.
bool QtCanvas::shows(const QRect& r) const {
    return !exposed_ || exposed_->intersects(r);
}

Rect around(std::span<const Point> points, int margin) {
    if (points.empty()) return {};
    int l = points[0].x, t = points[0].y, r = l, b = t;
    for (Point p : points) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    // The + 1 takes in the last pixel, as right and bottom are exclusive. Points (3,5) and (7,5)
    // with margin 2 give corners (1,3) and (10,8).
    return Rect::from_corners(l - margin, t - margin, r + 1 + margin, b + 1 + margin);
}

// About half the pen lies on either side of the line, so a margin of its full width plus one is
// ample.
QRect QtCanvas::around_line(std::span<const Point> points, int pen_width) {
    const Rect r = around(points, pen_width + 1);
    return QRect(r.left, r.top, r.width, r.height);
}

void QtCanvas::fill_rect(Rect r, Color c) {
    if (!shows(QRect(r.left, r.top, r.width, r.height))) return;
    painter_.fillRect(QRect(r.left, r.top, r.width, r.height), qcolor(c));
}

void QtCanvas::line(Point from, Point to, int pen_width, Color c) {
    const Point ends[] = {from, to};
    if (!shows(around_line(ends, pen_width))) return;
    painter_.setPen(pen(pen_width, c));
    painter_.drawLine(from.x, from.y, to.x, to.y);
}

void QtCanvas::polyline(std::span<const Point> points, int pen_width, Color c) {
    if (!shows(around_line(points, pen_width))) return;
    QPolygon poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (Point p : points) poly << QPoint(p.x, p.y);
    painter_.setPen(pen(pen_width, c));
    painter_.drawPolyline(poly);
}

void QtCanvas::pixel(Point p, Color c) {
    painter_.fillRect(QRect(p.x, p.y, 1, 1), qcolor(c));
}

void QtCanvas::text(std::string_view utf8, Rect r, Font f, Color c, unsigned align) {
    // Laying a text out costs more than drawing it; one that cannot show is skipped. Qt keeps
    // a text to its rectangle; the margin covers ink that antialiasing puts just beside it.
    if (!shows(QRect(r.left, r.top, r.width, r.height)
                   .adjusted(-kTextInkMargin, -kTextInkMargin, kTextInkMargin, kTextInkMargin)))
        return;
    painter_.setFont(panel_font(f));
    painter_.setPen(qcolor(c));
    painter_.drawText(QRect(r.left, r.top, r.width, r.height), qt_text_flags(align),
                      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// The result tells whether the resource exists, not whether it was drawn: a bitmap outside the
// exposed part still gives true.
bool QtCanvas::bitmap(int resource, Point p) {
    const QImage* img = catalogue().bitmap(resource);
    if (img == nullptr) return false;
    if (!shows(QRect(QPoint(p.x, p.y), img->size()))) return true;
    draw_image(QPoint(p.x, p.y), *img);
    return true;
}

void QtCanvas::draw_image(QPoint at, const QImage& img) {
    // Through a clip of several rectangles Qt blends an image span by span, handing large ones
    // to its thread pool; inside one rectangle it copies the rows straight.
    if (region_.rectCount() <= 1) {
        painter_.drawImage(at, img);
        return;
    }
    // Each part of the region that meets the image is drawn under a clip of one rectangle. Save
    // and restore bring back the earlier clip before the next part.
    for (const QRect& part : region_ & QRect(at, img.size())) {
        painter_.save();
        painter_.setClipRect(part);
        painter_.drawImage(at, img);
        painter_.restore();
    }
}

// The file is read again on each call; if it cannot be loaded, nothing is drawn and the result is
// false.
bool QtCanvas::bitmap_file(const std::filesystem::path& file, Point p) {
    QImage img;
    if (!img.load(QString::fromStdString(file.string()))) return false;
    painter_.drawImage(QPoint(p.x, p.y), img);
    return true;
}

// Draws just the top left block of the image, at its own size, without stretching.
bool QtCanvas::bitmap_file(const std::filesystem::path& file, Point p, Size block) {
    QImage img;
    if (!img.load(QString::fromStdString(file.string()))) return false;
    painter_.drawImage(QPoint(p.x, p.y), img, QRect(0, 0, block.width, block.height));
    return true;
}

}  // namespace orvane::ui
