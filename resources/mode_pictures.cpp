// Artwork of the drying mode dialog and the auto start-up wizard: button faces with a label and
// a small sign, and the wizard's page pictures, all drawn here.

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <utility>

#include "resources/pictures.h"

namespace orvane::resources {
namespace {

// With none, paint_face() reserves no square at the left and the label gets nearly the whole
// width.
enum class Sign : std::uint8_t { none, droplet, up, down, left, right, check, door };

// One row describes one state of a button, so a released and a pressed picture are two rows that
// differ in number and pressed. The type must stay usable in constant expressions, because the
// picture table is computed from these rows at compile time.
struct Face {
    int number;
    ui::Size size;
    const char* label;
    Sign sign;
    ui::Color face;
    bool pressed;
    bool flat;  // a label on the page rather than a button: no edge, no inset
};

constexpr ui::Size kSetupButton{200, 60};
constexpr ui::Size kStepButton{120, 31};
constexpr ui::Size kPageButton{159, 41};
// Both states of a button name the same colour here; paint_face() derives the darker pressed
// shades from it.
constexpr ui::Color kSetupFace{0xC8, 0xD8, 0xEC};
constexpr ui::Color kStepFace{0xD4, 0xE6, 0xC8};
constexpr ui::Color kPageFace{0xE6, 0xE2, 0xD2};
constexpr ui::Color kExitFace{0xEE, 0xD8, 0xC0};
constexpr ui::Color kFinishFace{0xB8, 0xE0, 0xB0};
constexpr ui::Color kWhite{0xFF, 0xFF, 0xFF};

// clang-format off
constexpr Face kFaces[] = {
    {227, kSetupButton, "MOISTURE CONTROL SETUP", Sign::droplet, kSetupFace, false, false},
    {228, kSetupButton, "MOISTURE CONTROL SETUP", Sign::droplet, kSetupFace, true, false},
    // The wizard: increase and decrease, the emblem, exit, back, next and finish.
    {537, kStepButton, "INCREASE", Sign::up, kStepFace, false, false},
    {538, kStepButton, "INCREASE", Sign::up, kStepFace, true, false},
    {539, kStepButton, "DECREASE", Sign::down, kStepFace, false, false},
    {540, kStepButton, "DECREASE", Sign::down, kStepFace, true, false},
    {541, kPageButton, "AUTO START-UP", Sign::none, kWhite, false, true},
    {542, kPageButton, "AUTO START-UP", Sign::none, kWhite, false, true},
    {543, kPageButton, "EXIT", Sign::door, kExitFace, false, false},
    {544, kPageButton, "EXIT", Sign::door, kExitFace, true, false},
    {545, kPageButton, "BACK", Sign::left, kPageFace, false, false},
    {546, kPageButton, "BACK", Sign::left, kPageFace, true, false},
    {547, kPageButton, "NEXT", Sign::right, kPageFace, false, false},
    {548, kPageButton, "NEXT", Sign::right, kPageFace, true, false},
    {549, kPageButton, "FINISH", Sign::check, kFinishFace, false, false},
    {550, kPageButton, "FINISH", Sign::check, kFinishFace, true, false},
};
// clang-format on

const QColor kInk(0x20, 0x20, 0x20);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kDarkBlue(0x10, 0x30, 0x80);

// The size is set in pixels, the unit of the boxes the text must fit, so it does not depend on the
// resolution of the device.
QFont face_font(int px, bool bold = true) {
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setPixelSize(px);
    return font;
}

// The largest size up to `start` at which `text` fits `box`, wrapped at word breaks.
QFont fitting_font(const QString& text, const QRect& box, int start, bool bold = true) {
    QFont font = face_font(start, bold);
    // Tries each size from start down to 8. If even 8 does not fit, that size is returned all the
    // same and the text may run over its box, so long labels need a look at the result.
    for (int px = start; px >= 8; --px) {
        font.setPixelSize(px);
        // Wrapping happens at the width of the box, but a single long word can still stick out,
        // which is why the width is tested below as well as the height.
        const QRect need =
            QFontMetrics(font).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, text);
        if (need.width() <= box.width() && need.height() <= box.height()) break;
    }
    return font;
}

// Draws into the square b, with r as the reach from its centre: a square of 48 gives r = 20.16.
// Pen and brush are left changed, so the caller has to save and restore the painter.
void draw_sign(QPainter& p, Sign sign, const QRectF& b) {
    const QPointF c = b.center();
    const qreal r = b.width() * 0.42;
    p.setPen(QPen(kInk, 1));
    switch (sign) {
        case Sign::none:
            return;
        case Sign::droplet: {
            // The outline starts at the tip, bulges down the right side to the bottom and returns
            // up the left as its mirror image. Ending at the tip closes the shape for filling.
            QPainterPath drop;
            drop.moveTo(c.x(), b.top() + 1);
            drop.cubicTo(c.x() + r * 1.3, c.y(), c.x() + r, b.bottom() - 1, c.x(), b.bottom() - 1);
            drop.cubicTo(c.x() - r, b.bottom() - 1, c.x() - r * 1.3, c.y(), c.x(), b.top() + 1);
            p.setBrush(QColor(0x30, 0x80, 0xE0));
            p.drawPath(drop);
            return;
        }
        case Sign::up:
        case Sign::down:
        case Sign::left:
        case Sign::right: {
            // The tip lies r from the centre and the base 0.7 r on the opposite side. Since y
            // grows downwards, the upward arrow subtracts r for its tip.
            QPolygonF t;
            if (sign == Sign::up)
                t << QPointF(c.x(), c.y() - r) << QPointF(c.x() + r, c.y() + r * 0.7)
                  << QPointF(c.x() - r, c.y() + r * 0.7);
            if (sign == Sign::down)
                t << QPointF(c.x(), c.y() + r) << QPointF(c.x() + r, c.y() - r * 0.7)
                  << QPointF(c.x() - r, c.y() - r * 0.7);
            if (sign == Sign::left)
                t << QPointF(c.x() - r, c.y()) << QPointF(c.x() + r * 0.7, c.y() - r)
                  << QPointF(c.x() + r * 0.7, c.y() + r);
            if (sign == Sign::right)
                t << QPointF(c.x() + r, c.y()) << QPointF(c.x() - r * 0.7, c.y() - r)
                  << QPointF(c.x() - r * 0.7, c.y() + r);
            p.setBrush(QColor(0x20, 0x60, 0x20));
            p.drawPolygon(t);
            return;
        }
        case Sign::check: {
            // Replaces the thin ink pen with one that scales with the square: a side of 29 gives a
            // stroke of about 4.6 pixels.
            p.setPen(QPen(QColor(0x10, 0x70, 0x10), b.width() * 0.16, Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));
            const QPolygonF tick{QPointF(b.left() + r * 0.3, c.y()),
                                 QPointF(c.x() - r * 0.2, b.bottom() - r * 0.4),
                                 QPointF(b.right() - r * 0.2, b.top() + r * 0.3)};
            // A polyline stays open, where a polygon would join the last point to the first and
            // turn the tick into a triangle.
            p.drawPolyline(tick);
            return;
        }
        case Sign::door: {
            p.setBrush(QColor(0x90, 0x60, 0x30));
            p.drawRect(QRectF(c.x() - r * 0.6, b.top() + 1, r * 1.2, b.height() - 2));
            // The knob is drawn after the door so that it lies on top.
            p.setBrush(QColor(0xF0, 0xD0, 0x40));
            p.drawEllipse(QPointF(c.x() + r * 0.3, c.y()), 1.5, 1.5);
            return;
        }
    }
}

// Paints in layers: background, edge, sign, then label. Positions come from the size of the image,
// not from f.size, so the image must already have the size given in the table.
void paint_face(QImage& img, const Face& f) {
    QPainter p(&img);
    const QRect r = img.rect();
    const QColor face(f.face.r, f.face.g, f.face.b);
    const bool pressed = f.pressed;
    if (f.flat) {
        p.fillRect(r, face);
        p.setPen(QPen(kGreen, 2));
        // The inset leaves room for the 2-pixel pen, half of which falls outside the rectangle it
        // follows.
        p.drawRoundedRect(r.adjusted(1, 1, -2, -2), 6, 6);
    } else {
        // A released button goes from light at the top to darker at the bottom. A pressed one is
        // darker throughout and darkest at the top, as if shaded by its upper edge.
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, pressed ? face.darker(115) : face.lighter(112));
        g.setColorAt(1, pressed ? face.darker(105) : face.darker(108));
        p.fillRect(r, g);
        const QColor light = face.lighter(140), dark(0x30, 0x30, 0x30), mid = face.darker(160);
        // The second colour is drawn last, so it takes the bottom-left and top-right corners that
        // both pairs of lines share.
        auto edge = [&p](const QRect& e, const QColor& tl, const QColor& br) {
            p.setPen(tl);
            p.drawLine(e.topLeft(), e.topRight());
            p.drawLine(e.topLeft(), e.bottomLeft());
            p.setPen(br);
            p.drawLine(e.bottomLeft(), e.bottomRight());
            p.drawLine(e.topRight(), e.bottomRight());
        };
        // Two rings, each one pixel wide, give the bevel. Exchanging light and dark between the
        // top-left and bottom-right sides makes the button look sunk in.
        edge(r, pressed ? dark : light, pressed ? light : dark);
        edge(r.adjusted(1, 1, -1, -1), pressed ? mid : face.lighter(120), pressed ? face : mid);
        // Comes after the edges, so the sign and the label shift by a pixel while the frame stays
        // where it is.
        if (pressed) p.translate(1, 1);
    }
    const int h = img.height();
    // The square keeps 6 pixels free above and below: heights of 60, 41 and 31 give sides of 48,
    // 29 and 19.
    const int sign = f.sign == Sign::none ? 0 : h - 12;
    if (sign > 0) {
        // Keeps the smoothing and the sign's pen and brush from carrying over to the label; the
        // shift of a pressed button was made earlier and survives the restore.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        draw_sign(p, f.sign, QRectF(6, 6, sign, sign));
        p.restore();
    }
    // The square starts at x 6, so adding 10 to its side leaves 4 pixels before the label. On the
    // 200 by 60 button the label begins at 58 and has 138 pixels of width.
    const int left = sign > 0 ? sign + 10 : 4;
    const QRect text(left, 2, img.width() - left - 4, h - 4);
    const QString label = QString::fromUtf8(f.label);
    // The faces of 60 and 41 start at 18 pixels, the 31-pixel step buttons at 15; longer labels
    // shrink from there.
    p.setFont(fitting_font(label, text, h >= 40 ? 18 : 15));
    p.setPen(f.flat ? kGreen : QColor(Qt::black));
    p.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, label);
}

// ---- Wizard pages --------------------------------------------------------------------------

constexpr ui::Size kIntro{589, 222};
constexpr ui::Size kPageHeader{589, 125};
constexpr ui::Size kSummaryHeader{589, 85};

// A small dryer tower with a clock: the wizard's emblem.
void draw_tower(QPainter& p, const QRectF& b) {
    // Most measures are shares of the width, so the same code serves the 60-pixel tower of the
    // page headers and the 120-pixel one of the intro. The saved state keeps smoothing and brushes
    // away from the text that follows.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = b.width();
    const QRectF body(b.left() + w * 0.2, b.top() + w * 0.25, w * 0.6, b.height() - w * 0.3);
    p.setPen(QPen(QColor(0x40, 0x40, 0x48), 2));
    p.setBrush(QColor(0xB8, 0xBC, 0xC4));
    p.drawRect(body);
    QPolygonF roof{QPointF(body.left() - 4, body.top()), QPointF(body.center().x(), b.top()),
                   QPointF(body.right() + 4, body.top())};
    p.setBrush(QColor(0x80, 0x84, 0x90));
    p.drawPolygon(roof);
    p.setPen(QPen(QColor(0x60, 0x60, 0x68), 1));
    // Five lines cut the body into six equal bands.
    for (int i = 1; i < 6; ++i) {
        const qreal y = body.top() + body.height() * i / 6.0;
        p.drawLine(QPointF(body.left(), y), QPointF(body.right(), y));
    }
    // Grain falling in at the top, the clock of the automatic start on the front.
    p.setBrush(QColor(0xF0, 0xC8, 0x20));
    // The dots have no outline and alternate 4 pixels left and right of the middle. The first is
    // centred 6 pixels above b, so a caller must leave some room over the rectangle it passes.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(body.center().x() + (i % 2 ? 4 : -4), b.top() - 6 + i * 5.0), 2.5,
                      2.5);
    const QPointF c(body.center().x(), body.top() + body.height() * 0.45);
    const qreal r = w * 0.22;
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    p.drawLine(c, c + QPointF(0, -r * 0.7));
    p.setPen(QPen(QColor(0xB0, 0x10, 0x10), 2));
    p.drawLine(c, c + QPointF(r * 0.55, r * 0.25));
    p.restore();
}

// Title and explanation in the header of a page.
void draw_header(QImage& img, const char* title, const char* text, int title_px) {
    // The title box is 8 pixels taller than the title size and the explanation takes what is left.
    // With a 24-pixel title on a 125-pixel header, the title ends at row 37 and the text gets 80
    // pixels from y 41, which stops short of the line at 123.
    QPainter p(&img);
    p.fillRect(img.rect(), Qt::white);
    draw_tower(p, QRectF(12, 14, 60, img.height() - 24));
    const QRect title_box(90, 6, img.width() - 96, title_px + 8);
    p.setFont(fitting_font(QString::fromUtf8(title), title_box, title_px));
    p.setPen(kDarkBlue);
    p.drawText(title_box, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(title));
    const QRect text_box(90, title_box.bottom() + 4, img.width() - 96,
                         img.height() - title_box.bottom() - 8);
    // A longer explanation is set in smaller type, not cut off, as long as 8 pixels or more is
    // enough to fit it.
    p.setFont(fitting_font(QString::fromUtf8(text), text_box, 17, false));
    p.setPen(kInk);
    p.drawText(text_box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromUtf8(text));
    p.setPen(QPen(QColor(0xC0, 0xC8, 0xD8), 2));
    p.drawLine(0, img.height() - 2, img.width(), img.height() - 2);
}

void draw_intro(QImage& img) {
    // Has its own layout instead of using draw_header(): a tower twice as wide and a text box from
    // y 58 to 216 in a picture 222 high.
    QPainter p(&img);
    p.fillRect(img.rect(), Qt::white);
    draw_tower(p, QRectF(20, 40, 120, 170));
    const QRect title_box(165, 10, 415, 40);
    p.setFont(fitting_font(QStringLiteral("AUTO-START UP WIZARD"), title_box, 30));
    p.setPen(kDarkBlue);
    p.drawText(title_box, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("AUTO-START UP WIZARD"));
    // The line breaks in the string are kept when the text is drawn, and wrapping applies within
    // each line, so every numbered point starts on a line of its own.
    const QString text = QStringLiteral(
        "These pages set what the dryer needs to start up by itself:\n"
        "  1.  the moisture of the incoming grain,\n"
        "  2.  the moisture the grain should leave with,\n"
        "  3.  full heat, or dry and cool.\n"
        "The last page shows your choices. FINISH switches automatic start-up on; "
        "EXIT leaves without changing anything.");
    const QRect text_box(165, 58, 415, 158);
    p.setFont(fitting_font(text, text_box, 18, false));
    p.setPen(kInk);
    p.drawText(text_box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

void draw_page_1(QImage& img) {
    // The table stores painters that receive nothing but the image, so each page gets a small
    // function that supplies its texts and title size.
    draw_header(img, "STEP 1 OF 3:  INCOMING GRAIN MOISTURE",
                "Touch INCREASE or DECREASE until the moisture of the grain coming into the "
                "dryer is shown. Hold a button down to change the value quickly.",
                24);
}

void draw_page_2(QImage& img) {
    // INCREASE and DECREASE are the labels of faces 537 to 540, so the wording here and on the
    // buttons has to change together.
    draw_header(img, "STEP 2 OF 3:  DESIRED MOISTURE OUT",
                "Touch INCREASE or DECREASE until the moisture the grain should have when it "
                "leaves the dryer is shown. Hold a button down to change the value quickly.",
                24);
}

void draw_page_3(QImage& img) {
    draw_header(img, "STEP 3 OF 3:  HEAT",
                "INCREASE chooses FULL HEAT: the batch is dried with full heat. DECREASE "
                "chooses DRY and COOL: the batch is dried, then cooled in the dryer.",
                24);
}

void draw_summary(QImage& img) {
    // The shorter header leaves 42 pixels for the explanation, from y 39 to 81, hence the smaller
    // title.
    draw_header(img, "SUMMARY",
                "FINISH switches automatic start-up on and sends these values to the dryer. "
                "BACK goes back to change them.",
                22);
}

// clang-format off
constexpr PictureEntry kPages[] = {
    {533, kIntro, &draw_intro},
    {534, kPageHeader, &draw_page_1},
    {535, kPageHeader, &draw_page_2},
    {536, kPageHeader, &draw_page_3},
    {551, kSummaryHeader, &draw_summary},
};
// clang-format on

template <std::size_t I>
void draw_face(QImage& img) {
    // The index is a template argument, which gives every face a plain function of its own that
    // can stand in the table beside the page painters.
    paint_face(img, kFaces[I]);
}

// The pack expands to one entry per face, so a new row in kFaces is picked up by itself. The pages
// are listed by hand: a sixth one would enlarge the array but leave an empty entry at its end
// until it is added to the list.
template <std::size_t... I>
constexpr auto make_entries(std::index_sequence<I...>) {
    return std::array<PictureEntry, sizeof...(I) + std::size(kPages)>{
        {{kFaces[I].number, kFaces[I].size, &draw_face<I>}...,
         kPages[0],
         kPages[1],
         kPages[2],
         kPages[3],
         kPages[4]}};
}

// Holds 16 faces followed by 5 pages, 21 entries in all, computed at compile time. They are not
// sorted by number, since 533 comes after 550, so a binary search on them would fail.
constexpr auto kPictures = make_entries(std::make_index_sequence<std::size(kFaces)>{});

}  // namespace

// The span refers to the constant table above, which exists for the whole run, so the caller may
// keep it and has nothing to release.
std::span<const PictureEntry> mode_pictures() {
    return kPictures;
}

}  // namespace orvane::resources
