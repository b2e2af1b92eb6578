// Button faces of the timer, temperature and setup selection pages: a coloured face with a
// small icon and its label, drawn inset when pressed.

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <utility>

#include "resources/pictures.h"

namespace orvane::resources {
namespace {

// none also changes the layout: paint_face() then gives the label nearly the full width of the
// button.
enum class Icon : std::uint8_t { none, clock, flame, thermometer, gear };

// One button of a selection page. A row of kFaces yields two pictures with the same size, label
// and colour, so a new button takes one row and two picture numbers.
struct Face {
    // The pressed number may lie below or above the normal one, as in 129 with 128 and 494 with
    // 495, so it has to be looked up, not computed.
    int normal;
    int pressed;
    ui::Size size;
    const char* label;
    Icon icon;
    ui::Color face;
};

// The height drives the drawing: 50 gives an icon of 36 pixels and a label that starts at 17
// pixels, while 25 starts the label at 13.
constexpr ui::Size kTimer{200, 50};
constexpr ui::Size kPlenum{180, 50};
constexpr ui::Size kGrain{200, 50};
constexpr ui::Size kSmall{127, 25};
constexpr ui::Size kSetup{175, 50};
constexpr ui::Color kTimerFace{0xF2, 0xDC, 0x96};
constexpr ui::Color kPlenumFace{0xF4, 0xC4, 0xA8};
constexpr ui::Color kGrainFace{0xE6, 0xDC, 0xA4};
constexpr ui::Color kSetupFace{0xC8, 0xD8, 0xEC};
constexpr ui::Color kActionFace{0xD4, 0xE6, 0xC8};  // buttons that act at once after a question

// clang-format off
constexpr Face kFaces[] = {
    // Timer selection page.
    {129, 128, kTimer, "Load Startup Delay", Icon::clock, kTimerFace},
    {131, 130, kTimer, "Out of Grain Timer", Icon::clock, kTimerFace},
    {127, 126, kTimer, "Fan Startup Delay", Icon::clock, kTimerFace},
    {494, 495, kTimer, "Fan Run-On Time", Icon::clock, kTimerFace},
    {133, 132, kTimer, "Unload Cleanout Delay", Icon::clock, kTimerFace},
    // Temperature selection page.
    {115, 114, kPlenum, "Plenum 1", Icon::flame, kPlenumFace},
    {117, 116, kPlenum, "Plenum 2", Icon::flame, kPlenumFace},
    {119, 118, kPlenum, "Plenum 3", Icon::flame, kPlenumFace},
    {121, 120, kPlenum, "Plenum 4", Icon::flame, kPlenumFace},
    {123, 122, kPlenum, "Plenum 5", Icon::flame, kPlenumFace},
    {125, 124, kPlenum, "Plenum 6", Icon::flame, kPlenumFace},
    {474, 473, kPlenum, "Plenum 1 Hi-Heat", Icon::flame, kPlenumFace},
    {472, 471, kPlenum, "Plenum 1 Lo-Heat", Icon::flame, kPlenumFace},
    {478, 477, kPlenum, "Plenum 2 Hi-Heat", Icon::flame, kPlenumFace},
    {476, 475, kPlenum, "Plenum 2 Lo-Heat", Icon::flame, kPlenumFace},
    {135, 134, kGrain, "Grain Temp Setpoint", Icon::thermometer, kGrainFace},
    {466, 465, kSmall, "Upper Setpoint", Icon::none, kGrainFace},
    {468, 467, kSmall, "Lower Setpoint", Icon::none, kGrainFace},
    // Hardware setup selection page.
    {601, 602, kSetup, "Drying Mode", Icon::gear, kSetupFace},
    {603, 604, kSetup, "Moisture Control Setup", Icon::gear, kSetupFace},
    {605, 606, kSetup, "Unload Parameters", Icon::gear, kSetupFace},
    {607, 608, kSetup, "Plenum Temp Manager", Icon::flame, kSetupFace},
    {609, 610, kSetup, "Burner Mode", Icon::flame, kSetupFace},
    {611, 612, kSetup, "Moisture Sensor Calibration", Icon::gear, kSetupFace},
    {613, 614, kSetup, "More Setup", Icon::gear, kSetupFace},
    {615, 616, kSetup, "Auto Start-Up", Icon::clock, kSetupFace},
    {617, 618, kSetup, "Watchdog Setup", Icon::gear, kSetupFace},
    // Extended setup page.
    {619, 620, kSetup, "System Diagnostics", Icon::gear, kSetupFace},
    {621, 622, kSetup, "Burner Differential", Icon::flame, kSetupFace},
    {623, 624, kSetup, "Printer Setup", Icon::gear, kSetupFace},
    {625, 626, kSetup, "Meter Roll Reverse", Icon::none, kActionFace},
    {627, 628, kSetup, "Unload Bushels", Icon::gear, kSetupFace},
    {629, 630, kSetup, "Set Time / Date", Icon::clock, kSetupFace},
    {631, 632, kSetup, "Units of Measure", Icon::thermometer, kActionFace},
    {633, 634, kSetup, "Dryer Hardware", Icon::gear, kSetupFace},
    {635, 636, kSetup, "Day Data Logger", Icon::clock, kSetupFace},
    {637, 638, kSetup, "User Settings", Icon::gear, kSetupFace},
    {639, 640, kSetup, "Clear Batch Counter", Icon::none, kActionFace},
};
// clang-format on

void draw_clock(QPainter& p, const QRectF& b) {
    const QPointF c = b.center();
    // Less than half the box, to leave room for the outline: in a box of 36 the radius is 16.2,
    // plus 1 for half the pen.
    const qreal r = b.width() * 0.45;
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(Qt::black, 2.5, Qt::SolidLine, Qt::RoundCap));
    // y grows downwards, so the minus sign sends this hand straight up, and the red one ends to
    // the right and a little below the centre.
    p.drawLine(c, c + QPointF(0, -r * 0.7));
    p.setPen(QPen(QColor(0xB0, 0x10, 0x10), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(r * 0.55, r * 0.2));
}

void draw_flame(QPainter& p, const QRectF& b) {
    // One width scales both axes, which relies on the square box that paint_face() passes. The
    // second curve ends where the first began and so closes the outline; the yellow core goes on
    // last, from 0.46 to 0.94 of the height, inside it.
    const qreal w = b.width();
    const QPointF o = b.topLeft();
    QPainterPath outer;
    outer.moveTo(o + QPointF(w * 0.5, w * 0.02));
    outer.cubicTo(o + QPointF(w * 0.95, w * 0.4), o + QPointF(w * 0.95, w * 0.95),
                  o + QPointF(w * 0.5, w * 0.98));
    outer.cubicTo(o + QPointF(w * 0.05, w * 0.95), o + QPointF(w * 0.05, w * 0.45),
                  o + QPointF(w * 0.5, w * 0.02));
    p.setPen(QPen(QColor(0x90, 0x20, 0x00), 1));
    p.setBrush(QColor(0xF0, 0x50, 0x10));
    p.drawPath(outer);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD0, 0x30));
    p.drawEllipse(o + QPointF(w * 0.5, w * 0.7), w * 0.18, w * 0.24);
}

void draw_thermometer(QPainter& p, const QRectF& b) {
    const qreal w = b.width();
    const qreal cx = b.center().x();
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(cx - w * 0.1, b.top() + w * 0.04, w * 0.2, w * 0.72), w * 0.1, w * 0.1);
    // The order matters: the bulb covers the lower end of the tube, then the red column, drawn
    // without a pen, runs into the bulb and hides the outline where they meet. In fractions of the
    // box the tube ends at 0.76, the bulb starts at 0.65 and the column ends at 0.80.
    p.setBrush(QColor(0xD0, 0x10, 0x10));
    p.drawEllipse(QPointF(cx, b.bottom() - w * 0.18), w * 0.17, w * 0.17);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(cx - w * 0.05, b.top() + w * 0.3, w * 0.1, w * 0.5));
}

void draw_gear(QPainter& p, const QRectF& b) {
    const QPointF c = b.center();
    const qreal r = b.width() * 0.46;
    QPolygonF teeth;
    // Sixteen steps of 22.5 degrees, two points per step at the same radius: even steps lie on r,
    // odd ones at 0.74 r, which makes eight teeth. In a box of 36, r is 16.56 and step 1 runs at
    // about 12.25 from 22.5 to 45 degrees.
    for (int i = 0; i < 16; ++i) {
        const qreal a = i * 3.14159265358979 / 8;
        const qreal rr = (i % 2 == 0) ? r : r * 0.74;
        const qreal a2 = a + 3.14159265358979 / 8;
        teeth << c + QPointF(std::cos(a) * rr, std::sin(a) * rr)
              << c + QPointF(std::cos(a2) * rr, std::sin(a2) * rr);
    }
    p.setPen(QPen(QColor(0x30, 0x30, 0x38), 1));
    p.setBrush(QColor(0x70, 0x78, 0x88));
    p.drawPolygon(teeth);
    p.setBrush(Qt::white);
    p.drawEllipse(c, r * 0.3, r * 0.3);
}

void draw_icon(QPainter& p, Icon icon, const QRectF& box) {
    // There is no default branch: a new Icon value without a case here draws nothing, though
    // paint_face() still keeps room for it.
    switch (icon) {
        case Icon::none: return;
        case Icon::clock: return draw_clock(p, box);
        case Icon::flame: return draw_flame(p, box);
        case Icon::thermometer: return draw_thermometer(p, box);
        case Icon::gear: return draw_gear(p, box);
    }
}

// The largest bold size up to `start` at which the label fits its box, on at most two lines.
QFont fitting_font(const QString& label, const QRect& box, int start) {
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setWeight(QFont::Bold);
    // Stops at the first size that fits; if none does, the font is left at 8 and the label may
    // overrun. The lines are not counted: the height of the box is what limits them. A start below
    // 8 would skip the loop and leave the pixel size unset.
    for (int px = start; px >= 8; --px) {
        font.setPixelSize(px);
        const QRect need =
            QFontMetrics(font).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, label);
        if (need.width() <= box.width() && need.height() <= box.height()) break;
    }
    return font;
}

void paint_face(QImage& img, const Face& f, bool pressed) {
    QPainter p(&img);
    const QRect r = img.rect();
    const QColor face(f.face.r, f.face.g, f.face.b);
    // Pressing turns the shading round: normally the top is the lighter end, when pressed it is
    // the darker one.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, pressed ? face.darker(115) : face.lighter(112));
    g.setColorAt(1, pressed ? face.darker(105) : face.darker(108));
    p.fillRect(r, g);
    // Two-pixel edge, lit from the top left; sunken when pressed.
    const QColor light = face.lighter(140), dark(0x30, 0x30, 0x30), mid = face.darker(160);
    // The bottom and right lines come second, so the two corners they share with the first pair
    // take the br colour. QRect's corners are the last pixels inside it, which keeps the lines
    // within the image.
    auto edge = [&p](const QRect& e, const QColor& tl, const QColor& br) {
        p.setPen(tl);
        p.drawLine(e.topLeft(), e.topRight());
        p.drawLine(e.topLeft(), e.bottomLeft());
        p.setPen(br);
        p.drawLine(e.bottomLeft(), e.bottomRight());
        p.drawLine(e.topRight(), e.bottomRight());
    };
    edge(r, pressed ? dark : light, pressed ? light : dark);
    edge(r.adjusted(1, 1, -1, -1), pressed ? mid : face.lighter(120), pressed ? face : mid);

    // Shifts the icon and the label but not the edge, which is already drawn.
    if (pressed) p.translate(1, 1);
    const int h = img.height();
    // At 200 by 50 the icon is 36 square from (7, 7), and the label box starts at x 48 and is 148
    // wide. Without an icon a 127 by 25 face has its label box at x 4, 119 wide.
    const int icon = f.icon == Icon::none ? 0 : h - 14;
    if (icon > 0) {
        // Confines the antialiasing and the icon's pens and brushes to the icon; the shift made
        // before it stays in force for the label.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        draw_icon(p, f.icon, QRectF(7, 7, icon, icon));
        p.restore();
    }
    const int left = icon > 0 ? icon + 12 : 4;
    const QRect text(left, 2, img.width() - left - 4, h - 4);
    const QString label = QString::fromUtf8(f.label);
    p.setFont(fitting_font(label, text, h >= 50 ? 17 : 13));
    p.setPen(Qt::black);
    p.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, label);
}

// PictureEntry takes a plain function pointer, which cannot carry the row or the state, so both
// are template arguments and each pair gets a function of its own.
template <std::size_t I, bool Pressed>
void draw_face(QImage& img) {
    paint_face(img, kFaces[I], Pressed);
}

template <std::size_t... I>
constexpr auto make_entries(std::index_sequence<I...>) {
    // The first expansion lists the normal pictures, the second the pressed ones. With 38 rows,
    // row 0 puts 129 at index 0 and 128 at index 38. The numbers are not in ascending order, so a
    // search must not rely on that.
    return std::array<PictureEntry, 2 * sizeof...(I)>{
        {{kFaces[I].normal, kFaces[I].size, &draw_face<I, false>}...,
         {kFaces[I].pressed, kFaces[I].size, &draw_face<I, true>}...}};
}

// The length comes from kFaces, so a new row there needs no change here.
constexpr auto kPictures = make_entries(std::make_index_sequence<std::size(kFaces)>{});

}  // namespace

// The span points into a constant that lives as long as the program, so callers may keep it.
std::span<const PictureEntry> setup_pictures() {
    return kPictures;
}

}  // namespace orvane::resources
