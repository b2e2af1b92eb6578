/*
 * Paints the pictures of the dryer screens with QPainter, from whole dryer backgrounds down to
 * fans, augers, flames and lamps, and lists them in one table by number. A table entry calls its
 * function with nothing but the image, so look and animation phase are bound beforehand, as
 * template arguments or by small wrappers. Moving parts come in runs of three phases, 0 to 2,
 * drawn from formulas without stored state, so the same entry gives the same picture each time.
 * Later shapes cover earlier ones, which makes the order of the drawing calls part of the result.
 * The sets and the single pictures are joined into kPictures, which is handed out as a span.
 */
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

#include "resources/pictures.h"

namespace orvane::resources {

namespace {

// The dryer's palette. Fan icons and the left logos carry the plenum's colour around them, so
// they sit in the picture without a seam although they are copied whole.
const QColor kPlenum(52, 58, 70);
const QColor kSteel(170, 176, 184);
const QColor kSteelDark(104, 110, 118);
const QColor kOutline(36, 40, 46);
const QColor kGrain(214, 168, 64);
const QColor kGrainDark(160, 116, 36);
const QColor kHopper(74, 80, 90);
const QColor kBlade(120, 190, 255);
const QColor kBladeOff(120, 122, 128);

constexpr double kPi = 3.14159265358979323846;

void smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
}

// A grain column behind its perforated screen.
void grain_column(QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(kGrain);
    p.drawRect(r);
    p.setBrush(kGrainDark);
    // Odd rows start 2 pixels further right, which staggers the holes: for r.left() = 6 the rows
    // begin at x = 8 and x = 10 in turn, with 4 pixels between dots both ways.
    int row = 0;
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 4, ++row)
        for (qreal x = r.left() + 2 + (row % 2) * 2; x < r.right() - 1; x += 4)
            p.drawRect(QRectF(x, y, 1, 1));
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::NoBrush);
    // A one pixel outline on the full rectangle would fall just outside its right and bottom
    // edges, over the neighbouring part; shrinking by one keeps it inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void steel(QPainter& p, const QPolygonF& shape) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kSteel);
    p.drawPolygon(shape);
}

// Shrinks the rectangle by one for the same reason as grain_column, so that r names the whole area
// covered, outline included.
void steel(QPainter& p, const QRectF& r) {
    steel(p, QPolygonF(r.adjusted(0, 0, -1, -1)));
}

// Geometry of a column dryer in window coordinates: body edges, column width, the garner on
// top, the modules from top to bottom, the hopper under the metering rolls, and the floor.
struct ColumnDryer {
    // Subtracted from every coordinate by the painter's translation, so the other fields can stay
    // in window coordinates. With origin (0, 25) a floor at 340 lands on 315, the height of that
    // background.
    QPointF origin;  // the background's top-left in the window
    qreal left, right, column;
    QRectF garner;
    qreal roof_bottom;
    // A point serves here as a span of rows, x being the upper y and y the lower one. Modules must
    // be listed from top to bottom with the unused ones last, because the bands between them are
    // drawn from neighbouring pairs.
    std::array<QPointF, 3> modules;  // top, bottom; unused ones are (0, 0)
    qreal hopper_bottom;
    qreal hopper_left, hopper_right;
    qreal floor;
    QRectF spout;
};

// Paints from back to front: legs, spout, roof and garner, modules, the bands between them, then
// the hopper with its grain. Moving a step changes what covers what.
void draw_column_dryer(QImage& img, const ColumnDryer& d) {
    QPainter p(&img);
    p.fillRect(img.rect(), Qt::black);
    p.translate(-d.origin);
    // Legs and cross brace under the body.
    const qreal body_bottom = [&] {
        // The lowest module's end is the bottom of the body. Unused modules contribute 0 and so
        // never win: the spans (56, 196), (206, 367) and (0, 0) give 367.
        qreal b = 0;
        for (QPointF m : d.modules) b = std::max(b, m.y());
        return b;
    }();
    p.setPen(Qt::NoPen);
    p.setBrush(kSteelDark);
    // The legs reach from the body down to the floor, for one module from 278 to 340.
    p.drawRect(QRectF(d.left + 3, body_bottom, 5, d.floor - body_bottom));
    p.drawRect(QRectF(d.right - 8, body_bottom, 5, d.floor - body_bottom));
    p.setPen(QPen(kSteelDark, 2));
    p.drawLine(QPointF(d.left + 6, d.floor - 4), QPointF(d.hopper_left, d.hopper_bottom + 2));
    p.drawLine(QPointF(d.right - 6, d.floor - 4), QPointF(d.hopper_right, d.hopper_bottom + 2));
    // Wet grain comes in at the top, into the garner, under the roof.
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kSteelDark);
    p.drawRect(d.spout);
    // The roof is a trapezium from the garner's lower corners out to the body's edges. For one
    // module it widens from 56..126 at y = 63 to 6..174 at y = 80.
    steel(p, QPolygonF({d.garner.bottomLeft(), QPointF(d.left, d.roof_bottom),
                        QPointF(d.right, d.roof_bottom), d.garner.bottomRight()}));
    grain_column(p, d.garner);
    p.setPen(QPen(kOutline, 1));
    p.drawLine(d.garner.topLeft(), d.garner.topRight());
    // Each module: two grain columns with the plenum between them, a steel band above.
    for (QPointF m : d.modules) {
        // Skips an unused (0, 0) module, and any span without height.
        if (m.y() <= m.x()) continue;
        const qreal top = m.x(), bottom = m.y();
        // The band is 5 high but starts only 4 above the module, so its last row lies under the
        // columns and plenum painted next and no gap can open between them.
        steel(p, QRectF(d.left, top - 4, d.right - d.left, 5));
        grain_column(p, QRectF(d.left, top, d.column, bottom - top));
        grain_column(p, QRectF(d.right - d.column, top, d.column, bottom - top));
        p.setPen(Qt::NoPen);
        p.setBrush(kPlenum);
        // The plenum takes what the two columns leave. For one module that is 168 - 2 * 32 = 104
        // pixels, starting at x = 38.
        p.drawRect(QRectF(d.left + d.column, top, d.right - d.left - 2 * d.column, bottom - top));
    }
    // Between modules the columns run on behind a steel band.
    for (std::size_t i = 0; i + 1 < d.modules.size(); ++i) {
        // The band fills the rows from the end of one module to the start of the next, 196 to 206
        // for two modules, and covers the thin band already drawn there. The loop stops one short
        // of the end because it reads i + 1.
        const QPointF a = d.modules[i], b = d.modules[i + 1];
        // An unused lower module would otherwise give a band of negative height, reaching from the
        // last module back up to 0.
        if (b.y() <= b.x()) continue;
        steel(p, QRectF(d.left, a.y(), d.right - d.left, b.x() - a.y()));
    }
    // The hopper: the columns' grain runs down to the metering rolls and the unload auger.
    QPolygonF hopper({QPointF(d.left, body_bottom), QPointF(d.right, body_bottom),
                      QPointF(d.hopper_right, d.hopper_bottom),
                      QPointF(d.hopper_left, d.hopper_bottom)});
    // Smoothing starts only here, for the sloping hopper sides; the upright and level edges drawn
    // before stay sharp.
    smooth(p);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kHopper);
    p.drawPolygon(hopper);
    p.setPen(Qt::NoPen);
    p.setBrush(kGrain);
    // Both grain streams end 55% of the way down the hopper, 4 pixels either side of its middle.
    // For one module mid is 91 and drop is 28, so they end at y = 293.4, with the left stream's
    // inner corner at x = 87 and the right one's at x = 95.
    const qreal mid = (d.hopper_left + d.hopper_right) / 2;
    const qreal drop = d.hopper_bottom - body_bottom;
    p.drawPolygon(
        QPolygonF({QPointF(d.left + 1, body_bottom), QPointF(d.left + d.column, body_bottom),
                   QPointF(mid - 4, body_bottom + drop * 0.55),
                   QPointF(d.hopper_left + 2, body_bottom + drop * 0.55)}));
    p.drawPolygon(
        QPolygonF({QPointF(d.right - 1, body_bottom), QPointF(d.right - d.column, body_bottom),
                   QPointF(mid + 4, body_bottom + drop * 0.55),
                   QPointF(d.hopper_right - 2, body_bottom + drop * 0.55)}));
}

// --- Backgrounds -------------------------------------------------------------------------------

void one_module_background(QImage& img) {
    // Designated initialisers have to follow the order of the members in ColumnDryer. The empty
    // braces give the (0, 0) points that mark unused modules.
    draw_column_dryer(img, {.origin = {0, 25},
                            .left = 6,
                            .right = 174,
                            .column = 32,
                            .garner = QRectF(56, 49, 70, 14),
                            .roof_bottom = 80,
                            .modules = {QPointF(80, 278), {}, {}},
                            .hopper_bottom = 306,
                            .hopper_left = 50,
                            .hopper_right = 132,
                            .floor = 340,
                            .spout = QRectF(86, 25, 10, 10)});
}

void two_module_background(QImage& img) {
    // The origin's x moves the body close to the picture's left edge: 17 to 135 in the window
    // becomes 2 to 120 in a picture 122 wide.
    draw_column_dryer(img, {.origin = {15, 0},
                            .left = 17,
                            .right = 135,
                            .column = 26,
                            .garner = QRectF(52, 26, 52, 14),
                            .roof_bottom = 54,
                            .modules = {QPointF(56, 196), QPointF(206, 367), {}},
                            .hopper_bottom = 394,
                            .hopper_left = 44,
                            .hopper_right = 112,
                            .floor = 420,
                            .spout = QRectF(72, 0, 10, 12)});
}

void three_module_background(QImage& img) {
    // With an origin of 25 the body, 26 to 110 in the window, fills columns 1 to 85 of the 86 wide
    // picture. All three modules are in use, so two bands are drawn between them.
    draw_column_dryer(img, {.origin = {25, 0},
                            .left = 26,
                            .right = 110,
                            .column = 19,
                            .garner = QRectF(50, 15, 38, 11),
                            .roof_bottom = 34,
                            .modules = {QPointF(36, 146), QPointF(152, 274), QPointF(280, 388)},
                            .hopper_bottom = 405,
                            .hopper_left = 48,
                            .hopper_right = 90,
                            .floor = 420,
                            .spout = QRectF(65, 0, 8, 5)});
}

// Unlike the column dryers, the tower is drawn directly in the picture's own coordinates, 150 by
// 360, without a translation.
void tower_background(QImage& img) {
    QPainter p(&img);
    p.fillRect(img.rect(), Qt::black);
    smooth(p);
    // Legs under the tower, then the funnel down to the discharge hopper.
    p.setPen(Qt::NoPen);
    p.setBrush(kSteelDark);
    p.drawRect(QRectF(18, 300, 6, 60));
    p.drawRect(QRectF(126, 300, 6, 60));
    p.setPen(QPen(kSteelDark, 2));
    p.drawLine(QPointF(21, 355), QPointF(60, 320));
    p.drawLine(QPointF(129, 355), QPointF(90, 320));
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kHopper);
    p.drawPolygon(
        QPolygonF({QPointF(15, 300), QPointF(135, 300), QPointF(95, 309), QPointF(55, 309)}));
    // The inlet from the fill auger and the conical roof.
    p.setBrush(kSteelDark);
    p.drawRect(QRectF(70, 22, 10, 8));
    steel(p, QPolygonF({QPointF(75, 26), QPointF(137, 50), QPointF(13, 50)}));
    // The wall: grain all round the central plenum, full at the top.
    grain_column(p, QRectF(15, 50, 120, 250));
    // The plenum is painted over the grain, which covers the whole wall. What stays visible is 30
    // pixels of grain on either side and 22 rows above, from y = 50 to 72.
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPlenum);
    p.drawRect(QRectF(45, 72, 60, 228));
    // Steel rings around the tower.
    p.setPen(QPen(kSteelDark, 2));
    // The rings are drawn in two pieces, over the grain only, leaving the plenum between x = 45
    // and 105 clear.
    for (int y : {110, 170, 230, 290}) {
        p.drawLine(QPointF(15, y), QPointF(45, y));
        p.drawLine(QPointF(105, y), QPointF(135, y));
    }
}

// --- Fan/heater icons --------------------------------------------------------------------------

enum Look { kOff, kRunning, kHeat, kFlame };

// Flame tongues rising from `base` over `width`, `height` tall; the phase sways them.
void flames(QPainter& p, qreal left, qreal base, qreal width, qreal height, int tongues,
            int phase) {
    // Ordered from the outside in. Each layer is painted over the one before at 100%, 70% and 40%
    // of the height, so red shows at the tips and yellow at the base.
    const QColor layers[] = {QColor(220, 50, 20), QColor(255, 140, 20), QColor(255, 225, 80)};
    for (int layer = 0; layer < 3; ++layer) {
        const qreal scale = 1.0 - layer * 0.3;
        QPainterPath path;
        path.moveTo(left, base);
        const qreal step = width / tongues;
        for (int i = 0; i < tongues; ++i) {
            const qreal x0 = left + step * i;
            // The sway is at most 0.35 of a tongue's width, so the tip stays between 0.15 and 0.85
            // of its own step. It does not depend on the layer, which keeps the three tips above
            // one another.
            const qreal sway = std::sin((i + phase * 1.7) * 2.1) * step * 0.35;
            // The bracket comes to 0.85 plus or minus 0.15, so a tongue is 70% to 100% of its
            // layer's height and never rises above the given height.
            const qreal h =
                height * scale * (0.7 + 0.3 * std::sin((i * 3 + phase) * 1.3) * 0.5 + 0.15);
            // One curve climbs to the tip and a second returns to the base line, where the next
            // tongue begins; the path is thus one closed shape for all tongues.
            path.quadTo(QPointF(x0 + step * 0.1, base - h * 0.5),
                        QPointF(x0 + step * 0.5 + sway, base - h));
            path.quadTo(QPointF(x0 + step * 0.9, base - h * 0.5), QPointF(x0 + step, base));
        }
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(layers[layer]);
        p.drawPath(path);
    }
}

// Size, look and phase are template arguments so that each combination is a plain function taking
// an image, as the picture table needs. W and H must equal the size in the entry; fan_set passes
// the same pair to both.
template <int W, int H, int LookV, int Phase>
void fan_icon(QImage& img) {
    QPainter p(&img);
    p.fillRect(img.rect(), kPlenum);
    smooth(p);
    const QRectF box(1.5, 1.5, W - 3, H - 3);
    const bool turning = LookV != kOff;
    // Housing of the fan/heater unit.
    QLinearGradient face(0, 0, 0, H);
    face.setColorAt(0, kSteel);
    face.setColorAt(1, kSteelDark);
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(face);
    p.drawRoundedRect(box, W * 0.12, H * 0.12);
    const QPointF c(W / 2.0, H / 2.0);
    // Taken from the shorter side so that the fan stays round and inside the housing: 56 by 57
    // gives a radius of 21.28.
    const qreal r = std::min(W, H) * 0.38;
    // The burner's glow behind the shroud.
    if (LookV == kHeat || LookV == kFlame) {
        // Has to come before the shroud, which covers everything within r. The gradient begins to
        // fade at 0.6 * 1.3 = 0.78 of r, so only the fading ring between r and 1.3 r remains
        // visible.
        QRadialGradient glow(c, r * 1.3);
        glow.setColorAt(0.6, LookV == kFlame ? QColor(255, 120, 0) : QColor(255, 170, 40));
        glow.setColorAt(1, QColor(255, 120, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, r * 1.3, r * 1.3);
    }
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(22, 26, 32));
    p.drawEllipse(c, r, r);
    // Three blades, turned a third of their spacing each phase.
    const QColor blade = turning ? kBlade : kBladeOff;
    p.setPen(QPen(blade.darker(160), 0.8));
    p.setBrush(blade);
    for (int i = 0; i < 3; ++i) {
        // Phases 0, 1 and 2 turn the blades by 0, 40 and 80 degrees. A further step would make
        // 120, the spacing of the blades, and show phase 0 again, so three frames are enough for
        // an endless turn. As y grows downwards, a growing angle turns clockwise.
        const qreal a = (i * 120.0 + Phase * 40.0) * kPi / 180.0;
        const qreal span = 34 * kPi / 180.0;
        QPainterPath path;
        path.moveTo(c);
        path.quadTo(c + QPointF(std::cos(a - span) * r * 0.9, std::sin(a - span) * r * 0.9),
                    c + QPointF(std::cos(a) * r * 0.92, std::sin(a) * r * 0.92));
        path.quadTo(
            c + QPointF(std::cos(a + span * 0.3) * r * 0.5, std::sin(a + span * 0.3) * r * 0.5), c);
        p.drawPath(path);
    }
    if (turning) {
        p.setPen(QPen(QColor(180, 220, 255, 150), 1));
        p.setBrush(Qt::NoBrush);
        const QRectF arc(c.x() - r * 0.8, c.y() - r * 0.8, r * 1.6, r * 1.6);
        // Qt counts arc angles in sixteenths of a degree and anticlockwise, hence the factor 16
        // and the minus signs, which make the streaks turn the same way as the blades.
        for (int i = 0; i < 3; ++i)
            p.drawArc(arc, static_cast<int>((90 - i * 120 - Phase * 40) * 16), 40 * 16);
    }
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kSteel);
    p.drawEllipse(c, r * 0.14, r * 0.14);
    // Fire under the fan: a low burner for heat, tall flames for high fire.
    if (LookV == kHeat) flames(p, W * 0.18, H - 3, W * 0.64, H * 0.22, 4, Phase);
    if (LookV == kFlame) flames(p, W * 0.08, H - 3, W * 0.84, H * 0.48, 5, Phase);
}

// --- Augers, metering rolls, hopper ------------------------------------------------------------

// A tube with its flights showing; the phase moves them a third of a pitch.
template <int W, int H, int Phase>
void auger(QImage& img) {
    QPainter p(&img);
    smooth(p);
    QLinearGradient tube(0, 0, 0, H);
    tube.setColorAt(0, kSteel.lighter(115));
    tube.setColorAt(0.5, kSteel);
    tube.setColorAt(1, kSteelDark);
    p.fillRect(img.rect(), tube);
    // The pitch follows the tube's height: 12.6 for a height of 14 and 9 for a height of 10. A
    // phase moves the flights by a third of it, 4.2 in the first case, so the frame after phase 2
    // would match phase 0.
    const qreal pitch = std::max(6.0, H * 0.9);
    p.setPen(QPen(QColor(60, 64, 70), std::max(1.2, H / 8.0)));
    // Starts two pitches left of the picture and runs one past it, so slanting flights fill both
    // ends at each phase.
    for (qreal x = -pitch * 2 + Phase * pitch / 3.0; x < W + pitch; x += pitch)
        p.drawLine(QPointF(x, H - 1.5), QPointF(x + pitch * 0.6, 1.5));
    p.setPen(QPen(kGrainDark, 1));
    // The grain dots lie half a pitch from the flights and use the same phase term, so both move
    // along together.
    for (qreal x = Phase * pitch / 3.0 + pitch * 0.5; x < W; x += pitch)
        p.drawPoint(QPointF(x, H / 2.0));
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, W - 1, H - 1));
    p.setBrush(kSteelDark);
    // The end flanges come last and cover the cut-off flights at both ends.
    p.drawRect(QRectF(0.5, 0.5, 3, H - 1));
    p.drawRect(QRectF(W - 3.5, 0.5, 3, H - 1));
}

// A fluted metering roll under a column; each phase turns it a third of a flute.
template <int W, int H, int Phase>
void meter_roll(QImage& img) {
    QPainter p(&img);
    p.fillRect(img.rect(), kHopper);
    smooth(p);
    const QPointF c(W / 2.0, H / 2.0);
    // Leaves a pixel for the outline: a 20 by 20 roll has a radius of 9, a 10 by 12 roll a radius
    // of 4.
    const qreal r = std::min(W, H) / 2.0 - 1;
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kSteel);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(kOutline, std::max(1.0, r / 5)));
    for (int i = 0; i < 6; ++i) {
        // Six flutes 60 degrees apart, turned by 0, 20 or 40 degrees; another 20 would bring each
        // flute to the place of the next.
        const qreal a = (i * 60.0 + Phase * 20.0) * kPi / 180.0;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * r * 0.3,
                   c + QPointF(std::cos(a), std::sin(a)) * r * 0.95);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kGrainDark);
    p.drawEllipse(c, r * 0.25, r * 0.25);
}

// The tower's discharge hopper with grain falling through it.
template <int Phase>
void discharge_hopper(QImage& img) {
    constexpr int W = 40, H = 18;
    QPainter p(&img);
    p.fillRect(img.rect(), Qt::black);
    smooth(p);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kHopper);
    p.drawPolygon(
        QPolygonF({QPointF(0, 0), QPointF(W, 0), QPointF(W * 0.7, H), QPointF(W * 0.3, H)}));
    p.setPen(Qt::NoPen);
    p.setBrush(kGrain);
    for (int row = 0; row < 4; ++row) {
        // The four rows are 4.5 apart and fall 1.5 per phase, so three steps bring a row to the
        // height of the next. The lowest row reaches 13.5 + 3 = 16.5 at phase 2, still inside the
        // height of 18.
        const qreal y = std::fmod(row * 4.5 + Phase * 1.5, 18.0);
        // Half the hopper's width at height y, less 3 pixels to keep the grain off the walls. The
        // factor 0.6 matches the polygon, which narrows from 40 to 16: half is 17 at the top and 6
        // at y = 16.5.
        const qreal half = (W / 2.0) * (1 - 0.6 * y / H) - 3;
        for (qreal x = W / 2.0 - half; x <= W / 2.0 + half; x += 4)
            p.drawEllipse(QPointF(x + (row % 2) * 2, y + 1), 1.2, 1.2);
    }
}

// The tower's drying fan, seen end on.
template <int Phase>
void tower_fan(QImage& img) {
    constexpr int W = 48, H = 44;
    QPainter p(&img);
    p.fillRect(img.rect(), kPlenum);
    smooth(p);
    const QPointF c(W / 2.0, H / 2.0);
    const qreal r = 20;
    p.setPen(QPen(kOutline, 2));
    p.setBrush(kSteelDark);
    p.drawEllipse(c, r + 1, r + 1);
    p.setBrush(QColor(22, 26, 32));
    p.drawEllipse(c, r - 2, r - 2);
    p.setPen(QPen(kBlade.darker(160), 0.8));
    p.setBrush(kBlade);
    for (int i = 0; i < 4; ++i) {
        // Four blades stand 90 degrees apart, so a phase is 30 degrees, again a third of the
        // spacing.
        const qreal a = (i * 90.0 + Phase * 30.0) * kPi / 180.0;
        QPainterPath blade;
        blade.moveTo(c);
        blade.quadTo(c + QPointF(std::cos(a - 0.6), std::sin(a - 0.6)) * r * 0.8,
                     c + QPointF(std::cos(a), std::sin(a)) * r * 0.85);
        blade.quadTo(c + QPointF(std::cos(a + 0.2), std::sin(a + 0.2)) * r * 0.4, c);
        p.drawPath(blade);
    }
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kSteel);
    p.drawEllipse(c, 3, 3);
}

// The burner's flame in the tower's plenum.
template <int Phase>
void tower_flame(QImage& img) {
    constexpr int W = 46, H = 46;
    QPainter p(&img);
    p.fillRect(img.rect(), kPlenum);
    smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 100));
    p.drawRect(QRectF(4, H - 5, W - 8, 4));  // the burner head
    // The flames start at the top of the burner head, y = 41, and are at most 38 high, which keeps
    // their tips at y = 3 or below.
    flames(p, 5, H - 5, W - 10, H - 8, 4, Phase);
}

void lamp(QImage& img, bool lit) {
    QPainter p(&img);
    p.fillRect(img.rect(), kGrain);
    smooth(p);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kSteelDark);
    p.drawRect(QRectF(4, 12, 6, 5));
    if (lit) {
        // The gradient shares its centre with the bulb, but its radius of 7 is larger than the
        // bulb's 5.5, so the outermost orange is not reached.
        QRadialGradient glow(QPointF(7, 7), 7);
        glow.setColorAt(0, QColor(255, 255, 200));
        glow.setColorAt(0.5, QColor(255, 220, 40));
        glow.setColorAt(1, QColor(255, 160, 0));
        p.setBrush(glow);
    } else {
        p.setBrush(QColor(110, 90, 40));
    }
    p.drawEllipse(QPointF(7, 7), 5.5, 5.5);
}
// The table's functions take only an image, so the lit flag is bound here and in lamp_on; the
// level switch, emblem and name plate have similar pairs.
void lamp_off(QImage& img) {
    lamp(img, false);
}
void lamp_on(QImage& img) {
    lamp(img, true);
}

// The garner's paddle level switch; with grain up to it the paddle stands still in the grain.
void level_indicator(QImage& img, bool covered) {
    QPainter p(&img);
    p.fillRect(img.rect(), covered ? kGrain : QColor(40, 34, 24));
    smooth(p);
    if (covered) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGrainDark);
        // Integer division makes y / 4 run 0, 1, 2, 3 for the rows 2, 6, 10 and 14, so the rows
        // start at x = 1 and x = 3 in turn, the same staggered pattern as in grain_column.
        for (int y = 2; y < 16; y += 4)
            for (int x = 1 + (y / 4 % 2) * 2; x < 16; x += 4) p.drawRect(QRectF(x, y, 1, 1));
    }
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kSteelDark);
    p.drawRect(QRectF(5, 0.5, 6, 4));
    p.setPen(QPen(covered ? QColor(230, 40, 30) : kSteel, 2));
    p.drawLine(QPointF(8, 4), QPointF(8, 12));
    p.drawLine(QPointF(3, 12), QPointF(13, 12));
}
void level_empty(QImage& img) {
    level_indicator(img, false);
}
void level_full(QImage& img) {
    level_indicator(img, true);
}

// --- Logos and the remote indicator ------------------------------------------------------------

// The maker's emblem: a green shield with an ear of grain.
void emblem(QImage& img, const QColor& around) {
    // The caller names the colour around the shield because the picture is opaque: the left logo
    // lies against the plenum and the right one against black.
    QPainter p(&img);
    p.fillRect(img.rect(), around);
    smooth(p);
    QPainterPath shield;
    shield.moveTo(3, 2);
    shield.lineTo(29, 2);
    shield.lineTo(29, 15);
    shield.quadTo(29, 24, 16, 28);
    shield.quadTo(3, 24, 3, 15);
    shield.closeSubpath();
    p.setPen(QPen(QColor(230, 230, 230), 1.5));
    p.setBrush(QColor(20, 120, 50));
    p.drawPath(shield);
    p.setPen(QPen(kGrain, 1.5));
    p.drawLine(QPointF(16, 6), QPointF(16, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(kGrain);
    // Four pairs of kernels, 3.6 apart, each kernel 2.7 from the stem at x = 16.
    for (int i = 0; i < 4; ++i) {
        const qreal y = 8 + i * 3.6;
        p.drawEllipse(QPointF(13.3, y + 1.5), 2.2, 1.4);
        p.drawEllipse(QPointF(18.7, y + 1.5), 2.2, 1.4);
    }
}
void logo_left(QImage& img) {
    emblem(img, kPlenum);
}
void logo_right(QImage& img) {
    emblem(img, Qt::black);
}

// The second logo: a name plate.
void name_plate(QImage& img, const QColor& around) {
    QPainter p(&img);
    p.fillRect(img.rect(), around);
    smooth(p);
    p.setPen(QPen(QColor(230, 230, 230), 1));
    p.setBrush(QColor(170, 20, 30));
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 17), 3, 3);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 32, 18), Qt::AlignCenter, QStringLiteral("ORV"));
}
void plate_left(QImage& img) {
    name_plate(img, kPlenum);
}
void plate_right(QImage& img) {
    name_plate(img, Qt::black);
}

// No remote connection: a handset crossed out.
void remote_indicator(QImage& img) {
    QPainter p(&img);
    p.fillRect(img.rect(), Qt::black);
    smooth(p);
    QPainterPath handset;
    handset.moveTo(6, 5);
    handset.quadTo(3, 12, 6, 19);
    p.setPen(QPen(QColor(230, 230, 230), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(handset);
    p.setPen(QPen(QColor(230, 230, 230), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 5), QPointF(10, 5));
    p.drawLine(QPointF(7, 19), QPointF(10, 19));
    p.setPen(QPen(QColor(230, 230, 230), 1.5));
    // Arc angles are in sixteenths of a degree, so each arc spans 100 degrees centred on the
    // right-hand side, opening away from the handset.
    p.drawArc(QRectF(9, 5, 10, 14), -50 * 16, 100 * 16);
    p.drawArc(QRectF(9, 2, 15, 20), -50 * 16, 100 * 16);
    p.setPen(QPen(QColor(230, 30, 30), 2.5));
    // The ring and the stroke go over the finished handset. Radius and half the pen add up to
    // 11.75, which just fits the 24 pixel square.
    p.drawEllipse(QPointF(12, 12), 10.5, 10.5);
    p.drawLine(QPointF(4.5, 4.5), QPointF(19.5, 19.5));
}

// --- The catalogue -----------------------------------------------------------------------------

template <int W, int H>
constexpr std::array<PictureEntry, 12> fan_set(int off, int running, int heat, int flame) {
    // Each argument is the first number of a run of three, and the offset within the run is the
    // phase. Mind the order of heat and flame: in the set for 56 by 57, heat starts at 350 and
    // flame at 347, so the arguments are not always ascending.
    return {{
        {off, {W, H}, &fan_icon<W, H, kOff, 0>},
        {off + 1, {W, H}, &fan_icon<W, H, kOff, 1>},
        {off + 2, {W, H}, &fan_icon<W, H, kOff, 2>},
        {running, {W, H}, &fan_icon<W, H, kRunning, 0>},
        {running + 1, {W, H}, &fan_icon<W, H, kRunning, 1>},
        {running + 2, {W, H}, &fan_icon<W, H, kRunning, 2>},
        {heat, {W, H}, &fan_icon<W, H, kHeat, 0>},
        {heat + 1, {W, H}, &fan_icon<W, H, kHeat, 1>},
        {heat + 2, {W, H}, &fan_icon<W, H, kHeat, 2>},
        {flame, {W, H}, &fan_icon<W, H, kFlame, 0>},
        {flame + 1, {W, H}, &fan_icon<W, H, kFlame, 1>},
        {flame + 2, {W, H}, &fan_icon<W, H, kFlame, 2>},
    }};
}

template <int W, int H>
constexpr std::array<PictureEntry, 3> augers(int a, int b, int c) {
    // Takes three numbers instead of a first one because a set need not be consecutive, as with
    // 310, 311 and 316.
    return {
        {{a, {W, H}, &auger<W, H, 0>}, {b, {W, H}, &auger<W, H, 1>}, {c, {W, H}, &auger<W, H, 2>}}};
}

template <int W, int H>
constexpr std::array<PictureEntry, 3> rolls(int first) {
    return {{{first, {W, H}, &meter_roll<W, H, 0>},
             {first + 1, {W, H}, &meter_roll<W, H, 1>},
             {first + 2, {W, H}, &meter_roll<W, H, 2>}}};
}

// Concatenates the sets into one array whose length is the sum of theirs. The comma fold runs from
// left to right, so i holds the number of entries already copied when the next part starts.
template <std::size_t... N>
constexpr auto join(const std::array<PictureEntry, N>&... parts) {
    std::array<PictureEntry, (N + ...)> out{};
    std::size_t i = 0;
    ((std::copy(parts.begin(), parts.end(), out.begin() + static_cast<std::ptrdiff_t>(i)), i += N),
     ...);
    return out;
}

// The count has to be kept in step by hand: too many entries do not compile, while too few leave
// empty ones at the end. Each size must suit the coordinates fixed in its function.
constexpr std::array<PictureEntry, 22> kSingles{{
    {367, {180, 315}, &one_module_background},
    {324, {122, 420}, &two_module_background},
    {323, {86, 420}, &three_module_background},
    {406, {150, 360}, &tower_background},
    {418, {48, 44}, &tower_fan<0>},
    {419, {48, 44}, &tower_fan<1>},
    {420, {48, 44}, &tower_fan<2>},
    {408, {46, 46}, &tower_flame<0>},
    {409, {46, 46}, &tower_flame<1>},
    {410, {46, 46}, &tower_flame<2>},
    {425, {40, 18}, &discharge_hopper<0>},
    {426, {40, 18}, &discharge_hopper<1>},
    {427, {40, 18}, &discharge_hopper<2>},
    {428, {14, 18}, &lamp_off},
    {429, {14, 18}, &lamp_on},
    {433, {16, 16}, &level_empty},
    {434, {16, 16}, &level_full},
    {485, {32, 29}, &logo_left},
    {490, {32, 29}, &logo_right},
    {487, {32, 18}, &plate_left},
    {489, {32, 18}, &plate_right},
    {462, {24, 24}, &remote_indicator},
}};

// Three fan sets, five augers, three rolls and the singles make 36 + 15 + 9 + 22 = 82 entries. No
// number occurs twice, which a new set has to respect.
const auto kPictures = join(
    fan_set<56, 57>(341, 344, 350, 347), fan_set<83, 84>(292, 295, 304, 301),
    fan_set<44, 45>(325, 328, 331, 334), augers<32, 14>(310, 311, 316), rolls<20, 20>(317),
    augers<24, 14>(360, 361, 362), rolls<18, 18>(363), augers<15, 10>(354, 355, 356),
    rolls<10, 12>(357), augers<64, 14>(422, 423, 424), augers<60, 14>(430, 431, 432), kSingles);

}  // namespace

// The span refers to the static table and copies nothing.
std::span<const PictureEntry> dryer_pictures() {
    return kPictures;
}

}  // namespace orvane::resources
