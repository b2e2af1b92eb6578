/*
 * Draws the program's numbered bitmaps in code and hands them out by number. A number is looked up
 * in the catalogue of button faces first and in the picture families after that; bitmap_size and
 * bitmap keep the same order, so size and image agree. A button face is built from an edge, an
 * icon and a label, and the icon functions scale to the box they are given, so a glyph can serve
 * several sizes. Finished images stay in a cache that bitmap fills on first request, and callers
 * share the cached image.
 */
#include "resources/bitmaps.h"

#include "resources/pictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <iterator>
#include <map>

namespace orvane::resources {

namespace {

// Each value needs its case in draw_glyph; one without a case would leave the icon's place blank.
enum class Glyph {
    none,
    clock,
    thermometer,
    tools,
    binoculars,
    corn,
    table,
    rising_graph,
    open_book,
    error_screen,
    exit_door,
    dryer_tower,
};

enum class Look {
    raised,   // a button's normal face
    pressed,  // the same face drawn inset
    greyed,   // raised, with label and icon greyed out
    picture,  // no button edge, transparent around the drawing
};

// One row of the catalogue. The size is both what bitmap_size reports and the size of the image
// drawn, and the label is read as UTF-8.
struct Entry {
    int number;
    ui::Size size;
    // Fills the button and is also the base from which draw_edge derives its light and shadow
    // shades.
    ui::Color face;
    const char* label;  // '\n' breaks lines
    Glyph glyph;
    Look look;
};

// The heights also steer draw_content: 40 gives a 30 px icon and a label of at most 16 px, 41 a 31
// px icon and the same label limit, 50 a 40 px icon and up to 18 px.
constexpr ui::Size kMainButton{105, 40};
constexpr ui::Size kViewButton{200, 50};
constexpr ui::Size kExitButton{158, 41};
constexpr ui::Color kMainFace{0xE4, 0xE0, 0xD0};
constexpr ui::Color kViewFace{0xCC, 0xDC, 0xEE};
constexpr ui::Color kExitFace{0xEE, 0xD8, 0xC0};

// Numbers must be unique here and against the picture families, because the first match wins and
// would hide a later one. The faces of one button share size, colour, label and glyph and differ
// in look alone, so exchanging them keeps the layout. In each raised and pressed pair the raised
// face has the higher number by one, as with 111 and 110.
constexpr Entry kCatalogue[] = {
    {101, {32, 32}, {}, "", Glyph::dryer_tower, Look::picture},
    // Main buttons.
    {111, kMainButton, kMainFace, "Timers", Glyph::clock, Look::raised},
    {110, kMainButton, kMainFace, "Timers", Glyph::clock, Look::pressed},
    {109, kMainButton, kMainFace, "Temp", Glyph::thermometer, Look::raised},
    {108, kMainButton, kMainFace, "Temp", Glyph::thermometer, Look::pressed},
    {107, kMainButton, kMainFace, "Setup", Glyph::tools, Look::raised},
    {106, kMainButton, kMainFace, "Setup", Glyph::tools, Look::pressed},
    {113, kMainButton, kMainFace, "View", Glyph::binoculars, Look::raised},
    {112, kMainButton, kMainFace, "View", Glyph::binoculars, Look::pressed},
    {105, kMainButton, kMainFace, "M/C", Glyph::corn, Look::raised},
    {104, kMainButton, kMainFace, "M/C", Glyph::corn, Look::pressed},
    {320, kMainButton, kMainFace, "M/C", Glyph::corn, Look::greyed},
    // View selection.
    {283, kViewButton, kViewFace, "Table View", Glyph::table, Look::raised},
    {282, kViewButton, kViewFace, "Table View", Glyph::table, Look::pressed},
    {285, kViewButton, kViewFace, "Graph View", Glyph::rising_graph, Look::raised},
    {284, kViewButton, kViewFace, "Graph View", Glyph::rising_graph, Look::pressed},
    {262, kViewButton, kViewFace, "Owners Manual", Glyph::open_book, Look::raised},
    {261, kViewButton, kViewFace, "Owners Manual", Glyph::open_book, Look::pressed},
    {279, kViewButton, kViewFace, "History", Glyph::error_screen, Look::raised},
    {278, kViewButton, kViewFace, "History", Glyph::error_screen, Look::pressed},
    {439, kViewButton, kViewFace, "System\nInformation", Glyph::none, Look::raised},
    {438, kViewButton, kViewFace, "System\nInformation", Glyph::none, Look::pressed},
    {526, kViewButton, kViewFace, "Software Version Info", Glyph::none, Look::raised},
    {525, kViewButton, kViewFace, "Software Version Info", Glyph::none, Look::pressed},
    {137, kExitButton, kExitFace, "Exit", Glyph::exit_door, Look::raised},
    {136, kExitButton, kExitFace, "Exit", Glyph::exit_door, Look::pressed},
};

// The result points into the constant table, so it stays valid for the whole run; null means the
// number is not a button face or picture of this table.
const Entry* find_entry(int number) {
    auto it = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                           [number](const Entry& e) { return e.number == number; });
    return it == std::end(kCatalogue) ? nullptr : it;
}

QColor qcolor(ui::Color c) {
    return QColor(c.r, c.g, c.b);
}

// The radius is 0.45 of the box width, which leaves a small margin for the outline: 13.5 px in a
// 30 px box.
void draw_clock(QPainter& p, const QRectF& box) {
    const QPointF c = box.center();
    const qreal r = box.width() * 0.45;
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(Qt::black, 1.5));
    // Marks at twelve, three, six and nine. The y axis points down, so (0, -1) is twelve.
    for (int i = 0; i < 4; ++i) {
        const QPointF dir = i == 0   ? QPointF(0, -1)
                            : i == 1 ? QPointF(1, 0)
                            : i == 2 ? QPointF(0, 1)
                                     : QPointF(-1, 0);
        p.drawLine(c + dir * r * 0.75, c + dir * r * 0.95);
    }
    p.setPen(QPen(Qt::black, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(-r * 0.45, -r * 0.3));  // hour hand at ten
    p.setPen(QPen(Qt::darkRed, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(r * 0.55, -r * 0.55));  // minute hand at ten past
}

// Vertical places are fractions of the width too, so the drawing expects a square box, as do most
// of the icons below.
void draw_thermometer(QPainter& p, const QRectF& box) {
    const qreal w = box.width();
    const qreal cx = box.center().x();
    const QRectF tube(cx - w * 0.1, box.top() + w * 0.05, w * 0.2, w * 0.7);
    // The bulb's centre is at 0.82 of a square box with radius 0.17, so its top at 0.65 covers the
    // end of the tube at 0.75 and hides the joint.
    const QPointF bulb(cx, box.bottom() - w * 0.18);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(tube, w * 0.1, w * 0.1);
    p.setBrush(QColor(0xD0, 0x10, 0x10));
    p.drawEllipse(bulb, w * 0.17, w * 0.17);
    p.setPen(Qt::NoPen);
    // Runs from 0.3 to 0.8 of the box, down into the bulb, and without an outline, so it paints
    // over the bulb's black rim and the red reads as one body.
    p.drawRect(QRectF(cx - w * 0.05, box.top() + w * 0.3, w * 0.1, w * 0.5));
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < 4; ++i) {
        // Four marks at 0.15, 0.27, 0.39 and 0.51 of the width, starting at the tube's right wall.
        const qreal y = box.top() + w * (0.15 + 0.12 * i);
        p.drawLine(QPointF(cx + w * 0.1, y), QPointF(cx + w * 0.2, y));
    }
}

void draw_tools(QPainter& p, const QRectF& box) {
    const qreal w = box.width();
    const QPointF tl = box.topLeft();
    // A wrench from top-left to bottom-right, its open jaw at the top.
    p.setPen(QPen(QColor(0x60, 0x60, 0x68), w * 0.14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(tl + QPointF(w * 0.25, w * 0.25), tl + QPointF(w * 0.85, w * 0.85));
    p.setPen(QPen(QColor(0x60, 0x60, 0x68), w * 0.08));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 90 and spanning 270 leaves the upper right quarter open as the jaw.
    p.drawArc(QRectF(tl + QPointF(w * 0.02, w * 0.02), QSizeF(w * 0.36, w * 0.36)), 90 * 16,
              270 * 16);
    // A screwdriver across it: steel shaft, red handle.
    p.setPen(QPen(QColor(0x90, 0x90, 0x98), w * 0.07, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(tl + QPointF(w * 0.85, w * 0.12), tl + QPointF(w * 0.45, w * 0.52));
    // The handle comes after the shaft, and its wide round cap covers the shaft's flat end.
    p.setPen(QPen(QColor(0xC0, 0x20, 0x20), w * 0.16, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(tl + QPointF(w * 0.42, w * 0.55), tl + QPointF(w * 0.18, w * 0.79));
}

void draw_binoculars(QPainter& p, const QRectF& box) {
    const qreal w = box.width();
    const QPointF tl = box.topLeft();
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(0x30, 0x30, 0x38));
    p.drawRoundedRect(QRectF(tl + QPointF(w * 0.08, w * 0.2), QSizeF(w * 0.3, w * 0.45)), 3, 3);
    p.drawRoundedRect(QRectF(tl + QPointF(w * 0.62, w * 0.2), QSizeF(w * 0.3, w * 0.45)), 3, 3);
    // The bridge spans 0.36 to 0.64 of the width and overlaps each barrel by 0.02, so no gap
    // appears between them at small sizes.
    p.drawRect(QRectF(tl + QPointF(w * 0.36, w * 0.3), QSizeF(w * 0.28, w * 0.14)));
    p.setBrush(QColor(0x70, 0xA0, 0xE0));
    // The lenses sit on the barrels' middle lines: 0.08 + 0.3 / 2 = 0.23, and 0.77 on the other
    // side.
    p.drawEllipse(tl + QPointF(w * 0.23, w * 0.75), w * 0.18, w * 0.18);
    p.drawEllipse(tl + QPointF(w * 0.77, w * 0.75), w * 0.18, w * 0.18);
}

void draw_corn(QPainter& p, const QRectF& box) {
    const qreal w = box.width();
    const QPointF c = box.center();
    // Moving the origin to the centre and tilting by 30 degrees lets the ear be described upright
    // around (0, 0). The matching restore undoes both, and the pens and brushes with them.
    p.save();
    p.translate(c);
    p.rotate(30);
    // Husk leaves behind the ear.
    p.setPen(QPen(QColor(0x20, 0x60, 0x10), 1));
    p.setBrush(QColor(0x40, 0xA0, 0x30));
    QPolygonF left{{0, w * 0.48}, {-w * 0.3, w * 0.05}, {-w * 0.12, -w * 0.2}};
    QPolygonF right{{0, w * 0.48}, {w * 0.3, w * 0.05}, {w * 0.12, -w * 0.2}};
    p.drawPolygon(left);
    p.drawPolygon(right);
    // The ear with its rows of kernels.
    p.setPen(QPen(QColor(0x90, 0x70, 0x00), 1));
    p.setBrush(QColor(0xF0, 0xC8, 0x20));
    // The ear ends at 0.32 of the width below the centre while the leaves meet at 0.48, so their
    // tips stay visible under it.
    const QRectF ear(-w * 0.14, -w * 0.46, w * 0.28, w * 0.78);
    p.drawEllipse(ear);
    p.setPen(QPen(QColor(0xB0, 0x88, 0x00), 1));
    // Five lines divide the ear into six rows; they stop 2 px short of its sides.
    for (int i = 1; i < 6; ++i) {
        const qreal y = ear.top() + ear.height() * i / 6.0;
        p.drawLine(QPointF(ear.left() + 2, y), QPointF(ear.right() - 2, y));
    }
    p.drawLine(QPointF(0, ear.top() + 2), QPointF(0, ear.bottom() - 2));
    p.restore();
}

void draw_table(QPainter& p, const QRectF& box) {
    const QRectF t = box.adjusted(box.width() * 0.05, box.height() * 0.15, -box.width() * 0.05,
                                  -box.height() * 0.15);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(t);
    p.setBrush(QColor(0x20, 0x40, 0xA0));
    // The header band is a quarter of the height, so its lower edge falls on the first of the row
    // lines drawn below.
    p.drawRect(QRectF(t.topLeft(), QSizeF(t.width(), t.height() / 4)));
    p.setPen(QPen(Qt::black, 1));
    // Without a brush, the second rectangle adds the outline and keeps the white area and the
    // header visible.
    p.setBrush(Qt::NoBrush);
    p.drawRect(t);
    for (int i = 1; i < 4; ++i) {
        const qreal y = t.top() + t.height() * i / 4;
        p.drawLine(QPointF(t.left(), y), QPointF(t.right(), y));
    }
    for (int i = 1; i < 3; ++i) {
        const qreal x = t.left() + t.width() * i / 3;
        p.drawLine(QPointF(x, t.top()), QPointF(x, t.bottom()));
    }
}

void draw_rising_graph(QPainter& p, const QRectF& box) {
    const qreal w = box.width();
    // `o` is the corner where the axes meet. Offsets from it go up with negative y.
    const QPointF o = box.topLeft() + QPointF(w * 0.12, w * 0.88);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(o, o + QPointF(0, -w * 0.78));
    p.drawLine(o, o + QPointF(w * 0.8, 0));
    const QPointF trace[] = {o + QPointF(w * 0.05, -w * 0.1), o + QPointF(w * 0.25, -w * 0.3),
                             o + QPointF(w * 0.42, -w * 0.22), o + QPointF(w * 0.72, -w * 0.65)};
    p.setPen(QPen(QColor(0xD0, 0x10, 0x10), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(trace, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD0, 0x10, 0x10));
    const QPointF tip = trace[3];
    // The arrowhead is placed around the last trace point, so it moves along when that point is
    // changed.
    p.drawPolygon(QPolygonF{tip + QPointF(w * 0.06, -w * 0.08), tip + QPointF(-w * 0.1, -w * 0.04),
                            tip + QPointF(w * 0.02, w * 0.1)});
}

void draw_open_book(QPainter& p, const QRectF& box) {
    const qreal w = box.width();
    const QPointF tl = box.topLeft();
    const QPointF spine_top = tl + QPointF(w * 0.5, w * 0.25);
    const QPointF spine_bottom = tl + QPointF(w * 0.5, w * 0.85);
    p.setPen(QPen(QColor(0x40, 0x20, 0x10), 1.5));
    p.setBrush(Qt::white);
    // Both pages share the spine edge, and their outer corners lie 0.1 of the width higher, which
    // makes the book look open.
    p.drawPolygon(QPolygonF{spine_top, tl + QPointF(w * 0.05, w * 0.15),
                            tl + QPointF(w * 0.05, w * 0.75), spine_bottom});
    p.drawPolygon(QPolygonF{spine_top, tl + QPointF(w * 0.95, w * 0.15),
                            tl + QPointF(w * 0.95, w * 0.75), spine_bottom});
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    for (int i = 0; i < 4; ++i) {
        // The lines of text fall towards the spine at about the slope of the page edges; the right
        // page mirrors the left, 0.12 to 0.42 becoming 0.58 to 0.88.
        const qreal dy = w * (0.3 + 0.11 * i);
        p.drawLine(tl + QPointF(w * 0.12, dy - w * 0.05), tl + QPointF(w * 0.42, dy + w * 0.02));
        p.drawLine(tl + QPointF(w * 0.58, dy + w * 0.02), tl + QPointF(w * 0.88, dy - w * 0.05));
    }
}

void draw_error_screen(QPainter& p, const QRectF& box) {
    const qreal w = box.width();
    const QPointF tl = box.topLeft();
    const QRectF screen(tl + QPointF(w * 0.05, w * 0.08), QSizeF(w * 0.9, w * 0.62));
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(0x50, 0x50, 0x58));
    p.drawRect(screen);
    p.setBrush(QColor(0x10, 0x20, 0x60));
    p.drawRect(screen.adjusted(w * 0.06, w * 0.06, -w * 0.06, -w * 0.06));
    p.setBrush(QColor(0x50, 0x50, 0x58));
    // Stand and foot continue from the screen's lower edge without gaps: the screen ends at 0.7,
    // the stand at 0.82 and the foot at 0.9.
    p.drawRect(QRectF(tl + QPointF(w * 0.42, w * 0.7), QSizeF(w * 0.16, w * 0.12)));
    p.drawRect(QRectF(tl + QPointF(w * 0.25, w * 0.82), QSizeF(w * 0.5, w * 0.08)));
    // The error: a red cross on the screen.
    const QPointF c = screen.center();
    // The cross is 0.28 of the width across, well inside the display area, which is 0.5 high after
    // its border.
    const qreal a = w * 0.14;
    p.setPen(QPen(QColor(0xFF, 0x30, 0x30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-a, -a), c + QPointF(a, a));
    p.drawLine(c + QPointF(-a, a), c + QPointF(a, -a));
}

void draw_exit_door(QPainter& p, const QRectF& box) {
    const qreal w = box.width();
    const QPointF tl = box.topLeft();
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRect(QRectF(tl + QPointF(w * 0.1, w * 0.05), QSizeF(w * 0.45, w * 0.9)));  // the opening
    p.setBrush(QColor(0x9A, 0x60, 0x30));
    // The leaf hangs on the opening's left side and is narrower than it, 0.38 against 0.55, so a
    // dark gap remains where the arrow starts.
    p.drawPolygon(QPolygonF{tl + QPointF(w * 0.1, w * 0.05), tl + QPointF(w * 0.38, w * 0.15),
                            tl + QPointF(w * 0.38, w * 0.88), tl + QPointF(w * 0.1, w * 0.95)});
    // The arrow leading out through the door.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x90, 0x10));
    // Seven points around the middle height 0.5: a shaft from 0.43 to 0.57 and a head from 0.3 to
    // 0.7 with its tip at 0.98.
    p.drawPolygon(QPolygonF{tl + QPointF(w * 0.45, w * 0.43), tl + QPointF(w * 0.7, w * 0.43),
                            tl + QPointF(w * 0.7, w * 0.3), tl + QPointF(w * 0.98, w * 0.5),
                            tl + QPointF(w * 0.7, w * 0.7), tl + QPointF(w * 0.7, w * 0.57),
                            tl + QPointF(w * 0.45, w * 0.57)});
}

void draw_dryer_tower(QPainter& p, const QRectF& box) {
    const qreal w = box.width();
    const QPointF tl = box.topLeft();
    // Tower with a roof, a column of grain inside and a fan housing at its foot.
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(QColor(0xB8, 0xBC, 0xC4));
    p.drawRect(QRectF(tl + QPointF(w * 0.3, w * 0.22), QSizeF(w * 0.4, w * 0.62)));
    p.setBrush(QColor(0x90, 0x20, 0x20));
    p.drawPolygon(QPolygonF{tl + QPointF(w * 0.24, w * 0.24), tl + QPointF(w * 0.5, w * 0.04),
                            tl + QPointF(w * 0.76, w * 0.24)});
    p.setBrush(QColor(0xF0, 0xC0, 0x20));
    // The grain is inset by 0.08 of the width at both sides, so the tower's wall shows around it.
    p.drawRect(QRectF(tl + QPointF(w * 0.38, w * 0.3), QSizeF(w * 0.24, w * 0.5)));
    p.setBrush(QColor(0x50, 0x58, 0x60));
    p.drawRect(QRectF(tl + QPointF(w * 0.06, w * 0.66), QSizeF(w * 0.24, w * 0.2)));
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    p.drawLine(tl + QPointF(w * 0.04, w * 0.93), tl + QPointF(w * 0.96, w * 0.93));
}

// The functions called here change pen and brush and mostly leave them changed, so a caller that
// goes on drawing must save and restore the painter.
void draw_glyph(QPainter& p, Glyph glyph, const QRectF& box) {
    switch (glyph) {
        case Glyph::none:
            return;
        case Glyph::clock:
            return draw_clock(p, box);
        case Glyph::thermometer:
            return draw_thermometer(p, box);
        case Glyph::tools:
            return draw_tools(p, box);
        case Glyph::binoculars:
            return draw_binoculars(p, box);
        case Glyph::corn:
            return draw_corn(p, box);
        case Glyph::table:
            return draw_table(p, box);
        case Glyph::rising_graph:
            return draw_rising_graph(p, box);
        case Glyph::open_book:
            return draw_open_book(p, box);
        case Glyph::error_screen:
            return draw_error_screen(p, box);
        case Glyph::exit_door:
            return draw_exit_door(p, box);
        case Glyph::dryer_tower:
            return draw_dryer_tower(p, box);
    }
}

// Two-pixel 3-D edge: raised buttons are lit from the top left, pressed ones sunken.
void draw_edge(QPainter& p, const QRect& r, const QColor& face, bool sunken) {
    // lighter and darker take percentages: 170 divides the brightness by 1.7, so kMainFace with
    // its brightest channel at 228 gets a shadow at about 134.
    const QColor highlight = face.lighter(135);
    const QColor shadow = face.darker(170);
    const QColor dark(0x20, 0x20, 0x20);
    // Sunken swaps the light and dark sides in both rings, which is what makes the same face look
    // pushed in.
    const QColor outer_tl = sunken ? shadow : highlight;
    const QColor outer_br = sunken ? highlight : dark;
    const QColor inner_tl = sunken ? dark : face.lighter(115);
    const QColor inner_br = sunken ? face.lighter(115) : shadow;
    // The second pen is drawn last, so the bottom left and top right corner pixels take the
    // bottom-right colour.
    auto frame = [&p](const QRect& f, const QColor& tl, const QColor& br) {
        p.setPen(tl);
        p.drawLine(f.topLeft(), f.topRight());
        p.drawLine(f.topLeft(), f.bottomLeft());
        p.setPen(br);
        p.drawLine(f.bottomLeft(), f.bottomRight());
        p.drawLine(f.topRight(), f.bottomRight());
    };
    frame(r, outer_tl, outer_br);
    frame(r.adjusted(1, 1, -1, -1), inner_tl, inner_br);
}

// The largest bold size up to `start` at which the label fits its box.
QFont fitting_font(const QString& label, const QRect& box, int start) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setWeight(QFont::Bold);
    // Tries each size downwards and stops at the first that fits. When none does, the font stays
    // at 8 px and the label is drawn at that size.
    for (int px = start; px >= 8; --px) {
        font.setPixelSize(px);
        // The flags must be the same as in draw_content's drawText, or the measured line breaks
        // would differ from the drawn ones.
        const QRect need =
            QFontMetrics(font).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, label);
        if (need.width() <= box.width() && need.height() <= box.height()) break;
    }
    return font;
}

// Icon and label of a face, in a box whose origin is the button's.
void draw_content(QPainter& p, const Entry& e, QColor ink) {
    const int w = e.size.width;
    const int h = e.size.height;
    // Leaves 5 px above and below the icon and limits it to 40 px; a face without a glyph gives
    // the room to its label.
    const int icon = e.glyph == Glyph::none ? 0 : std::min(h - 10, 40);
    const int gap = 6;
    if (icon > 0) {
        // Keeps the icon's pens, brushes and antialiasing from reaching the label drawn
        // afterwards.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        draw_glyph(p, e.glyph, QRectF(gap, (h - icon) / 2.0, icon, icon));
        p.restore();
    }
    // On a 105 by 40 button the icon is 30 px, so the text box starts at 38 and is 105 - 32 - 12 =
    // 61 wide, ending 6 px before the right edge. Without an icon it starts at 6 and is 12 px
    // narrower than the button.
    const QRect text_box(icon > 0 ? gap + icon + 2 : gap, 3,
                         w - (icon > 0 ? icon + 2 : 0) - 2 * gap, h - 6);
    const QString label = QString::fromUtf8(e.label);
    p.setFont(fitting_font(label, text_box, h >= 50 ? 18 : 16));
    p.setPen(ink);
    p.drawText(text_box, Qt::AlignCenter | Qt::TextWordWrap, label);
}

// Greys out what was drawn into a transparent layer: an etched silhouette, as disabled
// controls look on the panel.
void draw_greyed(QPainter& p, const QImage& content) {
    auto silhouette = [&content](QColor c) {
        QImage s = content;
        QPainter sp(&s);
        // SourceIn keeps the alpha already in the image and replaces the colour, so text and icon
        // turn into one flat shape with their soft edges intact.
        sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        sp.fillRect(s.rect(), c);
        return s;
    };
    // The white copy goes first, one pixel down and right, so that the grey one covers all but a
    // thin light rim.
    p.drawImage(1, 1, silhouette(Qt::white));
    p.drawImage(0, 0, silhouette(QColor(0x80, 0x80, 0x80)));
}

QImage draw_entry(const Entry& e) {
    const QSize size(e.size.width, e.size.height);
    if (e.look == Look::picture) {
        // A picture needs an alpha channel for its transparent surroundings; the button faces
        // below are opaque and do without one.
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        draw_glyph(p, e.glyph, QRectF(0, 0, size.width(), size.height()));
        return img;
    }
    QImage img(size, QImage::Format_RGB32);
    const QColor face = qcolor(e.face);
    img.fill(face);
    QPainter p(&img);
    const bool sunken = e.look == Look::pressed;
    draw_edge(p, img.rect(), face, sunken);
    if (e.look == Look::greyed) {
        // The content gets a transparent layer of its own because the silhouette is cut from its
        // alpha. Drawn straight onto the opaque face, the whole button would become one grey
        // rectangle.
        QImage content(size, QImage::Format_ARGB32_Premultiplied);
        content.fill(Qt::transparent);
        {
            // The inner block ends this painter before draw_greyed reads the layer.
            QPainter cp(&content);
            draw_content(cp, e, Qt::black);
        }
        draw_greyed(p, content);
    } else {
        // A pressed face moves its icon and label by 2 px down and right, following the sunken
        // edge.
        if (sunken) p.translate(2, 2);
        // Keeps the content off the two-pixel edge. The clip is given in shifted coordinates when
        // pressed, so it is moved back by 2 and covers the same pixels in both looks: 101 by 36
        // from (2, 2) on a 105 by 40 button.
        p.setClipRect(QRect(2, 2, size.width() - 4, size.height() - 4)
                          .translated(sunken ? -2 : 0, sunken ? -2 : 0));
        draw_content(p, e, Qt::black);
    }
    return img;
}

// Families are searched in the order listed and the first match wins. The address returned must
// outlast `family`, a copy local to the loop, so a family has to be a view of lasting storage.
const PictureEntry* find_picture(int number) {
    for (auto family : {dryer_pictures(), warning_pictures(), setup_pictures(), graph_pictures(),
                        mode_pictures(), diagnostics_pictures()})
        for (const PictureEntry& p : family)
            if (p.number == number) return &p;
    return nullptr;
}

// The entry's own function draws into an image that is already cleared and has the entry's size.
QImage draw_picture(const PictureEntry& p) {
    QImage img(QSize(p.size.width, p.size.height), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    p.draw(img);
    return img;
}

}  // namespace

// Answers from the tables without drawing, so asking for a size does not fill the cache.
std::optional<ui::Size> bitmap_size(int number) {
    if (const Entry* e = find_entry(number)) return e->size;
    if (const PictureEntry* p = find_picture(number)) return p->size;
    return std::nullopt;
}

// The cache owns the image. Adding to a std::map does not move its other elements, and nothing is
// removed here, so a returned pointer stays good while further bitmaps are drawn.
const QImage* bitmap(int number) {
    // Drawn on the GUI thread only (fonts need the application), so the cache needs no lock.
    static std::map<int, QImage> drawn;
    if (auto it = drawn.find(number); it != drawn.end()) return &it->second;
    if (const Entry* e = find_entry(number)) return &drawn.emplace(number, draw_entry(*e)).first->second;
    if (const PictureEntry* p = find_picture(number))
        return &drawn.emplace(number, draw_picture(*p)).first->second;
    // An unknown number is not remembered; it is searched for again at the next call.
    return nullptr;
}

}  // namespace orvane::resources
