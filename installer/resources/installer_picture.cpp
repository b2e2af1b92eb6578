/*
 * Paints the artwork in code, with pixel coordinates fixed for a 630 by 381 image.
 * draw_dryer_picture hands one painter to the scene functions in turn, and each sets its own pen
 * and brush because those settings carry over from the function before. Later shapes cover earlier
 * ones, so the order of the calls decides what shows where they overlap. The linear gradients use
 * image coordinates as well, so a shape that moves needs its gradient moved with it.
 */
#include "installer/resources/installer_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orvane::installer {
namespace {

const QColor kSteel(0xB8, 0xC0, 0xC8);
const QColor kSteelDark(0x70, 0x78, 0x84);
const QColor kOutline(0x30, 0x34, 0x3C);

void sky_and_field(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 310);
    sky.setColorAt(0, QColor(0x8C, 0xBC, 0xEC));
    sky.setColorAt(1, QColor(0xE8, 0xF4, 0xFF));
    p.fillRect(QRect(0, 0, 630, 310), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    for (const QRectF& c : {QRectF(20, 30, 70, 22), QRectF(50, 20, 60, 26), QRectF(250, 50, 80, 20),
                            QRectF(280, 40, 50, 24)})
        p.drawEllipse(c);
    // The field starts at 305, five rows above the end of the sky, so no white background shows at
    // the horizon.
    QLinearGradient field(0, 305, 0, 381);
    field.setColorAt(0, QColor(0xC8, 0xB0, 0x58));
    field.setColorAt(1, QColor(0x8C, 0x70, 0x30));
    p.fillRect(QRect(0, 305, 630, 76), field);
    p.setPen(QPen(QColor(0x70, 0x58, 0x20), 1));
    // Furrows slant 40 pixels to the left on their way down. Starting at -40 and running to x =
    // 604 carries them across both image edges.
    for (int x = -40; x < 630; x += 28) p.drawLine(QPointF(x + 40, 310), QPointF(x, 381));
}

void tower_dryer(QPainter& p) {
    // Plenum base with its burner housings.
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(kSteelDark);
    p.drawRect(QRectF(56, 292, 128, 26));
    // The column: screens between seams.
    QLinearGradient body(70, 0, 170, 0);
    // The gradient runs from 70 to 170, exactly the edges of the column, so the shading reads as a
    // rounded body.
    body.setColorAt(0, kSteel.lighter(115));
    body.setColorAt(1, kSteel.darker(120));
    p.setBrush(body);
    p.drawRect(QRectF(70, 78, 100, 214));
    p.setPen(QPen(kSteelDark, 1));
    for (int y = 98; y < 292; y += 20) p.drawLine(QPointF(70, y), QPointF(170, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x60, 0x68, 0x70));
    // Rows are 8 pixels apart, so y / 8 grows by one per row and every second row shifts by 4: 84
    // / 8 = 10 gives no shift, 92 / 8 = 11 does.
    for (int y = 84; y < 288; y += 8)
        for (int x = 76; x < 166; x += 8) p.drawEllipse(QPointF(x + (y / 8 % 2) * 4, y), 1.1, 1.1);
    // Garner bin and roof.
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(kSteel.lighter(108));
    p.drawPolygon(QPolygonF{QPointF(66, 78), QPointF(174, 78), QPointF(164, 52), QPointF(76, 52)});
    p.setBrush(QColor(0xA0, 0x30, 0x28));
    p.drawPolygon(QPolygonF{QPointF(72, 52), QPointF(168, 52), QPointF(120, 34)});
    // Fan/heater units on the side, each with its fan.
    for (int y : {150, 222}) {
        p.setBrush(QColor(0x2C, 0x6C, 0xB0));
        p.setPen(QPen(kOutline, 1.5));
        p.drawRect(QRectF(24, y, 46, 46));
        p.setBrush(QColor(0xE0, 0xE8, 0xF0));
        p.drawEllipse(QPointF(47, y + 23), 17, 17);
        p.setPen(QPen(kOutline, 2));
        for (int k = 0; k < 3; ++k) {
            // Save and restore keep the transform of one blade from adding to the next; the blades
            // point to 20, 140 and 260 degrees.
            p.save();
            p.translate(47, y + 23);
            p.rotate(120.0 * k + 20);
            p.drawLine(QPointF(0, 0), QPointF(0, -14));
            p.restore();
        }
    }
    // The control cabinet with the display panel.
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(0xE8, 0xE4, 0xD8));
    p.drawRect(QRectF(184, 248, 40, 44));
    p.setBrush(QColor(0x20, 0x30, 0x40));
    p.drawRect(QRectF(189, 254, 30, 22));
    p.setPen(QPen(QColor(0x40, 0xE0, 0x60), 2));
    p.drawLine(QPointF(192, 270), QPointF(200, 262));
    p.drawLine(QPointF(200, 262), QPointF(206, 266));
    p.drawLine(QPointF(206, 266), QPointF(215, 258));
}

void elevator_and_bin(QPainter& p) {
    // Holding bin: corrugated cylinder under a cone roof.
    QLinearGradient bin(236, 0, 336, 0);
    // The brightest stop, at 0.4, falls at x = 276, left of the middle.
    bin.setColorAt(0, QColor(0xD8, 0xDC, 0xE0));
    bin.setColorAt(0.4, QColor(0xF4, 0xF6, 0xF8));
    bin.setColorAt(1, QColor(0x98, 0xA0, 0xA8));
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(bin);
    p.drawRect(QRectF(236, 176, 100, 140));
    p.setPen(QPen(QColor(0xA8, 0xAE, 0xB4), 1));
    for (int y = 186; y < 316; y += 8) p.drawLine(QPointF(237, y), QPointF(335, y));
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(0xC8, 0xCC, 0xD0));
    p.drawPolygon(QPolygonF{QPointF(230, 176), QPointF(342, 176), QPointF(286, 140)});
    // Elevator leg with its head and the spout to the dryer's garner.
    p.setBrush(QColor(0xC0, 0x40, 0x30));
    p.drawRect(QRectF(200, 18, 12, 300));
    p.drawRect(QRectF(194, 10, 24, 16));
    p.setPen(QPen(kOutline, 4, Qt::SolidLine, Qt::RoundCap));
    // This spout ends inside the dryer's roof, which is painted later and hides the tip.
    p.drawLine(QPointF(198, 22), QPointF(140, 50));
    p.drawLine(QPointF(214, 22), QPointF(272, 148));
}

void button_panel(QPainter& p) {
    p.setPen(QPen(QColor(0x90, 0xA0, 0xB0), 1.5));
    // An alpha of 200 out of 255 lets the scene shimmer through.
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(QRectF(336, 20, 280, 358), 10, 10);
}

}  // namespace

QImage draw_dryer_picture() {
    QImage img(kPictureSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is filled before anything is blended onto it.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky_and_field(p);
    // The elevator comes before the dryer because the control cabinet has to cover the leg behind
    // it.
    elevator_and_bin(p);
    tower_dryer(p);
    button_panel(p);
    return img;
}

}  // namespace orvane::installer
